// The ordering of Black's replies at a defender node: every reply is made on
// the node's child record, judged, given a score in its fourth byte, and the
// list is sorted so that the replies likeliest to refute White come first.
// Replies that need no search are cut off the end.
//
// One template serves every defender level; the members differ by three
// compile-time choices:
//   Kind       FindMate (a decisive reply ends the node), BestDefence (it is
//              reported to the problem and the scoring goes on), ForcedMate
//              (the node's heuristics are narrowed to SH_FINDFORCEDMATE for
//              the call, and the surrounded-king cut stands in for the
//              special-heuristics test);
//   bSmall     the small shape of the short mate tests: the analyses kept
//              for deep nodes, the escape probe and the probe pass are left
//              out;
//   bLogMoves  decisive replies are written to the moves log.
//
// The nine members and who calls them:
//   1 FindMate    large  log off  FindDefenceLevel<0>, verifying forced-mate levels
//   2 FindMate    large  log on   the same with the moves log
//   3 ForcedMate  large  log off  non-verifying forced-mate levels
//   4 ForcedMate  large  log on   the same with the moves log
//   5 BestDefence large  log on   FindDefenceLevel<1> (top of the best-defence analysis)
//   6 BestDefence large  log off  the same without the log
//   7 FindMate    small  log off  FindDefenceLevel<2>, FindQuickMate, short searches
//   8 FindMate    small  log on   FindDefenceLevel<2> with the moves log
//   9 ForcedMate  small  log off  IsShortMate, IsMateInFour, the sea-snake mate test
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

enum class EDefenceKind : uint8_t { FindMate, BestDefence, ForcedMate };

// Every kind in both shapes (full, small): the members of a scoring stage
// that is instantiated per kind, for its extern and explicit instantiations.
#define EVERY_DEFENCE_KIND_AND_SHAPE(X)                                                                      \
    X(EDefenceKind::FindMate, false)                                                                         \
    X(EDefenceKind::FindMate, true)                                                                          \
    X(EDefenceKind::BestDefence, false)                                                                      \
    X(EDefenceKind::BestDefence, true)                                                                       \
    X(EDefenceKind::ForcedMate, false)                                                                       \
    X(EDefenceKind::ForcedMate, true)

// `node` has Black to move; `moves` holds `count` legal black replies. Results:
//   n > 0  the first n replies are to be searched in this order (the rest
//          carry 127, "dropped");
//   0      every reply was dropped, or count <= 0;
//   1      a reply after which White can no longer win: it has been copied
//          over the first record, and only that record matters;
//   -1     doubtful under the special heuristics;
//   -2     a reply refutes the mate;
//   -3     repetition: the depth mark of the node's plies has been raised.
// Every return gives the thread's in-ordering byte its entry value back and,
// in the ForcedMate kind, the node's heuristics word and key.
template <EDefenceKind Kind, bool bSmall, bool bLogMoves>
int SortDefenceMoves(TChessboard* node, int count, TMove* moves);

extern template int SortDefenceMoves<EDefenceKind::FindMate, false, false>(TChessboard*, int, TMove*);
extern template int SortDefenceMoves<EDefenceKind::FindMate, false, true>(TChessboard*, int, TMove*);
extern template int SortDefenceMoves<EDefenceKind::ForcedMate, false, false>(TChessboard*, int, TMove*);
extern template int SortDefenceMoves<EDefenceKind::ForcedMate, false, true>(TChessboard*, int, TMove*);
extern template int SortDefenceMoves<EDefenceKind::BestDefence, false, true>(TChessboard*, int, TMove*);
extern template int SortDefenceMoves<EDefenceKind::BestDefence, false, false>(TChessboard*, int, TMove*);
extern template int SortDefenceMoves<EDefenceKind::FindMate, true, false>(TChessboard*, int, TMove*);
extern template int SortDefenceMoves<EDefenceKind::FindMate, true, true>(TChessboard*, int, TMove*);
extern template int SortDefenceMoves<EDefenceKind::ForcedMate, true, false>(TChessboard*, int, TMove*);
