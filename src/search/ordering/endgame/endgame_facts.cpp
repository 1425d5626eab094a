#include "search/ordering/endgame/endgame_facts.h"

#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/search_data.h"
#include "chess/predicates/mobility/blocked.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "chess/queries/reach_lines.h"
#include "chess/queries/square_finders.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"
#include "problems/problem.h"
#include "search/analysers/pawns/pawn_route_tests.h"
#include "search/findmate/level_support.h"
#include "search/ordering/endgame/endgame_pass_stages.h"
#include "search/ordering/endgame/endgame_root_probe.h"
#include "search/ordering/frame_board_tests.h"
#include "services/options.h"

namespace {

// A black pawn that may take the queen from diagonally in front of it is free
// to do so unless it screens its own king from a white line piece.
bool QueenSafeFromBlackPawns(const TChessboard& node, int queen) {
    if (node.m_aPieceCounts[CNT_BP] == 0 || queen > 63 || RankOf(queen) >= 6) return true;
    const int r = RankOf(queen) + 1;
    for (int df = -1; df <= 1; df += 2) {
        const int f = FileOf(queen) + df;
        if (OnBoard(f, r) && IsBlackPawnCode(node.At(f, r)) && !IsDiscoveredCheckLine(node, f, r))
            return false;
    }
    return true;
}

// The lone queen's facts: the runaway black pawn she must stop or win, and
// the black minor piece she may hunt.
void CollectLoneQueenFacts(TChessboard& node, TEndgamePathFacts& e) {
    const uint8_t t = FindRunawayBlackPawn(node);
    if (t > 63) {
        e.chBlockSquare = NO_SQUARE;
    } else {
        const int f = FileOf(t), r = RankOf(t);
        e.bRunnerUndefended = !IsSquareAttackedByBlack2(node, f, r);
        uint8_t attackers[32];
        e.bRunnerWinnable = QueenSafeFromBlackPawns(node, WhiteQueenSlotSquareOrNone(node)) &&
                            IsAttackedByWhite(node, f, r) && e.bRunnerUndefended &&
                            (KingDistance(t, node.BlackKingSquare()) > 1 ||
                             ListWhiteAttackersOfSquare2(node, f, r, attackers) > 1);
        e.chBlockSquare = uint8_t(t - 8);
    }
    int minor = -1;
    for (int s = 0; s < 64 && minor < 0; ++s)
        if (node.m_aBoard[s] == BN) minor = s;
    for (int s = 0; s < 64 && minor < 0; ++s)
        if (node.m_aBoard[s] == BB) minor = s;
    e.chBlackMinorSquare = int8_t(minor);
    e.bBlackMinorUndefended = minor >= 0 && !IsSquareAttackedByBlack(node, FileOf(minor), RankOf(minor));
}

// A black pawn off the king's file and off the a- and h-files that screens
// its king along a rank or a diagonal cannot move.
bool IsBlackPawnPinned(const TChessboard& node, int square) {
    const int f = FileOf(square), r = RankOf(square);
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    const bool onKingLine = r == kr || std::abs(f - kf) == std::abs(r - kr);
    return f >= 1 && f <= 6 && f != kf && onKingLine && IsDiscoveredCheckLine(node, f, r);
}

} // namespace

void CollectAdvancedBlackPawnFacts(TChessboard& node, TEndgamePathFacts& e) {
    const int pawn = uint8_t(e.chAdvancedBlackPawn);
    e.bBlackPawnOutruns = e.bBlackPawnUnstoppable = e.bAdvancedPawnStoppable = e.bAdvancedPawnAttacked =
        false;
    e.aAdvancedPawnStoppers.Clear();
    if (pawn > 63 || pawn < 8) { // a black pawn never stands on the first rank
        e.chAdvancedBlackPawn = -1;
        e.chAdvancedPawnFile = 7;
        e.chAdvancedPawnRank = -1;
        return;
    }
    const uint8_t* n = node.m_aPieceCounts;
    const int f = FileOf(pawn), r = RankOf(pawn);
    if (n[CNT_WR] + n[CNT_WQ] + n[CNT_WB] == 0 && KingDistance(node.WhiteKingSquare(), pawn) > r + 1)
        e.bBlackPawnOutruns = BlackPawnWinsRace(node, pawn);
    e.bBlackPawnUnstoppable = !CanWhitePieceReachPawnPath(node, pawn);
    e.chAdvancedPawnFile = int8_t(f);
    e.chAdvancedPawnRank = int8_t(r);
    if (r == 1) {
        TLiftedPiece lifted(node, pawn);
        uint8_t stoppers[32];
        const uint8_t k = FindWhiteAttackersOfSquare(node, f, 0, stoppers);
        for (int i = 0; i < k; ++i)
            if (stoppers[i] < 64) e.aAdvancedPawnStoppers.Add(stoppers[i]);
    }
    const int stoppers = e.aAdvancedPawnStoppers.Count();
    const bool kingAlone = stoppers == 1 && e.aAdvancedPawnStoppers[0] == node.WhiteKingSquare();
    e.bAdvancedPawnStoppable = stoppers >= 2 || node.m_aBoard[pawn - 8] != EMPTY ||
                               IsBlackPawnPinned(node, pawn) || (stoppers == 1 && !kingAlone) ||
                               (kingAlone && !IsSquareAttackedByBlackWithout(node, f, 0, pawn));
    e.bAdvancedPawnAttacked = IsAttackedByWhite(node, f, r) != 0;
}

