#include "search/seasnake/generator/pawn_candidates.h"

#include <algorithm>

#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/position_cache.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/queries/reach_finders.h"
#include "chess/queries/reach_tests.h"

namespace {

constexpr uint8_t kPawnPromotionOrder[4] = {PROMO_QUEEN, PROMO_ROOK, PROMO_BISHOP, PROMO_KNIGHT};

bool BlackPawnAt(const TChessboard& node, int file, int rank) {
    return OnBoard(file, rank) && IsBlackPawnCode(node.At(file, rank));
}
bool WhitePawnAt(const TChessboard& node, int file, int rank) {
    return OnBoard(file, rank) && node.At(file, rank) == WP;
}

// A black pawn on (file, rank) can take on (toFile, toRank) without leaving a pin line.
bool BlackPawnRecaptures(const TChessboard& node, int file, int rank, int toFile, int toRank) {
    return BlackPawnAt(node, file, rank) && !MoveExposesBlackKing(node, file, rank, toFile, toRank);
}

// Some black pawn diagonally above (file, rank) can take there.
bool RecaptureFromAbove(const TChessboard& node, int file, int rank) {
    return BlackPawnRecaptures(node, file - 1, rank + 1, file, rank) ||
           BlackPawnRecaptures(node, file + 1, rank + 1, file, rank);
}

// A black pawn on `file` on ranks 1 to 6, other than on `skipRank`.
bool BlackPawnOnFile(const TChessboard& node, int file, int skipRank = -1) {
    if (file < 0 || file > 7) return false;
    for (int r = 1; r <= 6; ++r)
        if (r != skipRank && IsBlackPawnCode(node.At(file, r))) return true;
    return false;
}

bool WhitePawnMoveExposesKing(const TChessboard& node, int f, int r, int tf, int tr) {
    return MoveExposesWhiteKing(node, f, r, tf, tr);
}

} // namespace

uint8_t FindPawnCapturerOfSquare(const TChessboard& node, int a, int b) {
    if (!OnBoard(a, b) || b < 2 || node.m_aPieceCounts[CNT_WP] == 0) return NO_SQUARE;
    uint8_t found = NO_SQUARE;
    if (a > 0 && WhitePawnAt(node, a - 1, b - 1) && !WhitePawnMoveExposesKing(node, a - 1, b - 1, a, b))
        found = uint8_t(SquareOf(a - 1, b - 1));
    if (a == 7) return found;
    if (WhitePawnAt(node, a + 1, b - 1) && !WhitePawnMoveExposesKing(node, a + 1, b - 1, a, b))
        return found != NO_SQUARE ? 64 : uint8_t(SquareOf(a + 1, b - 1));
    return found;
}

int8_t PawnCaptureVerdict(const TChessboard& node, int a, int b, int t, int d) {
    if (!OnBoard(a, b) || !OnBoard(t, d)) return 0;
    const bool blackPawns = node.m_aPieceCounts[CNT_BP] != 0;
    const bool recapture = RecaptureFromAbove(node, t, d);
    if (BlackPawnAt(node, a, d)) {
        // The pawn is blocked: worth it unless no other pawn can take over its file's work.
        const int kept = (d < 6 && blackPawns && recapture) ? t : -1;
        int findings = 0;
        for (int r = b; r >= 1; --r) {
            if (r < b && node.At(a, r) == WP) return -1;
            const uint8_t capturer = FindPawnCapturerOfSquare(node, a, r);
            if (capturer == NO_SQUARE) continue;
            if (capturer == 64 || kept < 0 || FileOf(capturer) != kept) return -1;
            if (++findings > 1) return -1;
        }
        return 0;
    }
    if (d > 5 || !blackPawns || !recapture) return 1;
    if (d != 7) {
        const SquareList23& bishopPawns = node.m_pSearchData->m_aSeaSnakeBishopPawns;
        for (int side = -1; side <= 1; side += 2)
            if (BlackPawnAt(node, t + side, d + 1) && bishopPawns.Contains(uint8_t(SquareOf(t + side, d + 1))))
                return 0;
    }
    for (int r = b - 1; r >= 1; --r)
        if (node.At(a, r) == WP) return -1;
    if (t > 0 && BlackPawnAt(node, t - 1, d + 1) && BlackPawnOnFile(node, t - 1, d + 1)) return 0;
    if (t < 7 && BlackPawnAt(node, t + 1, d + 1) && BlackPawnOnFile(node, t + 1, d + 1)) return 0;
    return -1;
}

