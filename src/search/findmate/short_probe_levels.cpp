#include "search/findmate/short_probe_levels.h"

#include <algorithm>

#include "chess/board/board.h"
#include "chess/board/castling.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "search/defence/move_list_scoring.h"
#include "chess/predicates/move_lists/move_list_services.h"
// The forced-mate run narrows the probe to the threat mode's list.
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"
#include "platform/system.h"
#include "platform/threads.h"
#include "problems/problem.h"
#include "registers/aggregated_register.h"
#include "search/defence/ordering/sort_defence_moves.h"
#include "search/findmate/cut_rules.h"
#include "search/findmate/known_mate.h"
#include "search/findmate/level_support.h"
#include "search/findmate/move_generation.h"
#include "search/findmate/register_access.h"
#include "search/findmate/repetition.h"
#include "search/forced_mate_lists/mode_lists.h"
#include "search/heuristics/branches/position_test.h"
#include "search/ordering/frame_board_tests.h"

namespace {

using namespace findmate;

constexpr int8_t kSearch = -2;

// The probe's verdicts steer the choice of heuristics: a line counts as
// repeating only where both sides have kept the castling rights they had.
constexpr ECastlingCompared kShortProbeCastling = ECastlingCompared::BothSides;

// The node may be read from or written to the position stores: a long enough
// solve and node, a board that fixes the position.
bool MayLookUp(const TChessboard& node) {
    return node.m_nRootPlies > 9 && node.m_nPlies > 2 && IsPositionDeterminedByBoard(node);
}

// Stores the node in the sub-register of its heuristics: mated within
// `plies`, or not mated within its own plies.
void StoreProbeResult(TChessboard& node, bool mated, uint16_t plies) {
    if (!MayStore(node)) return;
    TOneColourMarker marker(node);
    node.m_pProblem->m_TempRegister.AddToSubregister(mated ? plies : node.m_nPlies, node.m_aBoard,
                                                     node.m_nHeuristics, node.m_nSubproblemKey,
                                                     mated ? 0 : 1);
}

// The registers' answer for a node with White to move: a verdict, or kSearch.
int8_t ProbeRegisters(TChessboard& b, int d) {
    TChessProblem* P = b.m_pProblem;
    TSearchData& sd = *b.m_pSearchData;
    if ((b.m_nFlags112 & F112_GLOBAL_REGISTER) && !P->m_bUseAnalysedPositions &&
        HasNoCastlingOrEnPassant(b)) {
        if (TGlobalRegister* reg = GetGlobalRegisterForPosition(b)) {
            const uint16_t v = reg->IsMateByIndex(b);
            GlobalRegisterList().TouchPosType(reg);
            if (v == 0 || (v != 0xFFFF && v > b.m_nPlies)) return SHORT_PROBE_NO_MATE;
            if (v != 0xFFFF) return SHORT_PROBE_HOLDS;
        }
    }
    if (!MayLookUp(b)) return kSearch;
    const int8_t r = ProbeTemporaryRegister(b, b.m_nPlies, 0);
    if (r == REG_ANSWER_MATE) return SHORT_PROBE_HOLDS;
    if (r == REG_ANSWER_NO_MATE || r == REG_ANSWER_DOUBTFUL) return SHORT_PROBE_DOUBTFUL;
    if (r != REG_ANSWER_UNKNOWN) return kSearch;
    uint8_t held;
    {
        TOneColourMarker marker(b);
        held = P->m_TempRegister.FindInSubregister(uint16_t(d + 1), uint16_t(d + 1), b.m_aBoard,
                                                   b.m_nHeuristics, b.m_nSubproblemKey);
    }
    if (held != REG_MATE) return kSearch;
    // Under the loose edge rule a king off the edge still has to be driven there.
    if ((b.m_nHeuristics & SH_KEEPKINGONTHEEDGE) && !sd.m_bEdgeStrict && BlackKingEdgeDistance(b) != 0)
        return kSearch;
    return SHORT_PROBE_HOLDS;
}

// The control value in front of each White move: true when the level must
// end (a stop or a hand-over aimed at this thread); a pause waits.
bool WhiteLevelMustEnd(TChessboard& b) {
    TChessProblem* P = b.m_pProblem;
    const int16_t me = b.m_pSearchData->m_shThreadNo;
    while (P->m_nControl.load(std::memory_order_relaxed) != 0) {
        TControlReading c = ReadControl(P);
        if (c.value == 0 || !AimsAt(c.target, me)) return false;
        if (c.value >= 2) return true;
        platform::SleepMs(100);
    }
    return false;
}

// A hand-over aimed at this thread below which the whole probe lies.
bool HandOverBelowProbe(const TChessboard& b) {
    const TSearchData& sd = *b.m_pSearchData;
    const TChessboard* outer = sd.m_pShortMateNode ? sd.m_pShortMateNode : &b;
    return HandOverApplies(b) && int(outer->m_nPlies) < int(b.m_pProblem->m_shSkipPlyBound.load());
}

} // namespace

