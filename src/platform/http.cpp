#include "platform/http.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace platform {

const char* const kHttpFetchException = "Exception occurred in GetHTMLPage()";

namespace {

constexpr size_t kPieceBytes = 4095;

void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    const size_t bytes = size * count;
    std::string& body = *static_cast<std::string*>(user);
    if (bytes > kHttpMaxBodyBytes - body.size()) return 0; // aborts the transfer
    try {
        body.append(data, bytes);
    } catch (...) {
        return 0; // aborts the transfer
    }
    return bytes;
}

// Each piece of the body keeps its bytes up to its first zero byte.
std::string JoinPieces(const std::string& raw) {
    std::string result;
    result.reserve(raw.size());
    for (size_t at = 0; at < raw.size(); at += kPieceBytes) {
        const size_t length = std::min(kPieceBytes, raw.size() - at);
        const char* piece = raw.data() + at;
        const void* zero = std::memchr(piece, 0, length);
        result.append(piece, zero ? size_t(static_cast<const char*>(zero) - piece) : length);
    }
    return result;
}

struct CurlHandle {
    CURL* m_pCurl = curl_easy_init();
    ~CurlHandle() {
        if (m_pCurl) curl_easy_cleanup(m_pCurl);
    }
};

} // namespace

bool IsUsableHostName(const std::string& host) {
    if (host.empty() || host.size() > 253 || host.front() == '-' || host.front() == '.') return false;
    for (char c : host)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '-'))
            return false;
    return true;
}

HTTPConnect::HTTPConnect(const std::string& host, uint16_t port, HttpTimeouts timeouts)
    : m_sHost(host), m_nPort(port ? port : 80), m_Timeouts(timeouts) {
    m_bConnected = IsUsableHostName(host);
    // A connection with no usable host never transfers, so it leaves the
    // process-wide TLS set-up alone (a lookup thread still starting at exit
    // must not be inside it).
    if (m_bConnected) InitialiseCurlOnce();
}

HTTPConnect::~HTTPConnect() = default;

std::string HTTPConnect::GetHTMLPage(const std::string& objectPath) const {
    if (!m_bConnected) return {};
    try {
        CurlHandle handle;
        CURL* curl = handle.m_pCurl;
        if (!curl) return {};
        // Port 443 speaks TLS, with the server's certificate and name checked.
        const bool tls = m_nPort == 443;
        std::string url = (tls ? "https://" : "http://") + m_sHost + ":" + std::to_string(m_nPort) + "/" + objectPath;
        std::string raw;
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, tls ? "https" : "http");
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "InetURL:/1.0");
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(m_Timeouts.m_nConnectMs));
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(m_Timeouts.m_nLowSpeedSeconds));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(m_Timeouts.m_nTotalSeconds));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &raw);
        // The status is not judged here (an error page is text like any other),
        // but a transfer that failed or was cut off returns nothing: half a
        // reply could read as a shorter, wrong answer.
        if (curl_easy_perform(curl) != CURLE_OK) return {};
        return JoinPieces(raw);
    } catch (...) {
        return kHttpFetchException;
    }
}

} // namespace platform
