#include "solver/measures/black_mobility.h"

#include "chess/predicates/captures/last_moved_piece.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "search/findmate/budgeted_mates.h"
#include "search/probes/mate_in_four.h"

namespace {

enum class Member { MobileMen, MobileNonPawns, OfficerWithoutMateInFour, FreeOfficer, FreeWithoutMateInOne, WithoutMateInOne };

constexpr bool CountsDoubtful(Member m) { return m == Member::FreeOfficer || m == Member::FreeWithoutMateInOne; }

template <Member M> bool IsCountedKind(uint8_t code) {
    if (!IsBlackPiece(code)) return false;
    if constexpr (M == Member::MobileMen) return true;
    if constexpr (M == Member::OfficerWithoutMateInFour || M == Member::FreeOfficer)
        return code == BB || code == BR || code == BQ || code == BN;
    return (code & ~BLOCKED_PAWN_MARK) != BP;
}

// A black pass-through after White's pass out of check: the square that gave
// the check, 64 for a double check, or -1 when the node is not such a pass.
int CheckBeforeWhitePass(const TChessboard& node) {
    const TChessboard* parent = node.m_pPrev;
    if (!parent || !node.m_LastMove.IsNull() || !parent->WhiteToMove()) return -1;
    const int8_t check = parent->m_chWhiteCheck;
    return check >= 0 && check <= 64 ? check : -1;
}

uint8_t LegalMovesOf(TChessboard& node, int square, TMove* moves) {
    const uint8_t n = GenerateBlackPieceMoves(node, square, moves);
    return n ? FilterLegalBlackMoves(node, moves, n) : 0;
}

enum class Verdict { None, Counts, Doubtful };

// The move test of one piece with its legal moves.
template <Member M> Verdict TestPiece(TChessboard& node, const TMove* moves, uint8_t n) {
    bool hangingOnly = false;
    for (uint8_t i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        const int8_t made = MakeBlackMove(child, move, 0);
        if (made == 0) continue;
        if (made < 0) return CountsDoubtful(M) ? Verdict::Doubtful : Verdict::Counts;
        if constexpr (M == Member::OfficerWithoutMateInFour) {
            if (!IsMateInFour(child)) return Verdict::Counts;
        } else if constexpr (M == Member::WithoutMateInOne) {
            if (!IsMateInOne(child)) return Verdict::Counts;
        } else if constexpr (M == Member::FreeOfficer) {
            if (!CanLastMovedPieceBeWon(child)) return Verdict::Counts;
            hangingOnly = true;
        } else if constexpr (M == Member::FreeWithoutMateInOne) {
            if (IsMateInOne(child)) continue;
            if (!CanLastMovedPieceBeWon(child)) return Verdict::Counts;
            hangingOnly = true;
        }
    }
    return hangingOnly ? Verdict::Doubtful : Verdict::None;
}

template <Member M> uint8_t CountBlack(TChessboard& node, int cap, SquareList23* mobile) {
    if (node.m_nPlies == 0 || !node.m_pSearchData) return 0;
    if (node.WhiteToMove()) {
        TChessboard& passed = ChildOnNextRecord(node);
        MakeWhiteNullMove(passed);
        // The pass starts a fresh line below the node: its depth word goes too.
        if (passed.m_nPlies + 1 < kStackRecords) node.m_pSearchData->m_aDepthMark[passed.m_nPlies + 1] = 0;
        return CountBlack<M>(passed, cap, mobile);
    }
    const int checker = CheckBeforeWhitePass(node);
    uint8_t count = 0;
    bool forgiven = false;
    for (int s = 0; s < 64 && count < cap; ++s) {
        if (!IsCountedKind<M>(node.m_aBoard[s])) continue;
        bool counts = false;
        if (checker >= 0) {
            TMove moves[64];
            counts = s == checker || LegalMovesOf(node, s, moves) != 0;
        } else if constexpr (M == Member::MobileMen) {
            counts = TryBlackMovesFromSquare(node, s, false);
        } else if constexpr (M == Member::MobileNonPawns) {
            TMove moves[64];
            counts = LegalMovesOf(node, s, moves) != 0;
        } else {
            TMove moves[64];
            const uint8_t n = LegalMovesOf(node, s, moves);
            if (n == 0) continue;
            const Verdict v = TestPiece<M>(node, moves, n);
            if (v == Verdict::Doubtful) {
                // One doubtful piece may be a decoy White can answer; a second one cannot be ignored.
                counts = forgiven;
                forgiven = true;
            } else {
                counts = v == Verdict::Counts;
            }
        }
        if (!counts) continue;
        if (mobile) mobile->Add(uint8_t(s));
        ++count;
    }
    return count;
}

} // namespace

uint8_t CountMobileBlackMen(TChessboard& node, SquareList23& mobile) {
    return CountBlack<Member::MobileMen>(node, 64, &mobile);
}

uint8_t CountMobileBlackNonPawns(TChessboard& node) {
    return CountBlack<Member::MobileNonPawns>(node, 64, nullptr);
}

uint8_t HasBlackOfficerWithoutMateInFour(TChessboard& node) {
    return CountBlack<Member::OfficerWithoutMateInFour>(node, 1, nullptr);
}

uint8_t HasFreeBlackOfficerMove(TChessboard& node) { return CountBlack<Member::FreeOfficer>(node, 1, nullptr); }

uint8_t CountFreeBlackPiecesWithoutMateInOne(TChessboard& node) {
    return CountBlack<Member::FreeWithoutMateInOne>(node, 3, nullptr);
}

uint8_t CountBlackPiecesWithoutMateInOne(TChessboard& node) {
    return CountBlack<Member::WithoutMateInOne>(node, 127, nullptr);
}
