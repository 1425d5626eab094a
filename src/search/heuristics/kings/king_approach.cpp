#include "search/heuristics/kings/king_approach.h"

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "search/heuristics/kings/king_placement.h"
#include "chess/predicates/kings/king_route.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mobility/free_piece_moves.h"
#include "chess/queries/covering_finders.h"

#include "search/probes/mate_in_four.h"
#include "search/seasnake/king_route_squares.h"

namespace {

constexpr int kKingApproachSteps[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

void Add(SquareList23& list, int square) {
    if (list.Count() < 23) list.Add(uint8_t(square));
}

bool Exposes(const TChessboard& node, bool white, int from, int to) {
    return white ? MoveExposesWhiteKing(node, FileOf(from), RankOf(from), FileOf(to), RankOf(to))
                 : MoveExposesBlackKing(node, FileOf(from), RankOf(from), FileOf(to), RankOf(to));
}

// A reply of Black that needs no mate after it: the take-back of Black's
// previous move, or a return to the square that move left when Black has no
// free piece move besides.
bool ReplyIsPassedOver(TChessboard& node, const TMove& reply, TChessboard& after) {
    const TMove& last = node.m_LastMove;
    if (reply.from == last.to && reply.to == last.from) return true;
    if (reply.to != last.from || after.m_nPlies <= 1) return false;
    const int8_t mobility = (node.m_nHeuristics & SH_SEASNAKE) ? HasBlackPieceMoveWithoutQuickMate(after)
                                                                : HasBlackPieceMoveWithoutMateInOne(after);
    return mobility <= 0;
}

bool ReplyAllowsMate(TChessboard& reply) {
    if (reply.m_nPlies <= 1) return IsMateInOne(reply) != 0;
    if (FindMateWithinThreePlies(reply)) return true;
    return IsMateInFour(reply);
}

} // namespace

void AddSquaresAttackedByPiece(const TChessboard& node, int square, SquareList23& list) {
    const uint8_t code = node.m_aBoard[square];
    const bool white = IsWhitePiece(code);
    const int f = FileOf(square), r = RankOf(square);
    switch (code & KIND_MASK) {
    case PAWN: {
        const int dr = white ? 1 : -1;
        if (!OnBoard(f, r + dr)) return;
        for (int df = -1; df <= 1; df += 2)
            if (OnBoard(f + df, r + dr) && !Exposes(node, white, square, SquareOf(f + df, r + dr)))
                Add(list, SquareOf(f + df, r + dr));
        return;
    }
    case KING:
        for (const auto& d : kKingApproachSteps)
            if (OnBoard(f + d[0], r + d[1])) Add(list, SquareOf(f + d[0], r + d[1]));
        return;
    case KNIGHT: {
        if (white ? IsPinnedAgainstWhiteKing(node, f, r) : IsPinnedAgainstBlackKing(node, f, r)) return;
        const int8_t* jumps = KnightJumps(square);
        for (int k = 0; k < KnightJumpCount(square); ++k) Add(list, square + jumps[k]);
        return;
    }
    default:
        break;
    }
    if (!IsLinePiece(code)) return;
    for (int d = 0; d < 8; ++d) {
        const bool straight = d < 4;
        if (straight ? !(code & ROOK) : !(code & BISHOP)) continue;
        const int df = kKingApproachSteps[d][0], dr = kKingApproachSteps[d][1];
        if (!OnBoard(f + df, r + dr) || Exposes(node, white, square, SquareOf(f + df, r + dr))) continue;
        for (int nf = f + df, nr = r + dr; OnBoard(nf, nr); nf += df, nr += dr) {
            Add(list, SquareOf(nf, nr));
            if (node.At(nf, nr) != EMPTY) break;
        }
    }
}

uint8_t FindWhiteKingApproachSquare(TChessboard& node, int p, int q, const SeaSnakeRecord& record) {
    if (p < 0 || p >= 64 || q < 0 || q >= 64) return NO_SQUARE;
    int8_t safe[64];
    for (int s = 0; s < 64; ++s)
        safe[s] = !IsSquareAttackedByBlack(node, FileOf(s), RankOf(s)) &&
                          ExpandKingRouteSquares<2>(node, FileOf(s), RankOf(s), record, nullptr, nullptr)
                      ? 1
                      : 0;
    safe[p] = safe[q] = 0;
    const int king = node.WhiteKingSquare();
    safe[king] = 1;
    uint8_t path[64];
    auto reaches = [&](int target) {
        if (target == king) return true;
        const int8_t keep = safe[target];
        safe[target] = 1;
        const bool found = FindKingRoute(node, FileOf(king), RankOf(king), FileOf(target), RankOf(target), safe, path,
                                         0, nullptr, NO_SQUARE) > 0;
        safe[target] = keep;
        return found;
    };
    int best = -1, bestDistance = 99;
    for (int centre : {p, q})
        for (const auto& d : kKingApproachSteps) {
            const int f = FileOf(centre) + d[0], r = RankOf(centre) + d[1];
            if (!OnBoard(f, r)) continue;
            const int n = SquareOf(f, r);
            const uint8_t code = node.m_aBoard[n];
            if (IsWhitePiece(code) && code != WK) continue;
            if (IsSquareAttackedByBlack(node, f, r)) {
                const int from = node.m_aBoard[p] == record.m_chPendulumPiece ? p : q;
                const int to = from == p ? q : p;
                if (node.m_aBoard[from] != record.m_chPendulumPiece || node.m_aBoard[to] != EMPTY) continue;
                TMovedPiece swung(node, from, to, 0);
                if (IsSquareAttackedByBlack(node, f, r) ||
                    !TestWhiteKingPlacement<3>(node, f, r, record, nullptr, 0, nullptr))
                    continue;
            }
            bool safeNeighbour = false;
            for (const auto& e : kKingApproachSteps)
                if (OnBoard(f + e[0], r + e[1]) && safe[SquareOf(f + e[0], r + e[1])]) safeNeighbour = true;
            if (!safeNeighbour || !reaches(n)) continue;
            uint8_t cover = NO_SQUARE;
            bool covered;
            {
                const int first = record.m_chPendulumSquare2;
                const uint8_t saved = first < 64 ? node.m_aBoard[first] : 0;
                if (first < 64) node.m_aBoard[first] = EMPTY;
                // The first coverer decides: only the black king standing on n can be
                // found for n itself, and that n was passed over above as attacked.
                covered = FindBlackPieceCoveringSquare(node, f, r, cover) && (cover & 63) != n;
                if (first < 64) node.m_aBoard[first] = saved;
            }
            if (covered) continue;
            const int distance = KingDistance(n, king);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = n;
            }
        }
    if (best >= 0) return uint8_t(best);
    const int holder = node.m_aBoard[p] != EMPTY ? p : q;
    if (node.m_aBoard[holder] == BN) return NO_SQUARE;
    for (int centre : {p, q})
        for (const auto& d : kKingApproachSteps) {
            const int f = FileOf(centre) + d[0], r = RankOf(centre) + d[1];
            if (!OnBoard(f, r)) continue;
            const int piece = SquareOf(f, r);
            if (!IsBlackPiece(node.m_aBoard[piece]) || node.m_aBoard[piece] == BK ||
                KingDistance(piece, node.BlackKingSquare()) != 1 || !IsAttackedByWhite(node, f, r))
                continue;
            for (const auto& e : kKingApproachSteps) {
                const int gf = f + e[0], gr = r + e[1];
                if (!OnBoard(gf, gr)) continue;
                const int s = SquareOf(gf, gr);
                if (node.m_aBoard[s] != EMPTY && node.m_aBoard[s] != WK) continue;
                if (IsSquareAttackedByBlack(node, gf, gr)) continue;
                if (s == king || reaches(s)) return uint8_t(s);
            }
        }
    return NO_SQUARE;
}

