#include "search/analysers/forced_mate/setup_detectors.h"
#include "chess/board/officer_counts.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/board/square_tests.h"
#include "chess/movegen/make_move_material.h"
#include "chess/predicates/kings/king_area.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/mobility/pass_mobility.h"
#include "chess/predicates/mobility/unblocked_figures.h"
#include "chess/queries/square_finders.h"
#include "search/analysers/kings/small_tests.h"
#include "search/analysers/material/small_patterns.h"
#include "search/defence/short_mate.h"
#include "search/heuristics/branches/three_moves_to_mate.h"
#include "search/heuristics/mobility/mobility_after_pass.h"

namespace {

constexpr uint8_t Plain(uint8_t code) { return uint8_t(code & ~BLOCKED_PAWN_MARK); }

uint8_t At(const TChessboard& b, int f, int r) { return OnBoard(f, r) ? b.m_aBoard[SquareOf(f, r)] : uint8_t(EMPTY); }

} // namespace

// ---------------------------------------------------------------- material and placement

uint8_t SuitsReductionToGlobalRegister(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_WQ] != 1 || n[CNT_WR] || n[CNT_WB] || n[CNT_WN] || n[CNT_WP]) return 0;
    if (!n[CNT_BP] || !n[CNT_BR] || !BlackKingOnEdge(node)) return 0;
    if (n[CNT_BB]) return 1;
    return n[CNT_BN] >= 2 && node.m_nPlies > 50 ? 1 : 0;
}

bool IsLightWhiteForce(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    const int officers = WhiteOfficers(node);
    if (officers <= 1) return true;
    const bool noPawns = !n[CNT_WP] && !n[CNT_BP];
    if (officers == 2 && (n[CNT_WB] == 2 || noPawns)) return true;
    const bool minorsOnly = !n[CNT_WQ] && !n[CNT_WR];
    if (minorsOnly && BlackOfficers(node) >= 3 && CountBlackPiecesWithinTwoOfBlackKing(node) <= 3 &&
        CountWhitePawnsNearBlackKing(node) <= 2)
        return true;
    return noPawns && !n[CNT_BB] && !n[CNT_BN] && minorsOnly && officers <= 3;
}

uint8_t GetNearCornerParameter(TChessboard& node) {
    if (!IsSameColourBishopsAgainstRookPawns(node)) return 0;
    const int s = g_aEdgeDistance[node.m_chBlackKingFile & 7] + g_aEdgeDistance[node.m_chBlackKingRank & 7];
    return uint8_t(s == 3 ? 3 : s + 1);
}

void SetWrongBishopFlag(TChessboard& node, uint8_t whiteOfficers) {
    node.m_nFlags114 &= uint16_t(~F114_WRONG_BISHOP);
    const uint8_t* n = node.m_aPieceCounts;
    if (whiteOfficers != 1 || n[CNT_WB] != 1 || !n[CNT_WP] || !AreWhitePawnsOnOneRookFile(node)) return;
    int pawnFile = -1, bishop = -1;
    for (int s = 0; s < 64; ++s) {
        if (node.m_aBoard[s] == WP && pawnFile < 0) pawnFile = FileOf(s);
        if (node.m_aBoard[s] == WB && bishop < 0) bishop = s;
    }
    if (pawnFile < 0 || bishop < 0) return;
    const bool dark = ((FileOf(bishop) + RankOf(bishop)) & 1) == 0;
    // The a-file pawn promotes on a light square, the h-file pawn on a dark one.
    if ((pawnFile == 0 && dark) || (pawnFile == 7 && !dark)) node.m_nFlags114 |= F114_WRONG_BISHOP;
}

bool HasBlackPawnBackedAgainstWhiteMinor(TChessboard& node) {
    for (int f = 0; f < 8; ++f) {
        if (!IsBlackPawnCode(At(node, f, 1))) continue;
        const uint8_t below = At(node, f, 0);
        if (below != WN && below != WB) continue;
        if (IsBlackPawnCode(At(node, f - 1, 1)) || IsBlackPawnCode(At(node, f + 1, 1))) continue;
        for (int r = 2; r < 8; ++r) {
            const uint8_t code = At(node, f, r);
            if (!code) continue;
            if (code == BR || code == BQ) return true;
            break;
        }
    }
    return false;
}

bool IsLonePawnBlockingShortMate(TChessboard& node) {
    if (node.m_nPlies <= 13) return false;
    int pawn = -1;
    for (int s = 0; s < 64 && pawn < 0; ++s)
        if (IsBlackPawnCode(node.m_aBoard[s])) pawn = s;
    if (pawn < 0 || RankOf(pawn) != 1 || KingDistance(pawn, node.BlackKingSquare()) <= 2) return false;
    for (int s = pawn + 1; s < 16; ++s)
        if (IsBlackPawnCode(node.m_aBoard[s])) return false;
    const TChessboard saved = node;
    node.m_aBoard[pawn] = EMPTY;
    bool result = false;
    if (RecountPosition(node, false) && node.m_chWhiteCheck < 0) result = IsShortMate(node) != 0;
    node = saved;
    return result;
}

