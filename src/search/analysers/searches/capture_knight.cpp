#include "search/analysers/searches/capture_knight.h"

#include <algorithm>
#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/castling.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/queries/covering_finders.h"
#include "globalreg/engine_progress.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "registers/aggregated_register.h"
#include "search/defence/ordering/sort_defence_moves.h"
// Calls up: the pre-search copies the frame of the FindMate levels, proves
// the mate after a capture with their defender level and orders the root
// moves with the mate-search core's ordering.
#include "search/findmate/findmate_levels.h"
#include "search/findmate/level_support.h"
#include "search/findmate/register_access.h"
#include "search/ordering/sort_white_moves.h"
#include "services/moves_log.h"
#include "services/options.h"

namespace {

using namespace findmate;

constexpr int8_t kGoOn = -2;

// The board alone identifies the position for the global register.
bool HasNoRightsOrColourPlay(const TChessboard& b) { return (b.m_nColorPlay & 3) == 0 && HasNoCastlingOrEnPassant(b); }

// The registers' answer for a node below the root: 1, 0, -1, or kGoOn.
int8_t ProbeRegisters(TChessboard& b, TMoveTreeNode* tree) {
    TSearchData& sd = *b.m_pSearchData;
    if ((b.m_nFlags112 & F112_GLOBAL_REGISTER) && !b.m_pProblem->m_bUseAnalysedPositions && HasNoRightsOrColourPlay(b)) {
        if (TGlobalRegister* reg = GetGlobalRegisterForPosition(b)) {
            const uint16_t v = reg->IsMateByIndex(b);
            GlobalRegisterList().TouchPosType(reg);
            if (v != 0xFFFF) return v != 0 && v <= b.m_nPlies ? 1 : 0;
        }
    }
    const bool extended = sd.m_nQuickerMateNesting != 0 && sd.m_shAdditionalMoves > 0;
    if (b.m_nRootPlies <= 9 || !(b.m_nPlies >= 3 || extended) || !IsPositionDeterminedByBoard(b)) return kGoOn;
    const int8_t r = ProbeTemporaryRegister(b, b.m_nPlies, 0);
    if (r == REG_ANSWER_MATE) {
        if (tree) tree->AddTemporaryRegisterMarker();
        return 1;
    }
    if (r == REG_ANSWER_NO_MATE) return 0;
    if (r == REG_ANSWER_DOUBTFUL && b.m_nRelaxStage < 2) return -1;
    return kGoOn;
}

// After White took the knight on `t` (child): Black cannot simply take back.
bool IsKnightCaptureSafe(const TChessboard& child, int t) {
    const int tf = FileOf(t), tr = RankOf(t);
    if (child.m_aPieceCounts[CNT_BP] && tr < 6)
        for (int side = -1; side <= 1; side += 2) {
            if (!OnBoard(tf + side, tr + 1)) continue;
            const int s = SquareOf(tf + side, tr + 1);
            if ((child.m_aBoard[s] & ~BLOCKED_PAWN_MARK) == BP && PinAllowsMove(child, false, s, t)) return false;
        }
    return !(IsSquareAttackedByBlack(child, tf, tr) && !IsAttackedByWhite(child, tf, tr));
}

// Drops the last child of a tree node (a move that did not lead to success).
void DropLastChild(TMoveTreeNode* tree) {
    if (!tree || tree->m_vChildren.empty()) return;
    delete tree->m_vChildren.back();
    tree->m_vChildren.pop_back();
}

} // namespace

