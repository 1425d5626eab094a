#include "search/heuristics/kings/sea_snake_patterns.h"

#include <set>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/nullmove.h"
#include "chess/board/setup.h"
#include "chess/board/step_tables.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/checks/line_pin_tests.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/kings/king_route.h"
#include "chess/predicates/kings/sea_snake_guard.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mates/next_record_probes.h"
#include "chess/predicates/mates/stalemate.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/queries/covering_finders.h"
#include "problems/problem.h"
#include "problems/solving_control.h"
#include "search/analysers/searches/analyser_searches.h"
#include "search/defence/short_mate.h"
#include "search/heuristics/mobility/mobility_counts.h"
#include "search/seasnake/first_move_detection.h"

namespace {


bool IsImmuredBishop(const TChessboard& node, int square) {
    if (node.m_aBoard[square] != BB) return false;
    for (const auto& d : kDiagonalSteps) {
        const int f = FileOf(square) + d[0], r = RankOf(square) + d[1];
        if (OnBoard(f, r) && !IsBlackPiece(node.At(f, r))) return false;
    }
    return true;
}

// The white king next to the square takes there: Black does not defend it
// with the king lifted.
bool WhiteKingTakes(TChessboard& node, int square) {
    if (KingDistance(square, node.WhiteKingSquare()) != 1) return false;
    TLiftedPiece king(node, node.WhiteKingSquare());
    return !IsSquareAttackedByBlack(node, FileOf(square), RankOf(square));
}

// Where the record's piece stands: its first square, its second, or found
// next to them; -1 when nowhere.
int RecordPieceSquare(const TChessboard& node, const SeaSnakeRecord& record) {
    if (record.m_chPendulumSquare2 < 64 && node.m_aBoard[record.m_chPendulumSquare2] == record.m_chPendulumPiece)
        return record.m_chPendulumSquare2;
    if (record.m_chPendulumSquare1 < 64 && node.m_aBoard[record.m_chPendulumSquare1] == record.m_chPendulumPiece)
        return record.m_chPendulumSquare1;
    const uint8_t s = FindSquareOfGuard(&node, record);
    return s < 64 ? s : -1;
}

// A white pawn stands on `square` with a white rook or queen the first man
// below it on the file.
bool IsPawnBackedOnFile(const TChessboard& node, int square) {
    if (node.m_aBoard[square] != WP) return false;
    for (int s = square - 8; s >= 0; s -= 8) {
        const uint8_t code = node.m_aBoard[s];
        if (code != EMPTY) return code == WR || code == WQ;
    }
    return false;
}

// The first white move, in the order White's moves are searched, after which
// every black reply still allows a mate within three plies.
bool NameDeeperMateMove(TChessboard& node, TMove& mate) {
    TMove list[256];
    const int n = GenerateWhiteSearchMoves(node, list);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = list[i];
        if (MakeWhiteMove(child, move) && child.m_nPlies > 0 && AllBlackRepliesMatedShort(child)) {
            mate = list[i];
            return true;
        }
    }
    return false;
}

// White mates within three plies at most (one ply: a mate in one).
bool WhiteMatesQuickly(TChessboard& node) {
    if (node.m_nPlies == 1) return IsMateInOne(node) != 0;
    return FindMateWithinThreePlies(node) != 0;
}

} // namespace

void ListImmuredBishopPawns(TChessboard& node) {
    if (!node.m_pSearchData) return;
    SquareList23& list = node.m_pSearchData->m_aSeaSnakeBishopPawns;
    list.Clear();
    for (int s = 0; s < 64; ++s) {
        if (!IsBlackPawnCode(node.m_aBoard[s])) continue;
        for (const auto& d : kDiagonalSteps) {
            const int f = FileOf(s) + d[0], r = RankOf(s) + d[1];
            if (OnBoard(f, r) && IsImmuredBishop(node, SquareOf(f, r))) {
                if (list.Count() < 23) list.Add(uint8_t(s));
                break;
            }
        }
    }
}

