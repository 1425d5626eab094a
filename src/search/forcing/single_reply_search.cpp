#include "search/forcing/single_reply_search.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/captures/capture_tests.h"
#include "chess/predicates/checks/heavy_piece_patterns.h"
#include "chess/predicates/checks/white_checks.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "search/analysers/pawns/pawn_route_tests.h"
#include "search/analysers/pawns/threat_test_choice.h"
#include "search/defence/black_reply_tests.h"
#include "search/forcing/remote_king_pattern.h"

namespace {

// The threat a quiet or capturing move makes (Black not in check).
bool MakesThreat(TChessboard& node, TChessboard& child, const TMove& move) {
    return IsJudgedByGainTest(node, child, move) ? PassAndTestMateInTwo(child) : PassAndTestMateInOneIfStuck(child);
}

// The white move, made from `node` on `child` (`captured` the code it took),
// forces: a check, a single black move left, a mate threat after a black pass,
// or (with Black's material behind) a box around the black king that costs
// White nothing, where a capture must take a rook or queen to allow the king
// a flight.
bool IsForcingWhiteMove(TChessboard& node, TChessboard& child, const TMove& move, uint8_t captured) {
    if (child.m_chBlackCheck != -1 || HasSingleBlackMove(child)) return true;
    return MakesThreat(node, child, move) || BoxesInBlackKing(child, move, captured, TBoxInAllowance::HeavyPiece);
}

// White's moves: the evasions in check, otherwise every piece in square order.
int WhiteMovesOf(const TChessboard& node, TMove* list) {
    if (node.m_chWhiteCheck >= 0) return GenerateWhiteEvasions(node, list);
    int n = 0;
    for (int s = 0; s < 64; ++s)
        if (IsWhitePiece(node.m_aBoard[s])) n += GenerateWhitePieceMoves(node, s, list + n);
    return n;
}

} // namespace

bool FindWhiteMoveWithSingleReply(TChessboard& node, uint8_t depth) {
    if (node.m_nPlies <= 3) return false;
    TMove list[248];
    const int n = depth <= 1 ? GenerateWhiteChecks(node, list) : GenerateForcingWhiteMoves(node, list);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = list[i];
        if (!MakeWhiteMove(child, move)) continue;
        TMove reply{};
        if (!(depth <= 1 ? FindSingleBlackReply(child, reply) : FindSingleBlackDefence(child, reply)))
            continue;
        TChessboard& grandchild = ChildOnNextRecord(child);
        if (MakeBlackMove(grandchild, reply, 0) != 1) continue;
        if (TestRemoteBlackKingPattern(grandchild, 1)) return true;
        if (depth != 0 && FindWhiteMoveWithSingleReply(grandchild, uint8_t(depth - 1))) return true;
    }
    return false;
}

uint8_t GenerateForcingWhiteMoves(TChessboard& node, TMove* out) {
    TMove moves[248];
    const int n = WhiteMovesOf(node, moves);
    uint8_t count = 0;
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        const uint8_t captured = node.m_aBoard[move.to];
        if (!MakeWhiteMove(child, move)) continue;
        if (IsForcingWhiteMove(node, child, moves[i], captured)) out[count++] = moves[i];
    }
    return count;
}

bool FindSingleBlackReply(TChessboard& node, TMove& out) {
    if (node.m_nPlies == 0 || FlightsWithKingLifted(node) > 1) return false;
    const int check = node.m_chBlackCheck;
    TMove replies[248];
    int counted = 0;
    const bool ok = EveryMadeBlackMove(
        node, replies, GenerateBlackReplies(node, replies), [&](TChessboard& child, const TMove& reply) {
            const bool counts =
                check == -1 || reply.to == check || node.m_aBoard[reply.from] == BK || !IsMateInOne(child);
            if (!counts) return true;
            out = reply;
            return ++counted == 1;
        });
    return ok && counted == 1;
}

bool FindSingleBlackDefence(TChessboard& node, TMove& out) {
    if (node.m_nPlies == 0) return false;
    TMove replies[248];
    int escaped = 0;
    const bool ok = EveryMadeBlackMove(node, replies, GenerateBlackReplies(node, replies),
                                       [&](TChessboard& child, const TMove& reply) {
                                           if (IsMateInOne(child)) return true;
                                           if (child.m_nPlies > 1) {
                                               TChessboard* probe = &child;
                                               if (child.m_nPlies > 5) {
                                                   probe = NextStackRecord(child);
                                                   *probe = child;
                                                   probe->m_nPlies = 5;
                                               }
                                               if (FindMateInTwoOrThreeCached(*probe)) return true;
                                           }
                                           out = reply;
                                           return ++escaped == 1;
                                       });
    return ok && escaped == 1;
}
