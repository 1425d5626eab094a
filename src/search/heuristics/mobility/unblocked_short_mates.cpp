#include "search/heuristics/mobility/unblocked_short_mates.h"

#include <algorithm>

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/mates/black_defences.h"
#include "chess/predicates/mates/mate_by_safe_checks.h"
#include "chess/predicates/mates/short_search_register.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/board/square_tests.h"

namespace {

constexpr int kListRoom = 256;

// The single reply White's move leaves is one the mate in two may meet: it
// takes nothing and moves no king, except into a corner.
bool IsForcedQuietReply(const TChessboard& child, const TMove& reply) {
    if (child.m_aBoard[reply.to] != EMPTY) return false;
    return child.m_aBoard[reply.from] != BK || IsCornerSquare(reply.to);
}

enum class TForcedReplyMate : uint8_t { None, NoReply, MateInTwo };

// Black's legal replies in GenerateBlackReplies' order, up to the second:
// only none, one or more count, so the generation goes piece by piece and
// stops there. Returns 0, 1 or 2; `out` receives them.
int FirstTwoLegalBlackReplies(TChessboard& child, TMove* out) {
    int legal = 0;
    auto take = [&](TMove* list, int count) {
        for (int j = 0; j < count && legal < 2; ++j)
            if (FilterLegalBlackMoves(child, list + j, 1) == 1) out[legal++] = list[j];
    };
    if (child.m_chBlackCheck >= 0) {
        TMove evasions[kListRoom];
        take(evasions, GenerateBlackEvasions(child, evasions));
        return legal;
    }
    TMove moves[kListRoom];
    for (int s = 0; s < 64 && legal < 2; ++s)
        if (child.m_aBoard[s]) take(moves, GenerateBlackPieceMoves(child, s, moves));
    if (legal < 2 && (child.m_nColorPlay & 3)) {
        TMove pass = MakeMove4(child.BlackKingSquare(), child.BlackKingSquare());
        take(&pass, 1);
    }
    return legal;
}

TForcedReplyMate SearchForcedReplyMate(TChessboard& node) {
    TMove moves[kListRoom];
    const int n = GenerateWhiteSearchMoves(node, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        TMove replies[2];
        const int legal = FirstTwoLegalBlackReplies(child, replies);
        if (legal == 0) return TForcedReplyMate::NoReply;
        // Below three plies the reply and White's answer do not fit.
        if (legal != 1 || node.m_nPlies < 3 || !IsForcedQuietReply(child, replies[0])) continue;
        TChessboard& grandchild = ChildOnNextRecord(child);
        const int8_t made = MakeBlackMove(grandchild, replies[0], 0);
        if (made > 0 ? IsMateInOne(grandchild) != 0 : made == 0 && child.m_chBlackCheck != -1)
            return TForcedReplyMate::MateInTwo;
    }
    return TForcedReplyMate::None;
}

// Both sacrifice searches: `mateInOneFirst` at every level below the first.
bool SearchCheckingMateWithSacrifice(TChessboard& node, int budget, bool mateInOneFirst) {
    if (mateInOneFirst && IsMateInOne(node)) return true;
    const int m = std::min<int>(node.m_nPlies, budget);
    if (m <= 1) return false;
    TMove moves[kListRoom];
    const int n = GenerateWhiteSearchMoves(node, moves);
    const uint8_t* counts = node.m_aPieceCounts;
    int kingFlights = -1; // counted once, when the first offer asks
    for (int i = 0; i < n; ++i) {
        const TMove m0 = moves[i];
        const bool offer = IsOfferingWhiteMove(node, m0);
        if (offer) {
            const uint8_t mover = node.m_aBoard[m0.from];
            if (!counts[CNT_WQ] || node.m_aBoard[m0.to] == EMPTY || (mover == WQ && counts[CNT_WQ] == 1))
                continue;
            if (kingFlights < 0) {
                TLiftedPiece king(node, node.BlackKingSquare());
                kingFlights = CountBlackKingFlightSquares(node);
            }
            if (kingFlights > 1) continue;
        }
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = m0;
        if (!MakeWhiteMove(child, move)) continue;
        TMove defence{};
        const uint8_t answer = FindOnlyBlackDefence(child, &defence, -1);
        if (answer == 0) continue;
        if (answer == 2) return true;
        if (!offer && defence.to == m0.to) continue;
        TChessboard& grandchild = ChildOnNextRecord(child);
        if (MakeBlackMove(grandchild, defence, 0) == 1 && FindCheckingMateWithSacrificeStep(grandchild, uint16_t(m - 2)))
            return true;
    }
    return false;
}

// The black rooks and queens, when Black has any, can all stand still.
bool AreBlackHeavyPiecesStuck(TChessboard& node) {
    if (!node.m_aPieceCounts[CNT_BR] && !node.m_aPieceCounts[CNT_BQ]) return true;
    for (int s = 0; s < 64; ++s)
        if (IsBlackRookOrQueen(node.m_aBoard[s]) && CanBlackPieceMove(node, FileOf(s), RankOf(s)))
            return false;
    return true;
}

} // namespace

