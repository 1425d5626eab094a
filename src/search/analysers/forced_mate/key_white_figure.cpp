#include "search/analysers/forced_mate/key_white_figure.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/mates/next_record_probes.h"
#include "chess/predicates/move_lists/piece_lists.h"
#include "search/analysers/kings/blocked_figures.h"

namespace {

using board_geometry::LineIsClear;
using board_geometry::OnSameDiagonal;
using board_geometry::OnSameRankOrFile;
using board_geometry::Sign;

bool IsListedFigure(const TChessboard& node, int square) {
    const TSearchData* sd = node.m_pSearchData;
    if (!sd) return false;
    const int count = sd->m_nUnblockFigures < 8 ? sd->m_nUnblockFigures : 8;
    const uint8_t* squares = sd->m_bUnblockEff ? node.m_aFigureSquares : sd->m_aUnblockSquares;
    for (int i = 0; i < count; ++i)
        if (squares[i] == square) return true;
    return false;
}

int FreeBlackPieces(const TChessboard& node, uint8_t code, uint8_t countIndex) {
    int free = node.m_aPieceCounts[countIndex];
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == code && IsListedFigure(node, s)) --free;
    return free;
}

// Walks from the white piece towards the black king: the square of the single
// blocker (one of the two codes given), or -1 when the line does not qualify.
int FindBlocker(const TChessboard& node, int from, uint8_t blocker1, uint8_t blocker2) {
    const int bk = node.BlackKingSquare();
    const int step = Sign(RankOf(bk) - RankOf(from)) * 8 + Sign(FileOf(bk) - FileOf(from));
    int knights = 0, blocker = -1;
    for (int s = from + step; s != bk; s += step) {
        const uint8_t code = node.m_aBoard[s];
        if (!code || code == WK) continue;
        if (blocker >= 0) return -1;
        if (code == WN && ++knights == 1) continue;
        if (code == blocker1 || code == blocker2) {
            blocker = s;
            continue;
        }
        return -1;
    }
    return blocker;
}

// The black bishop on the first rank with black pawns diagonally above it on
// each side that is on the board.
bool IsFlankedFirstRankBishop(const TChessboard& node, int square) {
    if (node.m_aBoard[square] != BB || RankOf(square) != 0) return false;
    const int f = FileOf(square);
    for (int df = -1; df <= 1; df += 2) {
        if (!OnBoard(f + df, 1)) continue;
        if ((node.m_aBoard[SquareOf(f + df, 1)] & ~BLOCKED_PAWN_MARK) != BP) return false;
    }
    return true;
}

} // namespace

bool CountHeavyPiecesForSquare(TChessboard& node, int file, int rank) {
    if (!OnBoard(file, rank)) return false;
    const int x = SquareOf(file, rank);
    int pieces = node.m_aPieceCounts[CNT_WQ];
    for (int r = 0; r < 64; ++r) {
        if (node.m_aBoard[r] != WR || r == x) continue;
        if (OnSameRankOrFile(r, x) && LineIsClear(node.m_aBoard, r, x)) {
            ++pieces;
            continue;
        }
        if (OnSameRankOrFile(r, x)) continue;
        const int corners[2] = {SquareOf(FileOf(r), rank), SquareOf(file, RankOf(r))};
        for (int c : corners) {
            if (IsWhitePiece(node.m_aBoard[c]) || IsSquareAttackedByBlack(node, FileOf(c), RankOf(c))) continue;
            if (!LineIsClear(node.m_aBoard, r, c) || !LineIsClear(node.m_aBoard, c, x)) continue;
            ++pieces;
            break;
        }
    }
    return pieces > 1;
}

bool ConfirmKeyWhiteFigure(TChessboard& node, int pieceSquare, int blockerSquare) {
    if (unsigned(pieceSquare) > 63 || unsigned(blockerSquare) > 63) return false;
    const uint8_t* n = node.m_aPieceCounts;
    if (OnSameRankOrFile(pieceSquare, blockerSquare) && n[CNT_WR] + n[CNT_WQ] > 1) {
        const bool alongRank = RankOf(pieceSquare) == RankOf(blockerSquare);
        const int wk = node.WhiteKingSquare(), bk = node.BlackKingSquare();
        for (int d = -1; d <= 1; d += 2) {
            const int f = alongRank ? node.m_chBlackKingFile : FileOf(pieceSquare) + d;
            const int r = alongRank ? RankOf(pieceSquare) + d : node.m_chBlackKingRank;
            if (!OnBoard(f, r)) continue;
            uint8_t attackers[kMaxMenPerSide];
            const uint8_t count = ListBlackAttackersWithXray(node, f, r, attackers);
            bool outright = false, examine = count == 0;
            for (uint8_t i = 0; i < count; ++i) {
                const uint8_t e = attackers[i], s = e & FOUND_SQUARE_MASK;
                if (!(e & (FOUND_PINNED | FOUND_XRAY))) outright = true;
                else if ((e & FOUND_PINNED) && s != bk && OnSameDiagonal(s, bk)) examine = true;
                else if ((e & FOUND_XRAY) && s != wk && OnSameDiagonal(s, wk)) examine = true;
            }
            if (outright || !examine) continue;
            if (CountHeavyPiecesForSquare(node, f, r)) return false;
        }
    }
    return !CanBlackReachSquareWithoutMateInOne(node, FileOf(pieceSquare), RankOf(pieceSquare));
}

bool DetectKeyWhiteFigure(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    const int freeQueens = FreeBlackPieces(node, BQ, CNT_BQ);
    const int freeRooks = FreeBlackPieces(node, BR, CNT_BR);
    const bool safePawn = HasSafeBlackPawnNearKing(node);
    if (!safePawn && (n[CNT_WQ] || freeQueens > 0)) return false;
    const int bk = node.BlackKingSquare();
    int taken = -1, takenBlocker = -1, fallback = -1, fallbackBlocker = -1;
    for (int s = 0; s < 64 && taken < 0; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if ((code != WR && code != WB) || KingDistance(s, bk) <= 1) continue;
        if (code == WR) {
            if (!((freeRooks <= 0 && n[CNT_WR] == 1) || safePawn)) continue;
            if (!OnSameRankOrFile(s, bk)) continue;
            const int blocker = FindBlocker(node, s, BB, BN);
            if (blocker < 0 || !ConfirmKeyWhiteFigure(node, s, blocker)) continue;
            if (IsFlankedFirstRankBishop(node, blocker)) {
                fallback = s;
                fallbackBlocker = blocker;
                continue;
            }
            taken = s;
            takenBlocker = blocker;
        } else {
            if (!OnSameDiagonal(s, bk)) continue;
            const int blocker = FindBlocker(node, s, BN, BR);
            if (blocker < 0 || !ConfirmKeyWhiteFigure(node, s, blocker)) continue;
            if (node.m_aBoard[blocker] == BN && freeRooks > 0) continue;
            taken = s;
            takenBlocker = blocker;
        }
    }
    if (taken < 0) {
        taken = fallback;
        takenBlocker = fallbackBlocker;
    }
    if (taken < 0) return false;
    node.m_nHeuristics |= SH_KEYWHITEFIGURE;
    TSearchData& sd = *node.m_pSearchData;
    sd.m_nKeyWhiteFigureSquare = uint8_t(taken);
    sd.m_nKeyWhiteFigureSquare2 = uint8_t(takenBlocker);
    sd.m_bKeyFigureOnLine = node.m_aBoard[taken] == WR ? 1 : 0;
    return true;
}
