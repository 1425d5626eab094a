// Black's best defence in a played position: the thread that answers, for
// the position the window shows with Black to move, whether Black has a reply
// that refutes the stipulation and, when every reply loses, which one holds
// out best. It tries the cheap answers first (a single reply, the registers),
// then the best-defence search under the problem's special heuristics with
// their relaxation and a last pass without them, refines the choice among
// losing replies in short positions, reports in the status line and plays the
// reply on the board.
#pragma once
#include <cstdint>
#include <string>

#include "app/solve/played/cheap_answers.h"
#include "chess/board/square_lists.h"

class TChessProblem;
struct TChessboard;

namespace solve::played {

// What the thread procedure is started with: the problem (entered in the
// solving set by the caller), the shown board to analyse and the strength of
// the search, fixed at the request (the process-wide quick-search flag may
// change for the next request before this thread reads it). The thread takes
// ownership and deletes it.
struct TBestDefenceStart {
    TChessProblem* m_pProblem = nullptr;
    TChessboard* m_pBoard = nullptr;
    bool m_bThorough = false;
};

// The thread procedure; its argument is a TBestDefenceStart allocated with new.
uint32_t FindBestDefenceThreadProc(void* start);

// The facts the answer line is made of.
struct TBestDefenceAnswer {
    std::string m_sMoves;           // the answer's moves, ", " between them
    bool m_bOnly = false;           // a single reply answered without a search
    bool m_bRawOnly = false;        // a single reply was found (before the thorough search's doubt)
    bool m_bFast = false;           // ... the single reply is the only one without a fast mate
    bool m_bOnlyKnownMated = false; // ... and the temporary register proves it mated
    bool m_bFromRegister = false;   // the answer came from the problem's result register
    bool m_bStopped = false;        // the user stopped the analysis after something was found
    int16_t m_nGlobal = -1;         // the endgame tables' answer (-1 none, 0 refuted, else mate plies)
    int8_t m_nVerdict = 0;          // the analysis' verdict: 1 every reply mated, 0 refuted
    uint16_t m_nPlies = 0;          // plies left in the analysed position
    // The equivalent replies after the answer: from the refinement (with the
    // index of the first threat-marked one, 255 none) or from the tables.
    TReplyList m_Equivalent;
    uint8_t m_nSeparator = 255;
    TReplyList m_GlobalList;
};

// The status line of an answer: its head by the kind of answer, the moves,
// the register and stop marks, and the equivalent replies.
std::string BestDefenceAnswerText(const TBestDefenceAnswer& answer);

// The position repeats an earlier node of its line, as far back as the moves
// are reversible (no pawn move, no capture): the same squares and as many
// castling rights for each side, at a plies-left value that is not 0 and not
// above `depthLimit` (the problem's solving depth).
bool IsRepetitionOfEarlierNode(const TChessboard& node, uint16_t depthLimit);

} // namespace solve::played
