// A one-thread HTTP server on 127.0.0.1 (a free port) for the client tests:
// it records each request line and answers with a set status and body, or
// stays silent for a while to play a stalled server.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FakeHttpServer {
  public:
    FakeHttpServer();
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    uint16_t Port() const { return m_nPort; }
    void SetReply(int status, const std::string& body);
    // Before answering, waits this long (the body is then sent anyway).
    void SetDelayMs(int ms) { m_nDelayMs = ms; }
    // The request lines seen so far ("GET /path HTTP/1.1").
    std::vector<std::string> Requests();

  private:
    void Serve();
    int m_nListen = -1;
    uint16_t m_nPort = 0;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_nDelayMs{0};
    std::mutex m_Mutex;
    int m_nStatus = 200;
    std::string m_sBody;
    std::vector<std::string> m_Requests;
    std::thread m_Thread;
};
