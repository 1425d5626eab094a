#include "search/ordering/sort_white_moves.h"

#include <algorithm>

#include "chess/board/heuristic_bits.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/search_data.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/queries/black_pieces_to_square.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"
#include "online/tablebase_cache.h"
#include "problems/problem.h"
#include "search/analysers/searches/capture_knight.h"
#include "search/findmate/level_support.h"
#include "search/ordering/endgame/endgame_pass_stages.h"
#include "search/ordering/frame_board_tests.h"
#include "search/ordering/general/general_scorer.h"
#include "search/ordering/promotion_race_pretest.h"
#include "search/ordering/tablebase_moves.h"
#include "search/ordering/white_move_setup.h"
#include "services/options.h"

namespace {

// With a lone white piece just promoted to a queen that Black can neither
// take nor escape from easily, the queen is to be kept: SH_SAVEQUEEN/ROOK.
void ApplyPromotedQueenRule(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if ((node.m_nHeuristics & SH_SAVEQUEENROOK) || n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN] != 1) return;
    const TChessboard* parent = node.m_pPrev;
    if (!parent || !parent->m_pPrev) return;
    const TMove& promotion = parent->m_LastMove;
    if ((promotion.promo & PROMO_KIND_MASK) != PROMO_QUEEN || node.m_LastMove.to == promotion.to) return;
    uint8_t flights;
    {
        TLiftedPiece king(node, node.BlackKingSquare());
        flights = CountBlackKingFlightSquares(node);
    }
    if (flights == 0 || (flights == 1 && !CanSomeBlackPawnMove(node))) return;
    uint8_t takers[16];
    if (FindBlackPiecesThatCanGoTo(node, FileOf(promotion.to), RankOf(promotion.to), takers)) return;
    node.m_nHeuristics |= SH_SAVEQUEENROOK;
    findmate::RecomputeSubproblemKey(node);
}

// The tablebase stage: a global register of the position type, or a cached
// online answer. Returns -1 to go on, else the result of the call (the
// answer count set).
int TablebaseStage(TChessboard& node, int& count, TMove* moves, int& answerCount, WhiteMoveSortFacts& facts) {
    const TChessProblem* problem = node.m_pProblem;
    const int done = (int(node.m_nRootPlies) - int(node.m_nPlies)) / 2;
    const bool levels =
        done < LichessLevels.load() || (problem->m_shLichessLevels >= 1 && done < problem->m_shLichessLevels);
    if (!levels || CountMenOnBoard(node) > 7 || int(node.m_nPlies) < 2 * done + 13) return -1;
    bool lookUp = true;
    if (MaxMemRatioForPrecalculatedData.load() != 0) {
        if (CountMenOnBoard(node) == 2) {
            node.m_nFlags112 &= uint16_t(~F112_GLOBAL_REGISTER);
        } else if (TGlobalRegister* reg = GetGlobalRegisterForPosition(node)) {
            GlobalRegisterList().TouchPosType(reg);
            node.m_nFlags112 |= F112_GLOBAL_REGISTER;
            return -1;
        } else {
            lookUp = false;
        }
    } else {
        lookUp = false;
    }
    if (!lookUp) {
        if (IsGlobalRegisterLoadedInMemory(node)) {
            node.m_nFlags112 |= F112_GLOBAL_REGISTER;
            return -1;
        }
        node.m_nFlags112 &= uint16_t(~F112_GLOBAL_REGISTER);
    }
    LookUpPositionOnline(node);
    TLiChessResult answer;
    if (!FindKnownPositionByFen(node, answer)) return -1;
    TTablebaseValueMap map;
    if (!MapTablebaseMovesByValue(&answer, map, node)) return -1;
    count = FilterMovesByOnlineAnswer(node, moves, count, map);
    for (int i = 0; i < count && i < 256; ++i)
        facts.aTablebaseScore[i] = moves[i].score;
    facts.bTablebaseScored = true;
    if (!HasOnlineAnswerWithDistance(map)) return -1;
    TTablebaseAnswerCount counted = AnswerCountFromTablebase(node, moves, count, map);
    count = counted.nCount;
    if (counted.nMatingCount == 0) return -1;
    answerCount = counted.nMatingCount;
    return count;
}

// The endgame path: its facts and its scoring pass. Kept out of line so that
// its working state stays off the stack of the general path, which runs at
// most nodes (and may nest through the analysers' searches).
[[gnu::noinline]] int RunEndgamePath(TChessboard& node, int count, TMove* moves, WhiteMoveSortFacts& facts) {
    TEndgamePathFacts e;
    CollectEndgamePathFacts(node, facts, e);
    return ScoreWhiteMovesEndgamePass(node, count, moves, facts, e);
}

