#include "search/ordering/endgame/endgame_pawn_race_rules_needs_interim.h"

bool PawnSacrificeWorks(TChessboard&, int) {
    return false;
}

bool CheckDrivesKingToEdge(TChessboard&) {
    return false;
}
