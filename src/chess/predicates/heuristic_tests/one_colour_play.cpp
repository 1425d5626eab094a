#include "chess/predicates/heuristic_tests/one_colour_play.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"

using board_geometry::Abs;
using board_geometry::Sign;

namespace {

// The white knights, from the slots while they are complete, else from the board.
int WhiteKnights(const TChessboard& node, int* out) {
    int n = 0;
    if (node.m_bSlotsComplete) {
        for (int i = 0; i < node.m_aPieceCounts[CNT_WN] && i < 2; ++i)
            out[n++] = node.m_aWhitePieceSquares[SLOT_N0 + i];
    } else {
        for (int s = 0; s < 64 && n < 16; ++s)
            if (node.m_aBoard[s] == WN) out[n++] = s;
    }
    return n;
}

} // namespace

uint8_t IsBishopDetachable(const TChessboard& node, int s) {
    const int king = node.BlackKingSquare();
    if (KingDistance(s, king) > 1) return 1;
    if (node.m_nRootPlies >= node.m_nPlies + 3) {
        const TChessboard* parent = node.m_pPrev;
        const TChessboard* grandparent = parent ? parent->m_pPrev : nullptr;
        if (grandparent) {
            // The bishop has just come to s.
            if (parent->m_LastMove.to == s && grandparent->m_aBoard[s] == EMPTY) return 1;
            // The black king moved out of a position in which it was not in check.
            const TChessboard* greatGrandparent = grandparent->m_pPrev;
            if (greatGrandparent && grandparent->m_aBoard[grandparent->m_LastMove.to] == BK &&
                greatGrandparent->m_chBlackCheck == -1)
                return 1;
        }
    }
    if (IsAttackedByWhite(node, FileOf(s), RankOf(s))) return SquareColour(s) != SquareColour(king) ? 1 : 0;
    return 0;
}

TKnightSquaresNextToKing ListKnightSquaresNextToKing(int knight, int king) {
    TKnightSquaresNextToKing out{};
    const int kf = FileOf(king), kr = RankOf(king);
    const int df = FileOf(knight) - kf, dr = RankOf(knight) - kr;
    const int adf = Abs(df), adr = Abs(dr), sf = Sign(df), sr = Sign(dr);
    int c[2][2], n = 0;
    auto add = [&](int f, int r) {
        c[n][0] = f;
        c[n][1] = r;
        ++n;
    };
    if (adf > 3 || adr > 3 || adf + adr > 5) return out;
    switch (adf * 4 + adr) {
    case 0 * 4 + 1:
        add(kf - 1, kr - sr), add(kf + 1, kr - sr);
        break;
    case 1 * 4 + 0:
        add(kf - sf, kr - 1), add(kf - sf, kr + 1);
        break;
    case 0 * 4 + 2:
        add(kf - 1, kr), add(kf + 1, kr);
        break;
    case 2 * 4 + 0:
        add(kf, kr - 1), add(kf, kr + 1);
        break;
    case 1 * 4 + 1:
        add(kf, kr - sr), add(kf - sf, kr);
        break;
    case 0 * 4 + 3:
        add(kf - 1, kr + sr), add(kf + 1, kr + sr);
        break;
    case 3 * 4 + 0:
        add(kf + sf, kr - 1), add(kf + sf, kr + 1);
        break;
    case 1 * 4 + 2:
        add(kf - sf, kr + sr);
        break;
    case 2 * 4 + 1:
        add(kf + sf, kr - sr);
        break;
    case 2 * 4 + 2:
        add(kf, kr + sr), add(kf + sf, kr);
        break;
    case 1 * 4 + 3:
        add(kf, kr + sr);
        break;
    case 3 * 4 + 1:
        add(kf + sf, kr);
        break;
    case 2 * 4 + 3:
    case 3 * 4 + 2:
        add(kf + sf, kr + sr);
        break;
    default:
        break;
    }
    for (int i = 0; i < n; ++i)
        if (OnBoard(c[i][0], c[i][1])) {
            out.m_aSquares[out.m_nCount][0] = uint8_t(c[i][0]);
            out.m_aSquares[out.m_nCount][1] = uint8_t(c[i][1]);
            ++out.m_nCount;
        }
    return out;
}

bool IsWhiteKnightCoveringBlackKing(const TChessboard& node) {
    if (!node.m_bSlotsComplete) return false;
    int knights[16];
    const int n = WhiteKnights(node, knights);
    for (int i = 0; i < n; ++i) {
        const TKnightSquaresNextToKing squares =
            ListKnightSquaresNextToKing(knights[i], node.BlackKingSquare());
        if (squares.m_nCount == 0) return false;
        bool allCovered = true;
        for (int k = 0; k < squares.m_nCount && allCovered; ++k) {
            const int f = squares.m_aSquares[k][0], r = squares.m_aSquares[k][1];
            const uint8_t code = node.m_aBoard[SquareOf(f, r)];
            uint8_t list[32];
            const bool covered =
                (IsBlackPiece(code) && code != BB) || ListWhiteAttackersOfSquare2(node, f, r, list) >= 2;
            allCovered = covered;
        }
        if (allCovered) return false;
    }
    return true;
}