int8_t CaptureKnightAttackerLevel(TChessboard* node, uint16_t budget, TMove* out, uint8_t flag,
                                  TMoveTreeNode* tree) {
    TChessboard& b = *node;
    if (!b.m_pSearchData || !b.m_pProblem || b.m_nPlies < 1 || budget < 1) return 0;
    TSearchData& sd = *b.m_pSearchData;
    const bool atRoot = b.m_nPlies == b.m_nRootPlies;
    if (!atRoot) {
        const int8_t r = ProbeRegisters(b, tree);
        if (r != kGoOn) return r;
    }

    const int wk = b.WhiteKingSquare(), bk = b.BlackKingSquare();
    const bool kingsFacing = (FileOf(wk) == FileOf(bk) && std::abs(RankOf(wk) - RankOf(bk)) == 2) ||
                             (RankOf(wk) == RankOf(bk) && std::abs(FileOf(wk) - FileOf(bk)) == 2);
    if ((budget == 1 || (BlackKingEdgeDistance(b) == 0 && kingsFacing)) && IsMateInOne(b)) return 1;

    TMove moves[256];
    int count = GenerateMovesOfSideToMove(b, moves);
    if (atRoot) {
        // The ordering must not start this pre-search again from inside it.
        const uint32_t heuristics = b.m_nHeuristics;
        b.m_nHeuristics &= ~uint32_t(SH_CAPTUREKNIGHT);
        int answers = 0;
        uint8_t hints = 0;
        count = SortWhiteMoves(&b, count, moves, answers, hints);
        b.m_nHeuristics = heuristics;
        sd.m_bCaptureKnightGate = 0;
    } else if (budget >= 11 && b.m_nPlies >= 11) {
        int answers = 0;
        uint8_t hints = 0;
        count = SortWhiteMoves(&b, count, moves, answers, hints);
    }

    if ((int(b.m_nPlies) - 5) % 6 == 0 && budget > 5) {
        if (EngineProgressCallback progress = GetEngineProgressCallback()) progress(&b, nullptr);
        sd.m_nLastProgressTick = platform::TickCount64();
    }

    for (int i = 0; i < count; ++i) {
        if (HandleControl(b, moves, uint8_t(count), i, true) != TControlOutcome::Go) return 0;
        TChessboard& child = ChildOnNextRecord(b);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        const int t = moves[i].to;
        if (b.m_aBoard[t] == BN && IsKnightCaptureSafe(child, t)) {
            bool ends = false;
            if (flag) {
                ends = FindDefenceLevel<0, false>(&child) == 1;
            } else {
                ends = !BlackKingHasFlightSquare(child, child.m_chBlackKingFile, child.m_chBlackKingRank);
            }
            if (ends) {
                if (out) *out = moves[i];
                if (tree) tree->AddChild(moves[i].from, moves[i].to);
                if (flag) StoreCaptureKnightResult(b, budget, 1);
                return 1;
            }
        }
        if (budget > 1) {
            TMoveTreeNode* branch = tree ? tree->AddChild(moves[i].from, moves[i].to) : nullptr;
            if (CaptureKnightDefenderLevel(&child, uint16_t(budget - 1), flag, branch)) {
                if (out) *out = moves[i];
                if (flag) StoreCaptureKnightResult(b, budget, 1);
                return 1;
            }
            DropLastChild(tree);
        }
    }
    StoreCaptureKnightResult(b, budget, 255);
    return 0;
}

bool CaptureKnightDefenderLevel(TChessboard* node, uint16_t budget, uint8_t flag, TMoveTreeNode* tree) {
    TChessboard& b = *node;
    const auto fail = [tree] {
        if (tree) tree->ClearChildren();
        return false;
    };
    if (!b.m_pSearchData || !b.m_pProblem || b.m_nPlies < 1 || budget < 1) return fail();
    TMove replies[256];
    int count = GenerateBlackReplies(b, replies);
    if (flag && count > 0) {
        count = SortDefenceMoves<EDefenceKind::FindMate, false, false>(&b, count, replies);
        if (count < 0) return fail();
    }
    if (count == 0) return b.m_chBlackCheck != -1 ? true : fail();

    bool played = false;
    for (int i = 0; i < count; ++i) {
        if (HandleControl(b, replies, uint8_t(count), i, true) != TControlOutcome::Go) return fail();
        TChessboard& child = ChildOnNextRecord(b);
        TMove move = replies[i];
        const int8_t made = MakeBlackMove(child, move, 0);
        if (made < 0) return fail();
        if (made == 0) continue;
        played = true;
        TMoveTreeNode* branch = tree ? tree->AddChild(replies[i].from, replies[i].to) : nullptr;
        bool settled = false;
        if (budget > 3 && child.m_nPlies >= 1) {
            // Shorter lines first: a quick answer spares the full-depth search.
            const int longest = std::min(budget - 3, 7);
            for (int j = 1; j <= longest && !settled; j += 2) {
                const TChessboard saved = child;
                settled = CaptureKnightAttackerLevel(&child, uint16_t(j), nullptr, flag, branch) == 1;
                child = saved;
                if (!settled && branch) branch->ClearChildren();
            }
        }
        if (!settled && CaptureKnightAttackerLevel(&child, uint16_t(budget - 1), nullptr, flag, branch) != 1)
            return fail();
    }
    return played || b.m_chBlackCheck != -1 ? true : fail();
}

