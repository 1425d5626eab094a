// Runs the piece stage of one black reply on its own (see
// scoring_stage_fixture.h) and answers its (coarse, fine) contribution.
#pragma once
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "scoring_stage_fixture.h"
#include "search/defence/ordering/scoring_piece_replies.h"
#include <gtest/gtest.h>

// The per-pass caches start empty, as the pass start leaves them.
inline void ClearLineCaches(TScoringStageRun& run) {
    std::memset(run.facts.m_aWhiteKingLineCache, 0xFF, sizeof run.facts.m_aWhiteKingLineCache);
    std::memset(run.facts.m_aBlackKingLineCache, 0xFF, sizeof run.facts.m_aBlackKingLineCache);
    std::memset(run.facts.m_aBlackRookMovesCache, 0xFF, sizeof run.facts.m_aBlackRookMovesCache);
    std::memset(run.facts.m_aBlackBishopMovesCache, 0xFF, sizeof run.facts.m_aBlackBishopMovesCache);
}

template <bool bSmall = false, EDefenceKind Kind = EDefenceKind::FindMate>
std::pair<int, int> PieceStage(TScoringStageRun& run, const std::string& uci) {
    run.Make(uci);
    RunPieceReplyStage<Kind, bSmall>(run.frame, run.facts, run.reply);
    return {run.frame.m_shCoarse, run.frame.m_shFine};
}

using TScorePair = std::pair<int, int>;

struct TPieceCase {
    const char* name;
    const char* fen;
    const char* reply;
    TScorePair expected;
    std::function<void(TScoringStageRun&)> setup = nullptr;
    bool small = false;
    uint32_t heuristics = 0;
    EDefenceKind kind = EDefenceKind::FindMate;
};

template <EDefenceKind Kind> TScorePair PieceStageOfKind(TScoringStageRun& run, const TPieceCase& c) {
    return c.small ? PieceStage<true, Kind>(run, c.reply) : PieceStage<false, Kind>(run, c.reply);
}

inline void RunCases(const TPieceCase* begin, const TPieceCase* end, uint16_t plies = 20,
                     const char* whiteMove = "h2h3") {
    for (const TPieceCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->name);
        TScoringStageRun run(c->fen, plies, whiteMove, c->heuristics);
        ClearLineCaches(run);
        if (c->setup) c->setup(run);
        TScorePair got;
        switch (c->kind) {
        case EDefenceKind::FindMate:
            got = PieceStageOfKind<EDefenceKind::FindMate>(run, *c);
            break;
        case EDefenceKind::BestDefence:
            got = PieceStageOfKind<EDefenceKind::BestDefence>(run, *c);
            break;
        case EDefenceKind::ForcedMate:
            got = PieceStageOfKind<EDefenceKind::ForcedMate>(run, *c);
            break;
        }
        EXPECT_EQ(got, c->expected);
    }
}

