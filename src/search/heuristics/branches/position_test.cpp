#include "search/heuristics/branches/position_test.h"

#include <array>
#include <bit>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/kings/king_area.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "search/defence/move_list_scoring.h"
#include "search/heuristics/branches/extended_edge.h"
#include "search/heuristics/branches/king_edge_branches.h"
#include "search/heuristics/branches/kings_near.h"
#include "search/heuristics/branches/knight_and_key_figure_branches.h"
#include "search/heuristics/branches/last_branches.h"
#include "search/heuristics/branches/lines_checks_losses.h"
#include "search/heuristics/branches/material_cutoffs.h"
#include "search/heuristics/branches/promoted_pieces.h"
#include "search/heuristics/branches/save_queen_branch.h"
#include "search/heuristics/branches/special_move_tests.h"
#include "search/heuristics/branches/surrounded_king.h"
#include "search/heuristics/branches/three_moves_to_mate.h"
#include "search/heuristics/branches/unblocked_figure_branch.h"
#include "search/heuristics/logging_test_predicates.h"

namespace {
// The branch of each heuristic bit, in the order the test runs them; a null
// routine would hand on.
constexpr std::array<TBranchEntry, kSpecialHeuristicBranchCount> kSpecialHeuristicBranches = {{
    {SH_SAVEQUEENROOK, &RunSaveQueenRookBranch},
    {SH_DONTLETFIGUREUNBLOCK, &RunUnblockedFigureBranch},
    {SH_DONTLETPROMOTEDQUEENMOVE, &RunPromotedQueenBranch},
    {SH_DONTLETPROMOTEDFIGUREMOVE, &RunPromotedFigureBranch},
    {SH_KEYLINE, &RunKeyLineBranch},
    {SH_KEYDIAGONAL, &RunKeyDiagonalBranch},
    {SH_DONTLETBLACKQUEENCHECKTWICE, &RunQueenCheckTwiceBranch},
    {SH_DONTLOSEANYFIGURES, &RunDontLoseFiguresBranch},
    {SH_AREKINGSNEAR, &RunKingsNearBranch},
    {SH_KEEPKINGNEARCORNER, &RunNearCornerBranch},
    {SH_KEEPKINGONTHEEDGE, &RunKingOnEdgeBranch},
    {SH_KEEPKINGWITHINEXTEDGE, &RunExtendedEdgeBranch},
    {SH_ASSERTBLACKKINGSURROUNDED, &RunSurroundedKingBranch},
    {SH_CAPTUREKNIGHT, &RunCaptureKnightBranch},
    {SH_KEYWHITEFIGURE, &RunKeyWhiteFigureBranch},
    {SH_REDUCTIONTOGLOBREGPOS | SH_ZUGZWANGTRIANGLES, &RunGlobalRegisterReductionBranch},
    {SH_DONTLEAVEMAINDIAGONAL, &RunMainDiagonalBranch},
    {SH_SEASNAKE, &RunSeaSnakeQueenBranch},
    {SH_SWEEPINGWHITEROOK, &RunSweepingWhiteRookBranch},
    {SH_ONECOLORPLAYPOSSIBLE, &RunOneColourPlayBranch},
}};

// Which entry of the table runs each bit of the word (-1: none). The test
// walks only the entries whose bits are on, in the table's order; the bits of
// an entry never change (tests swap only routines), so the map is fixed.
struct TBranchIndex {
    int8_t entryOfBit[32];
};
constexpr TBranchIndex BuildBranchIndex() {
    TBranchIndex x{};
    for (int8_t& e : x.entryOfBit)
        e = -1;
    for (int i = 0; i < kSpecialHeuristicBranchCount; ++i)
        for (int bit = 0; bit < 32; ++bit)
            if (kSpecialHeuristicBranches[i].bits & (uint32_t(1) << bit)) {
                if (x.entryOfBit[bit] >= 0) throw "a bit in two branches";
                x.entryOfBit[bit] = int8_t(i);
            }
    return x;
}
constexpr TBranchIndex kBranchIndex = BuildBranchIndex();

// The entries of each byte of the word, as bits of their indices: a word's
// entries are the four bytes' entries together.
struct TEntriesOfBytes {
    uint32_t entries[4][256];
};
constexpr TEntriesOfBytes BuildEntriesOfBytes() {
    TEntriesOfBytes t{};
    for (int byte = 0; byte < 4; ++byte)
        for (int value = 0; value < 256; ++value)
            for (int bit = 0; bit < 8; ++bit) {
                const int entry = kBranchIndex.entryOfBit[8 * byte + bit];
                if ((value >> bit & 1) && entry >= 0) t.entries[byte][value] |= uint32_t(1) << entry;
            }
    return t;
}
constexpr TEntriesOfBytes kEntriesOfBytes = BuildEntriesOfBytes();
} // namespace

