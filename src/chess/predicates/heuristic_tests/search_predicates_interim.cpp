#include "chess/predicates/heuristic_tests/search_predicates_interim.h"

#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/mates/mate_in_two.h"

int FilterWhiteMovesByReplies(TChessboard&, int count, TMove*) {
    return count;
}
uint8_t GenerateWhitePieceMovesAgainstBlackKing(TChessboard&, int, int) {
    return 0;
}

int FilterMovesByBlackCaptures(TChessboard&, TMove*, int count) { return count; }

bool HasBlackMoveAvoidingMateInOne(TChessboard&) { return false; }

bool IsQueenRookZugzwangPattern(TChessboard&) { return false; }

bool HasMateThreatAfterPass(TChessboard& node, TChessboard& ancestor) {
    if (ancestor.m_chBlackCheck != -1 || ancestor.m_nPlies == 0) return false;
    // The pass overwrites the records of the line below the ancestor: keep them.
    TChessboard* records[8];
    TChessboard saved[8];
    int count = 0;
    for (TChessboard* n = &node; n && n != &ancestor && count < 8; n = n->m_pPrev) {
        records[count] = n;
        saved[count++] = *n;
    }
    TChessboard& pass = ChildOnNextRecord(ancestor);
    MakeBlackNullMove(pass);
    const bool mate = IsMateInOne(pass) || (pass.m_nPlies > 1 && FindMateWithinThreePlies(pass));
    for (int i = count - 1; i >= 0; --i) *records[i] = saved[i];
    return mate;
}