int8_t FindShortMateLevel(TChessboard& b, int d) {
    TSearchData& sd = *b.m_pSearchData;
    const uint16_t p = b.m_nPlies;
    sd.m_nShortMateDepth = uint16_t(d);
    // A board of the window side belongs to no solve: no control, no
    // registers, no repetition bound; the probe finds nothing there.
    if (!b.m_pProblem) return SHORT_PROBE_HOLDS;
    // The node's own plies bound the look-ahead.
    if (p <= 1) return p == 1 && IsMateInOne(b) ? SHORT_PROBE_HOLDS : SHORT_PROBE_NO_MATE;
    if (const int8_t r = ProbeRegisters(b, d); r != kSearch) return r;

    TMove moves[kMaxLevelMoves];
    int count;
    const uint32_t w = b.m_nHeuristics;
    if ((w & SH_FINDFORCEDMATE) && d >= int(sd.m_nFFMMode) - 2 && !sd.m_bFFMPreliminary)
        count = GenerateFFMMovesOfCurrentMode(b, moves, IsRepetitionAfterKnightMoves(b, 8) ? 1 : 0);
    else
        count = GenerateAllWhiteMoves(b, moves);
    if (d > 3) count = SortWhiteMovesByReplies(b, count, moves);
    // The key figure's square follows each White move that is tried, so the
    // replies below see where the figure stands.
    const uint8_t keyFigure = LocateKeyWhiteFigure(b);
    const bool followKeyFigure = (w & SH_KEYWHITEFIGURE) && sd.m_nKeyWhiteFigureSquare < 128;
    if (count == 0) return SHORT_PROBE_NO_MATE;

    bool legal = false, doubtful = false, repeated = false;
    uint16_t largest = 0;
    // Asked once for the node: most lines rule out a repetition of every child.
    const bool mayRepeat = MayChildRepeatEarlierPosition(b);
    for (int i = 0; i < count; ++i) {
        if (WhiteLevelMustEnd(b)) return SHORT_PROBE_REPETITION;
        TChessboard& child = ChildOnNextRecord(b);
        if (!MakeWhiteMove(child, moves[i])) continue;
        legal = true;
        if (const TChessboard* earlier =
                mayRepeat ? FindEarlierOccurrence(child, kShortProbeCastling) : nullptr) {
            largest = std::max(largest, uint16_t(earlier->m_nPlies));
            repeated = true;
            continue;
        }
        // The full search's own cut rules, no more and in its order: the key
        // figure's line is watched after Black's king moves (MakeBlackMove),
        // which the defence level below goes through as the full search does.
        if (ApplyCutRules(b, child)) {
            doubtful = true;
            continue;
        }
        // Only the full search narrows White to the moves that leave Black
        // shuttling; the probe keeps every move the cut rules let through.
        if (followKeyFigure)
            sd.m_nKeyWhiteFigureSquare3 = moves[i].from == keyFigure ? moves[i].to : keyFigure;
        switch (FindShortMateDefenceLevel(child, d - 1)) {
        case SHORT_PROBE_HOLDS:
            StoreProbeResult(b, true, uint16_t(d + 1));
            return SHORT_PROBE_HOLDS;
        case SHORT_PROBE_DOUBTFUL:
            doubtful = true;
            break;
        case SHORT_PROBE_NO_MATE:
            break;
        default:
            if (HandOverBelowProbe(b)) return SHORT_PROBE_REPETITION;
            if (StopApplies(b)) {
                sd.m_aDepthMark[p + 1] = b.m_nRootPlies;
                return SHORT_PROBE_REPETITION;
            }
            largest = std::max(largest, sd.m_aDepthMark[p]);
            repeated = true;
            break;
        }
    }
    if (!legal) return SHORT_PROBE_NO_MATE;
    if (repeated && largest > p) {
        sd.m_aDepthMark[p + 1] = largest;
        return SHORT_PROBE_REPETITION;
    }
    StoreProbeResult(b, false, p);
    return repeated || doubtful ? SHORT_PROBE_DOUBTFUL : SHORT_PROBE_NO_MATE;
}

