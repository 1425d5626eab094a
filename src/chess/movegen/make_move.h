// Making a move on a search node. The caller has copied the parent into the
// child record and pointed the child's m_pPrev at the parent; the move-maker
// plays the move there and keeps every derived field exact (counts, king
// squares, white piece slots, check states, plies), refuses illegal moves and
// the moves the active special heuristics or material rules cut, and keeps the
// heuristic words and the global-register flag after captures and promotions.
// A refused move leaves the child half updated; callers drop it.
//
// Each side's move-maker exists in a search form (bMaterialCuts true) and a
// replay form for lines that are replayed rather than searched (the window,
// solution moves, the regression test): the replay form makes every legal
// move that the search form cuts on material grounds alone.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

struct TMoveSummary;

// 1 the move was made, 0 refused. Byte 3 of the move becomes 1 for an
// en-passant capture, else 0. The node needs at least one ply left. A caller
// that makes many moves from one position (perft, the attacker level of the
// search) may pass its summary for White's moves (make_move_summary.h): the
// result is the same, reached faster. Without one the full tests run: most
// of the search's other White moves are evasions, king moves or single moves
// of a node. bSummaryFits: the caller vouches that a summary it passes was
// made of the node's board and opens the short lane (White out of check, no
// one-colour play), as the attacker level's summary does for the copies of
// its node; the maker then does not compare it with the board again.
template <bool bMaterialCuts, bool bSummaryFits = false>
uint8_t MakeWhiteMove(TChessboard& node, TMove& move, const TMoveSummary* summary = nullptr);
inline uint8_t MakeWhiteMove(TChessboard& node, TMove& move) { return MakeWhiteMove<true>(node, move); }

// 1 made, 0 refused, -1 (255) legal but White can no longer win in this line
// (the node is then not to be used). bLegalityKnown: the caller vouches that
// the move leaves the black king safe (the replay form always tests). A move
// from a square to itself is Black's null move. Unlike White's, both forms
// take a summary of the node for Black's moves: a defender node makes each
// reply twice (ordered, then searched) and summarizes itself once for each.
// bSummaryFits: the caller vouches that a summary it passes was made of the
// node's board (SummarizeBlackLanes), as a defender node's summary is for the
// fresh copies of it its replies are made on; the maker then does not compare
// it with the board again.
template <bool bMaterialCuts, bool bSummaryFits = false>
int8_t MakeBlackMove(TChessboard& node, TMove& move, uint8_t bLegalityKnown = 0, const TMoveSummary* summary = nullptr);
inline int8_t MakeBlackMove(TChessboard& node, TMove& move, uint8_t bLegalityKnown) {
    return MakeBlackMove<true>(node, move, bLegalityKnown);
}

// Makes each of the node's `count` moves on its next stack record, a fresh
// copy of the node (its m_pPrev the node) each time, with the replay form and
// the node's summary as MakeWhiteMove<false> / MakeBlackMove<false> take them,
// and returns how many were made (Black's -1 counts as made): perft's last
// ply, the summary's fit tested once for all the moves. The records are left
// as the last move made them; byte 3 of White's moves (the en-passant mark)
// may be left as it was, the caller dropping the list. White's list is the
// generator's for this node: a castling's corner is not walked for again.
int CountMadeWhiteMoves(TChessboard& node, TMove* moves, int count, const TMoveSummary* summary);
int CountMadeBlackMoves(TChessboard& node, TMove* moves, int count, const TMoveSummary* summary);
// The same for every move of White's generator (GenerateAllWhiteMoves, on
// the summary when one is given), generated here: with a summary that opens
// the short lane, a piece that can be neither pinned nor uncover a check
// makes its moves as its squares of reach are found, without a list.
int CountMadeWhiteMovesOfNode(TChessboard& node, const TMoveSummary* summary);

// The white move-maker of the mate-in-one tests: of the special heuristics it
// applies only one-colour play, the separated black bishop's squares and the
// single-queen blockade of the king; no heuristic changes and no register probe.
uint8_t MakeMoveWithRestrictions(TChessboard& node, TMove& move);

// The move-makers with which the window replays a stored variant: the white
// one is MakeMoveWithRestrictions without the root lift of the separated
// black bishop, the single-queen blockade's hold on the king and the refusal
// of a capture that leaves Black a bare king against bishops that cannot mate
// (the bare-king flag is still set); the black one is the replay form of
// MakeBlackMove (legality always tested) without the low-material verdict, so
// it answers only 1 or 0. A black pass clears the depth mark of the ply it
// passes from.
uint8_t MakeWindowWhiteMove(TChessboard& node, TMove& move);
uint8_t MakeWindowBlackMove(TChessboard& node, TMove& move);

// Counts and slots after a promotion to `kind` on `to`; the board already holds the piece.
void UpdateCountsForWhitePromotion(TChessboard& node, int to, int kind);
void UpdateCountsForBlackPromotion(TChessboard& node, int kind);

// m_nFlags112 and m_nFlags114 bits the move-makers keep.
enum : uint16_t {
    F112_UNHEMMED_KING = 0x8,
    F112_BARE_BLACK_KING = 0x400,
    F114_BLACK_PROMOTIONS = 0x3,
    F114_WHITE_QUEEN_PROMOTED = 0x80,
    F114_EDGE_LEFT = 0x100,
    F114_THIN_WHITE_MATERIAL = 0x400,
    F114_WRONG_BISHOP = 0x800,
    F114_SINGLE_QUEEN_LIFTED = 0x1000,
    F114_KEYSQUARE_COMPANION = 0x4000,
};
