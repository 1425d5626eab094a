// Line tests against the kings: discovered-check lines, the pin test that the
// generators, filters, finders and predicates share, the pin tests that
// excuse a piece still able to move along its line, and the one-direction
// ray walks that find batteries.
#pragma once
#include <cstdint>

#include "chess/board/attacks.h"
#include "chess/board/board.h"

namespace line_detail {

// The piece on (file, rank), which lies on a line with the king on (kf, kr),
// is the only piece between that king and an enemy line piece beyond it.
// Masks: the enemy's rook-or-queen and bishop-or-queen codes.
template <uint8_t OrthogonalMask, uint8_t DiagonalMask>
inline bool ScreensKing(const TChessboard& b, int file, int rank, int kf, int kr, bool orthogonalPieces,
                        bool diagonalPieces) {
    using board_geometry::Abs;
    using board_geometry::Sign;
    int df = Sign(kf - file), dr = Sign(kr - rank);
    // Off a line (or on the king's own square) the walk would never meet the king.
    if ((df == 0 && dr == 0) || (df != 0 && dr != 0 && Abs(kf - file) != Abs(kr - rank))) return false;
    bool orthogonal = df == 0 || dr == 0;
    if (orthogonal ? !orthogonalPieces : !diagonalPieces) return false;
    const uint8_t* a = b.m_aBoard;
    for (int f = file + df, r = rank + dr; f != kf || r != kr; f += df, r += dr)
        if (a[r * 8 + f]) return false;
    uint8_t mask = orthogonal ? OrthogonalMask : DiagonalMask;
    int f = file - df, r = rank - dr;
    for (; unsigned(f) < 8 && unsigned(r) < 8; f -= df, r -= dr) {
        uint8_t c = a[r * 8 + f];
        if (c) return (c & mask) == mask;
    }
    return false;
}

inline bool OnEdge(int file, int rank) { return file == 0 || file == 7 || rank == 0 || rank == 7; }

// The quick exits and the edge shortcut of the pin test; true when the line test must decide.
inline bool PinNeedsLineTest(int pf, int pr, int tf, int tr, int kf, int kr, bool kingOnEdge) {
    int dfk = pf - kf, drk = pr - kr;
    if (dfk != 0 && drk != 0 && board_geometry::Abs(dfk) != board_geometry::Abs(drk)) return false;
    if ((pf - tf) * drk == (pr - tr) * dfk) return false;
    if (OnEdge(pf, pr)) {
        // Beyond an edge piece the line leaves the board unless it runs along that edge.
        if (!kingOnEdge) return false;
        bool alongFile = (pf == 0 || pf == 7) && pf == kf;
        bool alongRank = (pr == 0 || pr == 7) && pr == kr;
        if (!alongFile && !alongRank) return false;
    }
    return true;
}

} // namespace line_detail

// The piece on (file, rank) screens the black king from a white rook, bishop
// or queen. The square must lie on a line with the black king.
inline bool IsDiscoveredCheckLine(const TChessboard& b, int file, int rank) {
    const uint8_t* n = b.m_aPieceCounts;
    return line_detail::ScreensKing<0x48, 0x44>(b, file, rank, b.m_chBlackKingFile, b.m_chBlackKingRank,
                                                 n[CNT_WR] + n[CNT_WQ] != 0, n[CNT_WB] + n[CNT_WQ] != 0);
}

// The same for the white king and black line pieces.
inline bool IsDiscoveredCheckLineToWhiteKing(const TChessboard& b, int file, int rank) {
    const uint8_t* n = b.m_aPieceCounts;
    return line_detail::ScreensKing<0x88, 0x84>(b, file, rank, b.m_chWhiteKingFile, b.m_chWhiteKingRank,
                                                 n[CNT_BR] + n[CNT_BQ] != 0, n[CNT_BB] + n[CNT_BQ] != 0);
}

// The pin test: a white piece moving from (pf, pr) to (tf, tr) exposes its king.
inline bool MoveExposesWhiteKing(const TChessboard& b, int pf, int pr, int tf, int tr) {
    int kf = b.m_chWhiteKingFile, kr = b.m_chWhiteKingRank;
    if (!line_detail::PinNeedsLineTest(pf, pr, tf, tr, kf, kr, line_detail::OnEdge(kf, kr))) return false;
    return IsDiscoveredCheckLineToWhiteKing(b, pf, pr);
}

// The same for a black piece; the black king's edge distance is read from m_nFlags114.
inline bool MoveExposesBlackKing(const TChessboard& b, int pf, int pr, int tf, int tr) {
    bool kingOnEdge = (b.m_nFlags114 & F114_EDGE_MASK) == 0;
    if (!line_detail::PinNeedsLineTest(pf, pr, tf, tr, b.m_chBlackKingFile, b.m_chBlackKingRank, kingOnEdge))
        return false;
    return IsDiscoveredCheckLine(b, pf, pr);
}

// Pinned against the black king by a white line piece so that it cannot move
// along the pin line (a rook or queen on a file or rank, a bishop or queen on
// a diagonal, a black pawn that can still push are not pinned).
uint8_t IsPinnedAgainstBlackKing(const TChessboard& board, int file, int rank);
// The same against the white king; a white pawn gets no excuse.
uint8_t IsPinnedAgainstWhiteKing(const TChessboard& board, int file, int rank);

// From (file, rank) by the step, the first piece met is a black rook or queen.
uint8_t IsRookLineFromSquare(const TChessboard& board, int file, int rank, int fileStep, int rankStep);
// ... a black bishop or queen.
uint8_t IsBishopLineFromSquare(const TChessboard& board, int file, int rank, int fileStep, int rankStep);
// ... a white rook or queen.
uint8_t IsWhiteRookLineFromSquare(const TChessboard& board, int file, int rank, int fileStep, int rankStep);
// ... a white bishop or queen.
uint8_t IsWhiteBishopLineFromSquare(const TChessboard& board, int file, int rank, int fileStep, int rankStep);

// `target` lies on the line through the pinned piece on `square` and its own
// king (on either side of the piece), so a capture there keeps the pin line.
inline bool CanPinnedPieceCaptureAlongLine(const TChessboard& b, int square, int target) {
    const int king = IsWhitePiece(b.m_aBoard[square]) ? b.WhiteKingSquare() : b.BlackKingSquare();
    if (target == king || target == square) return false;
    const int df = FileOf(square) - FileOf(king), dr = RankOf(square) - RankOf(king);
    const int tf = FileOf(target) - FileOf(king), tr = RankOf(target) - RankOf(king);
    if (df * tr != dr * tf) return false;
    // On the same line through the king: the same direction from it.
    return board_geometry::Sign(df) == board_geometry::Sign(tf) && board_geometry::Sign(dr) == board_geometry::Sign(tr);
}