bool CanBishopBlockadeBlackPawns(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if (node.m_nPlies <= 15 || !n[CNT_WB] || n[CNT_BP] < 3) return false;
    // A pawn that may only run into the bishop's capture is no way out: the
    // men are asked for a move that does not lose at once.
    if (CanBlackManMove(node)) return false;
    const int bk = node.BlackKingSquare();
    auto pinned = [&](int f, int r) {
        if (!OnBoard(f, r) || !IsBlackPawnCode(node.m_aBoard[SquareOf(f, r)])) return false;
        const int s = SquareOf(f, r);
        if (!board_geometry::OnSameRankOrFile(s, bk) && !board_geometry::OnSameDiagonal(s, bk)) return false;
        return IsDiscoveredCheckLine(node, f, r);
    };
    int passed = 0;
    for (int s = 0; s < 64; ++s) {
        if (!IsBlackPawnCode(node.m_aBoard[s])) continue;
        const int f = FileOf(s), r = RankOf(s);
        if (r == 0) continue;
        if (IsWhitePiece(At(node, f - 1, r - 1)) || IsWhitePiece(At(node, f + 1, r - 1))) return false;
        if (node.m_aBoard[s - 8]) continue;
        if (pinned(f, r) || pinned(f - 1, r) || pinned(f + 1, r)) {
            ++passed;
            continue;
        }
        if (CanBlackCaptureOnSquare(node, f, r - 1, s)) return false;
        uint8_t reach[kMaxMenPerSide];
        const uint8_t count = FindPiecesReachingSquare(node, f, r - 1, reach);
        bool bishop = false;
        for (uint8_t i = 0; i < count && !bishop; ++i) bishop = node.m_aBoard[reach[i] & FOUND_SQUARE_MASK] == WB;
        if (!bishop) return false;
        ++passed;
    }
    return passed >= 3;
}

bool IsLoneMobileBlackHeavyPiece(TChessboard& node) {
    SquareList23 squares{};
    squares.Clear();
    if (CountMobileBlackPiecesAfterPass(node, &squares) != 1 || squares.Count() != 1) return false;
    const uint8_t code = node.m_aBoard[squares[0] & 63];
    if (code != BR && code != BQ) return false;
    return !BlackKingHasFlightSquare(node, node.m_chBlackKingFile, node.m_chBlackKingRank);
}

bool IsBlackOfficerAttacked(TChessboard& node, uint8_t mode) {
    const int wk = node.WhiteKingSquare();
    for (int s = 0; s < 64; ++s) {
        if (!IsBlackOfficer(node.m_aBoard[s])) continue;
        const int f = FileOf(s), r = RankOf(s);
        if (mode == 0) {
            if (KingDistance(s, wk) == 1) {
                // Another white man that can take without exposing its king.
                uint8_t other = 0;
                if (!IsSquareAttackedByBlack(node, f, r) || CanWhiteCaptureOnSquare(node, f, r, other))
                    return true;
            } else if (IsAttackedByWhite(node, f, r)) {
                return true;
            }
            continue;
        }
        uint8_t defenders[kMaxMenPerSide];
        const uint8_t d = FindBlackAttackersOfSquare(node, f, r, defenders);
        if (d > 1) continue;
        // A lone defender that is pinned, stands behind another black man on
        // its line, or is the king does not settle it: White wins the officer
        // when its attackers outnumber the defenders.
        if (d == 1) {
            const uint8_t e = defenders[0];
            if ((e & FOUND_SQUARE_MASK) != node.BlackKingSquare() && !(e & (FOUND_PINNED | FOUND_XRAY))) continue;
        }
        uint8_t attackers[kMaxMenPerSide * 2];
        if (ListWhiteAttackersOfSquare2(node, f, r, attackers) > d) return true;
    }
    return false;
}

bool IsWhiteDiagonalPieceAimedAtBlackKing(TChessboard& node) {
    const int bk = node.BlackKingSquare();
    auto aimed = [&](int s) { return s < 64 && s != bk && board_geometry::OnSameDiagonal(s, bk); };
    if (node.m_bSlotsComplete) {
        const uint8_t* slot = node.m_aWhitePieceSquares;
        return (node.m_aPieceCounts[CNT_WQ] && aimed(slot[SLOT_Q])) ||
               (node.m_aPieceCounts[CNT_WB] >= 1 && aimed(slot[SLOT_B0])) ||
               (node.m_aPieceCounts[CNT_WB] >= 2 && aimed(slot[SLOT_B1]));
    }
    for (int s = 0; s < 64; ++s)
        if ((node.m_aBoard[s] == WQ || node.m_aBoard[s] == WB) && aimed(s)) return true;
    return false;
}

