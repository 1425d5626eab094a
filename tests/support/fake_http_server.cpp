#include "support/fake_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

FakeHttpServer::FakeHttpServer() {
    m_nListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(m_nListen, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_nListen, 8);
    socklen_t length = sizeof address;
    ::getsockname(m_nListen, reinterpret_cast<sockaddr*>(&address), &length);
    m_nPort = ntohs(address.sin_port);
    m_Thread = std::thread([this] { Serve(); });
}

FakeHttpServer::~FakeHttpServer() {
    m_bStop = true;
    m_Thread.join();
    ::close(m_nListen);
}

void FakeHttpServer::SetReply(int status, const std::string& body) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_nStatus = status;
    m_sBody = body;
}

std::vector<std::string> FakeHttpServer::Requests() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
}

void FakeHttpServer::Serve() {
    while (!m_bStop) {
        pollfd p{m_nListen, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int client = ::accept4(m_nListen, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd c{client, POLLIN, 0};
            if (::poll(&c, 1, 2000) <= 0) break;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, size_t(n));
        }
        int status;
        std::string body;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Requests.push_back(request.substr(0, request.find("\r\n")));
            status = m_nStatus;
            body = m_sBody;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_nDelayMs.load());
        while (!m_bStop && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string reply = "HTTP/1.1 " + std::to_string(status) +
                            " X\r\nContent-Length: " + std::to_string(body.size()) +
                            "\r\nConnection: close\r\n\r\n" + body;
        size_t sent = 0;
        while (sent < reply.size()) {
            const ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += size_t(n);
        }
        ::close(client);
    }
}
