#include "chess/movegen/make_move_material.h"

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/heuristic_tests/cutoff_predicates.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/board/square_tests.h"

namespace {

using board_geometry::Abs;

int FirstWhitePawnSquare(const TChessboard& b) {
    for (int s = 8; s < 56; ++s)
        if (b.m_aBoard[s] == WP) return s;
    return -1;
}

int LastWhitePawnSquare(const TChessboard& b) {
    for (int s = 55; s >= 8; --s)
        if (b.m_aBoard[s] == WP) return s;
    return -1;
}

bool HasOnlyOneBishopBesidePawns(const uint8_t* n) {
    return n[CNT_WB] == 1 && n[CNT_WN] == 0 && n[CNT_WR] == 0 && n[CNT_WQ] == 0;
}

// FindMateInTwoCached on the node itself, or with more plies left on a copy
// in the next stack record that keeps the node's parent and gets 3 plies.
bool MateInTwoWithThreePlies(TChessboard& node) {
    if (node.m_nPlies <= 3) return FindMateInTwoCached(node) != 0;
    TChessboard* copy = NextStackRecord(node);
    *copy = node;
    copy->m_nPlies = 3;
    return FindMateInTwoCached(*copy) != 0;
}

} // namespace

bool IsBlackKingUnhemmed(const TChessboard& b) {
    const uint8_t* n = b.m_aPieceCounts;
    if (n[CNT_WP] == 0 || n[CNT_WR] || n[CNT_WQ] || n[CNT_WB] + n[CNT_WN] > 1) return false;
    int next = CountBlackPiecesNextToBlackKing(b);
    return IsCornerSquare(b.m_chBlackKingFile, b.m_chBlackKingRank) ? next == 0 : next <= 1;
}

bool AreWhitePawnsOnOneRookFile(const TChessboard& b) {
    int first = FirstWhitePawnSquare(b);
    if (first < 0) return true;
    int file = first & 7;
    if (file != 0 && file != 7) return false;
    for (int s = first + 1; s < 56; ++s)
        if (b.m_aBoard[s] == WP && (s & 7) != file) return false;
    return true;
}

bool CanWhitePawnCapture(const TChessboard& b) {
    const uint8_t* a = b.m_aBoard;
    const TMove& last = b.m_LastMove;
    for (int s = 8; s < 56; ++s) {
        if (a[s] != WP) continue;
        int f = s & 7;
        for (int df = -1; df <= 1; df += 2) {
            if (!OnBoard(f + df, 0)) continue;
            if (IsBlackPiece(a[s + 8 + df])) return true;
            int beside = s + df;
            if ((s >> 3) == 4 && (a[beside] & ~BLOCKED_PAWN_MARK) == BP && last.to == beside &&
                last.from == beside + 16)
                return true;
        }
    }
    return false;
}

bool AreWhiteBishopsOnSameColour(const TChessboard& b) {
    if (b.m_aPieceCounts[CNT_WB] < 2) return false;
    int first = -1;
    for (int s = 0; s < 64; ++s) {
        if (b.m_aBoard[s] != WB) continue;
        if (first < 0) first = s;
        else return SquareColour(first) == SquareColour(s);
    }
    return false;
}

int FirstWhiteBishopSquare(const TChessboard& b) {
    if (b.m_bSlotsComplete) return b.m_aWhitePieceSquares[SLOT_B0];
    for (int s = 0; s < 64; ++s)
        if (b.m_aBoard[s] == WB) return s;
    return -1;
}

bool HasBlackPawnInFile(const TChessboard& b, int file) {
    if (b.m_aPieceCounts[CNT_BP] == 0) return false;
    for (int r = 1; r <= 6; ++r)
        if ((b.m_aBoard[r * 8 + file] & ~BLOCKED_PAWN_MARK) == BP) return true;
    return false;
}

bool IsKingPawnDraw(const TChessboard& b) {
    int p = FirstWhitePawnSquare(b);
    if (p < 0) return false;
    int pf = p & 7, pr = p >> 3;
    int bf = b.m_chBlackKingFile, br = b.m_chBlackKingRank;
    int wf = b.m_chWhiteKingFile, wr = b.m_chWhiteKingRank;
    if (pf == 0 || pf == 7) return Abs(bf - pf) < 2 && br > pr;
    if (pr < 2) return false;
    if (bf == pf && (br == pr + 1 || br == pr + 2) && br != 7) return true;
    if (pr > 4) return false;
    if (KingDistance(br * 8 + bf, p + 8) != 1) return false;
    if (wr == pr + 2 && Abs(wf - pf) < 2) return false;
    // The white king must reach the square beside the pawn's path in time.
    auto tail = [&](int g, int nearRank) {
        if (Abs(wf - g) > 1) return true;
        if (Abs(wr - nearRank) < 2) return false;
        return Abs(wr - (pr + 2)) > 1;
    };
    if (br == pr) return tail(bf == pf - 1 ? pf + 1 : pf - 1, pr);
    return tail(bf == pf - 1 ? pf + 1 : pf - 1, pr + 1);
}

bool IsWrongBishopRookPawnDraw(const TChessboard& b) {
    int p = FirstWhitePawnSquare(b), bishop = FirstWhiteBishopSquare(b);
    if (p < 0 || bishop < 0) return false;
    int pf = p & 7, pr = p >> 3;
    int bf = b.m_chBlackKingFile, br = b.m_chBlackKingRank;
    if ((pf != 0 && pf != 7) || Abs(bf - pf) >= 2 || br <= pr) return false;
    if (SquareColour(bishop) == SquareColour(56 + pf)) return false;
    if (Abs(bf - pf) <= 1 && Abs(br - 7) <= 1) return true;
    int approach = 48 + (pf == 0 ? 1 : 6);
    return KingDistance(b.WhiteKingSquare(), approach) - 1 > KingDistance(b.BlackKingSquare(), approach);
}

