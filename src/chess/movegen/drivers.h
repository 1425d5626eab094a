// Drivers that play generated moves on the node stack to answer a question
// about them.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"

// The moves of the side to move as the searches build their lists: the
// evasions in check, otherwise every piece's moves in square order. Room for 248.
int GenerateMovesOfSideToMove(const TChessboard& node, TMove* list);
// White's moves as the short searches take them, whatever the node's parity:
// the evasions when White is in check, else every piece's moves in square order.
int GenerateWhiteSearchMoves(const TChessboard& node, TMove* list);
// Black's replies as the defender levels take them: the evasions in check,
// otherwise every piece's moves in square order and, under one-colour play, a
// pass of the black king (from and to its square). Room for 248.
int GenerateBlackReplies(const TChessboard& node, TMove* list);

// Black's replies of GenerateBlackReplies one batch at a time, for the
// searches that stop at the first reply that refutes: `first` comes first when
// the position has it (moved to the front of the evasions in check, else its
// man's moves go before the scan from a1, which then passes over that man),
// the rest as GenerateBlackReplies lists them.
class TBlackReplyStream {
  public:
    TBlackReplyStream(const TChessboard& node, const TMove& first);
    // The next reply; false when none is left.
    bool Next(TMove& move);
    // The stream of `node` with `first` offers first that move alone, as
    // MakeMove4 of its squares (a plain move of the man, in check a king's
    // step), before any list is generated: a caller may try it before the
    // stream is built and then pass over the stream's first move.
    static bool HeadsAlone(const TChessboard& node, const TMove& first);

  private:
    bool Refill();

    const TChessboard& m_Node;
    TMove m_aList[248];
    int m_nCount = 0, m_nIndex = 0;
    int m_nSquare = 0;        // the scan's next square; 64 once it is done
    int m_nSkipSquare = -1;   // the man whose moves came first
    bool m_bPassLeft = false; // the one-colour pass is still to come
    // The list holds `first` alone, a plain move: most searches stop at it,
    // so its batch is generated only when a reply past it is asked for.
    bool m_bFirstAlone = false;
};

// Appends to `list` (holding `count` moves) White's evasions that keep the
// attack going: those that check, or after which a white pawn on the seventh
// rank would have a safe checking promotion if Black passed. Moves already in
// the list are not appended again. Returns the new count.
uint8_t PlayWhiteEvasionsOnStack(TChessboard& node, uint8_t count, TMove* list);

// Black (to move) has an immediate refutation: a reply after which White can
// no longer win on material, or a check that White cannot meet. The node's
// heuristic words are off for the test and restored afterwards.
bool CanBlackRefuteAtOnce(TChessboard& node);

// Plays White's moves[0..count) one after another on the node's next stack
// record, passing over refused ones, until `visit` (child, move) answers true
// for a made move; returns that move's index, or -1 when none did.
template <class Visit> int FirstMadeWhiteMove(TChessboard& node, const TMove* moves, int count, Visit visit) {
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        if (visit(child, moves[i])) return i;
    }
    return -1;
}

// Plays Black's moves[0..count) one after another on the node's next stack
// record; a refused move is passed over. A move after which White can no
// longer win on material ends the walk with false, and so does `judge`
// (child, move) answering false for a made move. True when every made move
// passed; `made`, when given, receives how many were made.
template <class Judge>
bool EveryMadeBlackMove(TChessboard& node, const TMove* moves, int count, Judge judge, int* made = nullptr) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        const int8_t result = MakeBlackMove(child, move, 0);
        if (result == 0) continue;
        ++n;
        if (result < 0 || !judge(child, moves[i])) {
            if (made) *made = n;
            return false;
        }
    }
    if (made) *made = n;
    return true;
}
