#include "chess/board/lines.h"

namespace {

// The line kind of the pinned piece: it may still move along a file or rank
// when it has the rook bit, along a diagonal when it has the bishop bit.
template <uint8_t OrthogonalMask, uint8_t DiagonalMask>
uint8_t PinnedAgainstKing(const TChessboard& b, int file, int rank, int kf, int kr, bool blackPawnRule) {
    if (file == kf && rank == kr) return 0;
    uint8_t code = b.m_aBoard[rank * 8 + file];
    if (file == kf) {
        if (code & ROOK) return 0;
        // A black pawn that can still push stays on the file; one marked as
        // blocked never pushes, so it gets no such excuse.
        if (blackPawnRule && code == BP && rank > 0 && b.m_aBoard[(rank - 1) * 8 + file] == 0) return 0;
    } else if (rank == kr) {
        if (code & ROOK) return 0;
    } else if (board_geometry::Abs(file - kf) == board_geometry::Abs(rank - kr)) {
        if (code & BISHOP) return 0;
    } else {
        return 0;
    }
    return line_detail::ScreensKing<OrthogonalMask, DiagonalMask>(b, file, rank, kf, kr, true, true) ? 1 : 0;
}

template <uint8_t Mask> uint8_t FirstOnRayMatches(const TChessboard& b, int file, int rank, int df, int dr) {
    if (df == 0 && dr == 0) return 0; // no direction: nothing is ever met
    for (;;) {
        file += df;
        rank += dr;
        if (unsigned(file) > 7 || unsigned(rank) > 7) return 0;
        uint8_t c = b.m_aBoard[rank * 8 + file];
        if (c) return (c & Mask) == Mask ? 1 : 0;
    }
}

} // namespace

uint8_t IsPinnedAgainstBlackKing(const TChessboard& b, int file, int rank) {
    return PinnedAgainstKing<0x48, 0x44>(b, file, rank, b.m_chBlackKingFile, b.m_chBlackKingRank, true);
}

uint8_t IsPinnedAgainstWhiteKing(const TChessboard& b, int file, int rank) {
    return PinnedAgainstKing<0x88, 0x84>(b, file, rank, b.m_chWhiteKingFile, b.m_chWhiteKingRank, false);
}

uint8_t IsRookLineFromSquare(const TChessboard& b, int file, int rank, int fileStep, int rankStep) {
    return FirstOnRayMatches<0x88>(b, file, rank, fileStep, rankStep);
}

uint8_t IsBishopLineFromSquare(const TChessboard& b, int file, int rank, int fileStep, int rankStep) {
    return FirstOnRayMatches<0x84>(b, file, rank, fileStep, rankStep);
}

uint8_t IsWhiteRookLineFromSquare(const TChessboard& b, int file, int rank, int fileStep, int rankStep) {
    return FirstOnRayMatches<0x48>(b, file, rank, fileStep, rankStep);
}

uint8_t IsWhiteBishopLineFromSquare(const TChessboard& b, int file, int rank, int fileStep, int rankStep) {
    return FirstOnRayMatches<0x44>(b, file, rank, fileStep, rankStep);
}