bool CanBlackPawnRunThrough(TChessboard& node, int square) {
    if (!IsBlackPawnCode(node.m_aBoard[square])) return false;
    const int file = FileOf(square), rank = RankOf(square);
    uint8_t scratch;
    if (rank == 1 && node.m_aBoard[square - 8] == EMPTY &&
        !FindWhiteTakersOfSquare(node, file, rank, scratch)) {
        for (int df = -1; df <= 1; df += 2)
            if (OnBoard(file + df, 1) && IsBlackPawnCode(node.At(file + df, 1)) &&
                !FindWhiteTakersOfSquare(node, file + df, 1, scratch))
                return true;
    }
    const int check = node.m_chWhiteCheck;
    for (int r = rank - 1; r >= 0; --r) {
        const int s = SquareOf(file, r);
        const uint8_t code = node.m_aBoard[s];
        if (code != EMPTY && code != WK) return false;
        for (int df = -1; df <= 1; df += 2)
            if (OnBoard(file + df, r) && node.At(file + df, r) == WP) return false;
        if (code == WK) continue;
        TMovedPiece pawn(node, square, s, 0);
        if (WhiteKingTakes(node, s)) return false;
        if (check == -1 || check == s) {
            if (CanWhiteCaptureOnSquare(node, file, r, scratch)) return false;
        }
    }
    return true;
}

bool HasRunningBlackPawn(TChessboard& node) {
    for (int s = 8; s < 64; ++s)
        if (IsBlackPawnCode(node.m_aBoard[s]) && CanBlackPawnRunThrough(node, s)) return true;
    return false;
}

bool FindBlackEscapeReply(TChessboard& node, TMove& reply) {
    if (node.WhiteToMove() || node.m_nPlies == 0) return false;
    TMove replies[256];
    const int n = GenerateBlackReplies(node, replies);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = replies[i];
        const int8_t result = MakeBlackMove(child, move, 0);
        if (result == 0) continue;
        if (result < 0 || child.m_nPlies == 0 || !IsShortMate(child)) {
            reply = replies[i];
            return true;
        }
    }
    return false;
}

uint8_t ListSeaSnakeEntryMoves(TChessboard& node, TMove* out) {
    if (!node.WhiteToMove() || node.m_nPlies < 2) return 0;
    TMove moves[256];
    const int n = GenerateWhiteSearchMoves(node, moves);
    uint8_t count = 0;
    for (int i = 0; i < n; ++i) {
        // Each move costs a short-mate search per black reply: a stop of the
        // solve ends the list, and the caller, hearing it too, takes none.
        if (IsStopHeard(node)) break;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move) || child.m_nPlies == 0) continue;
        TMove reply{};
        if (!FindBlackEscapeReply(child, reply)) continue;
        TChessboard& grandchild = ChildOnNextRecord(child);
        if (MakeBlackMove(grandchild, reply, 0) <= 0) continue;
        if (CountMovableBlackPieces(grandchild) == 1) out[count++] = moves[i];
    }
    return count;
}

bool FindSeaSnakeActivationMoves(TChessboard& node) {
    TChessProblem* problem = node.m_pProblem;
    if (!problem) return false;
    TMove entries[256];
    const uint8_t n = ListSeaSnakeEntryMoves(node, entries);
    for (int i = 0; i < n; ++i) {
        if (IsStopHeard(node)) break;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = entries[i];
        if (!MakeWhiteMove(child, move)) continue;
        TMove reply{};
        if (!FindBlackEscapeReply(child, reply)) continue;
        TChessboard& grandchild = ChildOnNextRecord(child);
        if (MakeBlackMove(grandchild, reply, 0) <= 0) continue;
        TMove whiteMoves[256];
        const int count = GenerateWhiteSearchMoves(grandchild, whiteMoves);
        // The detector collects White's second moves into the "only after"
        // set: it starts empty so that the set holds only this line's moves,
        // which the attacker levels then play first as the second-move set.
        const std::set<TMoveKey3> saved = *problem->m_SeaSnakeOnlyAfter;
        problem->m_SeaSnakeOnlyAfter.Clear();
        if (!DetectSeaSnakeAfterMoves(&grandchild, count, whiteMoves)) {
            problem->m_SeaSnakeOnlyAfter = saved;
            continue;
        }
        problem->m_SeaSnakeSecondMoves = problem->m_SeaSnakeOnlyAfter;
        problem->m_SeaSnakeOnlyAfter.Clear();
        problem->m_SeaSnakeOnlyAfter.Make().insert(MoveKey3(entries[i]));
        return true;
    }
    return false;
}