bool CanWhiteKnightReachBlackKing(const TChessboard& node) {
    int knights[16];
    const int n = WhiteKnights(node, knights);
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    for (int i = 0; i < n; ++i) {
        const int knight = knights[i], nf = FileOf(knight), nr = RankOf(knight);
        const int df = Abs(nf - kf), dr = Abs(nr - kr), sf = Sign(kf - nf), sr = Sign(kr - nr);
        if (std::max(df, dr) > 3 || (df == 3 && dr == 3)) return false;
        int c[2][2], m = 0;
        auto add = [&](int f, int r) {
            c[m][0] = f;
            c[m][1] = r;
            ++m;
        };
        if (df == 0) {
            if (nf > 0) add(nf - 1, nr + 2 * sr);
            if (nf < 7) add(nf + 1, nr + 2 * sr);
        } else if (dr == 0) {
            if (nr > 0) add(nf + 2 * sf, nr - 1);
            if (nr < 7) add(nf + 2 * sf, nr + 1);
        } else if (std::max(df, dr) == 3) {
            if (df == 3)
                add(nf + 2 * sf, nr + sr);
            else
                add(nf + sf, nr + 2 * sr);
        } else {
            add(nf + sf, nr + 2 * sr);
            add(nf + 2 * sf, nr + sr);
        }
        bool passes = false;
        for (int k = 0; k < m && !passes; ++k) {
            if (!OnBoard(c[k][0], c[k][1])) return false;
            uint8_t list[32];
            const uint8_t count = ListWhiteAttackersOfSquare2(node, c[k][0], c[k][1], list);
            passes = count == 1 && (list[0] & 0x3F) == knight;
        }
        if (!passes) return false;
    }
    return true;
}

bool ArePawnsOnOneSquareColour(const TChessboard& node, int colour) {
    const uint8_t* a = node.m_aBoard;
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_WP] + n[CNT_BP] == 0) return true;
    for (int p = 8; p < 64; ++p) {
        if ((a[p] & ~BLOCKED_PAWN_MARK) != BP) continue;
        if (SquareColour(p) == colour) return false;
        const int f = FileOf(p), r = RankOf(p), below = p - 8;
        if (!a[below]) {
            for (int side = -1; side <= 1; side += 2) {
                if (f + side < 0 || f + side > 7) continue;
                const int t = below + side;
                if (IsWhitePiece(a[t]) && !MoveExposesBlackKing(node, f, r, FileOf(t), RankOf(t)))
                    return false;
            }
            if (MoveExposesBlackKing(node, f, r, f, r - 1)) continue; // a pinned push
            if (!IsAttackedByWhite(node, f, r - 1)) return false;
        }
        if ((!a[below] || IsWhitePiece(a[below])) && IsSquareAttackedByBlack(node, f, r - 1)) return false;
    }
    for (int p = 8; p < 56; ++p) {
        if (a[p] != WP) continue;
        if (SquareColour(p) != colour) return false;
        if ((a[p + 8] & ~BLOCKED_PAWN_MARK) != BP && (RankOf(p) == 1 || p > 39)) return false;
    }
    return true;
}

bool HasWhiteBishopsOnBothColours(const TChessboard& node) {
    if (node.m_aPieceCounts[CNT_WB] < 2) return false;
    if (node.m_bSlotsComplete)
        return SquareColour(node.m_aWhitePieceSquares[SLOT_B0]) !=
               SquareColour(node.m_aWhitePieceSquares[SLOT_B1]);
    int first = -1;
    for (int s = 0; s < 64; ++s) {
        if (node.m_aBoard[s] != WB) continue;
        if (first < 0)
            first = s;
        else if (SquareColour(s) != SquareColour(first))
            return true;
    }
    return false;
}

bool TrySwitchEdgeToSurroundedHeuristic(TChessboard& node) {
    const TSearchData& sd = *node.m_pSearchData;
    const uint8_t* n = node.m_aPieceCounts;
    if (sd.m_nFFMCustomRelaxations != 0 || !(node.m_nHeuristics & SH_KEEPKINGONTHEEDGE) || !sd.m_bEdgeStrict)
        return false;
    if (n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN] != 2 || n[CNT_WQ] != 1 || n[CNT_WB] != 1) return false;
    node.m_nHeuristics =
        (node.m_nHeuristics & ~uint32_t(SH_KEEPKINGONTHEEDGE)) | SH_ASSERTBLACKKINGSURROUNDED;
    node.m_nSubproblemKey = GetSubproblemKey(node);
    return true;
}
