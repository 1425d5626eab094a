// Trials of heuristic settings at the set-up of a pass: the root node is given
// a candidate setting, a short mate search runs on it, and the setting is
// accepted when that search finds no mate. A cache keyed by (flag word,
// register key) keeps a setting from being searched twice at the same depth.
// Also the pruning of the unblock figures by one trial per figure, and the
// sweeping-rook position test.
#pragma once
#include <cstdint>
#include <map>
#include <utility>

#include "chess/board/board.h"

// What one cached trial found: refused or not, and the deepest depth tried.
struct THeuristicTrialResult {
    uint8_t bFailed = 0;
    uint8_t nDepth = 0;
};
// Key: (flag word, subproblem key), ordered by the flag word first.
using THeuristicTrialCache = std::map<std::pair<uint32_t, uint32_t>, THeuristicTrialResult>;

// The setting now on the node is accepted (no mate found up to the depth;
// 0 chooses the depth from the position). A search cut short by a stop, a
// hand-over or an abandon refuses the setting and is not cached. A null
// cache turns caching off.
bool RunHeuristicTrial(TChessboard& node, THeuristicTrialCache* cache, uint8_t depth);
// Puts `trialWord` in place of the node's flag word for one trial and restores
// the word, the key, the one-colour bits and the problem's trial flag.
bool TryHeuristicSetting(TChessboard& node, uint32_t trialWord, THeuristicTrialCache* cache, uint8_t depth);
// SH_KEEPKINGWITHINEXTEDGE alone; answered from `cachedResult` unless it is
// 255, else the answer is stored there (0 refused, 1 accepted).
bool TryKeepKingWithinExtEdgeCached(TChessboard& node, uint8_t ignored, uint8_t& cachedResult,
                                    THeuristicTrialCache* cache);
// 1: main plus companion accepted; 0: refused, and the companion is 0 or
// accepted alone; 255: refused, and the companion alone refused too.
uint8_t TryHeuristicWithCompanion(TChessboard& node, uint32_t mainBits, uint32_t companionBits,
                                  THeuristicTrialCache* cache);
// SH_KEEPKINGONTHEEDGE (plus SH_DONTLETPROMOTEDQUEENMOVE when asked) with the
// given "STRICT" and "ALMOST_STRICT" parameters, all restored afterwards.
bool TryKeepKingOnEdge(TChessboard& node, uint8_t strict, uint8_t almostStrict, uint8_t withPromotedQueen,
                       THeuristicTrialCache* cache);
// SH_KEEPKINGONTHEEDGE strict and almost strict, depth 6.
bool TryKeepKingOnEdgeStrict(TChessboard& node, THeuristicTrialCache* cache);
// TryKeepKingOnEdge without the promoted-queen bit, answered from and stored
// in `cachedResult` as TryKeepKingWithinExtEdgeCached does.
bool TryKeepKingOnEdgeCached(TChessboard& node, uint8_t strict, uint8_t almostStrict, uint8_t& cachedResult,
                             THeuristicTrialCache* cache);
// Runs a trial per unblock figure (every one for index 255) and removes the
// figures whose restriction is refused. Returns the number removed.
uint8_t PruneUnblockFigures(TChessboard& node, uint8_t figureIndex, THeuristicTrialCache* cache);
// Exactly one piece stands between the white line piece on `square` and the
// black king on a common line, and that piece cannot run along the line.
bool IsLinePieceAimedThroughBlackPiece(const TChessboard& node, int square);
// White's rook can sweep the first rank behind Black's pawns.
bool IsSweepingWhiteRookPosition(TChessboard& node);
