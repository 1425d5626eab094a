#include "search/defence/ordering/sort_defence_moves.h"

#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/make_move_summary.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "search/defence/move_list_tests.h"
#include "search/defence/ordering/defence_frame.h"
#include "search/defence/ordering/defence_ordering_tests.h"
#include "search/defence/ordering/defence_scoring.h"
#include "search/defence/ordering/defence_steps.h"
#include "search/findmate/repetition.h"
#include "search/probes/reply_ordering_tests.h"

namespace {

// Entry and exit of one call: the thread's in-ordering byte (and, for the
// outermost call, the ordering's root node) and, in the ForcedMate kind, the
// node's heuristics word narrowed to SH_FINDFORCEDMATE with its key. The
// destructor runs on every return, so no exit can leave them changed.
template <EDefenceKind Kind> class TOrderingScope {
  public:
    TOrderingScope(TChessboard& node, TDefenceFrame& frame)
        : m_Node(node), m_Sd(*node.m_pSearchData), m_Frame(frame), m_nSavedByte(m_Sd.m_bInDefenceOrdering) {
        if (m_nSavedByte == 0) m_Sd.m_pDefenceOrderingNode = &node;
        m_Sd.m_bInDefenceOrdering = 1;
        if constexpr (Kind == EDefenceKind::ForcedMate) {
            frame.m_nSavedHeuristics = node.m_nHeuristics;
            frame.m_nSavedSubproblemKey = node.m_nSubproblemKey;
            if (node.m_nHeuristics & SH_FINDFORCEDMATE) {
                node.m_nHeuristics = SH_FINDFORCEDMATE;
                node.m_nSubproblemKey = GetSubproblemKey(node);
            }
        }
    }
    ~TOrderingScope() {
        m_Sd.m_bInDefenceOrdering = m_nSavedByte;
        if constexpr (Kind == EDefenceKind::ForcedMate) {
            // A step that switched the forced-mate search off for the node owns
            // the word from then on.
            if (m_Node.m_nHeuristics & SH_FINDFORCEDMATE) {
                m_Node.m_nHeuristics = m_Frame.m_nSavedHeuristics;
                m_Node.m_nSubproblemKey = m_Frame.m_nSavedSubproblemKey;
            }
        }
    }
    TOrderingScope(const TOrderingScope&) = delete;
    TOrderingScope& operator=(const TOrderingScope&) = delete;

  private:
    TChessboard& m_Node;
    TSearchData& m_Sd;
    TDefenceFrame& m_Frame;
    const uint8_t m_nSavedByte;
};

// The men's replies from which a summary of the node pays for its reading.
constexpr int kSummarizedReplies = 6;

int CompareScores(const void* a, const void* b) {
    return int(static_cast<const TMove*>(a)->SignedScore()) - int(static_cast<const TMove*>(b)->SignedScore());
}

// White's only officer is one knight and SH_KEEPKINGONTHEEDGE is on: the
// library's quicksort orders the list (equal scores then fall as they always
// did in this case); otherwise the introsort.
void SortReplies(const TChessboard& node, TMove* moves, int count) {
    const uint8_t* c = node.m_aPieceCounts;
    if (c[CNT_WN] == 1 && c[CNT_WQ] == 0 && c[CNT_WR] == 0 && c[CNT_WB] == 0 &&
        (node.m_nHeuristics & SH_KEEPKINGONTHEEDGE))
        std::qsort(moves, size_t(count), sizeof(TMove), CompareScores);
    else
        SortMovesByScore(moves, moves + count);
}

// The escape probe: in check with two flights or more, a reply after which
// Black survives every short series of White checks is brought forward.
void RunEscapeProbe(TDefenceFrame& f) {
    TChessboard& node = *f.m_pNode;
    for (int i = 0; i < f.m_nCount; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = f.m_pMoves[i];
        if (MakeBlackMove(child, reply, 0) <= 0) continue;
        if (!CanBlackEscapeMate(child, 3)) continue;
        const int s = f.m_pMoves[i].SignedScore();
        f.m_pMoves[i].SetScore(s < -123 ? -128 : s - 5);
    }
}

} // namespace

