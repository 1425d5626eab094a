#include "search/analysers/kings/blocked_figures.h"

#include <cstdlib>
#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/checks/black_checking_moves.h"
#include "chess/predicates/checks/heavy_piece_patterns.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/mobility/black_piece_immobility.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mobility/cover_mobility.h"
#include "chess/predicates/mobility/pass_mobility.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"
#include "chess/queries/square_geometry.h"
// The bind test of the only refutation is one of the forcing-move searches.
#include "search/forcing/forcing_moves.h"
#include "search/analysers/candidate/analyser_board_tests.h"
#include "search/analysers/candidate/analyser_services.h"
#include "search/findmate/budgeted_mates.h"
#include "chess/predicates/checks/safe_checks.h"
#include "search/analysers/kings/piece_blocking.h"
#include "search/heuristics/mobility/piece_freedom.h"
#include "search/analysers/candidate/line_repetition.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/square_tests.h"

namespace {

constexpr int kJumps[8][2] = {{-1, -2}, {1, -2}, {-2, -1}, {2, -1}, {-2, 1}, {2, 1}, {-1, 2}, {1, 2}};
constexpr int kDiagonals[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr int kStraightsRightFirst[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// A White pass on the node's next record (White not in check).
TChessboard& PassOnNextRecord(TChessboard& node) {
    TChessboard& child = ChildOnNextRecord(node);
    MakeWhiteNullMove(child);
    return child;
}
// Some White move that does not take the piece on `square` keeps the test true.
template <class Test> bool HoldsAfterSomeWhiteMove(TChessboard& node, int square, Test test) {
    TMove moves[256];
    const int n = GenerateWhiteSearchMoves(node, moves);
    for (int i = 0; i < n; ++i) {
        if (moves[i].to == square) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove m = moves[i];
        if (MakeWhiteMove<false>(child, m) && test(child)) return true;
    }
    return false;
}

// The listing state of one call.
struct TListing {
    uint8_t blocked[64] = {};
    uint8_t rookMatters[64];
    int activeQueens = 0, activeBishops = 0, activeKnights = 0, ratedRooks = 0, mattersRooks = 0;
    int blockedSeen = 0;
    SquareList23 provisional{};
    bool atRoot = false;
    uint8_t* out = nullptr;
    int count = 0;
    TListing() { std::memset(rookMatters, 1, sizeof rookMatters); }
    bool Full() const { return count >= 8; }
    void List(int s) {
        if (!Full()) out[count++] = uint8_t(s);
    }
};

// Pass 0: which black officers are blocked, and the counters.
void Classify(TChessboard& node, TListing& L) {
    const int bk = node.BlackKingSquare();
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackOfficer(code)) continue;
        const int f = FileOf(s), r = RankOf(s);
        const auto freeNeighbour = [&](const int(*dirs)[2], int n) {
            for (int k = 0; k < n; ++k) {
                const int x = f + dirs[k][0], y = r + dirs[k][1];
                if (OnBoard(x, y) && !IsBlackPiece(node.At(x, y))) return true;
            }
            return false;
        };
        // The line tests note White's guards and the queen's squares in work
        // lists that nothing here reads.
        SquareList23 guards{}, queenSquares{};
        uint8_t safeSquares = 0;
        switch (code) {
        case BR: {
            const bool active =
                freeNeighbour(kStraightsRightFirst, 4) && !IsBlackRookLineBlocked(node, f, r, safeSquares, guards);
            if (!active) {
                L.blocked[s] = 1;
                break;
            }
            if (IsKeyLineBlocker(node, f, r)) break;
            ++L.ratedRooks;
            if (IsRookBoxedIn(node, f, r)) break;
            L.rookMatters[s] = TestPieceOnSquareMoves(node, s) ? 1 : 0;
            if (L.rookMatters[s] == 1) ++L.mattersRooks;
            break;
        }
        case BQ: {
            bool active = freeNeighbour(kStraightsRightFirst, 4) || freeNeighbour(kDiagonals, 4);
            if (active) active = !IsBlackQueenLineBlocked(node, f, r, queenSquares, guards);
            if (active && !TestPieceOnSquareMoves(node, s) && CountBlackQueenEscapeDirections(node, s) <= 1)
                active = false;
            if (active)
                ++L.activeQueens;
            else
                L.blocked[s] = 1;
            break;
        }
        case BB: {
            bool callTest = false;
            for (const auto& d : kDiagonals) {
                const int x = f + d[0], y = r + d[1];
                if (!OnBoard(x, y)) continue;
                const uint8_t n = node.At(x, y);
                if (IsBlackPiece(n)) continue;
                if (n != WP) {
                    callTest = true;
                    continue;
                }
                uint8_t attackers[32];
                if (FindBlackAttackersOfSquare(node, x, y, attackers) > 2 ||
                    (y < 6 && ((x > 0 && OnBoard(x - 1, y + 1) && IsBlackPawnCode(node.At(x - 1, y + 1))) ||
                               (x < 7 && OnBoard(x + 1, y + 1) && IsBlackPawnCode(node.At(x + 1, y + 1)))))) {
                    callTest = true;
                    continue;
                }
                if (y > 1 &&
                    ((x > 0 && node.At(x - 1, y - 1) == WP) || (x < 7 && node.At(x + 1, y - 1) == WP)))
                    continue;
                // A defender behind the first on its line is counted: it still
                // guards the pawn once Black has taken the first.
                uint8_t whites[32];
                const uint8_t w = ListWhiteAttackersOfSquare2(node, x, y, whites);
                if (w == 0 ||
                    (w == 1 && IsSquareAttackedByBlack(node, FileOf(whites[0] & 63), RankOf(whites[0] & 63))))
                    callTest = true;
            }
            bool active = callTest && !IsBlackBishopLineBlocked(node, f, r, safeSquares, guards, 1);
            if (active && IsCornerSquare(bk) && KingDistance(s, bk) == 1 &&
                (FileOf(s) == FileOf(bk) || RankOf(s) == RankOf(bk))) {
                TSquareList<64> targets{};
                if (ListBlackPieceTargets(node, targets, s) == 1 && KingDistance(targets[0], bk) == 1)
                    active = false;
            }
            if (!active)
                L.blocked[s] = 1;
            else if (!IsKeyLineBlocker(node, f, r))
                ++L.activeBishops;
            break;
        }
        case BN: {
            bool active = false;
            for (const auto& j : kJumps) {
                const int x = f + j[0], y = r + j[1];
                if (OnBoard(x, y) && !IsBlackPiece(node.At(x, y))) active = true;
            }
            const uint8_t* c = node.m_aPieceCounts;
            const bool onlyOfficer = c[CNT_BQ] + c[CNT_BR] + c[CNT_BB] + c[CNT_BN] == 1;
            const bool onEdge = f == 0 || f == 7 || r == 0 || r == 7;
            if (active && onlyOfficer && onEdge) {
                bool pawnOnSecond = false;
                for (int x = 0; x < 8; ++x)
                    pawnOnSecond = pawnOnSecond || IsBlackPawnCode(node.At(x, 1));
                if (!pawnOnSecond && (IsBlackKnightWithoutSafeJump(node, f, r) ||
                                      HoldsAfterSomeWhiteMove(node, s, [&](TChessboard& c2) {
                                          return IsBlackKnightWithoutSafeJump(c2, f, r);
                                      })))
                    active = false;
            }
            if (!active)
                L.blocked[s] = 1;
            else if (!IsKeyLineBlocker(node, f, r))
                ++L.activeKnights;
            break;
        }
        default:
            break;
        }
    }
}

// Passes 1 and 2: listing. `second` is pass 2's rule for bishops and knights.
void ListFigures(TChessboard& node, TListing& L, bool second) {
    TSearchData& sd = *node.m_pSearchData;
    const int bk = node.BlackKingSquare();
    const bool kingHasFlight = second && BlackKingHasFlightSquare(node, node.m_chBlackKingFile, node.m_chBlackKingRank);
    for (int s = 0; s < 64 && !L.Full(); ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackOfficer(code)) continue;
        const int f = FileOf(s), r = RankOf(s);
        if (L.blocked[s]) {
            // Only the root's squares are kept: the root's count is the only one
            // stored beside them, and the later tests read the two as one list.
            if (L.atRoot && L.blockedSeen < 16) sd.m_aBlockedFigureSquare[L.blockedSeen] = uint8_t(s);
            ++L.blockedSeen;
        }
        switch (code) {
        case BQ:
            if (L.blocked[s]) L.List(s);
            break;
        case BR: {
            if (L.activeQueens && !IsGuardedByBlockedFigure(node, f, r, L.blocked)) break;
            if (L.mattersRooks) {
                const bool screened = L.activeBishops + L.activeKnights != 0 ||
                                      (!(node.m_nFlags114 & F114_EDGE_MASK) && KingDistance(s, bk) == 1 &&
                                       !BlackKingHasFlightSquare(node, node.m_chBlackKingFile, node.m_chBlackKingRank));
                if (screened) {
                    if (!IsGuardedByListedPiece(node, s, L.blocked)) break;
                    // The guarded-rook list holds 23 squares; further rooks are not kept.
                    if (sd.m_aGuardedRookSquare.Count() < 23) sd.m_aGuardedRookSquare.Add(uint8_t(s));
                }
            }
            if (L.blocked[s] ||
                (!L.rookMatters[s] && SideMaterial(node, false) > SideMaterial(node, true) * 3 / 2))
                L.List(s);
            break;
        }
        default: { // bishop or knight
            if (!L.blocked[s]) break;
            if (second) {
                if (!L.activeQueens && kingHasFlight && SideMaterial(node, true) <= SideMaterial(node, false))
                    L.List(s);
                break;
            }
            const int activeMinors = L.activeBishops + L.activeKnights;
            if ((L.mattersRooks + L.activeQueens == 0 && IsGuardedByBlockedFigure(node, f, r, L.blocked)) ||
                (L.mattersRooks + L.activeQueens == 0 && activeMinors <= 2)) {
                L.List(s);
                break;
            }
            if (IsCornerSquare(bk) && KingDistance(s, bk) == 1 && (f == FileOf(bk) || r == RankOf(bk))) {
                TSquareList<64> targets{};
                const uint8_t n = ListBlackPieceTargets(node, targets, s);
                bool near = true;
                for (int i = 0; i < n; ++i)
                    near = near && KingDistance(targets[i], bk) == 1;
                if (near) {
                    L.List(s);
                    break;
                }
            }
            if (!IsGuardedByListedPiece(node, s, L.blocked)) break;
            L.List(s);
            const uint8_t* c = node.m_aPieceCounts;
            if (c[CNT_BR] + c[CNT_BQ] && L.provisional.Count() < 23) L.provisional.Add(uint8_t(s));
            break;
        }
        }
    }
}

} // namespace

