#include "search/seasnake/route_tracing.h"

#include <algorithm>
#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/nullmove.h"
#include "chess/board/setup.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/kings/sea_snake_lines.h"
#include "chess/predicates/mobility/black_piece_immobility.h"
#include "chess/predicates/mobility/black_step_tests.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/queries/reach_tests.h"
#include "search/heuristics/kings/king_approach.h"
#include "search/heuristics/kings/sea_snake_patterns.h"
#include "search/heuristics/relaxation_predicates.h"
#include "search/findmate/quicker_mate.h"
#include "search/seasnake/detection_services.h"
#include "search/seasnake/tied_pieces.h"
#include "chess/board/piece_kinds.h"

namespace {

using board_geometry::OnSameDiagonal;
using board_geometry::OnSameRankOrFile;


// A white move of the refuting kind captures on `to` with the king.
bool IsWhiteKingMoveOnto(const TChessboard& node, const TMove& move, int to) {
    return move.to == to && move.from < 64 && node.m_aBoard[move.from] == WK;
}

// Black to move after a black move: every reply Black's capture-and-recapture
// test of the frozen check accepts leads to a mate.
bool EveryReplyMated(TChessboard& node) {
    if (node.m_nPlies == 0) return false;
    TMove replies[256];
    const int m = GenerateBlackReplies(node, replies);
    int made = 0;
    const bool all = EveryMadeBlackMove(
        node, replies, m,
        [](TChessboard& child, const TMove&) {
            if (child.m_nPlies <= 1) return IsMateInOne(child) != 0;
            return LookForQuickerMate<9>(&child);
        },
        &made);
    if (!all) return false;
    return made > 0 || node.m_chBlackCheck != -1;
}

// The black king can take back on the square (next to it, White not defending it).
bool BlackKingRetakes(TChessboard& node, int square) {
    const int bk = node.BlackKingSquare();
    if (KingDistance(bk, square) != 1) return false;
    return !IsSquareAttackedByWhite(node, FileOf(square), RankOf(square));
}

// The first capture of `child` (Black just moved) that refutes the black move;
// its move in `out`.
bool FindRefutingCapture(TChessboard& child, TMove& out) {
    for (int s = 0; s < 64; ++s) {
        if (!IsWhitePiece(child.m_aBoard[s])) continue;
        TMove caps[64];
        const uint8_t n = GenerateCapturesOfPiece(child, s, caps);
        for (int i = 0; i < n; ++i) {
            const int to = caps[i].to;
            if (to >= 64) continue;
            const uint8_t taken = child.m_aBoard[to];
            TChessboard& grandchild = ChildOnNextRecord(child);
            TMove move = caps[i];
            if (!MakeWhiteMove(grandchild, move)) continue;
            if (grandchild.m_chBlackCheck == -1) {
                if (!IsOfficerKind(taken)) continue;
                uint8_t capturer;
                if (BlackKingRetakes(grandchild, to) ||
                    FindBlackCapturer(grandchild, FileOf(to), RankOf(to), capturer))
                    continue;
            }
            if (EveryReplyMated(grandchild)) {
                out = caps[i];
                return true;
            }
        }
    }
    return false;
}

// The first white piece behind the black piece on `square`, seen from the
// black king along an open line, pins it: its square, or 255.
uint8_t FindPinnerBehind(const TChessboard& node, int square) {
    const int bk = node.BlackKingSquare();
    if (bk == square || !(OnSameRankOrFile(bk, square) || OnSameDiagonal(bk, square))) return NO_SQUARE;
    if (!board_geometry::LineIsClear(node.m_aBoard, bk, square)) return NO_SQUARE;
    const int df = board_geometry::Sign(FileOf(square) - FileOf(bk)),
              dr = board_geometry::Sign(RankOf(square) - RankOf(bk));
    const int p = board_geometry::FirstPieceOnRay(node.m_aBoard, square, df, dr);
    if (p < 0) return NO_SQUARE;
    const uint8_t code = node.m_aBoard[p];
    const bool diagonal = df != 0 && dr != 0;
    if (diagonal ? IsWhiteBishopOrQueen(code) : IsWhiteRookOrQueen(code)) return uint8_t(p);
    return NO_SQUARE;
}

bool BlackPawnAbove(const TChessboard& node, int file, int rank) {
    for (int r = rank + 1; r <= 6; ++r)
        if (IsBlackPawnCode(node.At(file, r))) return true;
    return false;
}

// The black pawn on (a, b) may not take on (tf, tr): it is pinned against its
// king along another line.
bool BlackPawnHeldByPin(const TChessboard& node, int a, int b, int tf, int tr) {
    return MoveExposesBlackKing(node, a, b, tf, tr);
}

bool WhitePawnPinned(const TChessboard& node, int square) {
    const int wk = node.WhiteKingSquare();
    if (!(OnSameRankOrFile(wk, square) || OnSameDiagonal(wk, square))) return false;
    return IsDiscoveredCheckLineToWhiteKing(node, FileOf(square), RankOf(square));
}

bool Record(SquareList23& scanned, int square) {
    AddSquareBounded(scanned, uint8_t(square));
    return true;
}

enum class ScanStep { GoOn, True, False };

// The left (side -1) or right (side +1) square of the pawn walk at rank f.
ScanStep ScanSide(TChessboard& node, int a, int b, int f, int side, SquareList23& tied, SquareList23& scanned,
                  uint8_t& guard, uint8_t pendulum, uint8_t flag) {
    const int sf = a + side;
    const int s = SquareOf(sf, f);
    const uint8_t code = node.m_aBoard[s];
    if (IsWhitePiece(code) && code != WP && code != WK)
        return BlackPawnHeldByPin(node, a, b, sf, f) ? ScanStep::GoOn : ScanStep::False;
    if (code != WP || (flag && f == b - 1)) return ScanStep::GoOn;
    const uint8_t below = FindUnlistedWhitePawnGuard(node, sf, f, scanned);
    if (below != NO_SQUARE) {
        AddSquareBounded(scanned, below);
        return ScanStep::GoOn;
    }
    if (!BlackPawnAbove(node, sf, f) && !tied.Contains(uint8_t(s)) &&
        !(f + 1 < 8 && IsSquareAttackedByBlack(node, a, f + 1)))
        return Record(scanned, s) ? ScanStep::True : ScanStep::False;
    bool held;
    if (side < 0) {
        held = HasHemmedWhiteAttacker(node, sf, f);
    } else {
        held = false;
        uint8_t found[kMaxMenPerSide * 2];
        const uint8_t n = ListWhiteAttackersOfSquare2(node, sf, f, found);
        for (int i = 0; i < n && !held; ++i) {
            const int g = found[i] & FOUND_SQUARE_MASK;
            const uint8_t gc = node.m_aBoard[g];
            if (gc != WK && gc != WP && AreSquaresAroundPieceWhite(node, g)) held = true;
        }
    }
    if (held || ScanSquareNeighbourhoodTwin(node, sf, f, tied, scanned, guard, pendulum, flag))
        return ScanStep::GoOn;
    if (WhitePawnPinned(node, s) || tied.Contains(uint8_t(s)) || BlackPawnAbove(node, sf, f)) {
        if (side < 0) return a == 7 || node.At(a + 1, f) != WP ? ScanStep::False : ScanStep::GoOn;
        return a > 0 && node.At(a - 1, f) == WP ? ScanStep::GoOn : ScanStep::False;
    }
    return Record(scanned, s) ? ScanStep::True : ScanStep::False;
}

// A white pawn on (cf, f - 1) takes on the path square; it counts unless a
// black pawn beside the path could take it first without a pawn behind.
bool CapturerCounts(const TChessboard& node, int cf, int f) {
    if (cf < 0 || cf > 7 || f < 1 || node.At(cf, f - 1) != WP) return false;
    if (IsBlackPawnCode(node.At(cf, f)) && !(f >= 2 && node.At(cf, f - 2) == WP)) return false;
    return true;
}

// The white rooks in the pawn's file or on the first rank with an open line
// to the path square, in the order the slots or the board give them.
int ListRooksTowards(const TChessboard& node, int target, uint8_t* out) {
    int n = 0;
    auto consider = [&](int s) {
        if (s < 0 || s >= 64 || node.m_aBoard[s] != WR) return;
        if (!(FileOf(s) == FileOf(target) || RankOf(s) == 0)) return;
        if (!OnSameRankOrFile(s, target) || !board_geometry::LineIsClear(node.m_aBoard, s, target)) return;
        for (int i = 0; i < n; ++i)
            if (out[i] == s) return;
        out[n++] = uint8_t(s);
    };
    if (node.m_bSlotsComplete) {
        consider(node.m_aWhitePieceSquares[SLOT_R0]);
        consider(node.m_aWhitePieceSquares[SLOT_R1]);
    } else {
        for (int s = 0; s < 64 && n < 10; ++s)
            consider(s);
    }
    return n;
}

} // namespace

