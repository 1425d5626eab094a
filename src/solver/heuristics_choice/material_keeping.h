// The root rules that forbid White to give up material or to let a piece
// that promotes (or has promoted) move: SH_SAVEQUEEN/ROOK,
// SH_DONTLOSEANYFIGURES, SH_DONTLETPROMOTEDQUEENMOVE,
// SH_DONTLETPROMOTEDFIGUREMOVE and SH_DONTLETBLACKQUEENCHECKTWICE, with their
// parameters in the search data. Each rule is called by the preparation of
// the search data at its own point of the order; they read the node's counts
// and the survey's m_bWhiteQueenEndangered, and leave the board as they found it.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "search/analysers/forced_mate/heuristic_trials.h"

// The first black pawn from a1 on reaches its promotion square within the
// node's plies: r moves from rank index r (5 from its starting rank), and
// r + 1 <= plies / 2. False without black pawns.
bool CanBlackPawnPromoteInTime(const TChessboard& node);

// SH_SAVEQUEEN/ROOK for a lone queen (white material at most 21) and for a
// lone rook.
void ApplySaveQueenRules(TChessboard* node);

// With a black pawn that promotes in time: SH_DONTLETPROMOTEDFIGUREMOVE when
// White's officers are few, else SH_DONTLETPROMOTEDQUEENMOVE.
void ApplyBlackPawnPromotionRule(TChessboard* node);

// SH_DONTLETBLACKQUEENCHECKTWICE from the black queen allowance of the
// pre-analysis, then cleared when the queen's checks are harmless (marked
// doubtful on a negative answer). On the few-pieces path only the clearing
// test runs.
void ApplyBlackQueenCheckRule(TChessboard* node, bool fewPieces);

// SH_DONTLOSEANYFIGURES for a lone white queen or rook with a pawn about to
// promote, near kings, against more black material: clears the edge, save and
// surround bits, sets mode 2 and the problem's probe flag. True when it fired.
bool ApplyDontLoseFiguresRule(TChessboard* node);

// The closing rules of the promoted-piece heuristics: the winning flag, the
// lone knight's swap of 0x2000000 for 0x800, and 0x800 given up for
// SH_DONTLETBLACKQUEENCHECKTWICE when Black's pawns are far advanced.
void ApplyPromotedPieceRules(TChessboard* node);

// Probes the promoted-piece heuristic that is on (0x2000000 before 0x800)
// with the edge bit as its companion; a refused probe clears both bits.
void TryPromotedPieceHeuristics(TChessboard* node, THeuristicTrialCache* cache);

// After the key-figure rule: when that rule added SH_KEEPKINGONTHEEDGE
// (absent from `wordBefore`) while a promoted-piece bit is on, probes the pair
// and clears both promoted-piece bits when it is refused.
void RecheckPromotedPieceHeuristics(TChessboard* node, uint32_t wordBefore, THeuristicTrialCache* cache);
