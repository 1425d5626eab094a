#include "solver/heuristics_choice/king_area_patterns.h"

#include "chess/board/attacks.h"
#include "chess/predicates/mobility/black_mobility.h"

namespace {

int KingAreaAbs(int x) {
    return x < 0 ? -x : x;
}

// Counts the squares at king distance `ring` from the black king that hold no
// black man and that White does not attack; the king is lifted.
uint8_t CountFreeKingRingSquares(TChessboard& node, int ring) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    TRawSquareLift king(node, node.BlackKingSquare());
    uint8_t count = 0;
    for (int df = -ring; df <= ring; ++df)
        for (int dr = -ring; dr <= ring; ++dr) {
            if (KingAreaAbs(df) != ring && KingAreaAbs(dr) != ring) continue;
            const int f = kf + df, r = kr + dr;
            if (!OnBoard(f, r) || IsBlackPiece(node.At(f, r))) continue;
            if (!IsSquareAttackedByWhite(node, f, r)) ++count;
        }
    return count;
}

// A black pawn on (f, r) that has no step and no capture.
bool IsBlackPawnStuck(const TChessboard& node, int f, int r) {
    if (r == 0) return true;
    if (node.At(f, r - 1) == EMPTY) return false;
    for (int df = -1; df <= 1; df += 2)
        if (OnBoard(f + df, r - 1) && IsWhitePiece(node.At(f + df, r - 1))) return false;
    return true;
}

bool OnRookLineWithClearPath(const TChessboard& node, int from, int to) {
    return from != to && board_geometry::OnSameRankOrFile(from, to) &&
           board_geometry::LineIsClear(node.m_aBoard, from, to);
}

} // namespace

uint8_t CountBlackPiecesInWideBox(TChessboard& node) {
    const int king = node.BlackKingSquare();
    uint8_t count = 0;
    for (int s = 0; s < 64; ++s)
        if (s != king && IsBlackPiece(node.m_aBoard[s]) && KingDistance(s, king) <= 3) ++count;
    return count;
}

uint8_t CountFreeOuterRingSquares(TChessboard& node) {
    return CountFreeKingRingSquares(node, 3);
}

uint8_t HasBlackPawnWallNearKing(TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    uint8_t count = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = kf + df, r = kr + dr;
            if ((df || dr) && OnBoard(f, r) && IsBlackPawnCode(node.At(f, r)) && IsBlackPawnStuck(node, f, r))
                ++count;
        }
    return count;
}

uint8_t HasBlackPieceSurplus(TChessboard& node, int flag) {
    const uint8_t* n = node.m_aPieceCounts;
    const int men = n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] + n[CNT_BP];
    if (men <= 8) return 0;
    if (!flag) return 1;
    return SideMaterial(node, false) > SideMaterial(node, true) ? 1 : 0;
}

bool HasBlackPawnShield(TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    int sf = 0, sr = 0; // one step toward the centre
    if (kr == 0)
        sr = 1;
    else if (kr == 7)
        sr = -1;
    else if (kf == 0)
        sf = 1;
    else if (kf == 7)
        sf = -1;
    else
        return false;
    int pawns = 0;
    for (int side = -1; side <= 1; ++side) {
        const int f = kf + sf + (sf ? 0 : side), r = kr + sr + (sr ? 0 : side);
        if (OnBoard(f, r) && IsBlackPawnCode(node.At(f, r))) ++pawns;
    }
    return pawns >= 2;
}

bool IsBlackPawnNearLowKing(TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    if (kr > 1) return false;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr)
            if ((df || dr) && OnBoard(kf + df, kr + dr) && IsBlackPawnCode(node.At(kf + df, kr + dr)))
                return true;
    return false;
}

bool IsQueenKnightNet(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_WQ] != 1 || n[CNT_WN] != 1 || n[CNT_WR] || n[CNT_WB] || n[CNT_WP]) return false;
    const int king = node.BlackKingSquare();
    bool knightNear = false;
    for (int s = 0; s < 64 && !knightNear; ++s)
        knightNear = node.m_aBoard[s] == WN && KingDistance(s, king) <= 2;
    if (!knightNear) return false;
    TRawSquareLift lifted(node, king);
    return CountBlackKingFlightSquares(node) <= 2;
}

bool IsSingleRookCheckDefended(TChessboard& node) {
    if (node.m_aPieceCounts[CNT_WR] != 1) return false;
    int rook = -1;
    for (int s = 0; s < 64 && rook < 0; ++s)
        if (node.m_aBoard[s] == WR) rook = s;
    if (rook < 0) return false;
    const int king = node.BlackKingSquare();
    TRawSquareLift lifted(node, rook);
    int checks = 0;
    constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& step : kSteps) {
        for (int f = FileOf(rook) + step[0], r = RankOf(rook) + step[1]; OnBoard(f, r);
             f += step[0], r += step[1]) {
            const int t = SquareOf(f, r);
            const uint8_t code = node.m_aBoard[t];
            if (IsWhitePiece(code) || code == BK) break;
            if (OnRookLineWithClearPath(node, t, king)) {
                ++checks;
                if (!IsSquareAttackedByBlack(node, f, r) || IsSquareAttackedByWhite(node, f, r)) return false;
            }
            if (code != EMPTY) break;
        }
    }
    return checks > 0;
}

bool PrefersSurroundedKing(TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    int own = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr)
            if ((df || dr) && OnBoard(kf + df, kr + dr) && IsBlackPiece(node.At(kf + df, kr + dr))) ++own;
    if (own < 2) return false;
    TRawSquareLift lifted(node, node.BlackKingSquare());
    return CountBlackKingFlightSquares(node) <= 1;
}

bool QueenControlsKingZone(TChessboard& node, int queenSquare) {
    if (unsigned(queenSquare) > 63 || node.m_aBoard[queenSquare] != WQ) return false;
    const int king = node.BlackKingSquare();
    constexpr int kLines[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    uint8_t seen[64] = {};
    int count = 0;
    for (const auto& line : kLines) {
        const bool straight = line[0] == 0 || line[1] == 0;
        const uint8_t partner = straight ? WR : WB; // the white piece that backs her on this line
        for (int f = FileOf(queenSquare) + line[0], r = RankOf(queenSquare) + line[1]; OnBoard(f, r);
             f += line[0], r += line[1]) {
            const int s = SquareOf(f, r);
            if (s != king && KingDistance(s, king) == 1 && !seen[s]) {
                seen[s] = 1;
                if (++count >= 2) return true;
            }
            const uint8_t code = node.m_aBoard[s];
            if (code == EMPTY || code == BK || code == WQ || code == partner) continue;
            break;
        }
    }
    return false;
}

int8_t RateQueenAgainstKingPawns(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_WQ] != 1 || n[CNT_WR] || n[CNT_WB] || n[CNT_WN]) return 0;
    if (n[CNT_BQ] || n[CNT_BR] || n[CNT_BB] || n[CNT_BN] || !n[CNT_BP]) return 0;
    for (int f = 0; f < 8; ++f)
        if (IsBlackPawnCode(node.At(f, 1))) return -1;
    return int8_t(n[CNT_BP]);
}
