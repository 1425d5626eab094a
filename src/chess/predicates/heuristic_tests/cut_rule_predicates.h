// Position predicates that the cut rules of the special heuristics ask at the
// attacker level (the black king's room, the piece that just moved, promotion
// and pass tests), and the list test of the abandoned first moves.
#pragma once
#include <cstdint>
#include <vector>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// More than n flight squares, the black king lifted; of the squares on the
// border ring only the first counts.
bool HasMoreBlackKingFlightSquares(TChessboard& node, int n);
// A king step onto c3..f6 (files c-f, ranks 3-6) that White does not attack
// with the black king lifted, whatever stands there: 1, else 0.
uint8_t HasBlackKingStepIntoCentre(TChessboard& node);
// After a White move: Black can simply win the piece that moved (not the
// king, not after taking something worth more): a cheaper black taker, or,
// with one taker, the white king not next to the square and no white piece
// (but the king, when the taker is the black king) able to take back; with
// two or more takers no white piece able to take back.
bool IsMovedWhitePieceEnPrise(const TChessboard& node);
// The black twin after a Black move; an even trade never counts, the black
// king does not defend, and a lone white king as taker wins the piece only
// when no black piece attacks the square.
bool IsMovedBlackPieceEnPrise(const TChessboard& node);
// A move-list record holds the move (same from, to and promotion kind; marks
// and score ignored). The record's second byte counts the moves, which follow
// from its fifth byte on, four bytes each (the form of a solve slot).
bool MoveListContains(const uint8_t* list, const TMove& move);

// The black king's room (its flight squares counted with the king lifted, a
// white line piece also attacking through one white piece): the count, or
// for CountBlackKingMovesHalvingEdges the count less half of those on the
// border ring. Above `allowed`, four squares against three all on the edge
// beside a held line count 3, and black pieces next to the king that nothing
// defends and two white pieces attack are counted as gone. Still above it:
// mode 0 returns the count; mode 1, mode -1 (when a white line piece, queen
// or rook hems the king in) and any other mode (one or two too many with a
// white queen close by) return 0 when every flight square is a dead end with
// no more than `allowed` squares beyond it. Mode kKingMovesBySafePromotion is
// mode 1 when White has a safe promotion (HasSafeWhitePromotion), else mode 0,
// asked only once the count is above `allowed`.
constexpr int kKingMovesBySafePromotion = 2;
uint8_t CountBlackKingMoves(TChessboard& node, int allowed, int mode);
uint8_t CountBlackKingMovesHalvingEdges(TChessboard& node, int allowed, int mode);
// For its lifetime, takes off the board the black pieces next to the black
// king that no black piece defends (the king itself defending nothing for the
// test) and that two or more white pieces attack; puts them back after.
class TLooseBlackGuardsLift {
public:
    explicit TLooseBlackGuardsLift(TChessboard& node);
    ~TLooseBlackGuardsLift();
    TLooseBlackGuardsLift(const TLooseBlackGuardsLift&) = delete;
    TLooseBlackGuardsLift& operator=(const TLooseBlackGuardsLift&) = delete;
    // The pieces taken off.
    int Count() const { return m_nCount; }

private:
    TChessboard& m_Node;
    uint8_t m_aSquares[8], m_aCodes[8];
    int m_nCount = 0;
};
// A black piece next to the black king that no other black piece defends can
// be won: two or more white attackers with a free one, or, next to the white
// king, any white piece able to take it.
bool HasCapturableBlackNeighbour(TChessboard& node);
// The black piece on `square` was a black pawn earlier in the line (followed
// back through Black's moves), unless it promoted right after White took a
// queen, Black's move before that being a quiet move or a pass.
bool CameFromBlackPawnNotAfterQueenLoss(const TChessboard& node, int square);
// Another name of the same test.
inline bool WasLastMoveEnPassantEnabling(const TChessboard& node, int square) {
    return CameFromBlackPawnNotAfterQueenLoss(node, square);
}
// A white rook or queen stands on file `line` (onFile) or on rank `line`;
// read from the piece slots when they are complete.
bool HasWhiteRookOrQueenOnLine(const TChessboard& b, bool onFile, int line);
