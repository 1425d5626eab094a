#include "online/tablebase_client.h"

#include <mutex>

#include "online/tablebase_reply.h"
#include "services/options.h" // the server's host and port are settings

void TTablebaseClient::QueryTablebase(const std::string& fen, TLiChessResult& answer) const {
    const std::string reply = IsConnected() ? GetHTMLPage("standard?fen=" + fen) : "No internet connection";
    ParseTablebaseReply(reply, answer);
}

namespace {

// Kept for the life of the process (never destroyed), so that a lookup
// thread still finishing at exit finds them intact.
struct TClientSlot {
    std::mutex m_Lock;
    std::shared_ptr<const TTablebaseClient> m_pClient;
    TServerSetting m_Current;
};

bool SameServer(const TServerSetting& a, const TServerSetting& b) {
    return a.m_sHost == b.m_sHost && a.m_nPort == b.m_nPort &&
           a.m_Timeouts.m_nConnectMs == b.m_Timeouts.m_nConnectMs &&
           a.m_Timeouts.m_nLowSpeedSeconds == b.m_Timeouts.m_nLowSpeedSeconds &&
           a.m_Timeouts.m_nTotalSeconds == b.m_Timeouts.m_nTotalSeconds;
}

} // namespace

std::shared_ptr<const TTablebaseClient> TablebaseClient() {
    static TClientSlot* const slot = new TClientSlot;
    const TServerSetting wanted = GetTablebaseServer();
    std::lock_guard<std::mutex> guard(slot->m_Lock);
    if (!slot->m_pClient || !SameServer(wanted, slot->m_Current)) {
        slot->m_pClient =
            std::make_shared<const TTablebaseClient>(wanted.m_sHost, wanted.m_nPort, wanted.m_Timeouts);
        slot->m_Current = wanted;
    }
    return slot->m_pClient;
}