bool IsPawnPairBesideBlackKingPattern(const TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN]) return false;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    if (kr != 7 || kf == 0 || kf == 7) return false;
    for (int f = kf - 1; f <= kf + 1; f += 2) {
        if (node.At(f, 5) != WP || node.At(f, 6) != EMPTY || node.At(f, 7) != EMPTY) return false;
        if (IsSquareAttackedByBlack2(node, f, 6) || IsSquareAttackedByBlack2(node, f, 7)) return false;
    }
    return true;
}

bool IsBlackMovelessWithoutPiece(TChessboard& node, int square) {
    TLiftedPiece lifted(node, square);
    if (!node.WhiteToMove()) return IsBlackStalemated(&node);
    if (node.m_chWhiteCheck != -1 || node.m_nPlies == 0) return false;
    TChessboard& child = ChildOnNextRecord(node);
    MakeWhiteNullMove(child);
    return IsBlackStalemated(&child);
}

bool IsWhitePawnLineFree(const TChessboard& node, int square, uint8_t& closed) {
    closed = 0;
    const int file = FileOf(square), rank = RankOf(square);
    if (rank >= 7) return true;
    for (int df = -1; df <= 1; df += 2)
        if (OnBoard(file + df, rank + 1) && IsBlackPiece(node.At(file + df, rank + 1))) return true;
    for (int df = -1; df <= 1; df += 2) {
        const int f = file + df;
        if (!OnBoard(f, rank + 1) || KingDistance(SquareOf(f, rank + 1), node.BlackKingSquare()) != 1) continue;
        uint8_t capturer;
        if (!FindWhiteCapturer(node, f, rank + 1, capturer)) {
            closed = 1;
            return false;
        }
    }
    for (int r = rank + 1; r < 8; ++r)
        if (IsBlackPawnCode(node.At(file, r))) return false;
    return true;
}

bool CanWhiteKingReachSquareOnlyAfterCapture(TChessboard& node, int capture, int target, int second) {
    if (target < 0 || target >= 64) return false;
    const uint8_t targetPiece = node.m_aBoard[target];
    int8_t map[64];
    auto usable = [&](int s) {
        if (IsWhitePiece(node.m_aBoard[s]) && node.m_aBoard[s] != WK) return false;
        // The king takes the piece on the target while it stands there, so what
        // it would hit from its second square never bars the target itself.
        if (second > 0 && second < 64 && s != second && s != target && targetPiece &&
            node.m_aBoard[second] == EMPTY) {
            TChessboard& b = node;
            b.m_aBoard[second] = targetPiece;
            const bool attacked = PieceAttacksSquare(b, s, second);
            b.m_aBoard[second] = EMPTY;
            if (attacked) return false;
        }
        uint8_t covering;
        if (second > 0) return !FindBlackPieceCoveringSquare(node, FileOf(s), RankOf(s), covering);
        return !IsSquareAttackedByBlack(node, FileOf(s), RankOf(s));
    };
    uint8_t path[64];
    const int king = node.WhiteKingSquare();
    TLiftedPiece lifted(node, target);
    {
        // Squares behind the king on a checking line are no squares it can step to.
        TLiftedPiece kingOff(node, king);
        for (int s = 0; s < 64; ++s) map[s] = usable(s) ? 1 : 0;
    }
    if (FindKingRoute(node, FileOf(king), RankOf(king), FileOf(target), RankOf(target), map, path, 0, nullptr,
                      NO_SQUARE) > 0)
        return false;
    if (capture < 0 || capture >= 64 || capture == target) return false;
    {
        TLiftedPiece captured(node, capture);
        TLiftedPiece kingOff(node, king);
        for (int s = 0; s < 64; ++s)
            if (!map[s] && usable(s)) map[s] = 1;
    }
    return FindKingRoute(node, FileOf(king), RankOf(king), FileOf(target), RankOf(target), map, path, 0, nullptr,
                         NO_SQUARE) > 0;
}

