// A small blocking HTTP client over libcurl: one server (host and port) per
// object, pages fetched by GET. Requests carry no credentials, and stalled
// servers are given up after the connect and low-speed timeouts, so a lookup
// never holds its slot for long.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

struct HttpTimeouts {
    uint32_t m_nConnectMs = 5000;     // time to open the connection
    uint32_t m_nLowSpeedSeconds = 10; // below one byte per second for this long: give up
    uint32_t m_nTotalSeconds = 60;    // the whole request at most
};

// The largest body a fetch takes (the pages asked for are a few kilobytes);
// a longer one is refused like a broken transfer.
constexpr size_t kHttpMaxBodyBytes = size_t(4) << 20;

// The text a fetch returns when something inside it threw.
extern const char* const kHttpFetchException;

// A host name is usable when it is a plain DNS name or IPv4 address
// (letters, digits, '.', '-'); anything else sends nothing.
bool IsUsableHostName(const std::string& host);

class HTTPConnect {
  public:
    // An empty or unusable host gives an object that never sends anything.
    HTTPConnect(const std::string& host, uint16_t port, HttpTimeouts timeouts = {});
    virtual ~HTTPConnect();
    HTTPConnect(const HTTPConnect&) = delete;
    HTTPConnect& operator=(const HTTPConnect&) = delete;

    bool IsConnected() const { return m_bConnected; }
    const std::string& Host() const { return m_sHost; }

    // The body of "/" + objectPath (the path passed unchanged, query
    // included; https on port 443, http on any other), whatever the status; empty when nothing could be fetched
    // or the transfer broke off.
    // The body is taken in pieces of 4,095 bytes, and a zero byte inside a
    // piece ends that piece (the following pieces are kept).
    std::string GetHTMLPage(const std::string& objectPath) const;

  private:
    std::string m_sHost;
    uint16_t m_nPort;
    HttpTimeouts m_Timeouts;
    bool m_bConnected = false;
};

} // namespace platform