void RefillWhitePieceSquares(TChessboard& b) {
    static constexpr struct {
        uint8_t code, count, slot;
    } kKinds[3] = {{WR, CNT_WR, SLOT_R0}, {WB, CNT_WB, SLOT_B0}, {WN, CNT_WN, SLOT_N0}};
    uint8_t* slots = b.m_aWhitePieceSquares;
    if (b.m_aPieceCounts[CNT_WQ]) {
        for (int s = 0; s < 64; ++s)
            if (b.m_aBoard[s] == WQ) {
                slots[SLOT_Q] = uint8_t(s);
                break;
            }
    }
    for (const auto& k : kKinds) {
        uint8_t count = b.m_aPieceCounts[k.count];
        if (!count) continue;
        int found = 0;
        for (int s = 0; s < 64 && found < 2; ++s)
            if (b.m_aBoard[s] == k.code) slots[k.slot + found++] = uint8_t(s);
        if (found < 2 && count >= 2) slots[k.slot + 1] = NO_SQUARE;
    }
    b.m_bSlotsComplete = 1;
}

bool LastMoveCaptured(const TChessboard& node) {
    const TChessboard* prev = node.m_pPrev;
    if (!prev || node.m_LastMove.IsNull()) return false;
    return prev->m_aBoard[node.m_LastMove.to] != 0 || node.m_LastMove.score == 1;
}

bool BlackMoveLeavesWhiteMaterialHopeless(TChessboard& b, bool blackCaptured) {
    const uint8_t* n = b.m_aPieceCounts;
    int m = n[CNT_WB] + n[CNT_WN];
    bool onEdge = (b.m_nFlags114 & F114_EDGE_MASK) == 0;
    int bf = b.m_chBlackKingFile, br = b.m_chBlackKingRank;
    if (n[CNT_WN] == 2 && n[CNT_WB] == 0 && n[CNT_WP] == 0) {
        if (n[CNT_BP] == 0) {
            int o = n[CNT_BN] + n[CNT_BB] + n[CNT_BR] + n[CNT_BQ];
            int heavy = n[CNT_BR] + n[CNT_BQ];
            if (o == 0) {
                if (!onEdge) return true;
                bool whiteCaptured = b.m_pPrev && LastMoveCaptured(*b.m_pPrev);
                if (!blackCaptured && !whiteCaptured) return true;
            } else if (heavy == o && n[CNT_BR] >= 1) {
                if (!onEdge || !MateInTwoWithThreePlies(b)) return true;
            } else if (n[CNT_BQ] == o) {
                if (!onEdge || !IsMateInOne(b)) return true;
            }
        }
        b.m_nFlags114 |= 0x400;
        return false;
    }
    if (m == 0) return n[CNT_WP] == 0 || AreWhitePawnsIrrelevant(b);
    if (m == 1 && n[CNT_WB] == 1 && n[CNT_WP] == 0) {
        b.m_nFlags114 |= 0x400;
        int next = CountBlackPiecesNextToBlackKing(b);
        if (next == 0) return true;
        int king = b.BlackKingSquare();
        return next == 1 && !IsCornerSquare(bf, br) && king != 62 && king != 57;
    }
    if (m == 1 && n[CNT_WN] == 1 && n[CNT_WP] == 0) {
        b.m_nFlags114 |= 0x400;
        int blackMen = n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] + n[CNT_BP];
        if (blackMen <= 1 && ((bf != 0 && bf != 7) || !HasBlackPawnInFile(b, bf))) return true;
        if (n[CNT_BP] == 0) {
            int score = CountBlackPiecesNextToBlackKing(b) + (onEdge ? 3 : 0) + (IsCornerSquare(bf, br) ? 2 : 0);
            if (score < 4 || (score < 5 && KingDistance(b.WhiteKingSquare(), b.BlackKingSquare()) > 2)) return true;
        }
    }
    return false;
}

bool BlackMoveReachesWrongBishopCorner(TChessboard& b) {
    const uint8_t* n = b.m_aPieceCounts;
    if (!(b.m_nFlags114 & 0x800)) {
        if (!HasOnlyOneBishopBesidePawns(n) || n[CNT_WP] == 0 || !AreWhitePawnsOnOneRookFile(b)) return false;
        int pf = FirstWhitePawnSquare(b) & 7;
        int bc = SquareColour(FirstWhiteBishopSquare(b));
        if (!((pf == 0 && bc == 0) || (pf == 7 && bc == 1))) return false;
        b.m_nFlags114 |= 0x800;
    } else if (n[CNT_WP] == 0 || n[CNT_WB] != 1) {
        b.m_nFlags114 &= uint16_t(~0x800);
        return false;
    }
    int last = LastWhitePawnSquare(b);
    return b.m_chBlackKingRank >= 6 && Abs(b.m_chBlackKingFile - (last & 7)) <= 1 &&
           CountBlackPiecesNextToBlackKing(b) == 0 && !CanWhitePawnCapture(b);
}

bool BlackKingMoveDrawsPawnEnding(const TChessboard& b) {
    const uint8_t* n = b.m_aPieceCounts;
    if (!(b.m_nFlags112 & 0x400) || n[CNT_WP] != 1 || n[CNT_WN] || n[CNT_WR] || n[CNT_WQ]) return false;
    if (n[CNT_WB] == 0) return IsKingPawnDraw(b);
    if (n[CNT_WB] == 1) return IsWrongBishopRookPawnDraw(b);
    return false;
}
