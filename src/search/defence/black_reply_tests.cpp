#include "search/defence/black_reply_tests.h"

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/checks/heavy_piece_patterns.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "chess/predicates/forcing/queen_rook_reference.h"
#include "chess/predicates/forcing/queen_trap_replies.h"
#include "chess/predicates/heuristic_tests/cut_rule_predicates.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mates/next_record_probes.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "chess/queries/square_finders.h"
#include "search/analysers/material/material_gain.h"
#include "search/forcing/queen_rook_search.h"

#include "search/findmate/findmate_levels.h"
#include "chess/board/piece_kinds.h"

namespace {

// White mates after the reply that left the reference position, with the
// zugzwang triangles off, within 1, 3, 5 ... plies (13 at most).
bool WhiteMatesAfter(TChessboard& reply) {
    const int limit = reply.m_nPlies < 13 ? reply.m_nPlies : 13;
    const uint16_t plies = reply.m_nPlies;
    const uint32_t heuristics = reply.m_nHeuristics, key = reply.m_nSubproblemKey;
    bool mate = false;
    for (int i = 1; i <= limit && !mate; i += 2) {
        reply.m_nPlies = uint16_t(i);
        reply.m_nHeuristics &= ~uint32_t(SH_ZUGZWANGTRIANGLES);
        reply.m_nSubproblemKey = GetSubproblemKey(reply);
        mate = FindMateLevel<0, false>(&reply, true) == 1;
        reply.m_nHeuristics = heuristics;
        reply.m_nSubproblemKey = key;
    }
    reply.m_nPlies = plies;
    return mate;
}

} // namespace

bool HasSingleBlackMove(TChessboard& node) {
    const int king = node.BlackKingSquare();
    TMove moves[32];
    int counted = 0;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackPiece(code)) continue;
        const uint8_t n = GenerateBlackPieceMoves(node, s, moves);
        for (uint8_t i = 0; i < n; ++i) {
            TMove move = moves[i];
            const int tf = FileOf(move.to), tr = RankOf(move.to);
            const bool kingMove = s == king;
            const bool pawn = (code & KIND_MASK) == PAWN;
            bool counts;
            if (kingMove && KingDistance(s, move.to) == 1)
                counts = !IsAttackedByWhite(node, tf, tr);
            else if (!kingMove && (!pawn || FileOf(s) == tf || node.m_aBoard[move.to] != EMPTY))
                counts = !MoveExposesBlackKing(node, FileOf(s), RankOf(s), tf, tr);
            else // castling, en passant
                counts = MakeBlackMove(ChildOnNextRecord(node), move, 0) != 0;
            if (counts && ++counted > 1) return false;
        }
    }
    return counted == 1;
}

bool DoesWhiteMoveForceReference(TChessboard& node, const TMove& move) {
    TChessboard& child = ChildOnNextRecord(node);
    TMove white = move;
    if (!MakeWhiteMove(child, white)) return false;
    const TSearchState& reference = *child.m_pSearchData;
    TMove replies[248];
    TChessboard* left = nullptr; // the first reply that leaves the reference
    const bool all = EveryMadeBlackMove(child, replies, GenerateBlackReplies(child, replies),
                                        [&](TChessboard& reply, const TMove&) {
                                            if (IsSameAsReferenceExceptPawns(reply, reference)) return true;
                                            left = &reply;
                                            return false;
                                        });
    return all || (left && WhiteMatesAfter(*left));
}

bool CanWhiteAlwaysCapturePiece(TChessboard& node, int square) {
    TMove replies[248];
    int made = 0;
    const bool all = EveryMadeBlackMove(
        node, replies, GenerateBlackReplies(node, replies),
        [&](TChessboard& child, const TMove& reply) {
            const int followed = reply.from == square ? reply.to : square;
            return CanWhiteCaptureOn(child, FileOf(followed), RankOf(followed));
        },
        &made);
    return all && (made > 0 || node.m_chBlackCheck != -1);
}