bool IsGuardedByBlockedFigure(const TChessboard& node, int file, int rank, const uint8_t* blocked) {
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int x = file + df, y = rank + dr;
            if ((!df && !dr) || !OnBoard(x, y) || !blocked[y * 8 + x]) continue;
            const uint8_t code = node.At(x, y);
            if (df && dr ? (code == BB || code == BQ) : (code == BR || code == BQ)) return true;
        }
    for (const auto& j : kJumps) {
        const int x = file + j[0], y = rank + j[1];
        if (OnBoard(x, y) && blocked[y * 8 + x] && node.At(x, y) == BN) return true;
    }
    return false;
}

bool IsKeyLineBlocker(const TChessboard& node, int file, int rank) {
    if (!(node.m_nHeuristics & SH_KEYWHITEFIGURE)) return false;
    const TSearchData& sd = *node.m_pSearchData;
    const uint8_t code = node.At(file, rank);
    const int bf = node.m_chBlackKingFile, br = node.m_chBlackKingRank;
    bool qualifies;
    if (!sd.m_bKeyFigureOnLine) {
        const int df = file - bf, dr = rank - br;
        qualifies = (code == BN || code == BR) && df != 0 && (df == dr || df == -dr);
    } else {
        qualifies = (code == BN || code == BB) && (file == bf || rank == br);
    }
    const int key = sd.m_nKeyWhiteFigureSquare;
    return qualifies && key < 64 && IsSquareBetween(rank * 8 + file, key, node.BlackKingSquare());
}