bool HasProtectedWhitePawnNextToBlackKing(TChessboard& node) {
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = node.m_chBlackKingFile + df, r = node.m_chBlackKingRank + dr;
            if ((!df && !dr) || !OnBoard(f, r) || r < 2 || At(node, f, r) != WP) continue;
            if (At(node, f - 1, r - 1) == WP || At(node, f + 1, r - 1) == WP) return true;
        }
    return false;
}

bool IsBlackKingNearEdgeWithFewFlights(TChessboard& node) {
    if (!node.m_aPieceCounts[CNT_WQ] || WhiteOfficers(node) < 4 || BlackKingEdgeDistance(node) != 1) return false;
    return FlightsWithKingSquareEmptied(node) <= 2;
}

bool IsSweepingRookPreferred(TChessboard& node) {
    int rook = -1;
    for (int s = 0; s < 64 && rook < 0; ++s)
        if (node.m_aBoard[s] == WR) rook = s;
    if (rook < 0) return false;
    if (RankOf(rook) > 0 || node.m_chBlackKingRank > 0) return true;
    if (BlackKingHasFlightSquare(node, node.m_chBlackKingFile, node.m_chBlackKingRank)) return true;
    for (int s = 0; s < 64; ++s)
        if (IsBlackPawnCode(node.m_aBoard[s]) && FileOf(s) != FileOf(rook) && FileOf(s) != node.m_chBlackKingFile)
            return true;
    return false;
}

// ---------------------------------------------------------------- the black king's surroundings

bool IsBlackPieceFrozen(TChessboard& node, int square) {
    if (unsigned(square) > 63 || !IsBlackPiece(node.m_aBoard[square])) return false;
    const TSearchData* sd = node.m_pSearchData;
    const int listed = sd ? (sd->m_nBlockedFigures < 16 ? sd->m_nBlockedFigures : 16) : 0;
    for (int s = square;;) {
        for (int i = 0; i < listed; ++i)
            if (sd->m_aBlockedFigureSquare[i] == s) return true;
        const uint8_t code = node.m_aBoard[s];
        if (code == BK) return true;
        if (!IsBlackPawnCode(code)) return false;
        const int f = FileOf(s), r = RankOf(s);
        if (r == 0) return false;
        if (IsWhitePiece(At(node, f - 1, r - 1)) || IsWhitePiece(At(node, f + 1, r - 1))) return false;
        s -= 8;
        if (!IsBlackPiece(node.m_aBoard[s])) return false;
    }
}

bool IsBlackKingWalledIn(TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    if (kf == 0 || kf == 7 || kr == 0 || kr == 7) return false;
    bool frozen[3][3] = {};
    int i = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr)
            if ((df || dr) && IsBlackPieceFrozen(node, SquareOf(kf + df, kr + dr))) {
                frozen[df + 1][dr + 1] = true;
                ++i;
            }
    if (i < 5) return false;
    for (int side = 0; side < 4; ++side) {
        int count = 0;
        for (int k = 0; k < 3; ++k)
            count += side == 0 ? frozen[0][k] : side == 1 ? frozen[2][k] : side == 2 ? frozen[k][0] : frozen[k][2];
        if (count == 8 - i) return true;
    }
    return false;
}

bool IsBlackKingCrowded(TChessboard& node, uint8_t) {
    if (BlackOfficers(node) + node.m_aPieceCounts[CNT_BP] <= 8) return false;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    int occupied = 0, innerOccupied = 0, black = 0, inner = 0, outer = 0;
    bool seen[4] = {}; // left, right, below, above
    for (int df = -2; df <= 2; ++df)
        for (int dr = -2; dr <= 2; ++dr) {
            const int f = kf + df, r = kr + dr;
            if ((!df && !dr) || !OnBoard(f, r)) continue;
            const uint8_t code = At(node, f, r);
            if (!code) continue;
            const int dist = KingDistance(SquareOf(f, r), SquareOf(kf, kr));
            ++occupied;
            if (dist == 1) ++innerOccupied;
            if (!IsBlackPiece(code)) continue;
            ++black;
            bool blocker = false;
            if (dist == 2) {
                ++outer;
                blocker = true;
            } else {
                uint8_t w[kMaxMenPerSide * 2], bl[kMaxMenPerSide];
                const uint8_t attackers = ListWhiteAttackersOfSquare2(node, f, r, w);
                if (attackers <= 1 || FindBlackAttackersOfSquare(node, f, r, bl) >= attackers) {
                    ++inner;
                    blocker = true;
                }
            }
            if (!blocker) continue;
            if (df < 0) seen[0] = true;
            if (df > 0) seen[1] = true;
            if (dr < 0) seen[2] = true;
            if (dr > 0) seen[3] = true;
        }
    if (inner >= 2 && outer >= 2 && seen[0] + seen[1] + seen[2] + seen[3] >= 3) return true;
    return occupied >= 7 && black >= 3 && innerOccupied >= 2;
}

