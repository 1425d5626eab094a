#include "solver/relaxation/relaxation.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "chess/board/board.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/checks/safe_checks.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "search/heuristics/mobility/mobility_counts.h"
#include "chess/predicates/mobility/pass_mobility.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "platform/program_log.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "search/analysers/forced_mate/checking_moves.h"
#include "search/analysers/forced_mate/mode_suggestion.h"
#include "search/heuristics/relaxation_board_tests.h"
#include "search/heuristics/relaxation_predicates.h"
#include "solver/relaxation/relaxation_log.h"
#include "solver/relaxation/relaxation_tests.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "chess/board/square_tests.h"
#include "chess/board/piece_kinds.h"

namespace {

std::atomic<TRelaxationClock> g_pfnRelaxationClock{nullptr};
std::atomic<TTimeStepOutcome> g_eTimeStepOutcome{TTimeStepOutcome::Measured};
// Guards the writing of the problems' relaxation time stamps (all solves).
std::atomic<uint16_t> g_nRelaxationTickSpin{0};

// The problem keeps stamps for relaxation counts 0 to 64; later counts share the last.
constexpr int kLastRelaxationTick = 64;

uint64_t Now() {
    TRelaxationClock clock = g_pfnRelaxationClock.load(std::memory_order_relaxed);
    return clock ? clock() : platform::TickCount64();
}

int NeighbourSquares(int f, int r) {
    const bool fileEdge = f == 0 || f == 7, rankEdge = r == 0 || r == 7;
    return fileEdge && rankEdge ? 3 : fileEdge || rankEdge ? 5 : 8;
}

class TRelaxation {
  public:
    explicit TRelaxation(TChessboard& node)
        : m_Node(node), m_Data(*node.m_pSearchData), m_Problem(node.m_pProblem) {}

    int8_t RunWhite();

  private:
    uint32_t& Word() { return m_Node.m_nHeuristics; }
    bool On(uint32_t bit) const { return (m_Node.m_nHeuristics & bit) != 0; }
    void Rekey() { m_Node.m_nSubproblemKey = GetSubproblemKey(m_Node); }
    void Set(uint32_t bits) {
        Word() |= bits;
        Rekey();
    }
    void Clear(uint32_t bits) {
        Word() &= ~bits;
        Rekey();
    }
    void Replace(uint32_t off, uint32_t on) {
        Word() = (Word() & ~off) | on;
        Rekey();
    }
    int8_t ByWord() const { return m_Node.m_nHeuristics ? 1 : 0; }
    int8_t Off(uint32_t bit) {
        Clear(bit);
        return ByWord();
    }
    int WhiteOfficers() const { return ::WhiteOfficers(m_Node); }
    bool BlackKingOnEdge() const { return (m_Node.m_nFlags114 & F114_EDGE_MASK) == 0; }
    uint8_t LiftedKingFlights() {
        TLiftedPiece king(m_Node, m_Node.BlackKingSquare());
        return CountBlackKingFlightSquares(m_Node);
    }

    int8_t ForcedMateRules();
    int8_t EndForcedMate();
    bool GiveUpForcedMate();
    bool TimeStepAccepted();
    uint64_t RelaxationStamp();
    int8_t Ladder();
    int8_t UnblockStep(bool checkPruneLevel, bool& acted);
    bool AlmostStrictApplies();
    int8_t KeepKingOnEdgeFollowUp();
    bool DropUnblockPawnException();

