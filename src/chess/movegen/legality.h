// Legality without making the move: the list filters of both sides and the
// mate test of every search, "has Black a legal reply to this check?".
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Remove the illegal moves of a pseudo-legal list of the side to move and
// return the new count; the surviving moves keep their order. Each move is
// tested against the unchanged board (the king is lifted and put back for a
// king move in check).
uint8_t FilterLegalBlackMoves(TChessboard& board, TMove* list, uint8_t count);
uint8_t FilterLegalWhiteMoves(TChessboard& board, TMove* list, uint8_t count);
// Removes only the moves of white pieces that leave a pin line; under
// SH_SINGLEQUEENMATE the full FilterLegalWhiteMoves.
uint8_t FilterPinnedWhiteMoves(TChessboard& board, TMove* list, uint8_t count);

// The attack test of the black king's plain steps in a list of replies, the
// one test the move-maker makes of a step before anything else: from the
// second step on, White's attacks on all the king's squares are asked once
// (the king lifted, as after its step) and each step reads its answer. The
// board must not change while the record is in use.
class TBlackKingStepVerdicts {
  public:
    explicit TBlackKingStepVerdicts(const TChessboard& board) : m_rBoard(board) {}
    // 0 the step walks into an attack, 1 it does not, -1 the move-maker's own
    // test decides (no plain king step onto a square free of black men, or the
    // first step of the list).
    int Verdict(const TMove& move) {
        const int from = move.from, to = move.to;
        if (from >= 64 || m_rBoard.m_aBoard[from] != BK || (move.promo & PROMO_KIND_MASK)) return -1;
        if (!m_bRead && !Read(from)) return -1;
        if (!(m_nSteps >> (to & 63) & 1) || to >= 64) return -1;
        return int(~m_nAttacked >> to & 1);
    }

  private:
    bool Read(int king);

    const TChessboard& m_rBoard;
    uint64_t m_nSteps = 0;    // the king's squares free of black men
    uint64_t m_nAttacked = 0; // those of them White attacks
    bool m_bRead = false;
    bool m_bStepSeen = false;
};

// Black, in check, has a legal reply: 1 or 0. Tries the captures of a single
// checker by a man other than the king first (they answer most calls), then the
// king, the interpositions and en passant; generates no list.
uint8_t BlackHasLegalMove(TChessboard& board);

// The first black piece other than the king that can legally step onto the
// empty square; its file and rank go to `out`. 1 or 0.
uint8_t FindBlackInterposer(const TChessboard& board, int file, int rank, uint8_t* out);
// The same with the board's occupied squares as bits, for a caller that has them.
uint8_t FindBlackInterposer(const TChessboard& board, uint64_t occupied, int file, int rank, uint8_t* out);
