#include "chess/predicates/kings/king_edge_search.h"

#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/mates/next_record_probes.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "chess/board/square_tests.h"
#include "chess/board/piece_kinds.h"

namespace {

bool KingsTwoApart(const TChessboard& node) { return KingDistance(node.WhiteKingSquare(), node.BlackKingSquare()) == 2; }

bool HeldOnEdge(const TChessboard& node, uint8_t flag) { return BlackKingOnEdge(node) && (!flag || KingsTwoApart(node)); }

bool IsInnerSquare(int s) { return s >= 9 && s <= 54 && FileOf(s) != 0 && FileOf(s) != 7; }

int FindWhiteQueen(const TChessboard& node) {
    if (node.m_bSlotsComplete) return node.m_aWhitePieceSquares[SLOT_Q];
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == WQ) return s;
    return -1;
}

// After a White capture of a black officer: the white queen stands safe.
bool QueenSafeAfterGain(const TChessboard& child) {
    if (!child.m_aPieceCounts[CNT_WQ]) return false;
    const int q = FindWhiteQueen(child);
    if (q < 0 || q > 63 || child.m_aBoard[q] != WQ) return false;
    uint8_t found = 0;
    if (FindBlackCapturer(child, FileOf(q), RankOf(q), found)) return false;
    return KingDistance(q, child.BlackKingSquare()) > 1 || FindWhiteAttacker(child, FileOf(q), RankOf(q), found);
}

// White has a queen and Black's first mobile officer (if any) can be met.
bool QueenTest(TChessboard& node) {
    if (!node.m_aPieceCounts[CNT_WQ]) return false;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackPiece(code) || !IsOfficerKind(code)) continue;
        if (!CanBlackPieceMove(node, FileOf(s), RankOf(s))) continue;
        return CanBlackInterposeOrCapture(node, FileOf(s), RankOf(s), nullptr) != 0;
    }
    return true;
}

} // namespace

bool CanWhiteHoldKingOnEdge(TChessboard& node, uint8_t depth, uint8_t flag) {
    if (node.m_nPlies == 0) return false; // no move left to play: nothing is shown
    if (!node.WhiteToMove()) {
        if (CanBlackMoveWhileWhitePasses(node)) return false;
        TMove moves[64];
        const int king = node.BlackKingSquare();
        const int count = GenerateBlackPieceMoves(node, king, moves);
        for (int i = 0; i < count; ++i) {
            if (!IsInnerSquare(moves[i].to)) continue;
            TChessboard& child = ChildOnNextRecord(node);
            TMove move = moves[i];
            const int8_t result = MakeBlackMove(child, move, 0);
            if (result == 0) continue;
            if (result < 0 || !CanWhiteHoldKingOnEdge(child, depth, flag)) return false;
        }
        return true;
    }
    if (HeldOnEdge(node, flag)) return true;
    TMove moves[256];
    const int count = GenerateWhiteSearchMoves(node, moves);
    for (int i = 0; i < count; ++i) {
        const uint8_t taken = node.m_aBoard[moves[i].to];
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        if (IsBlackPiece(taken) && IsOfficerKind(taken) && QueenSafeAfterGain(child)) return true;
        if (child.m_chBlackCheck != -1 && HoldKingOnEdgeAfterCheck(child, depth, flag)) return true;
    }
    return false;
}

bool HoldKingOnEdgeAfterCheck(TChessboard& node, uint8_t depth, uint8_t flag) {
    const bool inCheck = node.m_chBlackCheck != -1;
    TMove replies[256];
    if (node.m_nPlies == 0) {
        // White's last ply is played: no reply can be played on a child, and
        // a legal one ends the line unanswered; a mate still holds the king.
        const uint8_t legal = FilterLegalBlackMoves(node, replies, uint8_t(GenerateBlackReplies(node, replies)));
        return legal == 0 && inCheck;
    }
    int made = 0;
    const bool all = EveryMadeBlackMove(
        node, replies, GenerateBlackReplies(node, replies),
        [&](TChessboard& child, const TMove&) {
            if (HeldOnEdge(child, flag)) return true;
            if (depth > 1) return CanWhiteHoldKingOnEdge(child, uint8_t(depth - 1), flag);
            if (child.m_nPlies > 0 && IsMateInOne(child)) return true;
            return TestWhitePromotionLines(child) || QueenTest(child);
        },
        &made);
    return all && (made > 0 || inCheck);
}