bool IsRookBoxedIn(const TChessboard& node, int file, int rank) {
    int empty = 0;
    for (const auto& d : kStraightsRightFirst) {
        const int x = file + d[0], y = rank + d[1];
        if (!OnBoard(x, y)) continue;
        const uint8_t code = node.At(x, y);
        if (IsWhitePiece(code)) return false;
        if (code) continue;
        if (++empty > 1) return false;
        const int bx = x + d[0], by = y + d[1];
        const bool edge = !OnBoard(bx, by);
        if (!edge && !IsBlackPiece(node.At(bx, by))) return false;
    }
    return true;
}

uint8_t ListBlackPieceTargets(TChessboard& node, TSquareList<64>& targets, int square) {
    targets.Clear();
    TChessboard* black = &node;
    if (node.WhiteToMove()) {
        if (node.m_chWhiteCheck == -1) {
            black = &PassOnNextRecord(node);
        } else {
            TMove moves[256];
            const int n = GenerateWhiteSearchMoves(node, moves);
            black = nullptr;
            for (int i = 0; i < n && !black; ++i) {
                TChessboard& child = ChildOnNextRecord(node);
                TMove m = moves[i];
                if (MakeWhiteMove<false>(child, m)) black = &child;
            }
            if (!black) return 0;
        }
    }
    if (!IsBlackPiece(black->m_aBoard[square])) return 0;
    TMove moves[32];
    uint8_t n = GenerateBlackPieceMoves(*black, square, moves);
    n = FilterLegalBlackMoves(*black, moves, n);
    for (uint8_t i = 0; i < n; ++i)
        targets.Add(moves[i].to);
    return uint8_t(targets.Count());
}