bool IsWhiteQueenTrapPattern(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_BR] == 0 && n[CNT_WQ] > 0) {
        if (n[CNT_WQ] >= 2) {
            if (GetBestBlackPromotionGainSimple(node) == 0) return true;
        } else {
            const int q = node.m_bSlotsComplete ? node.m_aWhitePieceSquares[SLOT_Q] : FirstSquareHolding(node, WQ);
            if (q >= 0 && !CanBlackTakeOnSquare(node, FileOf(q), RankOf(q)) && GetBestBlackPromotionGainSimple(node) == 0) return true;
        }
    }
    const int check = node.m_chBlackCheck;
    if (check == -1) return false;
    if (!BlackHasLegalMove(node)) return true;
    const int king = node.BlackKingSquare();
    uint8_t flights;
    {
        TLiftedPiece lifted(node, king);
        flights = CountBlackKingFlightSquares(node);
    }
    const bool checkerTakable = check != 64 && CanBlackTakeOnSquare(node, FileOf(check), RankOf(check));
    if (flights) {
        const int kf = FileOf(king), kr = RankOf(king);
        if ((kf == 0 || kf == 7) && (kr == 0 || kr == 7) && KingDistance(node.WhiteKingSquare(), king) == 2 &&
            AreBlackRepliesAllLost(node))
            return true;
    } else if (!checkerTakable && AreBlackMovesLosingHeavyPieces(node)) {
        return true;
    }
    if (checkerTakable) return false;
    const int rook = FirstSquareHolding(node, BR);
    if (rook < 0 || !IsAttackedByWhite(node, FileOf(rook), RankOf(rook))) return false;
    return CanWhiteAlwaysCapturePiece(node, rook);
}

bool DoAllRepliesFailAfterMarkedMove(TChessboard& node) {
    const uint8_t marked = node.m_pSearchData->m_nMarkedSquare;
    if (marked >= 64 || node.m_LastMove.to != marked || node.m_chBlackCheck != -1) return false;
    TMove replies[248];
    return EveryMadeBlackMove(
        node, replies, GenerateBlackReplies(node, replies), [&](TChessboard& child, const TMove& reply) {
            int square;
            if ((node.m_aBoard[reply.from] & KIND_MASK) == PAWN && !reply.IsNull()) {
                if (reply.to == marked) return false;
                if (RankOf(reply.to) > 0) return true;
                square = reply.to;
            } else {
                if (IsMateInOne(child) || (child.m_nPlies > 1 && FindMateWithinThreePlies(child))) return true;
                if (child.m_aPieceCounts[CNT_BR] != 1 || child.m_aPieceCounts[CNT_BQ] != 0) return false;
                square = FirstSquareHolding(child, BR);
            }
            uint8_t taker = 0;
            return CanWhiteWinPieceOnSquare(child, FileOf(square), RankOf(square), taker);
        });
}

bool TestQueenAgainstRookMarkedSquare(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    const uint8_t marked = node.m_pSearchData->m_nMarkedSquare;
    if (node.m_chBlackCheck != -1 || n[CNT_WQ] != 1 || n[CNT_BR] != 1 || !node.m_bSlotsComplete ||
        marked >= 64 || KingDistance(node.WhiteKingSquare(), node.BlackKingSquare()) != 2 ||
        CanBlackMoveWhileWhitePasses(node))
        return false;
    if (CanBlackTakeOnSquare(node, FileOf(node.m_aWhitePieceSquares[SLOT_Q]), RankOf(node.m_aWhitePieceSquares[SLOT_Q]))) return false;
    return CanBlackPawnCoverSquare(node, marked) && !PassAndTestMateInOne(node);
}

bool AllBlackRepliesLoseWithin(TChessboard& node, int plies) {
    return AllBlackRepliesLoseTo(node, plies,
                                 [&](TChessboard& child) { return CanQueenWinRook(child, plies - 1); });
}