// The first move of the line the capture-knight pre-search proved goes to the
// front of the list (the others keep their order); nothing when it is absent.
int PutCaptureKnightMoveFirst(TMove* moves, int count, int found, const TMove& first) {
    if (found != 1) return count;
    for (int i = 0; i < count; ++i) {
        if (!IsSameMove(moves[i], first)) continue;
        const TMove m = moves[i];
        std::copy_backward(moves, moves + i, moves + i + 1);
        moves[0] = m;
        break;
    }
    return count;
}

} // namespace

int TrimWorstWhiteMoves(uint32_t heuristics, int count) {
    if (!(heuristics & SH_SKIPWORSTWHITEMOVES) || count < 25) return count;
    return std::max(25, 4 * count / 5);
}

// A counting sort over the 256 score values: stable, and no allocation.
void SortBySignedScoreStably(TMove* moves, int count) {
    constexpr int kMaxMoves = 256;
    if (count < 2) return;
    if (count > kMaxMoves) { // longer than any move list: insertion sort in place
        for (int i = 1; i < count; ++i) {
            const TMove m = moves[i];
            int j = i;
            for (; j > 0 && moves[j - 1].SignedScore() > m.SignedScore(); --j)
                moves[j] = moves[j - 1];
            moves[j] = m;
        }
        return;
    }
    int start[257] = {};
    for (int i = 0; i < count; ++i)
        ++start[moves[i].SignedScore() + 129];
    for (int v = 1; v <= 256; ++v)
        start[v] += start[v - 1];
    TMove sorted[kMaxMoves];
    for (int i = 0; i < count; ++i)
        sorted[start[moves[i].SignedScore() + 128]++] = moves[i];
    std::copy(sorted, sorted + count, moves);
}

int SortWhiteMoves(TChessboard* node, int count, TMove* moves, int& answerCount, uint8_t& hintCounter,
                   bool shallowDepth, uint8_t* unblockSwitchedOn, int* trimmed) {
    TChessboard& b = *node;
    findmate::TNestingGuard nesting(b.m_pSearchData->m_nOrderingNesting);
    answerCount = 0;
    hintCounter = 0;
    if (trimmed) *trimmed = 0;
    // The skip-worst trim of the kept (playable) moves, counted for the caller.
    auto trim = [&](int kept) {
        const int left = TrimWorstWhiteMoves(b.m_nHeuristics, kept);
        if (trimmed) *trimmed = kept - left;
        return left;
    };
    ApplyPromotedQueenRule(b);
    WhiteMoveSortFacts facts;
    if (int answered = TablebaseStage(b, count, moves, answerCount, facts); answered >= 0) return answered;
    if (!(b.m_nFlags112 & F112_LONG_PROBLEM) && b.m_nPlies < b.m_nRootPlies) PromotionRacePreTest(b);
    // At the root of a pass under SH_CAPTUREKNIGHT: a forced win of the knight first.
    TMove knightLine{};
    const int knightFound = RunCaptureKnightPreSearch(b, knightLine);
    if (SetUpWhiteMoveSort(b, facts, shallowDepth, unblockSwitchedOn) == TWhiteMoveScorer::General) {
        bool endgameHandOver = false;
        int kept = ScoreWhiteMovesGeneral(b, count, moves, facts, hintCounter, endgameHandOver);
        if (!endgameHandOver) return PutCaptureKnightMoveFirst(moves, trim(kept), knightFound, knightLine);
    }
    b.m_pSearchData->m_bGeneralScoring = 0;
    const int kept = RunEndgamePath(b, count, moves, facts);
    if (facts.bHintScoring && !facts.bHintMatched)
        for (int i = 0; i < count; ++i)
            moves[i].score = uint8_t(moves[i].score - 1);
    // The refused moves (127, or 126 after the decrement) sort behind every
    // legal one, so the first `kept` moves are the legal ones. The skip-worst
    // trim takes its four fifths of the whole scored list; the refused moves
    // at its tail are no moves of White's, so they are never handed back.
    SortBySignedScoreStably(moves, count);
    const int left = std::min(kept, TrimWorstWhiteMoves(b.m_nHeuristics, count));
    if (trimmed) *trimmed = kept - left;
    return PutCaptureKnightMoveFirst(moves, left, knightFound, knightLine);
}
