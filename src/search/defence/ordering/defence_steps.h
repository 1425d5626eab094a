// The steps of the ordering that run around its frame: the node analysis
// before the replies, the head of each reply (repetitions, early verdicts, the
// special-heuristics test or the surrounded-king cut), and the probe pass
// after the cut. The frame holds one TDefenceSteps for its call and asks it in
// the order of the frame.
#pragma once
#include "chess/board/board.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/notation/move.h"
#include "search/defence/ordering/defence_frame.h"
#include "search/defence/ordering/node_analysis.h"
#include "search/defence/ordering/probe_pass.h"
#include "search/defence/ordering/reply_head.h"
#include "search/defence/ordering/sort_defence_moves.h"
#include "search/heuristics/branches/position_test.h"

template <EDefenceKind Kind, bool bSmall, bool bLogMoves> class TDefenceSteps {
  public:
    explicit TDefenceSteps(TDefenceFrame& frame) : m_Frame(frame) {}

    // Once per call, before the first pass.
    void AnalyseNode() { AnalyseDefenceNode<bSmall>(m_Frame, m_Facts); }
    // At the start of each pass.
    void StartPass() { AnalyseDefencePass<bSmall>(m_Frame, m_Facts); }

    // The head of a reply made on `child` (MakeBlackMove answered positive):
    // repetitions, checks that mate White, the special heuristics or the
    // surrounded-king cut, and the start values of the accumulators.
    EReplyStep RunReplyHead(TChessboard& child, TMove& slot) {
        return ::RunReplyHead<Kind, bSmall, bLogMoves>(m_Frame, child, slot, m_Reply, m_Facts.m_bLightAnalysis);
    }
    const TDefenceReplyInfo& Reply() const { return m_Reply; }

    // After the cut, with k kept replies: the node's result.
    int RunProbePass(int k) { return RunDefenceProbePass<Kind, bLogMoves>(m_Frame, m_Facts.m_bLightAnalysis, k); }

    bool LightAnalysis() const { return m_Facts.m_bLightAnalysis; }
    int BlackKingFlights() const { return m_Facts.m_nBlackKingFlights; }
    const TDefenceNodeFacts& Facts() const { return m_Facts; }

  private:
    TDefenceFrame& m_Frame;
    TDefenceNodeFacts m_Facts;
    TDefenceReplyInfo m_Reply;
};
