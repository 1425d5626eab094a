// The scoring pipeline reads the first test of several stages itself, to save
// the calls of the replies those stages pass over: on the replies of real
// defender nodes it must leave exactly what calling every stage leaves.
#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/fen.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "search/defence/ordering/defence_scoring.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"

namespace search_defence_ordering_defence_scoring_test {

namespace {

// Every stage called, in the pipeline's order, each making its own tests.
template <EDefenceKind Kind, bool bSmall>
EReplyStep EveryStageCalled(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    if constexpr (!bSmall) RunScoringStart(frame, facts, reply);
    ScoreCheckingReply(frame, facts, reply);
    ScoreHeuristicWordStage<Kind, bSmall>(frame, facts, reply);
    ScoreKingZoneAndLineStage<bSmall>(frame, facts, reply);
    ScoreCaptureStage<bSmall>(frame, facts, reply);
    ScoreEdgeFlightsAndAdjacency(frame, facts, reply);
    if (RunPromotionStage<Kind, bSmall>(frame, facts, reply) == EReplyStep::EndCall) return EReplyStep::EndCall;
    if (PassKingMoveGate(frame, reply)) ScoreKingMoveStage<bSmall>(frame, facts, reply);
    ScoreRunningPawnsStage(frame, facts, reply);
    RunPieceReplyStage<Kind, bSmall>(frame, facts, reply);
    ScoreQueenAttackStage<bSmall>(frame, facts, reply);
    ScoreFreeWhitePawnStage(frame, facts, reply);
    ScoreLostPromotionStage(frame, facts, reply);
    RunKingEdgeStage(frame, reply);
    if constexpr (!bSmall) {
        RunMaterialStage(frame, facts, reply);
        RunClosingTerms(frame, facts, reply);
    }
    return EReplyStep::GoOn;
}

struct TOutcome {
    EReplyStep step;
    int16_t coarse, fine;
    uint8_t discovered, kingStage, captureValue, kingReplies, linePenalty;
    int8_t unblock;
    int result;
    bool operator==(const TOutcome&) const = default;
};
TOutcome OutcomeOf(EReplyStep step, const TDefenceFrame& f) {
    return {step,         f.m_shCoarse,      f.m_shFine,        f.m_bDiscoveredCheck, f.m_bKingStageDone,
            f.m_nCaptureValue, f.m_nKingReplies, f.m_bKingLinePenaltyGiven, f.m_nUnblockScore, f.m_nResult};
}

// Every reply of every defender node after White's first moves: both
// pipelines from the same frame, facts and reply; the number of replies compared.
template <bool bSmall>
int CompareOnNodes(TSearchFixture& fx, uint32_t heuristics, bool& mismatch) {
    int compared = 0;
    TChessboard& root = *fx.root;
    TMove whiteMoves[256];
    const int nw = GenerateAllWhiteMoves(root, whiteMoves);
    for (int w = 0; w < nw && !mismatch; ++w) {
        TChessboard& node = ChildOnNextRecord(root);
        TMove wm = whiteMoves[w];
        if (!MakeWhiteMove(node, wm)) continue;
        node.m_nHeuristics = heuristics;
        TDefenceFrame frame;
        frame.m_pNode = &node;
        frame.m_pSearchData = node.m_pSearchData;
        TMove replies[256];
        const int nb = GenerateAllBlackMoves(node, replies);
        frame.m_pMoves = replies;
        frame.m_nCount = nb;
        TDefenceNodeFacts facts;
        AnalyseDefenceNode<bSmall>(frame, facts);
        AnalyseDefencePass<bSmall>(frame, facts);
        for (int i = 0; i < nb && !mismatch; ++i) {
            TChessboard& child = ChildOnNextRecord(node);
            frame.m_pChild = &child;
            TMove reply = replies[i];
            if (MakeBlackMove(child, reply, 0) <= 0) continue;
            TDefenceReplyInfo info;
            frame.m_shCoarse = frame.m_shFine = 0;
            frame.m_nCaptureValue = 0;
            if (RunReplyHead<EDefenceKind::FindMate, bSmall, false>(frame, child, replies[i], info,
                                                                    facts.m_bLightAnalysis) != EReplyStep::GoOn)
                continue;
            TDefenceFrame plain = frame;
            const EReplyStep gated = RunDefenceScoringStages<EDefenceKind::FindMate, bSmall>(frame, facts, info,
                                                                                             replies[i]);
            const EReplyStep called = EveryStageCalled<EDefenceKind::FindMate, bSmall>(plain, facts, info);
            if (!(OutcomeOf(gated, frame) == OutcomeOf(called, plain))) {
                ADD_FAILURE() << GetFENString(node, false) << " reply " << TSearchFixture::MoveText(replies[i]);
                mismatch = true;
            }
            // The next reply starts from the pipeline's frame, as in the ordering.
            ++compared;
        }
    }
    return compared;
}

// A black man other than the king on a diagonal of the black king, 255 none.
uint8_t BlackManOnKingDiagonal(const TChessboard& b) {
    const int bk = b.BlackKingSquare();
    for (int s = 0; s < 64; ++s) {
        const int df = FileOf(s) - FileOf(bk), dr = RankOf(s) - RankOf(bk);
        if (s != bk && IsBlackPiece(b.m_aBoard[s]) && (df == dr || df == -dr)) return uint8_t(s);
    }
    return NO_SQUARE;
}

// Up to eight black men other than the king become the node's blocked
// figures, each watched on its own square.
void HoldBlackMenAsBlockedFigures(TChessboard& b) {
    TSearchData& sd = *b.m_pSearchData;
    int n = 0;
    for (int s = 0; s < 64 && n < 8; ++s)
        if (IsBlackPiece(b.m_aBoard[s]) && b.m_aBoard[s] != BK) {
            b.m_aFigureSquares[n] = uint8_t(s);
            sd.m_aUnblockSquares[n] = uint8_t(s);
            ++n;
        }
    sd.m_nUnblockFigures = uint8_t(n);
    sd.m_bUnblockEff = 1;
}

TEST(DefenceScoringStages, GatedPipelineLeavesWhatEveryStageLeaves) {
    // The words of the gated stages' terms and the pass; the flags of a White without a
    // material edge (the checking stage's pin term) and of the free white pawn; the plies from the light
    // analysis of short lines to the material stage's 34 and more.
    const struct {
        uint32_t word;
        uint16_t flags112;
        bool mainDiagonal;
        uint8_t relaxStage;
        bool blockedFigures = false;
    } variants[] = {
        {0, 0, false, 1},
        {SH_DONTLETFIGUREUNBLOCK | SH_KEEPKINGWITHINEXTEDGE | SH_SWEEPINGWHITEROOK, 0, false, 1},
        {SH_DONTLOSEANYFIGURES | SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGONTHEEDGE, 0x100, false, 1},
        // The pass without the position test: the replies that leave the
        // diagonal reach the scoring.
        {SH_DONTLEAVEMAINDIAGONAL, 0x100, true, 2},
        // The free white pawn's flag, with a word of none of the heuristic-word terms.
        {SH_KEEPKINGONTHEEDGE | SH_DONTLETPROMOTEDQUEENMOVE, 0x8, false, 1},
        {SH_SEASNAKE | SH_KEEPKINGWITHINEXTEDGE, 0x8 | 0x100, false, 1},
        // Black's men held as blocked figures: the blocked-figures term scores.
        {SH_DONTLETFIGUREUNBLOCK, 0, false, 1, true},
    };
    const uint16_t pliesList[] = {9, 21, 35, 37};
    const auto problems = ReadPublishedDirectmates();
    ASSERT_FALSE(problems.empty());
    int compared = 0;
    bool mismatch = false;
    for (size_t k = 0, n = 0; k < problems.size() && n < 48 && !mismatch; k += 5, ++n) {
        const auto& p = problems[k];
        SCOPED_TRACE(p.id + " " + p.fen);
        const uint16_t plies = pliesList[n % 4];
        for (const auto& v : variants) {
            TSearchFixture fx;
            TChessboard& root = fx.SetRoot(p.fen, plies, v.relaxStage);
            root.m_nFlags112 = uint16_t(root.m_nFlags112 | v.flags112);
            if (v.mainDiagonal) fx.data->m_nMainDiagonalSquare = BlackManOnKingDiagonal(root);
            if (v.blockedFigures) HoldBlackMenAsBlockedFigures(root);
            compared += CompareOnNodes<false>(fx, v.word, mismatch);
            compared += CompareOnNodes<true>(fx, v.word, mismatch);
        }
    }
    EXPECT_FALSE(mismatch);
    EXPECT_GT(compared, 5000);
}

} // namespace

}  // namespace search_defence_ordering_defence_scoring_test