bool IsBlackKingUncrowded(TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    int count = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr)
            if ((df || dr) && IsBlackPiece(At(node, kf + df, kr + dr))) ++count;
    const bool edgeFile = kf == 0 || kf == 7, edgeRank = kr == 0 || kr == 7;
    if (edgeFile && edgeRank) return count == 0;
    if (edgeFile || edgeRank) return count <= 1;
    return count <= 3;
}

bool IsCornerXSquareFree(TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    if (!OnBoard(kf, kr)) return false;
    const int ef = g_aEdgeDistance[kf], er = g_aEdgeDistance[kr];
    if ((ef && er) || ef > 2 || er > 2) return false;
    const int xf = kf > 3 ? 6 : 1, xr = kr > 3 ? 6 : 1;
    return !At(node, xf, xr) && !IsAttackedByWhite(node, xf, xr);
}

// ---------------------------------------------------------------- utilities

uint8_t LiftWhiteQueen(TChessboard& node, uint8_t) {
    const uint8_t count = node.m_aPieceCounts[CNT_WQ];
    if (!count) return NO_SQUARE;
    int square = -1;
    if (count == 1) {
        square = node.m_aWhitePieceSquares[SLOT_Q];
        if (square > 63 || node.m_aBoard[square] != WQ) return NO_SQUARE;
    } else {
        for (int s = 0; s < 64 && square < 0; ++s)
            if (node.m_aBoard[s] == WQ) square = s;
        if (square < 0) return NO_SQUARE;
    }
    --node.m_aPieceCounts[CNT_WQ];
    node.m_aBoard[square] = EMPTY;
    return uint8_t(square);
}

bool IsSquareStrictlyInsideBox(uint8_t x, uint8_t y, uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2) {
    auto between = [](int v, int a, int b) { return a < b ? a < v && v < b : b < v && v < a; };
    return between(x, x1, x2) && between(y, y1, y2);
}

uint8_t RegisterBlackOfficersAsFigures(TChessboard& node) {
    uint8_t accepted = 0;
    for (int s = 0; s < 64; ++s)
        if (IsBlackOfficer(node.m_aBoard[s]) && AddUnblockedFigureSquare(node, s) != 255) ++accepted;
    return accepted;
}

uint8_t RegisterBlackPawnsAsFigures(TChessboard& node) {
    uint8_t accepted = 0;
    for (int s = 0; s < 64; ++s)
        if (IsBlackPawnCode(node.m_aBoard[s]) && AddUnblockedFigureSquare(node, s) != 255) ++accepted;
    return accepted;
}

bool TraceSeparatedBlackBishop(TChessboard& node, int file, int rank, uint8_t* path, uint8_t depth,
                               SquareList23& pawns, SquareList64& visited) {
    if (!OnBoard(file, rank) || depth >= 64) return false;
    const int square = SquareOf(file, rank);
    path[depth] = uint8_t(square);
    visited.Add(uint8_t(square));
    auto emptyOrOff = [&](int f, int r) { return !OnBoard(f, r) || !At(node, f, r); };
    for (int df = -1; df <= 1; df += 2)
        for (int dr = -1; dr <= 1; dr += 2) {
            const int f = file + df, r = rank + dr;
            if (!OnBoard(f, r)) continue;
            const int t = SquareOf(f, r);
            bool onPath = false;
            for (int i = 0; i <= depth && !onPath; ++i) onPath = path[i] == t;
            if (onPath) continue;
            const uint8_t code = node.m_aBoard[t];
            if (!code) {
                // Beside it on the rank only a square on the board counts as empty.
                if (!OnBoard(f - 1, r) || !OnBoard(f + 1, r) || At(node, f - 1, r) || At(node, f + 1, r))
                    return false;
                if (!emptyOrOff(f, r + 1) || !emptyOrOff(f, r - 1)) return false;
                // A square reached once before was traced in full (a failure ends everything).
                if (visited.Contains(uint8_t(t))) continue;
                if (!TraceSeparatedBlackBishop(node, f, r, path, uint8_t(depth + 1), pawns, visited)) return false;
                continue;
            }
            if (IsBlackPawnCode(code) && At(node, f, r - 1) == WP) {
                if (IsWhitePiece(At(node, f - 1, r - 1)) || IsBlackPiece(At(node, f - 1, r))) return false;
                if (f != 7 && (IsWhitePiece(At(node, f + 1, r - 1)) || IsBlackPiece(At(node, f + 1, r)))) return false;
                pawns.Add(uint8_t(t));
                continue;
            }
            return false;
        }
    return true;
}