template <EDefenceKind Kind, bool bSmall, bool bLogMoves>
int SortDefenceMoves(TChessboard* node, int count, TMove* moves) {
    TDefenceFrame f;
    f.m_pNode = node;
    f.m_pSearchData = node->m_pSearchData;
    f.m_pMoves = moves;
    f.m_nCount = count;
    f.m_nShortMateNestingAtEntry = f.m_pSearchData->m_nShortMateNesting;
    f.m_bChildMayRepeat = MayChildRepeatEarlierPosition(*node) ? 1 : 0;
    TOrderingScope<Kind> scope(*node, f);

    TDefenceSteps<Kind, bSmall, bLogMoves> steps(f);
    steps.AnalyseNode();

    TBlackKingStepVerdicts kingSteps(*node);
    // Every reply is made on the same record: the node's next one, found once.
    TChessboard& childRecord = *NextStackRecord(*node);
    // Every reply is made from the same position: its lines are read once,
    // when enough men's moves (the king's steps go their own way) repay it.
    // Each reply is made on a fresh copy of the node, which the scoring below
    // it leaves as it was: the maker is told the summary fits.
    TMoveSummary summary;
    const TMoveSummary* lanes = nullptr;
    {
        const int king = node->BlackKingSquare();
        int men = 0;
        for (int i = 0; i < count && men < kSummarizedReplies; ++i)
            men += moves[i].from != king;
        if (men >= kSummarizedReplies) {
            lanes = SummarizeBlackLanes(summary, *node);
        }
    }
    for (;;) { // at most two passes
        f.m_nKingReplies = 0;
        f.m_chCachedFromSquare = 255;
        f.m_bCachedPieceLost = 0;
        f.m_bRepetitionSeen = 0;
        f.m_nRepetitionDepth = kNoRepetitionDepth;
        steps.StartPass();
        f.m_nReplyIndex = 0;
        f.m_bKingLinePenaltyGiven = 0;

        for (int i = 0; i < count; ++i) {
            f.m_nReplyIndex = i;
            // The move-maker writes its own marks into byte 3: it gets a copy.
            TMove reply = moves[i];
            const int stepVerdict = kingSteps.Verdict(reply);
            if (stepVerdict == 0) {
                // A king step into an attack: dropped before the child is copied.
                moves[i].SetScore(kDroppedReplyScore);
                continue;
            }
            TChessboard& child = ChildOnRecord(*node, childRecord);
            f.m_pChild = &child;
            const int8_t made = MakeBlackMove<true, true>(child, reply, stepVerdict > 0 ? 1 : 0, lanes);
            if (made < 0) {
                moves[0] = moves[i];
                return 1;
            }
            if (made == 0) {
                moves[i].SetScore(kDroppedReplyScore);
                continue;
            }
            f.m_shCoarse = f.m_shFine = 0;
            f.m_nCaptureValue = 0;
            EReplyStep step = steps.RunReplyHead(child, moves[i]);
            if (step == EReplyStep::EndCall) return f.m_nResult;
            if (step == EReplyStep::NextReply) continue;
            if (f.m_bRepetitionSeen) continue; // scored no further: the pass ends in a repetition
            step = RunDefenceScoringStages<Kind, bSmall>(f, steps.Facts(), steps.Reply(), moves[i]);
            if (step == EReplyStep::EndCall) return f.m_nResult;
            if (step == EReplyStep::NextReply) continue;
            moves[i].SetScore(ComposeReplyScore(f.m_shCoarse, f.m_shFine));
        }

        if (f.m_bRepetitionSeen) {
            RaiseRepetitionDepth(*f.m_pSearchData, node->m_nPlies, f.m_nRepetitionDepth);
            return -3;
        }

        if constexpr (!bSmall) {
            if (!steps.LightAnalysis() && node->m_nPlies >= 17 && !f.m_bKingLinePenaltyGiven &&
                f.m_nShortMateNestingAtEntry == 0 && node->m_chBlackCheck != -1 && steps.BlackKingFlights() >= 2 &&
                count >= 1)
                RunEscapeProbe(f);
        }

        if (count > 0) SortReplies(*node, moves, count);

        if (f.m_bSecondPass) break;
        if (f.m_nKingReplies != 0 || node->m_chBlackCheck != -1 || count <= 0 ||
            !AreAllMovesBySamePiece(*node, moves, uint8_t(count > 255 ? 255 : count)))
            goto cut;
        {
            const int s = moves[0].from;
            if (KingDistance(s, node->BlackKingSquare()) == 1 && !IsAttackedByWhite(*node, FileOf(s), RankOf(s)))
                break;
        }
        f.m_bSecondPass = 1;
    }

    if (node->m_nPlies >= 12 && count > 0 && node->m_aBoard[moves[0].from] == BR)
        PreferMovesNextToWhiteKing(*node, moves, count);

cut:
    int k = count;
    while (k > 0 && moves[k - 1].SignedScore() == kDroppedReplyScore)
        --k;
    if (k <= 0) return 0;
    // The probe pass belongs to the large verifying members; the ForcedMate
    // kind answers as soon as the dropped replies are cut.
    if constexpr (!bSmall && Kind != EDefenceKind::ForcedMate) return steps.RunProbePass(k);
    return k;
}

template int SortDefenceMoves<EDefenceKind::FindMate, false, false>(TChessboard*, int, TMove*);
template int SortDefenceMoves<EDefenceKind::FindMate, false, true>(TChessboard*, int, TMove*);
template int SortDefenceMoves<EDefenceKind::ForcedMate, false, false>(TChessboard*, int, TMove*);
template int SortDefenceMoves<EDefenceKind::ForcedMate, false, true>(TChessboard*, int, TMove*);
template int SortDefenceMoves<EDefenceKind::BestDefence, false, true>(TChessboard*, int, TMove*);
template int SortDefenceMoves<EDefenceKind::BestDefence, false, false>(TChessboard*, int, TMove*);
template int SortDefenceMoves<EDefenceKind::FindMate, true, false>(TChessboard*, int, TMove*);
template int SortDefenceMoves<EDefenceKind::FindMate, true, true>(TChessboard*, int, TMove*);
template int SortDefenceMoves<EDefenceKind::ForcedMate, true, false>(TChessboard*, int, TMove*);