bool IsQuietMoveDecisive(TChessboard& node, int from, int to, int excluded) {
    if (node.m_nPlies < 2 || !node.WhiteToMove()) return false;
    // A move from a square without a white man, or off the board, is no move.
    if (from < 0 || from > 63 || to < 0 || to > 63 || !IsWhitePiece(node.m_aBoard[from])) return false;
    TChessboard& child = ChildOnNextRecord(node);
    TMove move = MakeMove4(from, to);
    if (!MakeWhiteMove(child, move)) return false;
    TMove replies[256];
    const int n = GenerateBlackReplies(child, replies);
    for (int i = 0; i < n; ++i) {
        const TMove& r = replies[i];
        if ((child.m_aBoard[r.from] & KIND_MASK) == PAWN || r.from == excluded) continue;
        const bool capture = !r.IsNull() && child.m_aBoard[r.to] != EMPTY;
        TChessboard& grandchild = ChildOnNextRecord(child);
        TMove m = r;
        const int8_t result = MakeBlackMove(grandchild, m, 0);
        if (result == 0) continue;
        if (result < 0 || capture || grandchild.m_nPlies == 0) return false;
        TMove found;
        if (!FindWhiteMoveWithShortMateReplies(grandchild, &found)) return false;
    }
    return true;
}

uint8_t FindWhiteMoveWithShortMateReplies(TChessboard& node, TMove* out) {
    if (node.m_nPlies == 0 || !node.WhiteToMove()) return 0;
    // With the last ply only a mating move leaves Black no reply to answer.
    if (node.m_nPlies == 1) {
        if (!node.m_pSearchData || !FindMateInOneMove(node)) return 0;
        out[0] = node.m_pSearchData->m_MatingMove;
        return 1;
    }
    TMove moves[256];
    const int n = GenerateWhiteSearchMoves(node, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        TMove replies[256];
        const int nr = GenerateBlackReplies(child, replies);
        bool rejected = false;
        for (int k = 0; k < nr && !rejected; ++k) {
            TChessboard& reply = ChildOnNextRecord(child);
            TMove m = replies[k];
            const int8_t result = MakeBlackMove(reply, m, 0);
            if (result == 0) continue;
            if (result < 0) {
                rejected = true;
                break;
            }
            if (ReplyIsPassedOver(node, replies[k], reply)) continue;
            if (!ReplyAllowsMate(reply)) rejected = true;
        }
        if (!rejected) {
            out[0] = moves[i];
            return 1;
        }
    }
    return 0;
}