namespace {

// The walk of the two only-refutation tests; with `bind` an escape from the
// short mates counts only when White has no check that still binds Black.
uint8_t FindOnlyRefutationOfShortMateOr(TChessboard& node, TMove& out, bool bind) {
    TMove replies[256];
    const int count = GenerateBlackReplies(node, replies);
    int legal = 0, escapes = 0;
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = replies[i];
        const int8_t made = MakeBlackMove(child, reply, 0);
        if (made == 0) continue;
        if (made < 0) return 0;
        ++legal;
        if (child.m_nPlies == 0 || IsMateInOne(child)) continue;
        bool mate = false;
        if (child.m_nPlies > 5) {
            // The capped copy stands on the child's next record; its own
            // children go below it only when its plies are lower than the
            // child's.
            TChessboard& copy = *NextStackRecord(child);
            copy = child;
            copy.m_pPrev = child.m_pPrev;
            copy.m_nPlies = 5;
            mate = FindMateInTwoCached(copy) != 0;
        } else if (child.m_nPlies > 1) {
            mate = FindMateInTwoCached(child) != 0;
        }
        if (mate) continue;
        if (bind && child.m_nPlies > 1 && HasCheckLeavingOneDefence(child)) continue;
        if (++escapes > 1) return 0;
        out = replies[i];
    }
    if (escapes == 1) return 1;
    return node.m_chBlackCheck != -1 || legal ? 2 : 0;
}

} // namespace

uint8_t FindOnlyRefutationOfShortMate(TChessboard& node, TMove& out) {
    return FindOnlyRefutationOfShortMateOr(node, out, false);
}

uint8_t FindOnlyEscapingReply(TChessboard& node, TMove& out) {
    return FindOnlyRefutationOfShortMateOr(node, out, true);
}

bool FindForcingWhiteMove(TChessboard& node, TMove& out) {
    if (node.m_nPlies <= 1) return false;
    TMove moves[256];
    const int n = GenerateWhiteSearchMoves(node, moves);
    const int bk = node.BlackKingSquare();
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove m = moves[i];
        if (!MakeWhiteMove(child, m)) continue;
        TMove refutation{};
        if (child.m_chBlackCheck == -1) {
            const uint8_t verdict = FindOnlyEscapingReply(child, refutation);
            if (verdict == 2 || (verdict == 1 && refutation.from == bk)) {
                out = moves[i];
                return true;
            }
            continue;
        }
        const uint8_t verdict = FindOnlyRefutationOfShortMate(child, refutation);
        if (verdict == 2) {
            out = moves[i];
            return true;
        }
        if (verdict != 1) continue;
        TChessboard& after = ChildOnNextRecord(child);
        if (MakeBlackMove(after, refutation, 0) != 1 || RepeatsEarlierPosition(after)) continue;
        TMove deeper{};
        if (FindForcingWhiteMove(after, deeper)) {
            out = moves[i];
            return true;
        }
    }
    return false;
}

bool TestPieceOnSquareMoves(TChessboard& node, int square) {
    if (node.WhiteToMove()) {
        if (node.m_chWhiteCheck == -1) return TestPieceOnSquareMoves(PassOnNextRecord(node), square);
        // In check White cannot pass: the piece's moves matter only when they
        // still do after every evasion, and an evasion that takes it ends them.
        TMove moves[256];
        const int n = GenerateWhiteSearchMoves(node, moves);
        for (int i = 0; i < n; ++i) {
            TChessboard& child = ChildOnNextRecord(node);
            TMove m = moves[i];
            if (!MakeWhiteMove(child, m)) continue;
            if (m.to == square || !TestPieceOnSquareMoves(child, square)) return false;
        }
        return true;
    }
    if (!IsBlackPiece(node.m_aBoard[square])) return false;
    return TryBlackMovesFromSquare(node, square, false);
}