bool PendulumCheckAfterPawnMove(TChessboard& node, int a, int b, int x, int d, int pendulum, uint8_t& usable,
                                const TPositionCacheEntry* route, uint8_t pendulumSquare1) {
    usable = 0;
    if (pendulum < 0 || pendulum >= 64 || !OnBoard(a, b) || !OnBoard(x, d)) return false;
    if (SquareOf(x, d) == pendulum) return false;
    TChessboard& child = ChildOnNextRecord(node);
    TMove move = MakeMove4(SquareOf(a, b), SquareOf(x, d), d == 7 ? PROMO_QUEEN : 0);
    if (!MakeWhiteMove(child, move)) return false;
    const int king = child.WhiteKingSquare();
    if (child.m_aBoard[pendulum] == BB && SquareColour(pendulum) != SquareColour(king)) return false;
    TMove moves[32];
    const uint8_t n = GenerateBlackPieceMoves(child, pendulum, moves);
    SquareList64 checks;
    checks.Clear();
    for (uint8_t i = 0; i < n; ++i) {
        TChessboard& reply = ChildOnNextRecord(child);
        TMove m = moves[i];
        const int8_t result = MakeBlackMove(reply, m, 0);
        if (result < 0) break;
        if (result == 0) continue;
        if (reply.m_chWhiteCheck != -1) checks.Add(m.to);
    }
    for (int i = 0; i < checks.Count(); ++i) {
        const int g = checks[i];
        if (g == pendulumSquare1) continue;
        // Any mark puts the square on the route, the squares still waiting for pawns too.
        if (route && route->m_aSquareMap[g] != 0 && KingDistance(g, king) < 2) continue;
        usable = 1;
        node.m_pSearchData->m_bSeaSnakeCheckSeen = 1;
        if (RankOf(g) == b + 1 && std::abs(FileOf(g) - a) == 1) return true;
    }
    return false;
}

uint8_t GeneratePawnTempoMoves(TChessboard& node, const SquareList23& tracked, int pendulum, TMove* list,
                               const TPositionCacheEntry* route, uint8_t pendulumSquare1) {
    const TSearchData& data = *node.m_pSearchData;
    const int blackKing = node.BlackKingSquare();
    uint8_t n = 0;
    for (int i = 0; i < tracked.Count(); ++i) {
        const int s = tracked[i];
        // A tracked square whose pawn has gone offers nothing.
        if (s > 63 || node.m_aBoard[s] != WP) continue;
        const int f = FileOf(s), r = RankOf(s);
        bool skip = false;
        for (int side = -1; side <= 1 && !skip; side += 2) {
            if (!OnBoard(f + side, r + 1)) continue;
            uint8_t pieces[32];
            skip = KingDistance(SquareOf(f + side, r + 1), blackKing) == 1 &&
                   FindWhitePiecesThatCanGoTo(node, f + side, r + 1, pieces) < 2;
        }
        if (skip) continue;
        if (node.At(f, r + 1) == EMPTY) {
            bool offer = true;
            if (r < 6) {
                for (int side = -1; side <= 1 && offer; side += 2) {
                    if (!BlackPawnAt(node, f + side, r + 2)) continue;
                    bool pawnBelow = false;
                    for (int below = r + 1; below >= 0 && !pawnBelow; --below)
                        pawnBelow = node.At(f + side, below) == WP;
                    uint8_t capturers[32];
                    const uint8_t k = ListBlackCapturersOfSquare(node, f, r + 1, capturers);
                    bool frozen = true;
                    for (uint8_t c = 0; c < k && frozen; ++c)
                        frozen = data.m_aSeaSnakeFrozenPieces.Contains(uint8_t(capturers[c] & 63));
                    offer = CanWhitePawnCaptureOnSquare(node, f, r + 1) && pawnBelow && frozen;
                }
            }
            if (offer && WhitePawnMoveExposesKing(node, f, r, f, r + 1)) offer = false;
            uint8_t checkFlag = 0;
            if (offer && data.m_SeaSnakeSquares3.Contains(uint8_t(s + 8))) offer = false;
            if (offer && PendulumCheckAfterPawnMove(node, f, r, f, r + 1, pendulum, checkFlag, route, pendulumSquare1))
                offer = false;
            if (offer && data.m_SeaSnakeSquares2.Contains(uint8_t(s))) {
                TChessboard lifted = node;
                lifted.m_aBoard[s] = EMPTY;
                uint8_t capturers[32];
                const uint8_t k = ListBlackCapturersOfSquare(lifted, f, r + 1, capturers);
                for (uint8_t c = 0; c < k && offer; ++c) {
                    const int from = capturers[c] & 63;
                    const uint8_t code = lifted.m_aBoard[from];
                    if (code >= BB && code != BK && !IsBlackPawnCode(code) &&
                        !data.m_aSeaSnakeFrozenPieces.Contains(uint8_t(from)))
                        offer = false;
                }
            }
            if (offer) {
                const uint8_t first = n;
                if (r == 6) {
                    for (uint8_t kind : kPawnPromotionOrder) list[n++] = MakeMove4(s, s + 8, kind);
                } else {
                    list[n++] = MakeMove4(s, s + 8);
                }
                // A push the pendulum cannot answer with a check goes to the front.
                if (first > 0 && checkFlag == 0) std::swap(list[0], list[first]);
            }
        }
        if (r == 1 && node.At(f, 2) == EMPTY && node.At(f, 3) == EMPTY) {
            bool offer = !data.m_SeaSnakeSquares3.Contains(uint8_t(s + 16)) && !BlackPawnAt(node, f - 1, 3) &&
                         !BlackPawnAt(node, f - 1, 4) && !BlackPawnAt(node, f + 1, 3) && !BlackPawnAt(node, f + 1, 4);
            if (offer && WhitePawnMoveExposesKing(node, f, 1, f, 3)) offer = false;
            uint8_t checkFlag = 0;
            if (offer && PendulumCheckAfterPawnMove(node, f, 1, f, 3, pendulum, checkFlag, route, pendulumSquare1))
                offer = false;
            if (offer) list[n++] = MakeMove4(s, s + 16);
        }
    }
    return n;
}