uint8_t FindRookForSeaSnake(TChessboard& node, const SeaSnakeRecord& record) {
    const int first = record.m_chPendulumSquare2, second = record.m_chPendulumSquare1;
    if (first >= 64 || second >= 64 || !node.m_aPieceCounts[CNT_BR]) return 0;
    {
        TLiftedPiece king(node, node.BlackKingSquare());
        if (CountBlackKingFlightSquares(node)) return 0;
    }
    const int guard = RecordPieceSquare(node, record);
    if (guard < 0) return 0;
    const int other = guard == first ? second : first;
    const int bk = node.BlackKingSquare();
    for (int s = 0; s < 64; ++s) {
        if (node.m_aBoard[s] != BR || !IsPinnedAgainstBlackKing(node, FileOf(s), RankOf(s))) continue;
        const int df = board_geometry::Sign(FileOf(s) - FileOf(bk)), dr = board_geometry::Sign(RankOf(s) - RankOf(bk));
        const int p = board_geometry::FirstPieceOnRay(node.m_aBoard, s, df, dr);
        if (p < 0) continue;
        const int check = node.m_chBlackCheck;
        bool passes;
        if (check != -1 && check != p) {
            TLiftedPiece king(node, bk);
            passes = KingDistance(p, bk) >= 2 || IsSquareAttackedByWhite(node, FileOf(p), RankOf(p));
        } else {
            uint8_t capturer;
            passes = (KingDistance(p, bk) >= 2 || IsAttackedByWhite(node, FileOf(p), RankOf(p))) &&
                     !FindBlackCapturer(node, FileOf(p), RankOf(p), capturer);
            const TMove& last = node.m_LastMove;
            if (passes && node.m_aBoard[p] == WP && RankOf(p) == 3 && last.to == p && last.from == p - 16) {
                for (int e = -1; e <= 1; e += 2) {
                    const int f = FileOf(p) + e;
                    if (f >= 0 && f < 8 && IsBlackPawnCode(node.At(f, 3)) &&
                        !MoveExposesBlackKing(node, f, 3, FileOf(p), 2))
                        passes = false;
                }
            }
        }
        if (passes && CanWhiteKingReachSquareOnlyAfterCapture(node, s, guard, other)) return uint8_t(s);
    }
    return 0;
}

bool FindBishopTempoRoute(TChessboard& node, int bishop, int pinned, const SeaSnakeRecord& record,
                          std::vector<SeaSnakeWalkItem>& route) {
    route.clear();
    if (bishop < 0 || bishop >= 64 || node.m_aBoard[bishop] != WB) return false;
    TChessboard* work = &node;
    if (!node.WhiteToMove()) {
        if (node.m_chBlackCheck != -1 || node.m_nPlies == 0) return false;
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeBlackNullMove(child)) return false;
        work = &child;
    }
    TChessboard& w = *work;
    const int guard = RecordPieceSquare(w, record);
    if (guard < 0 || record.m_chPendulumSquare2 >= 64) return false;
    const int other =
        guard == record.m_chPendulumSquare2 ? record.m_chPendulumSquare1 : record.m_chPendulumSquare2;
    TMove moves[32];
    const uint8_t n = GenerateWhitePieceMoves(w, bishop, moves);
    int8_t map[64] = {};
    SquareList23 lists[64] = {};
    const int king = w.WhiteKingSquare();
    for (int i = 0; i <= n; ++i) {
        const int to = i < n ? moves[i].to : bishop;
        if (to != bishop && w.m_aBoard[to] != EMPTY) continue;
        TMovedPiece moved(w, bishop, to, 0);
        if (IsSquareAttackedByBlack(w, w.m_chWhiteKingFile, w.m_chWhiteKingRank)) continue;
        for (int s = 0; s < 64; ++s) {
            if (IsWhitePiece(w.m_aBoard[s])) continue;
            bool free;
            {
                TLiftedPiece piece(w, guard);
                // The king is tried on the square, so its own square shields nothing.
                TLiftedPiece kingOff(w, king);
                free = !IsSquareAttackedByBlack(w, FileOf(s), RankOf(s));
            }
            if (!free) continue;
            // A square the record's piece attacks from both of its squares stays closed.
            if (other < 64 && PieceAttacksSquare(w, s, guard) && w.m_aBoard[other] == EMPTY) {
                TMovedPiece swung(w, guard, other, 0);
                if (PieceAttacksSquare(w, s, other)) continue;
            }
            TMovedPiece kingThere(w, king, s, 0);
            if (!IsPinnedAgainstBlackKing(w, FileOf(pinned), RankOf(pinned))) continue;
            if (BlackKingHasFlightSquare(w, w.m_chBlackKingFile, w.m_chBlackKingRank)) continue;
            map[s] = 1;
            if (lists[s].Count() < 23) lists[s].Add(uint8_t(i));
        }
    }
    const int target = record.m_chPendulumSquare2;
    uint8_t path[64];
    const int length =
        FindKingRoute(w, FileOf(king), RankOf(king), FileOf(target), RankOf(target), map, path, 0, nullptr, NO_SQUARE);
    if (length <= 0) return false;
    for (int i = 0; i < length; ++i) route.push_back(SeaSnakeWalkItem{path[i], lists[path[i]]});
    return true;
}

