#include "search/ordering/endgame/endgame_late_rules_needs_interim.h"

#include "search/analysers/pawns/pawn_patterns.h"

// interim: see the header.
uint8_t PawnRaceVerdict(TChessboard& board, const SquareList23& pawns, TBlackKingStep& step) {
    step = TBlackKingStep{};
    uint8_t routes[23][kBlackKingRouteBytes];
    for (auto& route : routes)
        route[0] = 0xFF;
    const uint8_t verdict = RateBlackKingReachOfPawnsWithRoute(board, pawns, routes);
    // The longest route found (the first on ties): its start and first step.
    int longest = -1;
    for (int i = 0; i < pawns.Count() && i < 23; ++i) {
        if (routes[i][0] > 63) continue;
        int length = 1;
        while (length < kBlackKingRouteBytes && routes[i][length] != pawns[i])
            ++length;
        if (length >= kBlackKingRouteBytes) continue;
        if (length > longest) {
            longest = length;
            step.from = routes[i][0];
            step.to = routes[i][1];
        }
    }
    return verdict;
}