void ClearSeaSnakeTraceLists(TSeaSnakeTraceLists& lists) {
    std::memset(&lists, 0, sizeof lists);
}

uint8_t IsBlackPieceFrozen(TChessboard& node, int square, int depth, TSeaSnakeTraceLists& lists) {
    if (square < 0 || square >= 64 || node.m_nPlies == 0 || !node.m_pSearchData) return 0;
    if (node.WhiteToMove()) {
        if (node.m_chWhiteCheck != -1) return 0;
        TChessboard& child = ChildOnNextRecord(node);
        MakeWhiteNullMove(child);
        return IsBlackPieceFrozen(child, square, depth, lists);
    }
    const SquareList23 savedTied = lists.m_Tied;
    TMove moves[32];
    const uint8_t n = GenerateBlackPieceMoves(node, square, moves);
    SquareList23 refuters{};
    int k = 0;
    bool frozen = true;
    TSearchData* data = node.m_pSearchData;
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (MakeBlackMove(child, move, 0) != 1) continue;
        int cls = -1;
        TMove refutation{};
        if (child.m_nPlies >= 1 && FindMateInOneMove(child)) {
            refutation = data->m_MatingMove;
            CollectMateGuards(child, lists.m_Tied, refutation);
            if (refutation.to == move.to) AddSquareBounded(lists.m_CaptureMate, refutation.to);
            const int mf = FileOf(refutation.to), mr = RankOf(refutation.to);
            if (mr > 1 && (child.At(mf, mr - 1) == WP || child.At(mf, mr - 2) == WP))
                AddSquareBounded(lists.m_PawnGuard, refutation.to);
            cls = 0;
        } else if (child.m_nPlies > 1 && LookForQuickerMateNamingMove5(&child)) {
            // The first move of the longer mate refutes the black move; a mate
            // that shows no move (a register answer) names no refuting piece.
            refutation = data->m_MatingMove;
            if (refutation.from == refutation.to) refutation = MakeMove4(NO_SQUARE, NO_SQUARE);
            cls = 1;
        } else if (FindRefutingCapture(child, refutation)) {
            data->m_MatingMove = refutation;
            cls = 2;
        }
        if (cls < 0) {
            frozen = false;
            continue;
        }
        if (IsWhiteKingMoveOnto(child, refutation, move.to)) {
            frozen = false;
            continue;
        }
        if (refutation.from < 64) AddSquareBounded(refuters, refutation.from);
        k = std::max(k, cls);
    }
    if (!frozen) {
        lists.m_Tied = savedTied;
        return 0;
    }
    if (refuters.Count() > 0) {
        std::sort(refuters.m_aSquares, refuters.m_aSquares + refuters.m_nCount);
        for (int i = 0; i < refuters.Count(); ++i)
            AddSquareBounded(lists.m_Tied, refuters[i]);
    } else {
        const uint8_t pinner = FindPinnerBehind(node, square);
        if (pinner != NO_SQUARE) AddSquareBounded(lists.m_Tied, pinner);
    }
    lists.m_nRefutationDepth = uint8_t(std::max<int>(lists.m_nRefutationDepth, k));
    return 1;
}

