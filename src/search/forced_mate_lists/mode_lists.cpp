#include "search/forced_mate_lists/mode_lists.h"

#include "chess/board/attacks.h"
#include "chess/board/lines.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/checks/move_direction.h"
#include "chess/predicates/checks/white_checking_play.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "chess/predicates/heuristic_tests/cut_rule_predicates.h"
#include "chess/predicates/kings/counts.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "search/analysers/pawns/promotions.h"
#include "search/forced_mate_lists/list_steps.h"
#include "search/forced_mate_lists/threat_filters.h"
#include "search/forced_mate_lists/threat_tests.h"
// The stalemate probe and the checks generator sit above the lists.
#include "chess/predicates/checks/white_checks.h"
#include "chess/predicates/mates/stalemate.h"

using ffm_lists::Append;
using ffm_lists::IsListed;
using ffm_lists::kListRoom;

namespace {

// Every capture of White's pieces, squares a1 to h8.
int RawCaptures(const TChessboard& node, TMove* raw) {
    int n = 0;
    for (int s = 0; s < 64 && n <= 248 - 16; ++s)
        if (IsWhitePiece(node.m_aBoard[s])) n += GenerateCapturesOfPiece(node, s, raw + n);
    return n;
}

} // namespace

template <bool FirstMove> uint8_t AddSafeWhiteCaptures(TChessboard& node, uint8_t count, TMove* moves) {
    if (node.m_nPlies < 2) return count;
    TMove raw[256];
    const int n = RawCaptures(node, raw);
    const uint8_t entry = count;
    for (int i = 0; i < n && count < kListRoom; ++i) {
        if (IsListed(moves, entry, raw[i])) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove m = raw[i];
        if (!MakeWhiteMove(child, m) || child.m_chBlackCheck != -1) continue;
        const int t = raw[i].to;
        if (child.m_aBoard[t] != WP && IsSquareAttackedByBlack(child, FileOf(t), RankOf(t))) continue;
        if (!PassAndTestMateInOneIfStuck(child)) continue;
        Append(moves, count, raw[i]);
        if (FirstMove) break;
    }
    return count;
}

template <bool FirstMove> uint8_t AddPawnThreatMoves(TChessboard& node, uint8_t count, TMove* moves) {
    if (node.m_nPlies < 2) return count;
    const uint8_t entry = count;
    for (int s = 0; s < 64; ++s) {
        if (node.m_aBoard[s] != WP) continue;
        TMove raw[32];
        const uint8_t n = GenerateWhitePieceMoves(node, s, raw);
        for (uint8_t i = 0; i < n && count < kListRoom; ++i) {
            if (node.m_aBoard[raw[i].to] != EMPTY) continue;
            TChessboard& child = ChildOnNextRecord(node);
            TMove m = raw[i];
            if (!MakeWhiteMove(child, m) || IsListed(moves, entry, raw[i])) continue;
            if (!PassAndTestMateInOneIfStuck(child)) continue;
            Append(moves, count, raw[i]);
            if (FirstMove) return count;
        }
    }
    return count;
}

template <bool FirstMove> uint8_t AddQuietBishopMoves(TChessboard& node, uint8_t count, TMove* moves) {
    if (node.m_nPlies < 2) return count;
    for (int s = 0; s < 64; ++s) {
        if (node.m_aBoard[s] != WB) continue;
        TMove raw[32];
        const uint8_t n = GenerateWhitePieceMoves(node, s, raw);
        for (uint8_t i = 0; i < n && count < kListRoom; ++i) {
            const int t = raw[i].to;
            if (node.m_aBoard[t] != EMPTY) continue;
            TChessboard& child = ChildOnNextRecord(node);
            TMove m = raw[i];
            if (!MakeWhiteMove(child, m) || child.m_chBlackCheck != -1) continue;
            if (IsSquareAttackedByBlack(child, FileOf(t), RankOf(t)) || !PassAndTestMateInOneIfStuck(child))
                continue;
            Append(moves, count, raw[i]);
            if (FirstMove) return count;
        }
    }
    return count;
}

template <bool FirstMove> uint8_t AddCapturesOfQueenOrChecker(TChessboard& node, uint8_t count, TMove* moves) {
    if (node.m_nPlies < 2) return count;
    TMove raw[256];
    const int n = RawCaptures(node, raw);
    const int check = node.m_chWhiteCheck;
    const uint8_t entry = count;
    for (int i = 0; i < n && count < kListRoom; ++i) {
        const int t = raw[i].to;
        if (node.m_aBoard[t] != BQ && !(check >= 0 && check < 64 && t == check)) continue;
        if (IsListed(moves, entry, raw[i])) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove m = raw[i];
        if (!MakeWhiteMove(child, m) || child.m_chBlackCheck != -1) continue;
        Append(moves, count, raw[i]);
        if (FirstMove) break;
    }
    return count;
}

