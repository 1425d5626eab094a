#include "online/tablebase_client.h"

#include <mutex>

#include "online/tablebase_reply.h"
#include "solver/options.h" // the server's host and port are settings

void TTablebaseClient::QueryTablebase(const std::string& fen, TLiChessResult& answer) const {
    const std::string reply = IsConnected() ? GetHTMLPage("standard?fen=" + fen) : "No internet connection";
    ParseTablebaseReply(reply, answer);
}

std::shared_ptr<const TTablebaseClient> TablebaseClient() {
    static std::mutex lock;
    static std::shared_ptr<const TTablebaseClient> client;
    static TServerSetting current;
    const TServerSetting wanted = GetTablebaseServer();
    std::lock_guard<std::mutex> guard(lock);
    if (!client || wanted.m_sHost != current.m_sHost || wanted.m_nPort != current.m_nPort ||
        wanted.m_Timeouts.m_nConnectMs != current.m_Timeouts.m_nConnectMs ||
        wanted.m_Timeouts.m_nLowSpeedSeconds != current.m_Timeouts.m_nLowSpeedSeconds ||
        wanted.m_Timeouts.m_nTotalSeconds != current.m_Timeouts.m_nTotalSeconds) {
        client = std::make_shared<const TTablebaseClient>(wanted.m_sHost, wanted.m_nPort, wanted.m_Timeouts);
        current = wanted;
    }
    return client;
}