namespace {

int MenBesidesKings(const TChessboard& node) {
    int men = 0;
    for (int i = 0; i < 10; ++i)
        men += node.m_aPieceCounts[i];
    return men;
}

// A global register in memory answers the position type: the probe is left
// to it (and the node marked for the attacker level's register probe).
bool IsLoadedRegisterAnswering(TChessboard& node) {
    const int plies = node.m_nPlies;
    if (plies < 3 || (plies < 5 && node.m_aPieceCounts[CNT_WQ] == 0)) return false;
    if (!IsGlobalRegisterLoadedInMemory(node)) return false;
    node.m_nFlags112 |= F112_GLOBAL_REGISTER;
    return true;
}

// Whether a global register takes the root instead of the probe.
bool IsRootClaimedByGlobalRegister(TChessboard& node) {
    const int plies = node.m_nPlies;
    if (plies < 11 || MaxMemRatioForPrecalculatedData.load() == 0) return IsLoadedRegisterAnswering(node);
    const int men = MenBesidesKings(node);
    if (men == 0) return false;
    if (men >= 6 && !(node.m_nHeuristics & SH_SINGLEQUEENMATE) && !IsSingleQueenPosition(node, 1) &&
        !IsSingleQueenPosition(node, 0))
        return IsLoadedRegisterAnswering(node);
    TGlobalRegister* reg = GetGlobalRegisterForPosition(node);
    if (!reg) return IsLoadedRegisterAnswering(node);
    GlobalRegisterList().TouchPosType(reg);
    if (reg->IsDiskBased() && plies < 13) return false;
    node.m_nFlags112 |= F112_GLOBAL_REGISTER;
    return true;
}

} // namespace

void CollectEndgamePathFacts(TChessboard& node, WhiteMoveSortFacts& facts, TEndgamePathFacts& e) {
    if (facts.nLockedPosition == -1) facts.nLockedPosition = IsLockedPosition(node) ? 1 : 0;
    node.m_pSearchData->m_bGeneralScoring = 0;
    e = TEndgamePathFacts{};
    if (facts.nLoneQueenMode != 0) CollectLoneQueenFacts(node, e);

    const uint8_t* n = node.m_aPieceCounts;
    const int blackKing = node.BlackKingSquare();
    e.bBlackKingInCorner = blackKing == 0 || blackKing == 7 || blackKing == 56 || blackKing == 63;
    e.nEdgeBand = uint8_t((node.m_nFlags114 & F114_EDGE_MASK) >> F114_EDGE_SHIFT);
    e.chFreeWhitePawn = FindMostAdvancedFreeWhitePawn(node);
    e.bTwoKnightsMode = n[CNT_WN] == 2 && n[CNT_WP] == 0 && n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] == 0 &&
                        n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] == 0;
    e.aBlackPawnsPassing.Clear();
    e.aBlackPawnsFailing.Clear();
    uint8_t marks[64] = {};
    if (n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN] > 2)
        ClassifyRunningBlackPawns(node, e.aBlackPawnsPassing, marks, e.aBlackPawnsFailing);
    else
        ClassifyRunningBlackPawnsWithCaptures(node, e.aBlackPawnsPassing, marks, e.aBlackPawnsFailing);

    const uint8_t advanced = FindAdvancedBlackPawn(node);
    e.chAdvancedBlackPawn = advanced < 64 ? int8_t(advanced) : int8_t(-1);
    CollectAdvancedBlackPawnFacts(node, e);
    e.bUnstoppablePromotion = TestWhitePromotionLines(node);
}

void RunEndgameRootProbe(TChessboard& node, const WhiteMoveSortFacts& facts, TEndgamePathFacts& e,
                         TRootProbeSearch search) {
    e.bRootProbeMove = false;
    TSearchData& sd = *node.m_pSearchData;
    if (node.m_aPieceCounts[CNT_BP] != 0 || facts.nWhitePieces != 1 || node.m_nPlies != node.m_nRootPlies ||
        sd.m_bNoRootProbe)
        return;
    if (IsRootClaimedByGlobalRegister(node)) return;
    if (!search) search = FindMateWithinPlies;
    node.m_nFlags112 &= uint16_t(~F112_GLOBAL_REGISTER);
    sd.m_bRootProbeActive = 1;
    findmate::RecomputeSubproblemKey(node);
    const int plies = node.m_nPlies;
    TChessProblem* problem = node.m_pProblem;
    for (int k = 1; k <= plies / 2; k += 2) {
        sd.m_shProbeBase = uint16_t(plies - k);
        sd.m_shProbeBudget = uint16_t(k);
        TMove move{};
        const bool mate = search(node, k, move) != 0;
        sd.m_shProbeBudget = 0;
        if (mate) {
            e.bRootProbeMove = true;
            e.mvRootProbe = move;
            break;
        }
        if (problem) {
            // Each deeper attempt starts without the sub-registers of the last.
            problem->m_TempRegister.Clear(-1, false);
            const int rootPlies = problem->m_pBoard ? problem->m_pBoard->m_nRootPlies : node.m_nRootPlies;
            problem->m_TempRegister.SetCapacity(TemporaryRegisterCapacity(rootPlies), true);
        }
    }
    sd.m_bRootProbeActive = 0;
    findmate::RecomputeSubproblemKey(node);
}