void SortPawnCaptures(TChessboard& node, TMove* list, int count) {
    for (int i = 0; i < count; ++i) {
        TMove& m = list[i];
        TChessboard& child = ChildOnNextRecord(node);
        TMove played = m;
        if (!MakeWhiteMove(child, played)) {
            m.SetScore(127);
            continue;
        }
        if (node.m_aBoard[m.from] != WP || FileOf(m.from) == FileOf(m.to)) {
            m.SetScore(0);
            continue;
        }
        const int g = FileOf(m.to), e = RankOf(m.to);
        const bool rc = e < 6 && child.m_aPieceCounts[CNT_BP] != 0 && RecaptureFromAbove(child, g, e);
        int score = rc ? 0 : -10;
        const int start = FileOf(m.from), far = 2 * start - g;
        if (!BlackPawnOnFile(node, start) && (far < 0 || far > 7 || !BlackPawnOnFile(node, far)))
            score = rc ? -5 : -15;
        m.SetScore(score);
    }
    std::sort(list, list + count, [](const TMove& x, const TMove& y) { return x.SignedScore() < y.SignedScore(); });
}

void AddPawnIfRunPossible(const TChessboard& node, SquareList23& tracked, int a, int b) {
    if (!OnBoard(a, b)) return;
    const int s = SquareOf(a, b);
    if (node.m_pSearchData->m_SeaSnakeSquares1.Contains(uint8_t(s))) return;
    auto passable = [&](int file, int rank) {
        const uint8_t code = node.At(file, rank);
        return code == EMPTY || code == WK;
    };
    for (int r = b + 1; r <= 6; ++r) {
        if (IsBlackPawnCode(node.At(a, r))) return;
        if (!passable(a, r)) break;
    }
    const int last = node.m_LastMove.to;
    const int j = last < 64 ? 2 * a - FileOf(last) : -1;
    if (j >= 0 && j <= 7 && b < 5) {
        int met = -1;
        for (int r = b + 2; r <= 6; ++r) {
            if (IsBlackPawnCode(node.At(j, r))) {
                met = r;
                break;
            }
            if (!passable(j, r)) break;
        }
        if (met >= 0) {
            bool clearBelow = true;
            for (int r = met - 1; r >= 0 && clearBelow; --r)
                clearBelow = passable(j, r) || SquareOf(j, r) == s;
            bool neighbourPawn = false;
            for (int side = -1; side <= 1 && !neighbourPawn; side += 2)
                for (int r = met - 2; r >= 1 && !neighbourPawn; --r)
                    neighbourPawn = WhitePawnAt(node, j + side, r) && SquareOf(j + side, r) != s;
            if (clearBelow && !neighbourPawn) return;
        }
    }
    tracked.Add(uint8_t(s));
}