bool TestMateAfterVirtualMove(TChessboard& node, int ff, int fr, int tf, int tr) {
    const TChessboard saved = node;
    const int from = SquareOf(ff, fr), to = SquareOf(tf, tr);
    bool result = false;
    bool valid = true;
    if (from != to) {
        const uint8_t piece = node.m_aBoard[from];
        node.m_aBoard[from] = EMPTY;
        node.m_aBoard[to] = piece;
        valid = RecountPosition(node, false) && node.m_chBlackCheck == -1;
        if (valid) node.m_nSubproblemKey = GetSubproblemKey(node);
    }
    if (valid) {
        if (node.m_chWhiteCheck == to && CanWhiteCaptureOn(node, tf, tr)) {
            if (node.WhiteToMove()) {
                result = IsShortMate(node) != 0;
            } else if (node.m_nPlies > 0) {
                TChessboard& child = ChildOnNextRecord(node);
                result = MakeBlackNullMove(child) && IsShortMate(child);
            }
        } else if (!node.WhiteToMove()) {
            result = PassAndTestMateInTwo(node);
        } else {
            result = WhiteMatesQuickly(node);
        }
    }
    node = saved;
    return result;
}

uint8_t FindPromotablePawnNextToSquare(const TChessboard& node, int square) {
    if (RankOf(square) < 6) return 0;
    for (int s = 48; s < 56; ++s) {
        if (node.m_aBoard[s] != WP || SquareColour(s) == SquareColour(square) || KingDistance(s, square) > 1) continue;
        if (node.m_aBoard[s + 8] != EMPTY && s + 8 != square) continue;
        const int f = FileOf(s);
        if ((f > 0 && IsBlackPiece(node.m_aBoard[s + 7])) || (f < 7 && IsBlackPiece(node.m_aBoard[s + 9]))) continue;
        return uint8_t(s);
    }
    return 0;
}

