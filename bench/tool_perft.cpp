// perft [--filtered-last-ply] "<FEN>" <depth>: the leaf count of every root
// move, then the total on the last line. With --filtered-last-ply the moves of
// the last ply are counted from the generator's list after the legality
// filter, without making them.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "chess/board/fen.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/perft.h"
#include "chess/notation/move.h"

int main(int argc, char** argv) {
    TPerftLastPly lastPly = TPerftLastPly::Made;
    if (argc == 4 && std::string(argv[1]) == "--filtered-last-ply") {
        lastPly = TPerftLastPly::Filtered;
        ++argv;
        --argc;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: perft [--filtered-last-ply] \"<FEN>\" <depth>\n");
        return 2;
    }
    int depth = std::atoi(argv[2]);
    if (depth < 1 || depth > 20) {
        std::fprintf(stderr, "The depth must be between 1 and 20.\n");
        return 2;
    }
    TStandaloneBoard root;
    bool castlingDiffers = false, enPassantGiven = false;
    if (!SetFromFEN(root, argv[1], castlingDiffers, enPassantGiven)) {
        std::fprintf(stderr, "Invalid FEN: %s\n", argv[1]);
        return 1;
    }
    std::istringstream fields(argv[1]);
    std::string placement, side;
    fields >> placement >> side;
    bool white = side != "b";
    root.m_nPlies = root.m_nRootPlies = uint16_t(2 * depth + (white ? 1 : 2));

    TMove list[248];
    int n = GenerateMovesOfSideToMove(root, list);
    uint64_t total = 0;
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(root);
        TMove move = list[i];
        int made = white ? MakeWhiteMove<false>(child, move) : MakeBlackMove<false>(child, move);
        if (!made) continue;
        uint64_t leaves = Perft(child, depth - 1, lastPly);
        total += leaves;
        std::printf("%s %llu\n",
                    MoveToString(move, root.m_aBoard[move.from], root.m_aBoard[move.to] != 0).c_str(),
                    static_cast<unsigned long long>(leaves));
    }
    std::printf("%llu\n", static_cast<unsigned long long>(total));
    return 0;
}