template uint8_t AddSafeWhiteCaptures<true>(TChessboard&, uint8_t, TMove*);
template uint8_t AddSafeWhiteCaptures<false>(TChessboard&, uint8_t, TMove*);
template uint8_t AddPawnThreatMoves<true>(TChessboard&, uint8_t, TMove*);
template uint8_t AddPawnThreatMoves<false>(TChessboard&, uint8_t, TMove*);
template uint8_t AddQuietBishopMoves<true>(TChessboard&, uint8_t, TMove*);
template uint8_t AddQuietBishopMoves<false>(TChessboard&, uint8_t, TMove*);
template uint8_t AddCapturesOfQueenOrChecker<true>(TChessboard&, uint8_t, TMove*);
template uint8_t AddCapturesOfQueenOrChecker<false>(TChessboard&, uint8_t, TMove*);

uint8_t AddMovesAgainstBlackQueen(TChessboard& node, uint8_t count, TMove* moves) {
    const uint8_t* c = node.m_aPieceCounts;
    if (c[CNT_BQ] != 1 || c[CNT_BR] != 0) return count;
    int q = 0;
    while (q < 64 && node.m_aBoard[q] != BQ)
        ++q;
    if (q == 64) return count;
    TMove raw[256];
    const uint8_t n = node.m_bSlotsComplete ? GenerateWhiteCapturesOnSquareBySlots(node, raw, q)
                                            : GenerateWhiteCapturesOnSquare(node, raw, q);
    const uint8_t entry = count;
    for (uint8_t i = 0; i < n && count < kListRoom; ++i)
        if (!IsListed(moves, entry, raw[i])) Append(moves, count, raw[i]);
    return count;
}

uint8_t AddCapturesNearBlackKing(TChessboard& node, uint8_t count, TMove* moves) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    const int justMoved = node.m_pPrev ? node.m_LastMove.to : -1;
    for (int df = -3; df <= 3; ++df) {
        for (int dr = -3; dr <= 3; ++dr) {
            const int f = kf + df, r = kr + dr;
            if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
            const int s = SquareOf(f, r);
            const uint8_t code = node.m_aBoard[s];
            if (!IsBlackPiece(code)) continue;
            const bool near = df >= -2 && df <= 2 && dr >= -2 && dr <= 2;
            // Near the king any officer counts; a blocked pawn's code is higher, yet no officer.
            if ((code & 0x88) != 0x88 && !(IsBlackOfficer(code) && near)) continue;
            const bool mustThreaten = s == justMoved;
            if (mustThreaten && node.m_nPlies < 5) continue;
            if (!ReachesBlackKingZone(node, f, r) || IsSquareAttackedByBlack(node, f, r)) continue;
            TMove raw[256];
            const uint8_t n = node.m_bSlotsComplete ? GenerateWhiteCapturesOnSquareBySlots(node, raw, s)
                                                    : GenerateWhiteCapturesOnSquare(node, raw, s);
            const uint8_t entry = count;
            for (uint8_t i = 0; i < n && count < kListRoom; ++i) {
                if (IsListed(moves, entry, raw[i])) continue;
                if (mustThreaten) {
                    TChessboard& child = ChildOnNextRecord(node);
                    TMove m = raw[i];
                    if (!MakeWhiteMove(child, m) || !ThreatensMateTwoPlus(child)) continue;
                }
                Append(moves, count, raw[i]);
            }
        }
    }
    return count;
}

uint8_t GenerateWhiteDiscoveredChecks(TChessboard& node, uint8_t count, TMove* moves) {
    if (node.m_chBlackCheck != -1) return count;
    const int bk = node.BlackKingSquare();
    const uint8_t entry = count;
    for (int s = 0; s < 64 && count < kListRoom; ++s) {
        if (!IsWhitePiece(node.m_aBoard[s]) || !IsDiscoveredCheckLine(node, FileOf(s), RankOf(s))) continue;
        const int dx = board_geometry::Sign(FileOf(bk) - FileOf(s)), dy = board_geometry::Sign(RankOf(bk) - RankOf(s));
        TMove raw[32];
        uint8_t n = GenerateWhitePieceMoves(node, s, raw);
        uint8_t off = 0;
        for (uint8_t i = 0; i < n; ++i)
            if (!IsMoveOnLine(raw[i], dx, dy)) raw[off++] = raw[i];
        if (off) off = FilterLegalWhiteMoves(node, raw, off);
        for (uint8_t i = 0; i < off && count < kListRoom; ++i)
            if (!IsListed(moves, entry, raw[i])) Append(moves, count, raw[i]);
    }
    return count;
}