bool ScanSquareNeighbourhood(TChessboard& node, int a, int b, SquareList23& tied, SquareList23& scanned,
                             uint8_t& guard, uint8_t pendulum, uint8_t flag) {
    guard = NO_SQUARE;
    if (a < 0 || a > 7 || b <= 0 || b > 7) return false;
    for (int f = b - 1; f >= 0; --f) {
        bool skipRight = false;
        if (a > 0) {
            const ScanStep left = ScanSide(node, a, b, f, -1, tied, scanned, guard, pendulum, flag);
            if (left == ScanStep::True) return true;
            if (left == ScanStep::False) return false;
        }
        if (a == 7) skipRight = true;
        if (!skipRight) {
            const ScanStep right = ScanSide(node, a, b, f, +1, tied, scanned, guard, pendulum, flag);
            if (right == ScanStep::True) return true;
            if (right == ScanStep::False) return false;
        }
        const int s = SquareOf(a, f);
        const uint8_t code = node.m_aBoard[s];
        if (code == WP) return Record(scanned, s);
        if (code != EMPTY && code != WK) return true;
        if (CanWhitePawnCaptureOnSquare(node, a, f)) {
            const bool left = CapturerCounts(node, a - 1, f), right = CapturerCounts(node, a + 1, f);
            if (left && right) return Record(scanned, SquareOf(a - 1, f - 1));
            if (left != right) {
                const int g = left ? a - 1 : a + 1;
                const int capturer = SquareOf(g, f - 1);
                if (!WhitePawnPinned(node, capturer)) {
                    int above = -1;
                    for (int r = f + 1; r < 8 && above < 0; ++r)
                        if (IsBlackPawnCode(node.At(g, r))) above = r;
                    if (above >= 0) {
                        bool stopped;
                        {
                            TLiftedPiece lifted(node, capturer);
                            uint8_t innerGuard;
                            stopped = ScanSquareNeighbourhood(node, g, above, tied, scanned, innerGuard,
                                                              pendulum, flag);
                        }
                        if (stopped) return Record(scanned, capturer);
                    }
                }
            }
        }
        if (pendulum != NO_SQUARE && f == 0 && !IsSquareAttackedByBlack(node, a, 0) &&
            !IsWhitePiece(node.m_aBoard[s])) {
            uint8_t rooks[10];
            const int n = ListRooksTowards(node, s, rooks);
            for (int i = 0; i < n; ++i)
                if (IsQuietMoveDecisive(node, rooks[i], s, pendulum)) {
                    guard = rooks[i];
                    return true;
                }
        }
    }
    return false;
}