bool IsBlackBishopTrapped(TChessboard& node, int file, int rank, SquareList23& squares, TMoveList& moves,
                          SquareList23& guards, const SquareList23& excluded, const SquareList64& ignored) {
    if (WhiteMatesQuickly(node)) return false;
    const int bishop = SquareOf(file, rank);
    if (squares.Count() < 23) squares.Add(uint8_t(bishop));
    // White's mate against the bishop on `s`: its first move goes on the list
    // when it lands on another square from which it hits the old square but not `s`.
    auto noteMate = [&](int s, const TMove& mate) {
        const uint8_t piece = node.m_aBoard[mate.from], there = node.m_aBoard[mate.to];
        node.m_aBoard[mate.from] = EMPTY;
        node.m_aBoard[mate.to] = mate.Kind() ? uint8_t(0x40 | mate.Kind()) : piece;
        const bool hitsOld = mate.to != s && PieceAttacksSquare(node, bishop, mate.to);
        const bool hitsNew = PieceAttacksSquare(node, s, mate.to);
        node.m_aBoard[mate.to] = there;
        node.m_aBoard[mate.from] = piece;
        if (hitsOld && !hitsNew) AddMoveIfMissing(moves, mate);
    };
    enum class TTrial { PassedOver, Losing, Kept };
    // The black bishop moved to `s` for a moment (a man there taken off).
    auto trialOn = [&](int s) {
        TTrial trial = TTrial::Kept;
        TMovedPiece moved(node, bishop, s, 0);
        if (node.m_LastMove.to == node.WhiteKingSquare() &&
            IsSquareAttackedByBlack(node, node.m_chWhiteKingFile, node.m_chWhiteKingRank)) {
            trial = TTrial::PassedOver;
        } else {
            bool figure = false;
            for (int i = 0; i < 8; ++i)
                if (node.m_aFigureSquares[i] == bishop) {
                    node.m_aFigureSquares[i] = uint8_t(s);
                    figure = true;
                }
            if (figure && (node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK)) {
                node.m_nHeuristics &= ~uint32_t(SH_DONTLETFIGUREUNBLOCK);
                node.m_nSubproblemKey = GetSubproblemKey(node);
            }
            if (IsAttackedByWhite(node, node.m_chBlackKingFile, node.m_chBlackKingRank)) {
                trial = TTrial::Losing;
            } else if (node.WhiteToMove()) {
                const uint8_t check = ListBlackAttackersOfSquare(node, node.m_chWhiteKingFile,
                                                                 node.m_chWhiteKingRank, nullptr, nullptr);
                node.m_chWhiteCheck = check == 255 ? int8_t(-1) : int8_t(check);
                TSearchData* sd = node.m_pSearchData;
                bool named = false;
                if (node.m_nPlies == 1) {
                    if (sd && FindMateInOneMove(node)) trial = TTrial::Losing, named = true;
                } else if (FindMateWithinThreePlies(node)) {
                    trial = TTrial::Losing;
                    named = sd && FindMateInTwoStoringMove(node);
                } else if (IsShortMate(node)) {
                    trial = TTrial::Losing;
                    named = sd && NameDeeperMateMove(node, sd->m_MatingMove);
                }
                if (named) noteMate(s, sd->m_MatingMove);
            }
        }
        return trial;
    };
    // The flag word, key, figure squares and check state go back as well.
    auto tryOn = [&](int s) {
        const TChessboard saved = node;
        const TTrial trial = trialOn(s);
        node = saved;
        return trial;
    };
    for (const auto& d : kDiagonalSteps) {
        for (int f = file + d[0], r = rank + d[1]; OnBoard(f, r); f += d[0], r += d[1]) {
            const int s = SquareOf(f, r);
            const uint8_t code = node.m_aBoard[s];
            if (IsBlackPiece(code)) break;
            if (excluded.Contains(uint8_t(s)) || !IsSquareHeldByBlack(node, f, r, excluded, guards, ignored)) {
                if (code != EMPTY) break;
                continue;
            }
            const TTrial trial = tryOn(s);
            if (trial == TTrial::PassedOver) {
                if (code != EMPTY) break;
                continue;
            }
            if (trial == TTrial::Losing) break;
            if (squares.Count() < 23) squares.Add(uint8_t(s));
            // A white pawn right below with a rook or queen behind it on the
            // file: its square is weighed like a further square of the bishop.
            const int p = s - 8;
            if (p >= 0 && IsPawnBackedOnFile(node, p) && !excluded.Contains(uint8_t(p)) &&
                IsSquareHeldByBlack(node, FileOf(p), RankOf(p), excluded, guards, ignored) &&
                tryOn(p) == TTrial::Kept && squares.Count() < 23)
                squares.Add(uint8_t(p));
            if (squares.Count() > 2) return false;
            if (code != EMPTY) break;
        }
    }
    return true;
}
