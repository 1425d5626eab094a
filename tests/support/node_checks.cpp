#include "support/node_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "chess/board/fen.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/perft.h"
#include "chess/notation/move.h"
#include "support/hand_moves.h"

void SetRootFromFEN(TStandaloneBoard& root, const std::string& fen, int plies) {
    bool castlingDiffers = false, enPassantGiven = false;
    InitNewBoardFields(root); // nothing of an earlier position stays
    ASSERT_TRUE(SetFromFEN(root, fen, castlingDiffers, enPassantGiven)) << fen;
    root.m_nPlies = root.m_nRootPlies = uint16_t(plies);
    root.m_pPrev = nullptr;
}

TMove Mv(const char* from, const char* to, int promo) {
    return MakeMove4(String2Square(from), String2Square(to), promo);
}

std::string CompareWithRecount(const TChessboard& node) {
    TChessboard copy = node;
    std::ostringstream out;
    if (!RecountPosition(copy, false)) return "the recount refuses the position";
    auto field = [&](const char* name, int mine, int recount) {
        if (mine != recount) out << name << " " << mine << " != " << recount << "; ";
    };
    field("white check", node.m_chWhiteCheck, copy.m_chWhiteCheck);
    field("black check", node.m_chBlackCheck, copy.m_chBlackCheck);
    field("white king", node.WhiteKingSquare(), copy.WhiteKingSquare());
    field("black king", node.BlackKingSquare(), copy.BlackKingSquare());
    field("edge distance", node.m_nFlags114 & F114_EDGE_MASK, copy.m_nFlags114 & F114_EDGE_MASK);
    for (int i = 0; i < 10; ++i)
        field("count", node.m_aPieceCounts[i], copy.m_aPieceCounts[i]);
    field("slots complete", node.m_bSlotsComplete, copy.m_bSlotsComplete);
    if (node.m_bSlotsComplete && copy.m_bSlotsComplete) {
        static constexpr int kKinds[4][3] = {
            {SLOT_R0, CNT_WR, 2}, {SLOT_B0, CNT_WB, 2}, {SLOT_N0, CNT_WN, 2}, {SLOT_Q, CNT_WQ, 1}};
        for (auto& k : kKinds) {
            int used = std::min<int>(node.m_aPieceCounts[k[1]], k[2]);
            std::vector<int> mine(node.m_aWhitePieceSquares + k[0], node.m_aWhitePieceSquares + k[0] + used);
            std::vector<int> theirs(copy.m_aWhitePieceSquares + k[0],
                                    copy.m_aWhitePieceSquares + k[0] + used);
            std::sort(mine.begin(), mine.end());
            std::sort(theirs.begin(), theirs.end());
            if (mine != theirs) out << "slots of kind " << k[0] << " differ; ";
        }
    }
    return out.str();
}

MadeMove PlayWhite(TChessboard& parent, TMove move, bool search) {
    TChessboard& child = ChildOnNextRecord(parent);
    int result = search ? MakeWhiteMove(child, move) : MakeWhiteMove<false>(child, move);
    return {&child, result};
}

MadeMove PlayBlack(TChessboard& parent, TMove move, bool search, uint8_t legalityKnown) {
    TChessboard& child = ChildOnNextRecord(parent);
    int result = search ? MakeBlackMove(child, move, legalityKnown) : MakeBlackMove<false>(child, move);
    return {&child, result};
}

uint64_t WalkComparingWithRecount(TChessboard& node, int depth, int& mismatches, std::string& first) {
    TMove list[248];
    int n = GenerateMovesOfSideToMove(node, list);
    bool white = node.WhiteToMove();
    uint64_t leaves = 0;
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        int made = white ? MakeWhiteMove<false>(child, list[i]) : MakeBlackMove<false>(child, list[i]);
        if (!made) continue;
        std::string diff = CompareWithRecount(child);
        if (!diff.empty() && mismatches++ == 0)
            first = GetLastMoveText(child).text + " (" + std::to_string(child.m_nPlies) + " plies): " + diff;
        leaves += depth == 1 ? 1 : WalkComparingWithRecount(child, depth - 1, mismatches, first);
    }
    return leaves;
}

AfterMove::AfterMove(const std::string& fen, const std::string& move) {
    SetRootFromFEN(root, fen, fen.find(" w ") != std::string::npos ? 11 : 10);
    node = &PlayByHand(root, move);
}
