// The online tablebase client: one process-wide connection to the tablebase
// service (host and port from the settings) and the query of one position.
#pragma once
#include <memory>
#include <string>

#include "online/tablebase_answer.h"
#include "platform/http.h"

class TTablebaseClient : public platform::HTTPConnect {
  public:
    using HTTPConnect::HTTPConnect;
    // Asks for the position (a FEN with '_' for its blanks, used unchanged)
    // and parses the reply; without a usable host the answer is the failure
    // record and nothing is sent.
    void QueryTablebase(const std::string& fen, TLiChessResult& answer) const;
};

// The process-wide client for the current tablebase server setting; a new
// one replaces it when the setting changed. Queries keep theirs alive.
std::shared_ptr<const TTablebaseClient> TablebaseClient();
