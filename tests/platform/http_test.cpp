#include <gtest/gtest.h>

#include <chrono>

#include "platform/http.h"
#include "support/fake_http_server.h"

namespace platform_http_test {

namespace {

TEST(HttpConnect, FetchesTheBodyWholeWhateverTheStatus) {
    FakeHttpServer server;
    platform::HTTPConnect http("127.0.0.1", server.Port());
    ASSERT_TRUE(http.IsConnected());
    const std::string piece(4095, 'x');
    server.SetReply(200, piece);
    EXPECT_EQ(http.GetHTMLPage("standard?fen=8/8_w"), piece);
    EXPECT_EQ(server.Requests().back(), "GET /standard?fen=8/8_w HTTP/1.1");
    const std::string twoPieces = std::string(5000, 'a') + std::string(3190, 'b');
    server.SetReply(200, twoPieces);
    EXPECT_EQ(http.GetHTMLPage("p"), twoPieces);
    server.SetReply(404, "<html>not found</html>");
    EXPECT_EQ(http.GetHTMLPage("missing"), "<html>not found</html>");
    server.SetReply(500, "");
    EXPECT_EQ(http.GetHTMLPage("broken"), "");
}

// A peer that sends far more than any page the program asks for is refused
// as a broken transfer: its answer never grows the memory without bound.
TEST(HttpConnect, OversizedBodyIsRefused) {
    FakeHttpServer server;
    platform::HTTPConnect http("127.0.0.1", server.Port());
    const std::string largest(platform::kHttpMaxBodyBytes, 'x');
    server.SetReply(200, largest);
    EXPECT_EQ(http.GetHTMLPage("big").size(), largest.size());
    server.SetReply(200, largest + "y");
    EXPECT_EQ(http.GetHTMLPage("bigger"), "");
}

TEST(HttpConnect, ZeroByteDropsOnlyTheRestOfItsPiece) {
    FakeHttpServer server;
    platform::HTTPConnect http("127.0.0.1", server.Port());
    for (size_t k : {size_t(0), size_t(10), size_t(4094)}) {
        std::string body = std::string(4095, 'a') + std::string(4095, 'b') + "tail";
        body[4095 + k] = '\0';
        server.SetReply(200, body);
        EXPECT_EQ(http.GetHTMLPage("z"), std::string(4095, 'a') + std::string(k, 'b') + "tail") << k;
    }
}

TEST(HttpConnect, EmptyOrUnusableHostSendsNothing) {
    FakeHttpServer server;
    for (const char* host : {"", "127.0.0.1/evil", "a b", "-x", "user@host"}) {
        platform::HTTPConnect http(host, server.Port());
        EXPECT_FALSE(http.IsConnected()) << host;
        EXPECT_EQ(http.GetHTMLPage("x"), "") << host;
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST(HttpConnect, StalledServerIsGivenUp) {
    FakeHttpServer server;
    server.SetReply(200, "late");
    server.SetDelayMs(8000);
    platform::HttpTimeouts timeouts;
    timeouts.m_nLowSpeedSeconds = 1;
    timeouts.m_nTotalSeconds = 2;
    platform::HTTPConnect http("127.0.0.1", server.Port(), timeouts);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(http.GetHTMLPage("slow"), "");
    // Well short of the server's delay, with room for a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
}

} // namespace

}  // namespace platform_http_test