bool ScanSquareNeighbourhoodTwin(TChessboard& node, int file, int rank, SquareList23& tied,
                                 SquareList23& scanned, uint8_t& guard, uint8_t pendulum, uint8_t flag) {
    // The walk starts one rank lower, so each twin call goes down the board.
    return ScanSquareNeighbourhood(node, file, rank, tied, scanned, guard, pendulum, flag);
}

uint8_t ListRookPendulumSquares(TChessboard& node, int file, int rank, SquareList23& squares,
                                TSeaSnakeTraceLists& lists) {
    AddSquareBounded(squares, uint8_t(SquareOf(file, rank)));
    static constexpr int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    uint8_t answer = 1;
    for (const auto& d : kSteps) {
        const int f = file + d[0], r = rank + d[1];
        if (!OnBoard(f, r) || IsBlackPiece(node.At(f, r))) continue;
        // The line test is asked for the rook's own square: whether its lines stay shut.
        if (TestSquareListAgainstLines(node, file, rank, squares, lists.m_Tied, lists.m_Work, lists.m_Frozen))
            continue;
        if (!TestLinesThroughSquare(node, f, r, squares, lists.m_Tied)) return 0;
        answer = 2;
    }
    return answer;
}

namespace {

void RemoveSquare(SquareList23& list, uint8_t square) {
    int j = 0;
    for (int i = 0; i < list.m_nCount; ++i)
        if (list.m_aSquares[i] != square) list.m_aSquares[j++] = list.m_aSquares[i];
    list.m_nCount = uint8_t(j);
}

// The black pawn's run to its promotion square is held by White alone: the
// square is empty, the path holds only black pawns, Black does not cover the
// square and White does.
bool IsBlackPawnRunWatched(const TChessboard& node, int file, int rank) {
    if (node.At(file, 0) != EMPTY) return false;
    for (int r = rank - 1; r >= 1; --r) {
        const uint8_t code = node.At(file, r);
        if (code != EMPTY && !IsBlackPawnCode(code)) return false;
    }
    return !IsSquareAttackedByBlack(node, file, 0) && IsSquareAttackedByWhite(node, file, 0);
}

// Relists a single-square piece with the white king counted as tied, then
// takes the king off the tied list again.
template <class List> void RelistWithWhiteKingTied(TChessboard& node, TSeaSnakeTraceLists& lists, List list) {
    const uint8_t wk = uint8_t(node.WhiteKingSquare());
    if (lists.m_Tied.Contains(wk) || !AddSquareBounded(lists.m_Tied, wk)) {
        list();
        return;
    }
    list();
    RemoveSquare(lists.m_Tied, wk);
}

bool WhiteKingFarAndUntied(const TChessboard& node, int square, const TSeaSnakeTraceLists& lists) {
    const int wk = node.WhiteKingSquare();
    return KingDistance(wk, square) > 1 && !lists.m_Tied.Contains(uint8_t(wk));
}

} // namespace