bool PreviousMoveTookQueen(const TChessboard& node) {
    const TChessboard* parent = node.m_pPrev;
    if (!parent || !parent->m_pPrev) return false;
    return (parent->m_pPrev->m_aBoard[parent->m_LastMove.to] & 0x0C) == 0x0C;
}

bool MayAnswerCheckQuietly(TChessboard& node) {
    if (node.m_chWhiteCheck < 0 || node.m_chWhiteCheck > 64) return false;
    const TChessboard* parent = node.m_pPrev;
    if (!parent || !parent->m_pPrev) return true;
    if (parent->m_pPrev->m_chWhiteCheck < 0) return true;
    const int t = node.m_LastMove.to;
    return node.m_chWhiteCheck == t && !IsBlackPawnCode(node.m_aBoard[t]) && IsMovedBlackPieceEnPrise(node) &&
           !DoAllWhiteMovesStalemate(&node, t);
}

bool UsesWideThreatStepInModeFive(const TChessboard& node) {
    return node.m_nRootPlies >= 23 && node.m_nPlies + 5 >= node.m_nRootPlies;
}

namespace {

// Promotions run when White is short of pieces: no queen, or one queen with
// fewer than three rooks, bishops and knights.
bool WantsPromotionsStep(const TChessboard& node) {
    const uint8_t* c = node.m_aPieceCounts;
    return c[CNT_WQ] == 0 || (c[CNT_WQ] == 1 && c[CNT_WR] + c[CNT_WB] + c[CNT_WN] < 3);
}

template <int Mode, bool First> uint8_t ThreatStep(TChessboard& node, uint8_t count, TMove* moves) {
    if constexpr (Mode == 3) {
        return First ? AddCheckingAndThreatMoves(node, count, moves) : AddQuietWhiteMovesForFFM(node, count, moves);
    } else if constexpr (Mode == 4) {
        return AddThreatMovesForFFMOnePlus<First>(node, count, moves);
    } else if constexpr (Mode == 5) {
        return UsesWideThreatStepInModeFive(node) ? AddThreatMovesForFFM<First>(node, count, moves)
                                                   : AddThreatMovesForFFMTwo<First>(node, count, moves);
    } else if constexpr (Mode == 6) {
        return AddThreatMovesForFFM<First>(node, count, moves);
    } else if constexpr (Mode == 7) {
        return AddThreatMovesForFFMThree<First>(node, count, moves);
    } else if constexpr (Mode == 8) {
        return AddThreatMovesForFFMFour<First>(node, count, moves);
    } else {
        return AddThreatMovesForFFMFive<First>(node, count, moves);
    }
}

template <int Mode> uint8_t PawnAdvanceStep(TChessboard& node, uint8_t count, TMove* moves) {
    if constexpr (Mode == 3) return AddPawnAdvancesAfterQueenCapture(node, count, moves);
    else if constexpr (Mode == 4) return AddPawnAdvancesAfterQueenCaptureOnePlus(node, count, moves);
    else if constexpr (Mode == 5) return AddPawnAdvancesAfterQueenCaptureTwo(node, count, moves);
    else if constexpr (Mode == 6) return AddPawnAdvancesAfterQueenCaptureTwoPlus(node, count, moves);
    else if constexpr (Mode == 7) return AddPawnAdvancesAfterQueenCaptureThree(node, count, moves);
    else if constexpr (Mode == 8) return AddPawnAdvancesAfterQueenCaptureFour(node, count, moves);
    else return AddPawnAdvancesAfterQueenCaptureFive(node, count, moves);
}

bool AddsCapturesNearKing(const TChessboard& node) {
    return node.m_pSearchData && node.m_pSearchData->m_bFFMAddCapturesNearBlackKing;
}

} // namespace

