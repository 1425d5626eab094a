// The rules that the move-makers carry besides the board update: cuts of
// white moves in knight endings, and the changes of the special heuristics
// after captures, promotions and black king moves. Every change of the flag
// word is followed by a new sub-problem key; the changes live in the child.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"

// Black, to move, can take the white piece on `square` (the king, another
// piece without exposing its king, or a pawn en passant).
bool CanBlackCaptureOn(TChessboard& node, int square);
// Black can take a white queen, or a white rook when White has none; the piece
// on `skip` is left out (0xFF none).
bool CanBlackCaptureWhiteHeavyPiece(TChessboard& node, uint8_t skip);

// After a white capture, in the order the white move-maker runs them; the
// cheap guards (the heuristic or rule is on) are read at the caller's place.
void ReleaseFigureAfterWhiteCapturePastGuard(TChessboard& node, uint8_t captured, int captureSquare, int to);
inline void ReleaseFigureAfterWhiteCapture(TChessboard& node, uint8_t captured, int captureSquare, int to) {
    if (node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) ReleaseFigureAfterWhiteCapturePastGuard(node, captured, captureSquare, to);
}
// Search form: true when the knight ending rejects the white capture.
bool KnightEndingRejectsWhiteMove(TChessboard& node);
void RelaxHeuristicsAfterWhiteCapturePastGuard(TChessboard& node, uint8_t captured);
inline void RelaxHeuristicsAfterWhiteCapture(TChessboard& node, uint8_t captured) {
    if (node.m_pSearchData->m_bRelaxOnCapture && (captured & KIND_MASK) != PAWN)
        RelaxHeuristicsAfterWhiteCapturePastGuard(node, captured);
}
// After a white promotion to a queen that checks along a file or rank.
void ReleaseEdgeHeuristicsAfterQueenPromotion(TChessboard& node, int to);

// After a legal black king move, before the move is stored; the cheap guard
// (the heuristic is on) is read at the caller's place.
void TestKeyWhiteFigureAfterBlackKingMovePastGuard(TChessboard& node, const TMove& move);
inline void TestKeyWhiteFigureAfterBlackKingMove(TChessboard& node, const TMove& move) {
    if (node.m_nHeuristics & SH_KEYWHITEFIGURE) TestKeyWhiteFigureAfterBlackKingMovePastGuard(node, move);
}
void MarkEdgeLeaveAfterBlackKingMove(TChessboard& node, const TMove& move);
// A watched black figure followed its move: the key square is released when a
// rook or queen left the key square's neighbourhood.
void ReleaseKeySquareAfterFigureMove(TChessboard& node, int square, uint8_t code);
// The single-queen switch after a black move: only from ten plies left, in
// the first pass of the root loop, with a lone white queen and no white rook
// or pawn; the cheap guard is read at the caller's place.
void SwitchSingleQueenHeuristicsPastGuard(TChessboard& node, bool blackCaptured);
// The switch may apply to a node of `plies` plies with the node's stage and counts.
inline bool SingleQueenSwitchMayApply(const TChessboard& node, uint16_t plies) {
    const uint8_t* n = node.m_aPieceCounts;
    return !(plies < 10 || node.m_nRelaxStage != 1 || n[CNT_WR] || n[CNT_WP] || n[CNT_WQ] != 1);
}
inline void SwitchSingleQueenHeuristics(TChessboard& node, bool blackCaptured) {
    if (!SingleQueenSwitchMayApply(node, node.m_nPlies)) return;
    SwitchSingleQueenHeuristicsPastGuard(node, blackCaptured);
}

// White's only bishop or knight, unless it masks a white line piece behind it
// from the black king: taken off the board (count lowered), its square in
// `square`, its code returned; 0 otherwise.
uint8_t LiftSingleWhiteMinorPiece(TChessboard& node, uint8_t& square);