    TChessboard& m_Node;
    TSearchData& m_Data;
    TChessProblem* m_Problem;
    bool m_bUnblockReenabled = false;
};

uint64_t TRelaxation::RelaxationStamp() {
    const int index = std::min<int>(m_Data.m_nRelaxationCount, kLastRelaxationTick);
    std::atomic<uint64_t>& stamp = m_Problem->SolveTables().m_aRelaxationTicks[index];
    const uint64_t solveStart = m_Problem->m_nSolveStartTick.load(std::memory_order_relaxed);
    if (stamp.load(std::memory_order_relaxed) < solveStart) {
        // Held through the stamp alone; released on the way out even when the clock throws.
        struct TSpin {
            TSpin() {
                unsigned tries = 0;
                while (g_nRelaxationTickSpin.fetch_add(1, std::memory_order_acquire) != 0) {
                    g_nRelaxationTickSpin.fetch_sub(1, std::memory_order_relaxed);
                    if (++tries % 100 == 0) platform::SleepMs(0);
                }
            }
            ~TSpin() { g_nRelaxationTickSpin.fetch_sub(1, std::memory_order_release); }
        } spin;
        // The first thread that reaches this count stamps it; the others measure against that stamp.
        if (stamp.load(std::memory_order_relaxed) < solveStart) stamp.store(Now(), std::memory_order_relaxed);
    }
    return stamp.load(std::memory_order_relaxed);
}

bool TRelaxation::TimeStepAccepted() {
    if (!m_Problem) return false;
    const uint8_t mode = m_Data.m_nFFMMode;
    const bool modeAllows = mode < 6 && !(mode == 2 && m_Node.m_aPieceCounts[CNT_WQ]);
    if (const TTimeStepOutcome fixed = g_eTimeStepOutcome.load(std::memory_order_relaxed);
        fixed != TTimeStepOutcome::Measured)
        return fixed == TTimeStepOutcome::Quick && modeAllows;
    const uint64_t elapsed = RelaxationStamp() - m_Problem->m_nPassStartTick.load(std::memory_order_relaxed);
    if (elapsed >= 800 && elapsed <= 1200) {
        const std::string line =
            "Time dependent relaxation near the limit: calcTime=" + std::to_string(elapsed) +
            " msec.; limit=1000 msec. " +
            (elapsed < 1000 ? "(additional relaxation accepted)" : "(additional relaxation refused)");
        platform::WriteGuiLog("%s", line.c_str());
    }
    return elapsed < 1000 && modeAllows;
}

bool TRelaxation::GiveUpForcedMate() {
    const uint8_t* n = m_Node.m_aPieceCounts;
    const int officers = WhiteOfficers();
    if (officers < 2 || (officers == 2 && n[CNT_WQ])) return true;
    if (IsCornerSquare(m_Node.m_chBlackKingFile, m_Node.m_chBlackKingRank) && officers > 3 &&
        IsBlackKingFlankedByHeavyPiece(m_Node) && CountWhiteFiguresNearBlackKing(m_Node) <= 1)
        return true;
    const int blocked = ValueOfBlockedPiecesNextToSquare(m_Node, m_Node.BlackKingSquare());
    if (blocked != 0 && int(BlackMaterial(m_Node)) - blocked < int(WhiteMaterial(m_Node))) return true;
    return n[CNT_WQ] && officers >= 3 && CanWhiteQueenGiveCheck(m_Node) && HasMateThreatMove(m_Node);
}

int8_t TRelaxation::EndForcedMate() {
    if (m_Data.m_bFFMCustom) {
        m_Data.m_bFFMCustom = 0;
        m_Data.m_nFFMMode = m_Data.m_nFFMInitialMode;
        Rekey();
    } else {
        Clear(SH_FINDFORCEDMATE);
    }
    return ByWord();
}

int8_t TRelaxation::ForcedMateRules() {
    TSearchData& d = m_Data;
    if (d.m_bFFMPreliminary) {
        d.m_bFFMPreliminary = 0;
        Word() = d.m_nFFMSavedHeuristics;
        Rekey();
        return ByWord();
    }
    const int allowance = d.m_bFFMCustom ? d.m_nFFMCustomRelaxations : d.m_nFFMRelaxations;
    if (int(d.m_nFFMMode) - int(d.m_nFFMInitialMode) < allowance) {
        ++d.m_nFFMMode;
        if (d.m_nFFMMode == 4 && IsLoneQueenEdgePosition(m_Node)) d.m_nFFMMode = 5;
        Rekey();
        return 1;
    }
    const uint8_t* n = m_Node.m_aPieceCounts;
    if (d.m_nFFMMode == 5 && !n[CNT_WQ] &&
        (((m_Node.m_nFlags112 & 0x20) && n[CNT_BQ]) || m_Node.m_nRootPlies <= 21)) {
        d.m_nFFMMode = 6;
        Rekey();
        return 1;
    }
    if (d.m_nVerifyHeuristics > 0) {
        const uint8_t flights = LiftedKingFlights();
        const uint16_t suggestion = SuggestFindForcedMateMode(m_Node, int16_t(WhiteMaterial(m_Node)),
                                                              int16_t(BlackMaterial(m_Node)), flights);
        if (suggestion) {
            ApplyFindForcedMateMode(m_Node, suggestion);
            Rekey();
            return 1;
        }
    }
    if (GiveUpForcedMate()) return EndForcedMate();
    if (TimeStepAccepted()) {
        ++d.m_nFFMMode;
        Rekey();
        return RELAX_TIME_DEPENDENT;
    }
    return EndForcedMate();
}

// Unblock-list steps A (with the prune-level condition) and B.
int8_t TRelaxation::UnblockStep(bool checkPruneLevel, bool& acted) {
    TSearchData& d = m_Data;
    acted = d.m_bUnblockListAdded && (On(SH_DONTLETFIGUREUNBLOCK) || d.m_bUnblockRelaxArmed) &&
            (!checkPruneLevel || d.m_nUnblockPruneLevel >= 3);
    if (!acted) return 0;
    if (RemoveReleasedUnblockFigures(m_Node)) {
        Rekey();
        return ByWord();
    }
    Clear(SH_DONTLETFIGUREUNBLOCK);
    d.m_bUnblockRelaxable = d.m_bUnblockRelaxArmed = 0;
    if (d.m_bHeuristicFallback) d.m_bUnblockRelaxed = 1;
    return ByWord();
}

bool TRelaxation::AlmostStrictApplies() {
    TChessboard& node = m_Node;
    const uint8_t* n = node.m_aPieceCounts;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    const int bk = node.BlackKingSquare();
    if (n[CNT_WQ] == 1 && WhiteOfficers() == 1 && BlackOfficers(node) >= 2 &&
        KingDistance(node.WhiteKingSquare(), bk) == 2 && BlackKingOnEdge() &&
        BlackKingHasFlightSquare(node, kf, kr) && !CanBlackKingEscapeTwoSteps(node))
        return true;
    const int men = CountBlackPiecesNextToBlackKing(node), around = NeighbourSquares(kf, kr);
    if (men == around - 1) return true;
    if (n[CNT_WQ] && CountWhiteAttackersOfKingZone(node, false) >= 2 &&
        CountPieceCheckingMoves(node, FirstSquareHolding(node, WQ)) >= 2)
        return true;
    if (WhiteOfficers() + BlackOfficers(node) <= 3 && men == around - 2) return true;
    SquareList23 mobile{};
    // Black's only legal move, made by a rook next to its king.
    if (CountMobileBlackPiecesAfterPass(node, &mobile) == 1 && mobile.m_nCount == 1) {
        const int s = mobile[0];
        if (node.m_aBoard[s] == BR && KingDistance(s, bk) == 1 && n[CNT_WQ] == 1 &&
            CountLegalBlackPieceMovesAfterPass(node, s) == 1 &&
            CountMobileWhitePieces(node) <= 2 &&
            HasSafeCheckByPiece(node, FirstSquareHolding(node, WQ)))
            return true;
    }
    return false;
}

int8_t TRelaxation::KeepKingOnEdgeFollowUp() {
    TChessboard& node = m_Node;
    const uint8_t* n = node.m_aPieceCounts;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    const int d = std::min(g_aEdgeDistance[kf], g_aEdgeDistance[kr]);
    const bool longProblem = (node.m_nFlags112 & F112_LONG_PROBLEM) != 0;
    Clear(SH_KEEPKINGONTHEEDGE);
    if (d == 0 && WhiteOfficers() == 0 && !TestWhitePromotionLinesIgnoringChecks(node)) {
        // The pawn box: three files either side, three ranks up and down (down
        // to the second rank for a king on the sixth).
        const int lowRank = kr == 5 ? 1 : std::max(kr - 3, 0);
        int pawns = 0;
        for (int f = std::max(kf - 3, 0); f <= std::min(kf + 3, 7); ++f)
            for (int r = lowRank; r <= std::min(kr + 3, 7); ++r)
                if (node.m_aBoard[r * 8 + f] == WP) ++pawns;
        if (LiftedKingFlights() <= 1 && pawns >= 5) {
            Set(SH_ASSERTBLACKKINGSURROUNDED);
            return 1;
        }
        return ByWord();
    }
    auto withinEdgeOn = [&] {
        if (!On(SH_KEEPKINGWITHINEXTEDGE)) Set(SH_KEEPKINGWITHINEXTEDGE);
        CheckCornerPawnWall(node);
    };
    if (d <= 1) {
        bool comeOn;
        if (longProblem) {
            if (n[CNT_WQ] || n[CNT_WR])
                comeOn = !(n[CNT_WQ] && n[CNT_WR] && n[CNT_BQ] && n[CNT_BR]);
            else
                comeOn = TestWhitePromotionLines(node);
        } else {
            comeOn = ShouldKeepKingWithinExtEdge(node);
        }
        if (comeOn) withinEdgeOn();
    }
    if (!On(SH_KEEPKINGWITHINEXTEDGE) && WhiteOfficers() > 1) {
        int men = 2;
        for (int i = 0; i < 10; ++i)
            men += n[i];
        const bool exception = WhiteOfficers() <= 2 && !n[CNT_WQ] && !n[CNT_WR] &&
                               (KingDistance(node.WhiteKingSquare(), node.BlackKingSquare()) > 2 ||
                                (n[CNT_WN] == 2 && !n[CNT_WP]));
        if (LiftedKingFlights() <= 2 && men > 4 && !exception) Set(SH_ASSERTBLACKKINGSURROUNDED);
    }
    if (longProblem && d <= 1 && !On(SH_ASSERTBLACKKINGSURROUNDED)) withinEdgeOn();
    if (!On(SH_KEEPKINGWITHINEXTEDGE) && LiftedKingFlights() <= 1) Set(SH_ASSERTBLACKKINGSURROUNDED);
    return ByWord();
}

// The pawn exception of the unblock rung: the king is kept within the
// extended edge, Black's officers cannot move, only pawns (or nothing) could
// come to the king's square and no protected black pawn can move.
bool TRelaxation::DropUnblockPawnException() {
    TChessboard& node = m_Node;
    if (!On(SH_KEEPKINGWITHINEXTEDGE) || CanBlackOfficerMoveAfterPass(node)) return false;
    uint8_t capturers[32];
    const uint8_t count =
        ListBlackCapturersOfSquare(node, node.m_chBlackKingFile, node.m_chBlackKingRank, capturers);
    for (int i = 0; i < count; ++i)
        if ((node.m_aBoard[capturers[i] & 63] & KIND_MASK) != PAWN) return false;
    return !IsProtectedBlackPawnMobile(node);
}

int8_t TRelaxation::Ladder() {
    TChessboard& node = m_Node;
    TSearchData& d = m_Data;
    const uint8_t* n = node.m_aPieceCounts;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;

    if (On(SH_SWEEPINGWHITEROOK)) return Off(SH_SWEEPINGWHITEROOK);
    if (On(SH_ZUGZWANG)) return Off(SH_ZUGZWANG);
    if (On(SH_SEASNAKE)) {
        if (d.m_bSeaSnakeState == 0 && m_Problem)
            m_Problem->m_bTrialSearch.store(1, std::memory_order_relaxed);
        return Off(SH_SEASNAKE);
    }
    if (On(SH_ONECOLORPLAYPOSSIBLE)) {
        node.m_nColorPlay &= uint8_t(~3);
        return Off(SH_ONECOLORPLAYPOSSIBLE);
    }
    if (On(SH_KEEPKINGNEARCORNER)) return Off(SH_KEEPKINGNEARCORNER);
    if (On(SH_KEEPKINGONTHEEDGE) && d.m_bEdgeStrict && d.m_bEdgeAlmostStrict && d.m_bEdgeStrictWithFlights) {
        Replace(SH_KEEPKINGONTHEEDGE, SH_ASSERTBLACKKINGSURROUNDED);
        return 1;
    }
    bool acted = false;
    int8_t result = UnblockStep(true, acted);
    if (acted) return result;
    if (On(SH_DONTLEAVEMAINDIAGONAL)) return Off(SH_DONTLEAVEMAINDIAGONAL);
    const bool swapKeyFigure = On(SH_KEEPKINGONTHEEDGE) && d.m_bEdgeStrict && On(SH_DONTLETFIGUREUNBLOCK);
    if (On(SH_KEYWHITEFIGURE) && WhiteOfficers() > 1 && IsCornerSquare(kf, kr) &&
        IsBlackKingSurroundedByOwnMen(node)) {
        if (swapKeyFigure) d.m_bKeyFigureSwap = 1;
        return Off(SH_KEYWHITEFIGURE);
    }
    if (On(SH_KEEPKINGONTHEEDGE) && d.m_bEdgeStrict) {
        if (On(SH_DONTLETFIGUREUNBLOCK) && !m_bUnblockReenabled && WhiteOfficers() == 1 &&
            d.m_nUnblockFigures >= 3) {
            Clear(SH_DONTLETFIGUREUNBLOCK);
            d.m_bUnblockSuspended = 1;
            return 1;
        }
        if (!d.m_bEdgeAlmostStrict && AlmostStrictApplies()) {
            d.m_bEdgeAlmostStrict = 1;
            Rekey();
            return 1;
        }
        if (BlackKingOnEdge()) {
            d.m_bEdgeStrict = 0;
            Rekey();
            if (d.m_nMobileBlackPieces > 1 &&
                ((!(node.m_nFlags112 & F112_LONG_PROBLEM) && n[CNT_WQ] + n[CNT_WR] == 2 && n[CNT_WB] >= 1 &&
                  !BlackKingHasFlightSquare(node, kf, kr)) ||
                 IsBlackKingNearlySurrounded(node)))
                Replace(SH_KEEPKINGONTHEEDGE, SH_ASSERTBLACKKINGSURROUNDED);
            return 1;
        }
    }
    result = UnblockStep(false, acted);
    if (acted) return result;
    if (On(SH_KEYWHITEFIGURE)) {
        if (swapKeyFigure) d.m_bKeyFigureSwap = 1;
        Clear(SH_KEYWHITEFIGURE);
        return 1;
    }
    if (d.m_bBlackQueenChecksDoubtful && On(SH_DONTLETBLACKQUEENCHECKTWICE))
        return Off(SH_DONTLETBLACKQUEENCHECKTWICE);
    if (d.m_bPromotedQueenWinning && On(SH_DONTLETPROMOTEDQUEENMOVE)) return Off(SH_DONTLETPROMOTEDQUEENMOVE);
    if (d.m_nUnblockFigures && !d.m_bUnblockEff) {
        d.m_bUnblockEff = 1;
        Rekey();
        return 1;
    }
    if (On(SH_SINGLEQUEENMATE)) return Off(SH_SINGLEQUEENMATE);
    if (On(SH_DONTLOSEANYFIGURES)) {
        bool keep = (node.m_nFlags112 & 0x400) && On(SH_ASSERTBLACKKINGSURROUNDED) && !n[CNT_WQ] &&
                    !n[CNT_WR] && WhiteOfficers() <= 3;
        for (int s = 0; s < 64 && keep; ++s)
            if (node.m_aBoard[s] == WP && CanWhitePawnPromoteSafely(node, s)) keep = false;
        if (!keep) return Off(SH_DONTLOSEANYFIGURES);
    }
    if (On(SH_ASSERTBLACKKINGSURROUNDED)) {
        if (d.m_bSurroundedStrict) {
            d.m_bSurroundedStrict = 0;
            Rekey();
            return ByWord();
        }
        return Off(SH_ASSERTBLACKKINGSURROUNDED);
    }
    if (On(SH_KEEPKINGONTHEEDGE)) return KeepKingOnEdgeFollowUp();
    if ((On(SH_DONTLETFIGUREUNBLOCK) || d.m_bUnblockRelaxArmed) && !DropUnblockPawnException()) {
        if (DropMinorPiecesFromUnblockList(node)) {
            Rekey();
            return ByWord();
        }
        Clear(SH_DONTLETFIGUREUNBLOCK);
        d.m_bUnblockRelaxable = d.m_bUnblockRelaxArmed = 0;
        return ByWord();
    }
    if (On(SH_KEEPKINGWITHINEXTEDGE)) {
        if (d.m_bWithinEdgeStrict) {
            d.m_bWithinEdgeStrict = 0;
            Rekey();
            return 1;
        }
        Clear(SH_KEEPKINGWITHINEXTEDGE);
        if (LiftedKingFlights() <= 1 || IsQueenPawnLockZugzwang(node) != 0) Set(SH_ASSERTBLACKKINGSURROUNDED);
        return ByWord();
    }
    if (On(SH_DONTLETBLACKQUEENCHECKTWICE)) return Off(SH_DONTLETBLACKQUEENCHECKTWICE);
    if (On(SH_SKIPWORSTWHITEMOVES)) return Off(SH_SKIPWORSTWHITEMOVES);
    if (On(SH_SAVEQUEENROOK)) return Off(SH_SAVEQUEENROOK);
    if (On(SH_AREKINGSNEAR)) return Off(SH_AREKINGSNEAR);
    // Bits that no rung names (SH_KEYLINE, SH_KEYSQUARE, SH_3MOVESTOMATE...) go together.
    Word() = 0;
    Rekey();
    return 0;
}

int8_t TRelaxation::RunWhite() {
    TSearchData& d = m_Data;
    ++d.m_nRelaxationCount; // wraps at 256; the time stamps clamp their index
    if (d.m_bUnblockSuspended) {
        d.m_bUnblockSuspended = 0;
        Set(SH_DONTLETFIGUREUNBLOCK);
        m_bUnblockReenabled = true;
    }
    if (d.m_bKeyFigureSwap) {
        if (On(SH_DONTLETFIGUREUNBLOCK)) {
            Replace(SH_DONTLETFIGUREUNBLOCK, SH_KEYWHITEFIGURE);
            return 1;
        }
        if (On(SH_KEYWHITEFIGURE)) Replace(SH_KEYWHITEFIGURE, SH_DONTLETFIGUREUNBLOCK);
        d.m_bKeyFigureSwap = 0;
    }
    if (On(SH_FINDFORCEDMATE)) return ForcedMateRules();
    return Ladder();
}

} // namespace