uint8_t FindBlockedBlackFigures(TChessboard& node, uint8_t* out, uint8_t extend) {
    TSearchData& sd = *node.m_pSearchData;
    const bool atRoot = node.m_nPlies == node.m_nRootPlies;
    if (atRoot) sd.m_bRootFiguresFound = 1;
    std::memset(out, 0, 8);
    TListing L;
    L.out = out;
    L.atRoot = atRoot;
    Classify(node, L);
    ListFigures(node, L, false);
    if (L.blockedSeen && L.count <= L.provisional.Count()) {
        ListFigures(node, L, true);
        if (L.count) sd.m_bFiguresSecondPass = 1;
    }
    // The refutation extension.
    if (extend == 1 && L.count >= 1 && L.count <= 7) {
        bool allNear = true;
        for (int i = 0; i < L.count; ++i)
            allNear = allNear && KingDistance(out[i], node.BlackKingSquare()) == 1;
        TMove forcing{};
        if (allNear && FindForcingWhiteMove(node, forcing)) {
            TChessboard& child = ChildOnNextRecord(node);
            TMove m = forcing;
            if (MakeWhiteMove(child, m)) {
                TMove refutation{};
                // A check is answered by the short mates alone; a quiet move
                // also by White's binding checks.
                const uint8_t verdict = child.m_chBlackCheck != -1 ? FindOnlyRefutationOfShortMate(child, refutation)
                                                                   : FindOnlyEscapingReply(child, refutation);
                int excluded = -1;
                if (verdict == 1 && refutation.from != child.BlackKingSquare()) excluded = refutation.from;
                for (int s = 0; s < 64 && L.count < 8; ++s) {
                    if (!IsBlackOfficer(node.m_aBoard[s]) || s == excluded) continue;
                    bool listed = false;
                    for (int i = 0; i < L.count; ++i)
                        listed = listed || out[i] == s;
                    if (!listed) out[L.count++] = uint8_t(s);
                }
            }
        }
    }
    // Provisional entries stay only beside a listed rook or queen.
    bool heavy = false;
    for (int i = 0; i < L.count; ++i)
        heavy = heavy || node.m_aBoard[out[i]] == BR || node.m_aBoard[out[i]] == BQ;
    if (!heavy) {
        for (int p = 0; p < L.provisional.Count(); ++p) {
            for (int i = 0; i < L.count; ++i) {
                if (out[i] != L.provisional[p]) continue;
                for (int k = i; k + 1 < L.count; ++k)
                    out[k] = out[k + 1];
                out[--L.count] = 0;
                break;
            }
        }
    }
    const uint8_t* c = node.m_aPieceCounts;
    const int blackOfficers = c[CNT_BQ] + c[CNT_BR] + c[CNT_BB] + c[CNT_BN];
    if (atRoot) {
        // Every blocked figure is counted; only 16 squares are kept.
        sd.m_nBlockedFigures = uint8_t(L.blockedSeen > 255 ? 255 : L.blockedSeen);
        sd.m_nInactiveQueens = uint8_t(c[CNT_BQ] - L.activeQueens);
        sd.m_nInactiveRooks = uint8_t(c[CNT_BR] - L.ratedRooks);
        sd.m_nInactiveBishops = uint8_t(c[CNT_BB] - L.activeBishops);
        sd.m_nInactiveKnights = uint8_t(c[CNT_BN] - L.activeKnights);
        sd.m_nUnblockedFigures = int8_t(blackOfficers - L.blockedSeen);
        uint8_t whiteBlocked = 0;
        for (int s = 0; s < 64; ++s) {
            const uint8_t code = node.m_aBoard[s];
            if (IsWhitePiece(code) && code > WP && IsWhitePieceImmobile(node, s)) ++whiteBlocked;
        }
        sd.m_nBlockedWhitePieces = whiteBlocked;
        CollectExtraBlockedFigures(node, out, uint8_t(L.count));
    }
    const int whiteOfficers = c[CNT_WQ] + c[CNT_WR] + c[CNT_WB] + c[CNT_WN];
    if (L.count > 5 && L.count == blackOfficers && whiteOfficers >= 4 &&
        CanBlackOfficerMoveAfterPass(node) == 0) {
        uint8_t count = uint8_t(L.count);
        DropFarthestBlackKnight(node, out, count);
        L.count = count;
    }
    return uint8_t(L.count);
}

uint8_t FindBlockedFiguresAfterBlackMove(TChessboard& node, const TMove& move) {
    TChessboard& child = ChildOnNextRecord(node);
    TMove m = move;
    if (MakeBlackMove(child, m, 0) < 1) return 0;
    TSearchData& sd = *node.m_pSearchData;
    const uint8_t figures = sd.m_nUnblockFigures, before = sd.m_nUnblockFiguresBefore;
    uint8_t squares[8], origins[8];
    std::memcpy(squares, sd.m_aUnblockSquares, 8);
    std::memcpy(origins, sd.m_aUnblockOrigins, 8);
    const uint8_t pawn = sd.m_nUnblockReleased, fromRoot = sd.m_bUnblockAtRoot;
    const uint16_t plies = sd.m_nUnblockPlies;
    uint8_t list[8];
    const uint8_t count = FindBlockedBlackFigures(child, list, 0);
    sd.m_nUnblockFigures = figures;
    sd.m_nUnblockFiguresBefore = before;
    std::memcpy(sd.m_aUnblockSquares, squares, 8);
    std::memcpy(sd.m_aUnblockOrigins, origins, 8);
    sd.m_nUnblockReleased = pawn;
    sd.m_bUnblockAtRoot = fromRoot;
    sd.m_nUnblockPlies = plies;
    return count;
}