std::array<TBranchEntry, kSpecialHeuristicBranchCount> g_aSpecialHeuristicBranches = kSpecialHeuristicBranches;
const TBranchEntry g_ThreeMovesToMateBranch = {SH_3MOVESTOMATE, &RunThreeMovesToMateBranch};

namespace {

using board_geometry::Sign;

// The capture en passant of the checking pawn, when the last move was its
// double step: played on a copy of the squares, the white king must be safe.
bool CanWhiteTakeCheckerEnPassant(const TChessboard& node, int checker) {
    const int file = FileOf(checker);
    if (RankOf(checker) != 4 || node.m_aBoard[checker] != BP) return false;
    if (node.m_LastMove.to != checker || node.m_LastMove.from != SquareOf(file, 6)) return false;
    for (int side = -1; side <= 1; side += 2) {
        const int f = file + side;
        if (f < 0 || f > 7 || node.m_aBoard[SquareOf(f, 4)] != WP) continue;
        TChessboard trial = node;
        trial.m_aBoard[SquareOf(f, 4)] = EMPTY;
        trial.m_aBoard[checker] = EMPTY;
        trial.m_aBoard[SquareOf(file, 5)] = WP;
        if (!IsSquareAttackedByBlack(trial, node.m_chWhiteKingFile, node.m_chWhiteKingRank)) return true;
    }
    return false;
}

// Lowers the nesting counter on every return.
struct TNestingCount {
    uint8_t* counter;
    explicit TNestingCount(uint8_t* c) : counter(c) {
        if (counter) ++*counter;
    }
    ~TNestingCount() {
        if (counter) --*counter;
    }
};

} // namespace

bool CanWhiteCaptureOrBlockChecker(TChessboard& node) {
    const int checker = node.m_chWhiteCheck;
    if (checker < 0 || checker >= 64) return false;
    const int cf = FileOf(checker), cr = RankOf(checker);
    TSquarePair attackers[kMaxMenPerSide];
    uint64_t count = 0;
    ListWhiteAttackersOfSquare(node, cf, cr, attackers, &count);
    for (uint64_t i = 0; i < count && i < kMaxMenPerSide; ++i)
        if (!MoveExposesWhiteKing(node, attackers[i].file, attackers[i].rank, cf, cr)) return true;

    const int kf = node.m_chWhiteKingFile, kr = node.m_chWhiteKingRank;
    const int df = cf - kf, dr = cr - kr;
    const bool diagonal = df != 0 && (df == dr || df == -dr);
    const bool straight = (df == 0) != (dr == 0);
    if (diagonal || straight) {
        const int sf = Sign(df), sr = Sign(dr);
        for (int f = kf + sf, r = kr + sr; f != cf || r != cr; f += sf, r += sr)
            if (CanWhitePieceMoveToSquare(node, f, r, nullptr)) return true;
    }
    return CanWhiteTakeCheckerEnPassant(node, checker);
}

int32_t CutReasonOfBranch(uint32_t bits) {
    if (bits & SH_REDUCTIONTOGLOBREGPOS) return int32_t(SH_REDUCTIONTOGLOBREGPOS);
    return int32_t(bits);
}

