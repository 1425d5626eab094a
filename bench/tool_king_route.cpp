// king_route [plies] [files]: the worst case of the king-route search. The
// target h8 is walled off (g7, g8 and h7 closed) and only the first `files`
// files (default 8) are open besides: no walk reaches the target, which the
// search must establish within the budget of `plies` (default the largest).
// Then the same board with h8 reachable (the g-file open), and a board whose
// target a1 lies behind b2, a square guarded by a black pawn on c3 that the
// king could only reach through b2 itself: no walk exists, but only the order
// of the squares tells, so the search has to try every walk. Prints the time
// per start square.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chess/board/search_data.h"
#include "chess/predicates/kings/king_route.h"

int main(int argc, char** argv) {
    const int plies = argc > 1 ? std::atoi(argv[1]) : kMaxSolvePlies;
    const int files = argc > 2 ? std::atoi(argv[2]) : 8;
    if (plies < 1 || plies > kMaxSolvePlies || files < 1 || files > 8) {
        std::fprintf(stderr, "usage: king_route [plies 1-%d] [open files 1-8]\n", kMaxSolvePlies);
        return 2;
    }
    TStandaloneBoard node;
    node.m_nPlies = node.m_nRootPlies = uint16_t(plies);
    int8_t table[64];
    for (int s = 0; s < 64; ++s)
        table[s] = FileOf(s) < files ? KING_ROUTE_OPEN : KING_ROUTE_CLOSED;
    table[SquareOf(6, 6)] = table[SquareOf(6, 7)] = table[SquareOf(7, 6)] = KING_ROUTE_CLOSED;
    table[SquareOf(7, 7)] = KING_ROUTE_OPEN;
    std::printf("plies %d (walks of up to %d squares), %d open files, target h8 walled off\n", plies,
                plies / 2 + 2, files);
    for (bool reachable : {false, true}) {
        if (reachable) {
            table[SquareOf(6, 7)] = KING_ROUTE_OPEN;
            for (int rank = 0; rank < 8; ++rank)
                table[SquareOf(6, rank)] = KING_ROUTE_OPEN;
            std::printf("the same with the g-file open:\n");
        }
        for (int start : {SquareOf(0, 0), SquareOf(3, 3)}) {
            if (FileOf(start) >= files) continue;
            uint8_t path[64];
            const auto begin = std::chrono::steady_clock::now();
            const int result =
                FindKingRoute(node, FileOf(start), RankOf(start), 7, 7, table, path, 0, nullptr, 0xFF);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            std::printf("from %c%d: result %d in %.3f ms\n", 'a' + FileOf(start), RankOf(start) + 1, result,
                        ms);
            std::fflush(stdout);
        }
    }
    std::printf("target a1 behind b2, guarded by a pawn on c3 that only b2 leads to:\n");
    node.m_aBoard[SquareOf(2, 2)] = BP;
    for (int s = 0; s < 64; ++s)
        table[s] = FileOf(s) < files ? KING_ROUTE_OPEN : KING_ROUTE_CLOSED;
    for (int s : {SquareOf(0, 1), SquareOf(1, 0), SquareOf(1, 2), SquareOf(1, 3), SquareOf(2, 1),
                  SquareOf(2, 3), SquareOf(3, 1), SquareOf(3, 2), SquareOf(3, 3)})
        table[s] = KING_ROUTE_CLOSED;
    table[SquareOf(1, 1)] = KING_ROUTE_AFTER_PAWNS;
    for (int start : {SquareOf(7, 7), SquareOf(4, 4)}) {
        if (FileOf(start) >= files) continue;
        uint8_t path[64];
        const auto begin = std::chrono::steady_clock::now();
        const int result =
            FindKingRoute(node, FileOf(start), RankOf(start), 0, 0, table, path, 0, nullptr, 0xFF);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        std::printf("from %c%d: result %d in %.3f ms\n", 'a' + FileOf(start), RankOf(start) + 1, result, ms);
        std::fflush(stdout);
    }
    return 0;
}