bool HasSafeBlackPawnNearKing(TChessboard& node) {
    const int bk = node.BlackKingSquare();
    if (RankOf(bk) > 3) return false;
    for (int s = 0; s < 24; ++s) {
        if (!IsBlackPawnCode(node.m_aBoard[s])) continue;
        const int d = KingDistance(s, bk);
        if (d == 1) return true;
        if (d == 2 && RankOf(s) <= 1 &&
            (IsSquareAttackedByBlack(node, FileOf(s), RankOf(s)) ||
             !IsAttackedByWhite(node, FileOf(s), RankOf(s))))
            return true;
    }
    return false;
}

bool IsPawnBetween(const TChessboard& node, int fa, int ra, int fb, int rb) {
    const int df = fb - fa, dr = rb - ra;
    // Squares off one line have no squares between them.
    if (!(df == 0 || dr == 0 || df == dr || df == -dr) || (df == 0 && dr == 0)) return false;
    const int sf = board_geometry::Sign(df), sr = board_geometry::Sign(dr);
    for (int x = fa + sf, y = ra + sr; (x != fb || y != rb) && OnBoard(x, y); x += sf, y += sr) {
        const uint8_t code = node.At(x, y) & ~BLOCKED_PAWN_MARK;
        if (code == WP || code == BP) return true;
    }
    return false;
}

bool HasGuardedSafeSquare(TChessboard& node, int square) {
    const uint8_t code = node.m_aBoard[square];
    const int f = FileOf(square), r = RankOf(square);
    const auto goodTarget = [&](int x, int y) {
        if (CanWhitePawnCaptureOnSquare(node, x, y)) return false;
        TLiftedPiece piece(node, square);
        return IsSquareAttackedByBlack(node, x, y) != 0;
    };
    if (code == BK) {
        for (int df = -1; df <= 1; ++df)
            for (int dr = -1; dr <= 1; ++dr) {
                const int x = f + df, y = r + dr;
                if ((!df && !dr) || !OnBoard(x, y) || IsBlackPiece(node.At(x, y))) continue;
                TLiftedPiece king(node, square);
                if (IsSquareAttackedByBlack2(node, x, y) && !IsSquareAttackedByWhite(node, x, y)) return true;
            }
        return false;
    }
    if (code == BN) {
        for (const auto& j : kJumps) {
            const int x = f + j[0], y = r + j[1];
            if (OnBoard(x, y) && !IsBlackPiece(node.At(x, y)) && goodTarget(x, y)) return true;
        }
        return false;
    }
    const bool straight = code == BR || code == BQ, diagonal = code == BB || code == BQ;
    for (int k = 0; k < 8; ++k) {
        if (k < 4 ? !straight : !diagonal) continue;
        const int* d = k < 4 ? kStraightsRightFirst[k] : kDiagonals[k - 4];
        for (int x = f + d[0], y = r + d[1]; OnBoard(x, y); x += d[0], y += d[1]) {
            const uint8_t at = node.At(x, y);
            if (IsBlackPiece(at)) break;
            if (goodTarget(x, y)) return true;
            if (at) break;
        }
    }
    return false;
}