template <bool LogReason> uint8_t TestSpecialHeuristics(TChessboard& node, TMove* reply) {
    TSearchData* const sd = node.m_pSearchData;
    TNestingCount nesting(sd ? &sd->m_nHeuristicsTestNesting : nullptr);
    bool undecided = false;
    // The logged form keeps the last reason until the next cut writes anew.
    const auto note = [sd](int32_t reason) {
        if constexpr (LogReason) {
            if (sd) sd->m_nDoubtfulReason = reason;
        } else {
            (void)sd;
            (void)reason;
        }
    };

    // The three-moves-to-mate branch runs first, whatever the plies left.
    if ((node.m_nHeuristics & g_ThreeMovesToMateBranch.bits) && g_ThreeMovesToMateBranch.run &&
        g_ThreeMovesToMateBranch.run(node, reply, undecided) == TBranchVerdict::Cut) {
        note(CutReasonOfBranch(g_ThreeMovesToMateBranch.bits));
        return SHTEST_DOUBTFUL;
    }

    // A checkmated White is a proof that leaves the reason as it was.
    if (node.m_chWhiteCheck >= 0 && !WhiteKingHasEscapeSquare(node) && !CanWhiteCaptureOrBlockChecker(node))
        return SHTEST_MATEIMPOSSIBLE;

    const uint32_t word = node.m_nHeuristics;
    if (word != 0 && node.m_nPlies != 0) {
        // The entries with a bit on, as bits of their indices: walked from the
        // lowest, they come in the table's order.
        uint32_t entries = kEntriesOfBytes.entries[0][word & 0xFF] | kEntriesOfBytes.entries[1][(word >> 8) & 0xFF] |
                           kEntriesOfBytes.entries[2][(word >> 16) & 0xFF] | kEntriesOfBytes.entries[3][word >> 24];
        // The lowest entry left runs and leaves the walk; HandOn goes on.
        const auto runLowest = [&]() [[gnu::always_inline]] {
            const TBranchEntry& branch = g_aSpecialHeuristicBranches[std::countr_zero(entries)];
            entries &= entries - 1;
            if (!branch.run) return TBranchVerdict::HandOn;
            const TBranchVerdict verdict = branch.run(node, reply, undecided);
            if (verdict == TBranchVerdict::Cut) note(CutReasonOfBranch(branch.bits));
            return verdict;
        };
        // The first, second and third entries of the word are each called
        // from a call of their own: the word stays the same through a search,
        // so each call keeps going to the same branch, where a single call
        // for all of them mispredicts at every change of branch.
        TBranchVerdict verdict = TBranchVerdict::HandOn;
        if (entries) verdict = runLowest();
        if (verdict == TBranchVerdict::HandOn && entries) verdict = runLowest();
        if (verdict == TBranchVerdict::HandOn && entries) verdict = runLowest();
        while (verdict == TBranchVerdict::HandOn && entries)
            verdict = runLowest();
        if (verdict == TBranchVerdict::Cut) return SHTEST_DOUBTFUL;
        if (verdict == TBranchVerdict::Accept) return SHTEST_PASSED;
    }

    if (word != 0 || node.m_nRootPlies >= 6) {
        int code = 0;
        const uint8_t verdict = ApplyMaterialCutoffs(node, LogReason ? &code : nullptr);
        if (verdict != SHTEST_PASSED) {
            note(int32_t(code));
            return verdict;
        }
    }
    return undecided ? SHTEST_UNDECIDED : SHTEST_PASSED;
}

template uint8_t TestSpecialHeuristics<false>(TChessboard& node, TMove* reply);
template uint8_t TestSpecialHeuristics<true>(TChessboard& node, TMove* reply);

bool HasFlaggedBlackReply(TChessboard& node) {
    const uint32_t word = node.m_nHeuristics, key = node.m_nSubproblemKey;
    if (word & SH_FINDFORCEDMATE) {
        node.m_nHeuristics = word & ~uint32_t(SH_FINDFORCEDMATE);
        node.m_nSubproblemKey = GetSubproblemKey(node);
    }
    const bool flagged = HasBlackReplyCutOrShortMate(node);
    node.m_nHeuristics = word;
    node.m_nSubproblemKey = key;
    return flagged;
}
