#include "search/analysers/material/moved_piece_loss.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "chess/predicates/mobility/mobility_predicates.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "chess/queries/square_finders.h"
#include "chess/queries/square_geometry.h"
#include "search/analysers/candidate/analyser_services.h"
#include "search/analysers/candidate/safe_white_move.h"
#include "search/probes/moved_piece_loss.h"
#include "chess/board/piece_kinds.h"

namespace {

using board_geometry::Abs;
void SetDecoy(TMoveAnalysis& r) {
    r.m_bMovedPieceLost = 0;
    r.m_bDecoySacrifice = 1;
}

// The rook-swing pattern of a near sacrifice three or four squares from the king.
bool IsRookSwing(TChessboard& P, TChessboard& C, int to) {
    const int bk = C.BlackKingSquare();
    if (RankOf(bk) != 7 || RankOf(to) >= 6 || !C.m_aPieceCounts[CNT_WR] || SideOfficers(C, true) < 3 ||
        !C.m_aPieceCounts[CNT_BP])
        return false;
    int pawn = -1;
    for (int dx = -1; dx <= 1; dx += 2) {
        const int x = FileOf(to) + dx, y = RankOf(to) + 1; // the left pawn first
        if (!OnBoard(x, y) || !IsBlackPawnCode(C.At(x, y))) continue; // a blocked pawn still takes
        const bool pinned = IsDiscoveredCheckLine(C, x, y);
        if (!pinned) {
            pawn = y * 8 + x;
            break;
        }
        if (dx == 1) return false; // a pinned right pawn ends the test
    }
    if (pawn < 0) return false;
    int y = RankOf(pawn) - 1;
    const int x = FileOf(pawn);
    while (y >= 0 && P.At(x, y) == EMPTY)
        --y;
    if (y < 0 || !IsWhiteRookOrQueen(P.At(x, y)) || !IsWhitePiece(P.At(x, y)) || x == FileOf(bk))
        return false;
    const int step = FileOf(bk) > x ? 1 : -1;
    for (int f = x + step; f != FileOf(bk); f += step)
        if (P.At(f, 6) != EMPTY) return false;
    if (IsSquareAttackedByBlack(C, x, 6)) return false;
    uint8_t attackers[32];
    return FindBlackAttackersOfSquare(C, FileOf(to), RankOf(to), attackers) == 1;
}

} // namespace