namespace {

bool InSquareList(const uint8_t* list, int count, int square) {
    for (int i = 0; i < count; ++i)
        if (list[i] == square) return true;
    return false;
}

// White without officers and with one pawn: that pawn is close enough to
// promotion that Black's figures do not need to stay where they are.
bool LonePawnBreaksThrough(TChessboard& node) {
    if (node.m_aPieceCounts[CNT_WP] != 1) return false;
    if (!node.WhiteToMove()) {
        TMove moves[248];
        const int count = GenerateMovesOfSideToMove(node, moves);
        int made = 0;
        const bool every = EveryMadeBlackMove(
            node, moves, count,
            [](TChessboard& child, const TMove&) { return TestWhitePromotionLines(child); }, &made);
        return every && made > 0;
    }
    if (HasWhitePromotionThreat(node)) return true;
    if (node.m_chWhiteCheck != -1 && HasUnstoppableWhitePawn(node)) return true;
    if (node.m_nPlies <= 1) return false;
    int pawn = -1;
    for (int s = 40; s < 48 && pawn < 0; ++s)
        if (node.m_aBoard[s] == WP) pawn = s;
    if (pawn < 0) return false;
    const int pf = FileOf(pawn), bk = node.BlackKingSquare();
    if (RankOf(bk) == 7 && (FileOf(bk) == pf - 1 || FileOf(bk) == pf + 1)) {
        // All three tests look through the pawn: a black rook or queen
        // behind it on the file reaches both squares once it has moved on.
        TLiftedPiece lifted(node, pawn);
        uint8_t attacker;
        if (IsSquareAttackedByWhite(node, pf, 6) && IsSquareAttackedByWhite(node, pf, 7) &&
            !MoveExposesWhiteKing(node, pf, 5, pf, 6) && !FindBlackAttacker(node, pf, 6, attacker) &&
            !FindBlackAttacker(node, pf, 7, attacker))
            return true;
    }
    const uint8_t* a = node.m_aBoard;
    for (int step : {7, 9, 8}) {
        const int to = pawn + step, tf = FileOf(to);
        if (step != 8 && (tf < 0 || tf > 7 || (step == 7 && pf == 0) || (step == 9 && pf == 7))) continue;
        if (step == 8 ? a[to] != EMPTY || a[to + 8] != EMPTY : !IsBlackPiece(a[to]) || a[to + 8] != EMPTY)
            continue;
        if (IsSquareAttackedByBlack(node, tf, 6)) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move{uint8_t(pawn), uint8_t(to), 0, 0};
        if (!MakeWhiteMove(child, move)) continue;
        if (IsSquareAttackedByBlack(child, tf, 7) || CanOtherBlackPieceCoverSquare(child, tf, 7) ||
            BlackHasCheckingMove(child))
            continue;
        return true;
    }
    return false;
}

// Whether White's officers leave room for releasing more black figures.
bool ExtraFiguresGateOpens(TChessboard& node, int blackActiveMaterial) {
    const uint8_t* c = node.m_aPieceCounts;
    const int officers = c[CNT_WQ] + c[CNT_WR] + c[CNT_WB] + c[CNT_WN];
    if (officers == 0) return LonePawnBreaksThrough(node);
    if (officers == 1) return c[CNT_WQ] == 1 && c[CNT_WP] == 0;
    SquareList23 defenders;
    defenders.Clear();
    const int limit = CollectBlackDefendersOfKingZone(node, false, defenders) > 4 ? 3 : 2;
    if (officers > limit || c[CNT_WQ] + c[CNT_WR] < 2 || c[CNT_WQ] != 1) return false;
    const int bk = node.BlackKingSquare();
    if (KingDistance(bk, node.WhiteKingSquare()) < 4) return false;
    int nearPawns = 0;
    for (int s = 8; s < 56; ++s)
        if (node.m_aBoard[s] == WP && std::abs(FileOf(s) - FileOf(bk)) <= 3) ++nearPawns;
    if (nearPawns > 1) return false;
    return blackActiveMaterial >= 5 * SideMaterial(node, true) / 3;
}

// The bishop on `square` sees an edge square of the king's zone along an
// open diagonal, and nothing shelters the king on the way to that edge.
bool BishopReachesOpenZoneEdge(const TChessboard& node, int square, const uint8_t* zone, int zoneCount) {
    const int bk = node.BlackKingSquare(), kf = FileOf(bk), kr = RankOf(bk);
    const int bf = FileOf(square), br = RankOf(square);
    for (int i = 0; i < zoneCount; ++i) {
        const int z = zone[i], zf = FileOf(z), zr = RankOf(z);
        if (!(zf == 0 || zf == 7 || zr == 0 || zr == 7) || std::abs(zf - bf) != std::abs(zr - br) || zf == bf)
            continue;
        if (IsPawnBetween(node, bf, br, zf, zr)) continue;
        bool sheltered;
        if (zf == kf) {
            sheltered = IsPawnBetween(node, kf, kr, kf, zr > kr ? 7 : 0);
        } else {
            // A diagonal zone square has no line to the edge from the king: the
            // walk runs along the zone square's rank from the king's file.
            sheltered = IsPawnBetween(node, kf, zr, zf > kf ? 7 : 0, zr);
        }
        if (!sheltered) return true;
    }
    return false;
}

} // namespace

