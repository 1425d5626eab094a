// One black reply made on the child of a defender node, with the frame, node
// facts and reply facts that the ordering's scoring stages read, so a stage
// can be run on its own and its accumulators compared.
#pragma once
#include <cstring>
#include <stdexcept>
#include <string>

#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "search/defence/ordering/defence_frame.h"
#include "search/defence/ordering/node_analysis.h"
#include "search/defence/ordering/reply_head.h"
#include "search/defence/ordering/scoring_checks.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

struct TScoringStageRun {
    TSearchFixture fx;
    TChessboard* node = nullptr;
    TDefenceFrame frame;
    TDefenceNodeFacts facts;
    TDefenceReplyInfo reply;

    // The root from `fen` (White to move) with nodePlies + 1 plies, then
    // White's `whiteMove`: the node, Black to move, with `nodePlies` left.
    TScoringStageRun(const char* fen, uint16_t nodePlies, const char* whiteMove, uint32_t heuristics = 0) {
        TChessboard& root = fx.SetRoot(fen, uint16_t(nodePlies + 1), 0);
        node = &fx.Play(root, whiteMove);
        node->m_nHeuristics = heuristics;
        frame.m_pNode = node;
        frame.m_pSearchData = node->m_pSearchData;
        facts.m_nWhiteOfficers = uint8_t(WhiteOfficers(*node));
        facts.m_nOccupied = board_geometry::OccupiedSquares(node->m_aBoard);
        // The per-square caches start empty, as the node analysis leaves them.
        std::memset(facts.m_aBlackRookMovesCache, 0xFF, sizeof facts.m_aBlackRookMovesCache);
        std::memset(facts.m_aBlackBishopMovesCache, 0xFF, sizeof facts.m_aBlackBishopMovesCache);
    }

    // Makes the reply on the node's child and fills the reply facts as the
    // reply head does; the accumulators start at 0.
    TChessboard& Make(const std::string& uci) {
        TChessboard& child = ChildOnNextRecord(*node);
        TMove m = MoveFromUci(uci);
        reply = TDefenceReplyInfo{};
        reply.m_Move = m;
        reply.m_pChild = frame.m_pChild = &child;
        reply.m_chMovedPiece = node->m_aBoard[m.from];
        reply.m_chCapturedKind = uint8_t(node->m_aBoard[m.to] & KIND_MASK);
        reply.m_chFromFile = uint8_t(FileOf(m.from));
        reply.m_chFromRank = uint8_t(RankOf(m.from));
        reply.m_chToFile = uint8_t(FileOf(m.to));
        reply.m_chToRank = uint8_t(RankOf(m.to));
        if (MakeBlackMove(child, m, 0) <= 0) throw std::runtime_error("reply refused: " + uci);
        frame.m_shCoarse = frame.m_shFine = 0;
        return child;
    }
};