void SetTimeStepOutcome(TTimeStepOutcome outcome) { g_eTimeStepOutcome.store(outcome, std::memory_order_relaxed); }

TTimeStepOutcome TimeStepOutcome() { return g_eTimeStepOutcome.load(std::memory_order_relaxed); }

void SetRelaxationClock(TRelaxationClock clock) {
    g_pfnRelaxationClock.store(clock, std::memory_order_relaxed);
}

TRelaxationTicks SaveRelaxationTicks(const TChessProblem& problem) {
    TRelaxationTicks ticks{};
    const TSolveTables* tables = problem.SolveTablesIfMade();
    if (!tables) return ticks; // no count reached yet: every stamp unset
    for (size_t i = 0; i < ticks.size(); ++i)
        ticks[i] = tables->m_aRelaxationTicks[i].load(std::memory_order_relaxed);
    return ticks;
}

void RestoreRelaxationTicks(TChessProblem& problem, const TRelaxationTicks& ticks) {
    if (!problem.SolveTablesIfMade() &&
        std::all_of(ticks.begin(), ticks.end(), [](uint64_t t) { return t == 0; }))
        return; // nothing stamped before, nothing to make now
    TSolveTables& tables = problem.SolveTables();
    for (size_t i = 0; i < ticks.size(); ++i)
        tables.m_aRelaxationTicks[i].store(ticks[i], std::memory_order_relaxed);
}

int8_t TryRelaxSpecialHeuristics(TChessboard* node) {
    TRelaxationLogScope log(*node);
    TSearchData& d = *node->m_pSearchData;
    d.m_bUnblockRelaxed = 0;
    if (!d.m_bLetRelaxHeuristics) {
        node->m_nHeuristics = 0;
        node->m_nSubproblemKey = 0;
        return 0;
    }
    if (!node->WhiteToMove()) {
        if (!node->m_pPrev) return 0;
        // The parent's relaxation plays its tests on this very record: keep it whole.
        const TChessboard saved = *node;
        const int8_t result = TryRelaxSpecialHeuristics(node->m_pPrev);
        *node = saved;
        node->m_nHeuristics = result ? node->m_pPrev->m_nHeuristics : 0;
        node->m_nSubproblemKey = GetSubproblemKey(*node);
        return result;
    }
    return TRelaxation(*node).RunWhite();
}