template <int Mode, bool First>
uint8_t GenerateFFMModeMovesWith(TChessboard& node, TMove* moves, uint8_t flag, TFFMListInsert insert, void* context) {
    static_assert(Mode >= 1 && Mode <= 9);
    uint8_t count = 0;
    if constexpr (Mode <= 2) {
        count = GenerateWhiteChecks(node, moves);
        if (count) count = FilterLegalWhiteMoves(node, moves, count);
    }
    if (FlightsWithKingLifted(node) <= 2) count = GenerateWhitePawnMovesFrom6th(node, count, moves);
    if (node.m_chWhiteCheck != -1) count = PlayWhiteEvasionsOnStack(node, count, moves);
    if constexpr (Mode <= 2) {
        count = AddSafeWhiteCaptures<false>(node, count, moves);
        if constexpr (Mode == 2) count = AddPawnThreatMoves<false>(node, count, moves);
        count = AddQuietBishopMoves<false>(node, count, moves);
        if (MayAnswerCheckQuietly(node)) count = AddQuietWhiteMovesForFFM(node, count, moves);
        if (flag) count = AddThreatMovesForFFM<First>(node, count, moves);
    } else {
        count = ThreatStep<Mode, First>(node, count, moves);
        count = GenerateWhiteDiscoveredChecks(node, count, moves);
        count = AddMovesAgainstBlackQueen(node, count, moves);
        if (PreviousMoveTookQueen(node)) count = PawnAdvanceStep<Mode>(node, count, moves);
    }
    if (insert) count = insert(node, count, moves, context);
    if (node.m_aPieceCounts[CNT_WQ] > 1) count = AddCapturesOfQueenOrChecker<false>(node, count, moves);
    if constexpr (Mode >= 5) {
        if (AddsCapturesNearKing(node)) count = AddCapturesNearBlackKing(node, count, moves);
    }
    // At most three promotions per pawn: the room is kept for them.
    if (WantsPromotionsStep(node) && count <= kListRoom - 24) count = GenerateWhitePromotions(node, count, moves);
    return count;
}

template <int Mode, bool First> uint8_t GenerateFFMModeMoves(TChessboard& node, TMove* moves, uint8_t flag) {
    return GenerateFFMModeMovesWith<Mode, First>(node, moves, flag, nullptr, nullptr);
}

#define FFM_MODE_LIST_MEMBERS(Mode)                                                                                   \
    template uint8_t GenerateFFMModeMoves<Mode, true>(TChessboard&, TMove*, uint8_t);                                 \
    template uint8_t GenerateFFMModeMoves<Mode, false>(TChessboard&, TMove*, uint8_t);                                \
    template uint8_t GenerateFFMModeMovesWith<Mode, true>(TChessboard&, TMove*, uint8_t, TFFMListInsert, void*);      \
    template uint8_t GenerateFFMModeMovesWith<Mode, false>(TChessboard&, TMove*, uint8_t, TFFMListInsert, void*);
FFM_MODE_LIST_MEMBERS(1)
FFM_MODE_LIST_MEMBERS(2)
FFM_MODE_LIST_MEMBERS(3)
FFM_MODE_LIST_MEMBERS(4)
FFM_MODE_LIST_MEMBERS(5)
FFM_MODE_LIST_MEMBERS(6)
FFM_MODE_LIST_MEMBERS(7)
FFM_MODE_LIST_MEMBERS(8)
FFM_MODE_LIST_MEMBERS(9)
#undef FFM_MODE_LIST_MEMBERS

namespace {

using TModeList = uint8_t (*)(TChessboard&, TMove*, uint8_t);

uint8_t ChecksList(TChessboard& node, TMove* moves, uint8_t) { return GenerateLegalWhiteMovesFiltered(node, moves); }
uint8_t NoList(TChessboard&, TMove*, uint8_t) { return 0; }

template <bool First> constexpr TModeList kModeLists[10] = {
    ChecksList,
    GenerateFFMModeMoves<1, First>,
    GenerateFFMModeMoves<2, First>,
    GenerateFFMModeMoves<3, First>,
    GenerateFFMModeMoves<4, First>,
    GenerateFFMModeMoves<5, First>,
    GenerateFFMModeMoves<6, First>,
    GenerateFFMModeMoves<7, First>,
    GenerateFFMModeMoves<8, First>,
    GenerateFFMModeMoves<9, First>,
};

template <bool First> TModeList ListOfKind(uint8_t kind) {
    if (kind > 12) return NoList;
    return kModeLists<First>[kind > 9 ? 9 : kind];
}

} // namespace

bool UsesFirstMembers(const TChessboard& node) {
    const TSearchData* sd = node.m_pSearchData;
    return sd && (sd->m_nVerifyHeuristics == 1 || sd->m_bFFMCustom != 0);
}

uint8_t GenerateFFMMovesOfCurrentMode(TChessboard& node, TMove* moves, uint8_t flag) {
    const TSearchData* sd = node.m_pSearchData;
    if (!sd || sd->m_nFFMMode > 9) return 0;
    const uint8_t mode = sd->m_nFFMMode;
    return UsesFirstMembers(node) ? kModeLists<true>[mode](node, moves, flag) : kModeLists<false>[mode](node, moves, flag);
}

uint8_t GenerateFFMAttackerMoves(TChessboard& node, uint8_t kind, TMove* moves, uint8_t flag) {
    return ListOfKind<true>(kind)(node, moves, flag);
}

uint8_t GenerateMovesOfKind(TChessboard& node, uint8_t kind, TMove* moves, uint8_t flag) {
    return ListOfKind<false>(kind)(node, moves, flag);
}