void CollectExtraBlockedFigures(TChessboard& node, const uint8_t* result, uint8_t resultCount) {
    TSearchData& sd = *node.m_pSearchData;
    SquareList23& extra = sd.m_aExtraUnblockSquares;
    extra.Clear();
    sd.m_bExtraFiguresPawnMove = 0;
    const uint8_t* c = node.m_aPieceCounts;
    const int bk = node.BlackKingSquare();
    const uint8_t flights = FlightsWithKingLifted(node);
    const int blackActive =
        SideMaterial(node, false) - (9 * sd.m_nInactiveQueens + 5 * sd.m_nInactiveRooks +
                                     3 * sd.m_nInactiveBishops + 3 * sd.m_nInactiveKnights);
    const int whiteOfficers = c[CNT_WQ] + c[CNT_WR] + c[CNT_WB] + c[CNT_WN];
    const int blackOfficers = c[CNT_BQ] + c[CNT_BR] + c[CNT_BB] + c[CNT_BN];
    const bool loneQueen = whiteOfficers == 1 && c[CNT_WQ] == 1;
    const auto inExtra = [&](int s) { return extra.Contains(uint8_t(s)); };
    if (loneQueen && sd.m_nUnblockedFigures == 1 && flights <= 1) {
        int queen = -1;
        for (int s = 0; s < 64 && queen < 0; ++s)
            if (node.m_aBoard[s] == WQ) queen = s;
        if (queen >= 0 && HasSafeCheckWithPiece(node, queen)) {
            // Reads stay within the 16 stored squares even when more were counted.
            const int stored = sd.m_nBlockedFigures < 16 ? sd.m_nBlockedFigures : 16;
            for (int s = 0; s < 64; ++s) {
                if (node.m_aBoard[s] != BR || KingDistance(s, bk) != 1) continue;
                if (InSquareList(sd.m_aBlockedFigureSquare, stored, s) || inExtra(s)) continue;
                if (extra.Count() < 23) extra.Add(uint8_t(s));
            }
        }
    }
    // A lone minor piece far from its king that has no guarded refuge is
    // tied down by the pawns' race.
    if (loneQueen && blackOfficers == 1 && c[CNT_BB] + c[CNT_BN] == 1 && sd.m_nUnblockedFigures == 1 &&
        c[CNT_BP] >= c[CNT_WP] + 2 && !CanWhitePawnPromoteInTime(node)) {
        int nearPawns = 0;
        for (int s = 0; s < 64; ++s)
            if (IsBlackPawnCode(node.m_aBoard[s]) && KingDistance(s, bk) <= 1) ++nearPawns;
        if (nearPawns >= 2) {
            for (int s = 0; s < 64; ++s) {
                if (!IsBlackOfficer(node.m_aBoard[s]) || inExtra(s) || InSquareList(result, resultCount, s))
                    continue;
                if (KingDistance(s, bk) > 2 && !IsSquareAttackedByBlack(node, FileOf(s), RankOf(s)) &&
                    !HasGuardedSafeSquare(node, s) && extra.Count() < 23)
                    extra.Add(uint8_t(s));
                break;
            }
        }
    }
    if (extra.Count())
        for (int s = 0; s < 64; ++s)
            if (IsBlackPawnCode(node.m_aBoard[s]) && CanBlackPawnMove(node, s))
                sd.m_bExtraFiguresPawnMove = 1;
    if (!ExtraFiguresGateOpens(node, blackActive)) return;
    if (!HasSafeBlackPawnNearKing(node)) return;
    if (2 * SideMaterial(node, true) >= blackActive && whiteOfficers < 2) return;
    uint8_t zone[8];
    int zoneCount = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int x = FileOf(bk) + df, y = RankOf(bk) + dr;
            if ((!df && !dr) || !OnBoard(x, y) || !OnBoard(x + df, y + dr) || node.At(x, y) != EMPTY)
                continue;
            zone[zoneCount++] = uint8_t(y * 8 + x);
        }
    int j = extra.Count() + sd.m_nUnblockFigures;
    for (uint8_t kind : {BQ, BR, BB, BN})
        for (int s = 0; s < 64 && j < 8; ++s) {
            if (node.m_aBoard[s] != kind || inExtra(s) || InSquareList(result, resultCount, s)) continue;
            if (kind == BB && BishopReachesOpenZoneEdge(node, s, zone, zoneCount)) continue;
            if (extra.Count() < 23) extra.Add(uint8_t(s));
            ++j;
        }
}

int8_t RootUnlistedBlackOfficers(const TChessboard& node) {
    return node.m_pSearchData ? node.m_pSearchData->m_nUnblockedFigures : 0;
}

uint8_t DefenderSquareCount(const TChessboard& node) {
    const TSearchData* sd = node.m_pSearchData;
    if (!sd || !sd->m_bRootFiguresFound) return 0;
    return sd->m_nBlockedFigures < 8 ? sd->m_nBlockedFigures : 8;
}

const uint8_t* DefenderSquares(const TChessboard& node) {
    static const uint8_t kNone[1] = {NO_SQUARE};
    return node.m_pSearchData ? node.m_pSearchData->m_aBlockedFigureSquare : kNone;
}

bool DefenderSquaresConfirmed(const TChessboard& node) {
    return node.m_pSearchData && node.m_pSearchData->m_bRootFiguresFound;
}