int8_t FindShortMateDefenceLevel(TChessboard& b, int d) {
    TSearchData& sd = *b.m_pSearchData;
    const uint16_t p = b.m_nPlies;
    sd.m_nShortMateDepth = uint16_t(d);
    if (!b.m_pProblem) return SHORT_PROBE_HOLDS;
    while (sd.m_nSuspendState.load() != 0) {
        if (Abandoned(sd) || StopApplies(b)) return SHORT_PROBE_HOLDS;
        platform::SleepUntilFlagChanges(sd.m_nSuspendState, 1, 10); // a resumption wakes it at once
    }
    const bool inCheck = b.m_chBlackCheck != -1;
    if (p == 0) return inCheck && !BlackHasLegalMove(b) ? SHORT_PROBE_HOLDS : SHORT_PROBE_NO_MATE;
    TMove moves[kMaxLevelMoves + 1];
    int count = GenerateAllBlackMoves(b, moves);
    if (OneColourMode(b) && !inCheck) {
        const uint8_t king = uint8_t(b.BlackKingSquare());
        moves[count++] = TMove{king, king, 0, 0};
    }
    if (d >= 2 && count > 0) {
        const int r = SortDefenceMoves<EDefenceKind::FindMate, false, false>(&b, count, moves);
        if (r < 0) {
            if (r != RESULT_REPETITION) return SHORT_PROBE_DOUBTFUL;
            if (sd.m_aDepthMark[p] > p) {
                sd.m_aDepthMark[p + 1] = sd.m_aDepthMark[p];
                return SHORT_PROBE_REPETITION;
            }
            return SHORT_PROBE_DOUBTFUL;
        }
        count = r;
    }
    if (count == 0) return inCheck ? SHORT_PROBE_HOLDS : SHORT_PROBE_NO_MATE;

    bool legal = false;
    int mayRepeat = -1; // asked once, at the first child that needs it
    TPlyMovesLoan published(sd, p);
    for (int k = 0; k < count; ++k) {
        if (HandleControl(b, moves, uint8_t(count), k, true) != TControlOutcome::Go)
            return SHORT_PROBE_REPETITION;
        published.Publish(uint8_t(count), moves);
        TChessboard& child = ChildOnNextRecord(b);
        const int8_t made = MakeBlackMove(child, moves[k], 0);
        if (made == 0) continue;
        if (made < 0) return SHORT_PROBE_NO_MATE;
        legal = true;
        if (IsMateInOne(child)) continue;
        int8_t escape;
        if (d <= 1) {
            if (mayRepeat < 0) mayRepeat = MayChildRepeatEarlierPosition(b) ? 1 : 0;
            if (const TChessboard* earlier =
                    mayRepeat ? FindEarlierOccurrence(child, kShortProbeCastling) : nullptr) {
                sd.m_aDepthMark[p + 1] = earlier->m_nPlies;
                return SHORT_PROBE_REPETITION;
            }
            // Only a doubtful line or an impossible mate ends the level; an
            // undecided test (255) cut nothing, so the reply passes.
            const uint8_t t = TestSpecialHeuristics(child, nullptr);
            if (t == SHTEST_DOUBTFUL || t == SHTEST_MATEIMPOSSIBLE) return int8_t(t);
            continue;
        }
        const uint8_t known = ProbeKnownMate(&child, uint16_t(d - 1));
        if (known == KNOWN_MATE) continue;
        if (known == KNOWN_NO_MATE) {
            escape = SHORT_PROBE_DOUBTFUL;
        } else {
            const int8_t r = FindShortMateLevel(child, d - 1);
            if (r == SHORT_PROBE_HOLDS) continue;
            if (r == SHORT_PROBE_REPETITION) {
                if (HandOverBelowProbe(b)) return SHORT_PROBE_REPETITION;
                if (sd.m_aDepthMark[p] > p) {
                    sd.m_aDepthMark[p + 1] = sd.m_aDepthMark[p];
                    return SHORT_PROBE_REPETITION;
                }
                return SHORT_PROBE_DOUBTFUL;
            }
            escape = r;
        }
        StoreProbeResult(child, false, child.m_nPlies);
        return escape;
    }
    if (legal || inCheck) return SHORT_PROBE_HOLDS;
    return SHORT_PROBE_NO_MATE;
}
