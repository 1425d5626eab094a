// An endgame tablebase independent of the program (Debian's gaviotatb, its
// three-man files) for the tests of generated tables: White's mate in plies
// of a king-and-one-man against king position, either side to move.
// Header-only: only the fast test binary links the tablebase.
#pragma once
#include <gtb-probe.h>

#include <cstdlib>

#include "chess/board/board.h"

// Opens the tablebase once per process; false when its files are missing.
inline bool EnsureGaviotaOracle() {
    static const char** paths = nullptr;
    static const bool ready = [] {
        paths = tbpaths_init();
        paths = tbpaths_add(paths, "/usr/share/gaviotatb/gtb4");
        tb_init(0, tb_CP4, paths);
        tbcache_init(size_t(8) << 20, 50);
        std::atexit([] {
            tbcache_done();
            tb_done();
            tbpaths_done(paths);
        });
        return tb_availability() != 0;
    }();
    return ready;
}

// The tablebase's piece code of a man of the board.
inline unsigned GaviotaPiece(uint8_t code) {
    switch (code & ~(WHITE | BLACK)) {
    case WQ & ~WHITE: return tb_QUEEN;
    case WR & ~WHITE: return tb_ROOK;
    case WB & ~WHITE: return tb_BISHOP;
    case WN & ~WHITE: return tb_KNIGHT;
    case WP & ~WHITE: return tb_PAWN;
    default: return tb_KING;
    }
}

// White's mate in that many plies, with the side given to move, no
// castling, no en-passant square (at most three men); 0 for a draw or a
// position the tablebase forbids (the side not to move in check); -1 when
// the probe fails or Black mates.
inline int GaviotaWhiteMatePlies(const TChessboard& b, bool whiteToMove) {
    unsigned ws[4], bs[4];
    unsigned char wp[4], bp[4];
    // The kings first, as the tablebase's own examples list them.
    ws[0] = unsigned(b.m_chWhiteKingRank * 8 + b.m_chWhiteKingFile);
    wp[0] = tb_KING;
    bs[0] = unsigned(b.m_chBlackKingRank * 8 + b.m_chBlackKingFile);
    bp[0] = tb_KING;
    int w = 1, k = 1;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = b.m_aBoard[s];
        if (code == EMPTY || code == WK || code == BK) continue;
        if (IsWhitePiece(code) && w < 3) {
            ws[w] = unsigned(s);
            wp[w++] = (unsigned char)GaviotaPiece(code);
        } else if (IsBlackPiece(code) && k < 3) {
            bs[k] = unsigned(s);
            bp[k++] = (unsigned char)GaviotaPiece(code);
        }
    }
    ws[w] = tb_NOSQUARE;
    wp[w] = tb_NOPIECE;
    bs[k] = tb_NOSQUARE;
    bp[k] = tb_NOPIECE;
    unsigned info = 0, plies = 0;
    if (!tb_probe_hard(whiteToMove ? tb_WHITE_TO_MOVE : tb_BLACK_TO_MOVE, tb_NOSQUARE, tb_NOCASTLE, ws, bs, wp, bp,
                       &info, &plies))
        return -1;
    if (info == tb_WMATE) return int(plies);
    if (info == tb_DRAW || info == tb_FORBID) return 0;
    return -1;
}