uint8_t ListBlackMovesToSquare(const TChessboard& N, int a, TMove* out) {
    uint8_t n = 0;
    const int af = FileOf(a), ar = RankOf(a), bk = N.BlackKingSquare();
    const int check = N.m_chBlackCheck;
    if (check == 64 || (check >= 0 && check != a && !IsSquareBetween(a, check, bk))) {
        if (KingDistance(a, bk) == 1) out[n++] = MakeMove4(bk, a);
        return n;
    }
    constexpr int jumps[8][2] = {{-1, -2}, {1, -2}, {-2, -1}, {2, -1}, {-2, 1}, {2, 1}, {-1, 2}, {1, 2}};
    for (const auto& j : jumps) {
        const int x = af + j[0], y = ar + j[1];
        if (OnBoard(x, y) && N.At(x, y) == BN) out[n++] = MakeMove4(y * 8 + x, a);
    }
    const uint8_t* c = N.m_aPieceCounts;
    constexpr int diagonals[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    constexpr int straights[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    const auto scan = [&](const int(*dirs)[2], uint8_t mask) {
        for (int k = 0; k < 4; ++k) {
            const int s = board_geometry::FirstPieceOnRay(N.m_aBoard, a, dirs[k][0], dirs[k][1]);
            if (s >= 0 && (N.m_aBoard[s] & mask) == mask && IsBlackPiece(N.m_aBoard[s]) &&
                N.m_aBoard[s] != BK)
                out[n++] = MakeMove4(s, a);
        }
    };
    if (c[CNT_BB] + c[CNT_BQ]) scan(diagonals, 0x84);
    if (c[CNT_BR] + c[CNT_BQ]) scan(straights, 0x88);
    if (c[CNT_BP] && ar < 6) {
        const uint8_t target = N.m_aBoard[a];
        if (target == EMPTY) {
            if (N.m_aBoard[a + 8] == BP) out[n++] = MakeMove4(a + 8, a);
            if (ar == 4 && N.m_aBoard[a + 8] == EMPTY && N.m_aBoard[a + 16] == BP)
                out[n++] = MakeMove4(a + 16, a);
            const TMove last = N.m_LastMove;
            if (ar == 2 && last.to == a + 8 && last.from == a - 8 && N.m_aBoard[a + 8] == WP) {
                for (int dx = -1; dx <= 1; dx += 2) {
                    const int x = af + dx;
                    if (OnBoard(x, 3) && IsBlackPawnCode(N.At(x, 3))) out[n++] = MakeMove4(3 * 8 + x, a);
                }
            }
        } else if (IsWhitePiece(target)) {
            for (int dx = -1; dx <= 1; dx += 2) {
                const int x = af + dx;
                // A pawn marked as blocked takes like any other: only its push is barred.
                if (!OnBoard(x, ar + 1) || !IsBlackPawnCode(N.At(x, ar + 1))) continue;
                const int from = (ar + 1) * 8 + x;
                if (ar == 0) {
                    for (uint8_t kind : {PROMO_QUEEN, PROMO_ROOK, PROMO_BISHOP, PROMO_KNIGHT})
                        out[n++] = MakeMove4(from, a, kind);
                } else {
                    out[n++] = MakeMove4(from, a);
                }
            }
        }
    }
    if (KingDistance(a, bk) == 1) out[n++] = MakeMove4(bk, a);
    return n;
}

uint8_t TestCaptureOfMovedPiece(TChessboard& C, int a, int K) {
    TChessboard& child = ChildOnNextRecord(C);
    TMove capture = MakeMove4(K, a, (IsBlackPawnCode(C.m_aBoard[K]) && RankOf(a) == 0) ? PROMO_QUEEN : 0);
    const int8_t made = MakeBlackMove(child, capture, 0);
    if (made == 0) return 2;
    if (made < 0) return 0;
    if (IsMateInOne(child)) return 2;
    if (child.m_chWhiteCheck == -1) return 0;
    child.m_chWhiteCheck = -1;
    if (!IsMateInOne(child)) return 0;
    constexpr int lines[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (int k = 0; k < 8; ++k) {
        const uint8_t mask = k < 4 ? 0x88 : 0x84;
        int x = child.m_chWhiteKingFile + lines[k][0], y = child.m_chWhiteKingRank + lines[k][1];
        bool pastWhite = false;
        for (; OnBoard(x, y); x += lines[k][0], y += lines[k][1]) {
            const uint8_t code = child.At(x, y);
            if (!code) continue;
            if (IsWhitePiece(code)) {
                pastWhite = true;
            } else if (pastWhite && (code & mask) == mask) {
                return 1;
            }
        }
    }
    return 0;
}

bool DoesRecaptureKeepBlackTied(TChessboard& N, int a) {
    const uint8_t* c = N.m_aPieceCounts;
    const uint8_t onA = N.m_aBoard[a];
    const int eighth = RankOf(a) == 7 ? 1 : 0;
    const int officers = SideOfficers(N, true) - (onA >= 0x44 && IsWhitePiece(onA) ? 1 : 0) + eighth;
    const int heavy = c[CNT_WQ] + c[CNT_WR] - (onA >= 0x48 && IsWhitePiece(onA) ? 1 : 0) + eighth;
    if (officers < 4 || heavy == 0) return false;
    const auto mobileOfficers = [](TChessboard& b) {
        int mobile = 0;
        for (int s = 0; s < 64 && mobile < 2; ++s)
            if (IsBlackOfficer(b.m_aBoard[s]) && HasBlackPieceLegalMove(b, FileOf(s), RankOf(s))) ++mobile;
        return mobile;
    };
    if (mobileOfficers(N) >= 2) return false;
    TMove moves[64];
    const uint8_t n = ListBlackMovesToSquare(N, a, moves);
    return EveryMadeBlackMove(N, moves, n, [&](TChessboard& B, const TMove&) {
        TMove recaptures[64];
        const uint8_t k = ListWhiteRecapturesOnSquare(B, a, recaptures);
        for (uint8_t j = 0; j < k; ++j) {
            TChessboard& W = ChildOnNextRecord(B);
            TMove w = recaptures[j];
            if (!MakeWhiteMove(W, w)) continue;
            const uint8_t* wc = W.m_aPieceCounts;
            if (!(wc[CNT_WQ] + wc[CNT_WR]) || SideOfficers(W, true) < 4) continue;
            const int t = w.to, tf = FileOf(t), tr = RankOf(t);
            const int check = W.m_chBlackCheck;
            bool safe = true;
            if (check == -1 || check == t) {
                uint8_t taker;
                if (KingDistance(t, W.BlackKingSquare()) == 1 && !IsAttackedByWhite(W, tf, tr)) safe = false;
                if (safe && FindBlackCapturer(W, tf, tr, taker)) safe = false;
                if (safe && W.m_aBoard[t] == WP && tr == 3 && w.from == t - 16) {
                    for (int dx = -1; dx <= 1 && safe; dx += 2) {
                        const int x = tf + dx;
                        if (OnBoard(x, 3) && IsBlackPawnCode(W.At(x, 3)) &&
                            !TestBlackMovePin(W, MakeMove4(3 * 8 + x, t - 8)))
                            safe = false;
                    }
                }
            } else if (KingDistance(t, W.BlackKingSquare()) == 1) {
                TLiftedPiece king(W, W.BlackKingSquare());
                safe = IsSquareAttackedByWhite(W, tf, tr) != 0;
            }
            if (safe && CountWhiteGuardsAroundBlackKing(W) >= 3 && mobileOfficers(W) == 0) return true;
        }
        return false;
    });
}

bool AreCapturesMetByKingLines(TChessboard& N, int a) {
    TMove moves[64];
    const uint8_t n = ListBlackMovesToSquare(N, a, moves);
    return EveryMadeBlackMove(N, moves, n,
                              [](TChessboard& B, const TMove&) { return TestWhiteKingMoveLines(B, 255, 0); });
}

void AssessMovedPieceLoss(TChessboard& P, TMoveAnalysis& R, const TMoveAnalysis& moveRecord, TChessboard& C) {
    const TMove m = moveRecord.m_Move;
    const int to = m.to;
    TSearchData& sd = *C.m_pSearchData;
    sd.m_nLostPieceSquare = NO_SQUARE;
    const uint8_t loss = GetLossOfLastMovedWhitePiece(C, 0);
    R.m_bMovedPieceLost = loss > 1 ? 1 : 0;
    const int capture = loss > 1 ? (sd.m_nLostPieceSquare == NO_SQUARE ? to : sd.m_nLostPieceSquare) : to;
    const int bk = C.BlackKingSquare();
    const int d = KingDistance(to, bk);
    if (d >= 5) {
        uint8_t list[32];
        const uint8_t n = FindBlackAttackersOfSquare(C, FileOf(to), RankOf(to), list);
        if (n == 0) return;
        if (n == 1) {
            const int K = list[0] & 63;
            const int kf = FileOf(K), kr = RankOf(K);
            const bool newlyAttacked = !IsAttackedByWhite(P, kf, kr) && IsAttackedByWhite(C, kf, kr);
            if (KingDistance(K, bk) <= 3 && newlyAttacked && SideMaterial(C, true) >= 20 &&
                SideMaterial(C, false) >= 20 && SideOfficers(C, false) > 0) {
                int near = 0;
                for (int s = 0; s < 64; ++s)
                    if (IsBlackOfficer(C.m_aBoard[s]) && Abs(FileOf(s) - FileOf(bk)) <= 3 &&
                        Abs(RankOf(s) - RankOf(bk)) <= 3)
                        ++near;
                if (near == 1) {
                    R.m_bDecoySacrifice = 1;
                    return;
                }
            }
            if (newlyAttacked) {
                const uint8_t verdict = TestCaptureOfMovedPiece(C, to, K);
                if (verdict == 2) R.m_bMovedPieceLost = 0;
                if (verdict == 1) R.m_bDecoySacrifice = 1;
            }
        } else if (m.Kind() == PROMO_QUEEN) {
            int plain = -1, plainCount = 0;
            for (uint8_t i = 0; i < n; ++i)
                if (list[i] < 64) {
                    ++plainCount;
                    plain = list[i];
                }
            if (plainCount == 1 && plain != bk) {
                const int sum = Abs(FileOf(plain) - FileOf(bk)) + Abs(RankOf(plain) - RankOf(bk));
                const int own = Abs(FileOf(to) - FileOf(bk)) + Abs(RankOf(to) - RankOf(bk));
                if (sum < own) R.m_bDecoySacrifice = 1;
            }
        }
        return;
    }
    if (loss <= 1) return;
    if (d <= 2) {
        if (P.m_aBoard[to] == EMPTY || !IsBlackPiece(P.m_aBoard[to])) return;
        const uint8_t* c = C.m_aPieceCounts;
        const bool soleQueen = C.m_aBoard[to] == WQ && c[CNT_WQ] < 2;
        enum { kNone, kKingLine, kRecapture } next = kRecapture;
        if (c[CNT_WQ] && !soleQueen && SideOfficers(C, true) >= 4) {
            bool attacked = false;
            for (int df = -1; df <= 1 && !attacked; ++df)
                for (int dr = -1; dr <= 1 && !attacked; ++dr) {
                    if (!df && !dr) continue;
                    const int x = FileOf(bk) + df, y = RankOf(bk) + dr;
                    if (!OnBoard(x, y) || IsBlackPiece(C.At(x, y))) continue;
                    if (IsAttackedByWhite(P, x, y)) attacked = true;
                }
            if (attacked) {
                if (!R.m_bSkipKingLineTest && d == 1 && CountWhiteAttackersOfKingZone(C, false) >= 5)
                    next = kKingLine;
            } else {
                if (RankOf(to) == 1 && !IsBlackPawnConeClear(P, FileOf(to), RankOf(to))) {
                    int x = FileOf(to) - 1;
                    if (x < 0 || P.At(x, 2) != BP) x = FileOf(to) < 7 ? FileOf(to) + 1 : -1;
                    if (x >= 0 && P.At(x, 2) == BP && IsBlackPawnConeClear(P, x, 2)) SetDecoy(R);
                }
                next = R.m_bSkipKingLineTest ? kNone : kKingLine;
            }
        }
        if (next == kKingLine) {
            if (AreCapturesMetByKingLines(*R.m_pChild, capture)) SetDecoy(R);
        } else if (next == kRecapture && R.m_bMovedPieceLost &&
                   DoesRecaptureKeepBlackTied(*R.m_pChild, capture)) {
            SetDecoy(R);
        }
        return;
    }
    if (IsRookSwing(P, C, to)) SetDecoy(R);
}