SeaSnakeRecord& TraceSeaSnakeRoute(TChessboard& node, SeaSnakeRecord& record, int depth,
                                   TSeaSnakeTraceLists& lists, uint8_t flag) {
    ClearSeaSnakeRecord(record);
    TSearchData* data = node.m_pSearchData;
    if (!data || node.m_nPlies == 0) return record;
    if (!node.WhiteToMove()) {
        if (node.m_chBlackCheck != -1) return record;
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeBlackNullMove(child)) return record;
        return TraceSeaSnakeRoute(child, record, depth, lists, 1);
    }
    const bool manual = data->m_bSeaSnakeManual != 0;
    if (manual) {
        record = data->m_SeaSnake;
    } else if (BlackKingHasFlightSquare(node, node.m_chBlackKingFile, node.m_chBlackKingRank) &&
               !IsPawnPairBesideBlackKingPattern(node)) {
        return record;
    }
    auto giveUp = [&]() -> SeaSnakeRecord& {
        record.m_chPendulumSquare2 = NO_SQUARE;
        return record;
    };

    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (IsBlackPiece(code) && IsOfficerKind(code) && IsBlackPieceFrozen(node, s, depth, lists))
            AddSquareBounded(lists.m_Frozen, uint8_t(s));
    }

    SquareList23 watched{};
    bool pendulumFound = false;
    for (int pass = 0; pass < 2; ++pass) {
        for (int s = 0; s < 64; ++s) {
            const uint8_t code = node.m_aBoard[s];
            if (!IsBlackPiece(code) || code == BK) continue;
            if ((code == BB) != (pass == 1)) continue;
            if (lists.m_Frozen.Contains(uint8_t(s))) continue;
            const int file = FileOf(s), rank = RankOf(s);
            SquareList23 squares{};
            bool secondSquare = false;
            // The frozen test of a piece that may move: true when it is done with.
            auto frozenTest = [&](bool& gaveUp) {
                if (IsBlackPieceFrozen(node, s, depth, lists)) return false;
                if (!manual)
                    gaveUp = true;
                else
                    AddSquareBounded(lists.m_Free, uint8_t(s));
                return true;
            };
            bool gaveUp = false;
            bool done = false;
            const uint8_t kind = code & KIND_MASK;
            if ((code & ~BLOCKED_PAWN_MARK) == BP) {
                uint8_t guard;
                if (ScanSquareNeighbourhood(node, file, rank, lists.m_Tied, lists.m_PawnScan, guard, NO_SQUARE,
                                            flag))
                    continue;
                if (manual) {
                    AddSquareBounded(lists.m_Free, uint8_t(s));
                    continue;
                }
                const int wkf = node.m_chWhiteKingFile, wkr = node.m_chWhiteKingRank;
                if (rank >= wkr && board_geometry::Abs(file - wkf) <= 1) {
                    uint8_t protectors[kMaxMenPerSide * 2];
                    const uint8_t n = ListBlackCapturersOfSquare(node, file, rank, protectors);
                    bool allTied = lists.m_Tied.Count() > 0;
                    for (int i = 0; i < n && allTied; ++i)
                        allTied = lists.m_Tied.Contains(protectors[i] & FOUND_SQUARE_MASK);
                    if (n == 0 || allTied) continue;
                }
                if (!IsBlackPawnRunWatched(node, file, rank)) return giveUp();
                AddSquareBounded(watched, uint8_t(s));
                continue;
            }
            if (kind == BISHOP) {
                // The tied white pieces do not count as attackers and the frozen black pieces not as
                // defenders of the bishop's squares; the spoiling pieces go to the work record, the
                // mates are not needed here.
                TMoveList spoilingMates;
                const bool listed = IsBlackBishopTrapped(node, file, rank, squares, spoilingMates, lists.m_Work,
                                                         lists.m_Tied, lists.m_Frozen);
                if ((!listed || squares.Count() > 2) && !IsBlackPieceFrozen(node, s, depth, lists)) {
                    if (manual) {
                        AddSquareBounded(lists.m_Free, uint8_t(s));
                        continue;
                    }
                    const uint8_t pawn = FindPromotablePawnNextToSquare(node, s);
                    if (pawn == 0) return giveUp();
                    const int promotion = pawn + 8;
                    SquareList23 kept{};
                    for (int i = 0; i < squares.Count(); ++i)
                        if (squares[i] == promotion || OnSameDiagonal(squares[i], promotion))
                            AddSquareBounded(kept, squares[i]);
                    AddSquareBounded(kept, uint8_t(promotion));
                    squares = kept;
                }
                if (squares.Count() == 1 && WhiteKingFarAndUntied(node, s, lists)) {
                    RelistWithWhiteKingTied(node, lists, [&] {
                        squares.Clear();
                        IsBlackBishopTrapped(node, file, rank, squares, spoilingMates, lists.m_Work, lists.m_Tied,
                                             lists.m_Frozen);
                    });
                }
                if (squares.Count() == 2 && IsBlackPieceFrozen(node, s, depth, lists)) squares.m_nCount = 1;
            } else if (kind == ROOK) {
                const uint8_t listed = ListRookPendulumSquares(node, file, rank, squares, lists);
                const bool broken = listed == 0;
                if (listed == 2) secondSquare = true;
                if (broken || squares.Count() > (secondSquare ? 2 : 1) + 1) {
                    done = frozenTest(gaveUp);
                    if (gaveUp) return giveUp();
                    if (done) continue;
                }
                if (squares.Count() == 1 && WhiteKingFarAndUntied(node, s, lists)) {
                    RelistWithWhiteKingTied(node, lists, [&] {
                        squares.Clear();
                        if (ListRookPendulumSquares(node, file, rank, squares, lists) == 2)
                            secondSquare = true;
                    });
                }
                if (squares.Count() == 2 && IsBlackPieceFrozen(node, s, depth, lists)) squares.m_nCount = 1;
            } else if (kind == QUEEN) {
                AddSquareBounded(squares, uint8_t(s));
                const SquareList23 savedWork = lists.m_Work;
                // The work record is the queen test's guard list; the squares
                // the queen may go to join the pendulum squares.
                bool failed = false;
                for (int df = -1; df <= 1 && !failed; ++df)
                    for (int dr = -1; dr <= 1 && !failed; ++dr) {
                        const int f = file + df, r = rank + dr;
                        if ((df == 0 && dr == 0) || !OnBoard(f, r) || IsBlackPiece(node.At(f, r))) continue;
                        // A queen that gets out along some line is no pendulum by itself:
                        // only the frozen test can keep it.
                        if (!IsBlackQueenLineBlocked(node, file, rank, squares, lists.m_Work)) failed = true;
                    }
                if (failed) lists.m_Work = savedWork;
                if (failed || squares.Count() >= 3) {
                    done = frozenTest(gaveUp);
                    if (gaveUp) return giveUp();
                    if (done) continue;
                }
                if (squares.Count() == 2 && IsBlackPieceFrozen(node, s, depth, lists)) squares.m_nCount = 1;
            } else if (kind == KNIGHT) {
                const int8_t* jumps = KnightJumps(s);
                for (int k = 0; k < KnightJumpCount(s); ++k) {
                    const int t = s + jumps[k];
                    if (IsBlackPiece(node.m_aBoard[t]) ||
                        CanWhitePawnCaptureOnSquare(node, FileOf(t), RankOf(t)))
                        continue;
                    done = frozenTest(gaveUp);
                    if (gaveUp) return giveUp();
                    break;
                }
                if (done) continue;
                if (!AreKnightSquaresBlackOrOff(node, file, rank, 1))
                    AddSquareBounded(lists.m_Free, uint8_t(s));
                continue;
            } else {
                continue;
            }
            if (squares.Count() == 1) {
                if (HasBlackPieceFreeNeighbour(node, s)) AddSquareBounded(lists.m_Free, uint8_t(s));
                continue;
            }
            if (squares.Count() >= 3 && !(kind == ROOK && secondSquare)) {
                if (!manual) return giveUp();
                AddSquareBounded(lists.m_Free, uint8_t(s));
                continue;
            }
            if (squares.Count() < 2) continue;
            if (!manual) {
                if (pendulumFound) return giveUp();
                pendulumFound = true;
                record.m_chPendulumSquare2 = uint8_t(s);
                record.m_chPendulumSquare1 = squares[0] == s ? squares[1] : squares[0];
            } else if (s != record.m_chPendulumSquare2 && s != record.m_chPendulumSquare1) {
                AddSquareBounded(lists.m_Free, uint8_t(s));
            }
        }
    }

    const uint8_t p2 = record.m_chPendulumSquare2, p1 = record.m_chPendulumSquare1;
    if (p2 < 64) {
        uint8_t capturers[kMaxMenPerSide * 2];
        const uint8_t n = ListBlackCapturersOfSquare(node, FileOf(p2), RankOf(p2), capturers);
        for (int i = 0; i < n; ++i) {
            const int c = capturers[i] & FOUND_SQUARE_MASK;
            if (!IsOfficerKind(node.m_aBoard[c]) || p1 >= 64 || node.m_aBoard[p1] != EMPTY) continue;
            bool escapes = false;
            const TChessboard saved = node;
            {
                TMovedPiece swung(node, p2, p1, 0);
                RecountPosition(node, false);
                const bool checks =
                    IsAttackedByWhite(node, node.m_chBlackKingFile, node.m_chBlackKingRank) ||
                    IsSquareAttackedByBlack(node, node.m_chWhiteKingFile, node.m_chWhiteKingRank);
                if (!checks && node.m_aBoard[c] != EMPTY && !IsBlackPieceFrozen(node, c, depth, lists))
                    escapes = true;
            }
            node = saved;
            if (escapes) {
                record.m_chPendulumSquare2 = record.m_chPendulumSquare1 = NO_SQUARE;
                break;
            }
        }
    }

    if (watched.Count() > 0 && record.m_chPendulumSquare2 < 64) {
        uint8_t guard = NO_SQUARE;
        for (int i = 0; i < watched.Count(); ++i)
            if (!ScanSquareNeighbourhood(node, FileOf(watched[i]), RankOf(watched[i]), lists.m_Tied,
                                         lists.m_PawnScan, guard, record.m_chPendulumSquare2, flag))
                return giveUp();
        record.m_bGuardMove = 1;
        record.m_chGuardSquare = int8_t(guard);
        record.m_chGuardPiece = guard < 64 ? node.m_aBoard[guard] : 0;
    }
    data->m_SeaSnakeSquares4 = lists.m_Free;
    return record;
}