void StoreCaptureKnightResult(TChessboard& node, uint16_t budget, uint8_t kind) {
    if (!node.m_pProblem || !MayStore(node)) return;
    const TSearchData& sd = *node.m_pSearchData;
    if (kind == 1) {
        StoreMate(node, uint16_t(node.m_nPlies + (sd.m_bAdditionalMovesUsed ? 2 * sd.m_shAdditionalMoves : 0)));
    } else if (kind == 255) {
        const uint16_t n = int(node.m_nPlies) - int(budget) == int(sd.m_nCaptureKnightBase) ? node.m_nPlies : budget;
        TOneColourMarker marker(node);
        node.m_pProblem->m_TempRegister.AddToSubregister(n, node.m_aBoard, node.m_nHeuristics,
                                                         node.m_nSubproblemKey);
    }
}

int8_t RunCaptureKnightPreSearch(TChessboard& root, TMove& out) {
    TSearchData* sd = root.m_pSearchData;
    TChessProblem* problem = root.m_pProblem;
    if (!sd || !problem || root.m_nPlies != root.m_nRootPlies || !root.WhiteToMove()) return 0;
    const uint8_t* c = root.m_aPieceCounts;
    if (!(root.m_nHeuristics & SH_CAPTUREKNIGHT) || c[CNT_BN] == 0 || sd->m_bCaptureKnightGate != 0 ||
        c[CNT_BP] != 0 || c[CNT_WQ] + c[CNT_WR] + c[CNT_WB] + c[CNT_WN] != 1 || sd->m_bWindowPreanalysis != 0)
        return 0;
    if ((root.m_nFlags112 & F112_GLOBAL_REGISTER) && HasNoRightsOrColourPlay(root)) {
        if (TGlobalRegister* reg = GetGlobalRegisterForPosition(root)) {
            const uint16_t v = reg->IsMateByIndex(root);
            GlobalRegisterList().TouchPosType(reg);
            if (v != 0xFFFF) return 0; // the endgame tables answer the position
        }
    }

    root.m_nFlags112 &= ~F112_GLOBAL_REGISTER;
    sd->m_nCaptureKnightState = 1;
    RecomputeSubproblemKey(root);
    // With the moves log on, the line found is kept as a tree for the problem's own file.
    const bool logTree = LogMoves.load(std::memory_order_relaxed) != 0;
    TMoveTreeNode tree(0, 0);
    int8_t found = 0;
    for (int d = 1; d <= root.m_nPlies / 2; d += 2) {
        sd->m_nCaptureKnightBase = uint16_t(root.m_nPlies - d);
        sd->m_nCaptureKnightDepth = uint16_t(d);
        found = CaptureKnightAttackerLevel(&root, uint16_t(d), &out, 1, logTree ? &tree : nullptr);
        sd->m_nCaptureKnightDepth = 0;
        if (found != 0) {
            if (logTree) WriteMoveTree(tree, MoveTreeFileName(int(problem->m_nId)));
            break;
        }
        tree.ClearChildren();
        problem->m_TempRegister.Clear(-1);
        problem->m_TempRegister.SetCapacity(TemporaryRegisterCapacity(root.m_nPlies));
    }
    sd->m_nCaptureKnightState = 0;
    RecomputeSubproblemKey(root);
    return found;
}