bool FindForcedReplyMateInTwo(TChessboard& node) {
    const bool registerSafe = IsRegisterSafeNode(node);
    if (registerSafe && IsShortRegisterGateOpen(node, TQuickerMateGate::ExtraMoves)) {
        TShortResult known;
        if (LookUpShortResult(node, known)) {
            if (known.m_nMate >= 1 && known.m_nMate <= 3) return true;
            if (known.m_nNoMate > 2) return false;
        }
    }
    const TForcedReplyMate found = SearchForcedReplyMate(node);
    if (found == TForcedReplyMate::None) return false;
    // A move that leaves no reply is answered at once and not kept.
    if (found == TForcedReplyMate::MateInTwo && node.m_nRootPlies > 9 && node.m_nPlies > 2 && registerSafe &&
        MayStoreShortResult(node))
        StoreShortResult(node, 3, true);
    return true;
}

bool FindMateBySafeMoves(TChessboard& node, uint16_t budget) {
    if (IsMateInOne(node)) return true;
    const int m = std::min<int>(node.m_nPlies, budget);
    if (m <= 1) return false;
    TMove moves[kListRoom];
    const int n = GenerateWhiteSearchMoves(node, moves);
    for (int i = 0; i < n; ++i) {
        const TMove m0 = moves[i];
        if (IsOfferingWhiteMove(node, m0)) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = m0;
        if (!MakeWhiteMove(child, move)) continue;
        TMove defence{};
        const uint8_t answer = FindOnlyBlackDefence(child, &defence, -1);
        if (answer == 0) continue;
        if (answer == 2) return true;
        if (defence.to == m0.to) continue;
        TChessboard& grandchild = ChildOnNextRecord(child);
        if (MakeBlackMove(grandchild, defence, 0) == 1 && FindMateBySafeMoves(grandchild, uint16_t(m - 2)))
            return true;
    }
    return false;
}

bool FindCheckingMateWithSacrifice(TChessboard& node) {
    return SearchCheckingMateWithSacrifice(node, 7, false);
}

bool FindCheckingMateWithSacrificeStep(TChessboard& node, uint16_t budget) {
    return SearchCheckingMateWithSacrifice(node, budget, true);
}

bool FindQuietThreatMate(TChessboard& node) {
    if (node.m_nPlies <= 1) return false;
    TMove moves[kListRoom];
    const int n = GenerateWhiteSearchMoves(node, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        if (child.m_chBlackCheck != -1 ||
            BlackKingHasFlightSquare(child, child.m_chBlackKingFile, child.m_chBlackKingRank) ||
            !AreBlackHeavyPiecesStuck(child) || !PassAndTestMateInOneIfStuck(child))
            continue;
        TMove escape{};
        const uint8_t answer = FindOnlyBlackEscape(child, escape);
        if (answer == 0) continue;
        if (answer == 2) return true;
        if (node.m_aBoard[escape.to] != EMPTY) continue;
        TChessboard& grandchild = ChildOnNextRecord(child);
        if (MakeBlackMove(grandchild, escape, 0) == 1 && FindQuietThreatMate(grandchild)) return true;
    }
    return false;
}