bool CollectSinglyGuardedSquares(TChessboard& node, int square, const SquareList23& freeList,
                                 std::map<uint8_t, SquareList23>& map) {
    SquareList23 attacked{};
    AddSquaresAttackedByPiece(node, square, attacked);
    bool added = false;
    for (int i = 0; i < freeList.Count(); ++i) {
        const uint8_t h = freeList[i];
        if (h >= 64) continue;
        SquareList23 hits{};
        AddSquaresAttackedByPiece(node, h, hits);
        if (hits.Contains(uint8_t(square))) {
            map.clear();
            return true;
        }
        for (int j = 0; j < attacked.Count(); ++j) {
            const uint8_t a = attacked[j];
            if (!hits.Contains(a)) continue;
            // A second white attacker, even one behind the first on its line, frees the piece.
            uint8_t found[kMaxMenPerSide * 2];
            if (ListWhiteAttackersOfSquare2(node, FileOf(a), RankOf(a), found) != 1) continue;
            if (AddSquareBounded(map[h], a)) added = true;
        }
    }
    return added;
}

bool FindSeaSnakeCandidates(TChessboard& node, SeaSnakeRecord& record, const SquareList23& tied,
                            const SquareList23& known, SquareList23& untiedPawns,
                            const SquareList23& freeList, TSeaSnakeCandidateMap& candidates,
                            std::vector<SeaSnakeWalkItem>& walk) {
    const int pinnedRook = FindRookForSeaSnake(node, record);
    walk.clear();
    candidates.clear();
    int freePieces = 0;
    int freeSquare = -1;
    const int bk = node.BlackKingSquare();
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsWhitePiece(code) || code == WK) continue;
        if (s < 56 && IsBlackPawnCode(node.m_aBoard[s + 8])) continue;
        if (tied.Contains(uint8_t(s)) || known.Contains(uint8_t(s))) continue;
        if (code == WN) {
            const int df = board_geometry::Abs(FileOf(s) - FileOf(bk)),
                      dr = board_geometry::Abs(RankOf(s) - RankOf(bk));
            if (KingDistance(s, bk) <= 3 && !(df == 3 && dr == 3)) continue;
        }
        if (AreSquaresAroundPieceWhite(node, s)) continue;
        std::map<uint8_t, SquareList23> inner;
        if (code != WP) {
            if (!CollectSinglyGuardedSquares(node, s, freeList, inner)) {
                // Only a free white bishop that keeps the rook pinned has a walk.
                if (pinnedRook <= 0 || !FindBishopTempoRoute(node, s, pinnedRook, record, walk)) return false;
                ++freePieces;
                freeSquare = s;
            }
            candidates[uint8_t(s)] = std::move(inner);
        } else {
            uint8_t closed = 0;
            if (IsWhitePawnLineFree(node, s, closed)) {
                if (!CollectSinglyGuardedSquares(node, s, freeList, inner)) return false;
                candidates[uint8_t(s)] = std::move(inner);
            } else if (!closed) {
                AddSquareBounded(untiedPawns, uint8_t(s));
            }
        }
    }
    if (freePieces > 1) {
        walk.clear();
        return false;
    }
    if (freePieces == 1) {
        record.m_chPinnedRookSquare = int8_t(pinnedRook);
        record.m_chFreePieceSquare = int8_t(freeSquare);
    } else {
        walk.clear();
    }
    return true;
}
