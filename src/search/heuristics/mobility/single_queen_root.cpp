#include "search/heuristics/mobility/single_queen_root.h"

#include "chess/board/board.h"
#include "chess/board/castling.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/board/square_lists.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_white.h"
#include "globalreg/engine_progress.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "search/findmate/level_support.h"
#include "search/findmate/register_access.h"
#include "search/heuristics/mobility/piece_freedom.h"
#include "search/heuristics/mobility/single_queen.h"

namespace {

using namespace findmate;

constexpr uint8_t kNoTarget = 255;
constexpr int kMoveRoom = 256; // a generated list holds at most 248 moves

uint8_t CurrentTarget(const TSearchData& sd) {
    return sd.m_nSingleQueenSquare < 4 ? sd.m_aSingleQueenSquares[sd.m_nSingleQueenSquare] : kNoTarget;
}

// No target list: the next node that the search reaches works it out again.
void ResetTargets(TChessboard& b) {
    TSearchData& sd = *b.m_pSearchData;
    sd.m_aSingleQueenSquares[0] = kNoTarget;
    sd.m_aSingleQueenSquares[1] = sd.m_aSingleQueenSquares[2] = sd.m_aSingleQueenSquares[3] = 0;
    sd.m_nSingleQueenSquare = 0;
    sd.m_bSingleQueenPending = 1;
    RecomputeSubproblemKey(b);
}

// The target lies off every edge line, or the black king already stands on
// the edge line of the target (its file for a square on an edge file, else
// its rank).
uint8_t IsNearTarget(const TChessboard& b, uint8_t target) {
    if (target >= 64) return 0;
    const int tf = FileOf(target), tr = RankOf(target);
    const bool edgeFile = tf == 0 || tf == 7, edgeRank = tr == 0 || tr == 7;
    if (!edgeFile && !edgeRank) return 1;
    if (edgeFile) return b.m_chBlackKingFile == tf ? 1 : 0;
    return b.m_chBlackKingRank == tr ? 1 : 0;
}

int WhiteQueenSquare(const TChessboard& b) {
    const uint8_t slot = b.m_aWhitePieceSquares[SLOT_Q];
    if (b.m_bSlotsComplete && slot < 64 && b.m_aBoard[slot] == WQ) return slot;
    for (int s = 0; s < 64; ++s)
        if (b.m_aBoard[s] == WQ) return s;
    return -1;
}

// The target list is worked out at this node and each target searched in
// turn: 1 a target mates, -1 one was doubtful, 0 none; 2 when the targets
// cannot be chosen here and the search goes on with the current one. At the
// root one search runs every target itself and gathers all their keys.
int8_t ChooseTargetsHere(TChessboard* node, uint8_t nearTarget) {
    TChessboard& b = *node;
    TSearchData& sd = *b.m_pSearchData;
    if (b.m_pPrev) {
        // Black freed a piece other than king and pawn: the blockade is gone.
        const uint8_t moved = b.m_aBoard[b.m_LastMove.to & 63];
        const uint8_t kind = moved & KIND_MASK;
        if (IsBlackPiece(moved) && kind != KING && kind != PAWN) return 0;
    }
    if (!AreBlackPawnsFrozen(b)) return 2;
    const uint32_t packed = FindSingleQueenMateSquares(b);
    if (packed == kNoSingleQueenSquares) {
        ResetTargets(b);
        return 0;
    }
    for (int k = 0; k < 4; ++k)
        sd.m_aSingleQueenSquares[k] = uint8_t(packed >> (8 * k));
    sd.m_bSingleQueenPending = 0;
    const bool atRoot = b.m_nPlies == b.m_nRootPlies;
    bool doubtful = false;
    for (int k = 0; k < 4 && sd.m_aSingleQueenSquares[k] != kNoTarget; ++k) {
        sd.m_nSingleQueenSquare = uint8_t(k);
        RecomputeSubproblemKey(b);
        const int8_t r = SearchRootMove(node, nearTarget);
        if (r == 1 || atRoot) {
            ResetTargets(b);
            return r;
        }
        if (r < 0) doubtful = true;
    }
    ResetTargets(b);
    return doubtful ? -1 : 0;
}

// The moves already proven to mate at the root, held as moves so that a
// reorder of the list (a skip order) cannot make another move look proven.
struct TMatedMoves {
    TMove m_aMoves[kMoveRoom];
    int m_nCount = 0;
    bool Contains(const TMove& m) const {
        for (int k = 0; k < m_nCount; ++k)
            if (IsSameMove(m_aMoves[k], m)) return true;
        return false;
    }
    void Add(const TMove& m) {
        if (m_nCount < kMoveRoom && !Contains(m)) m_aMoves[m_nCount++] = m;
    }
};

// White's moves of a node in list order. At the root (mated given) the
// mating moves are collected and the root-move threads share the list.
int8_t SearchWhiteMoves(TChessboard& b, TMove* moves, int count, uint8_t nearTarget, TMatedMoves* mated) {
    TSearchData& sd = *b.m_pSearchData;
    TChessProblem* P = b.m_pProblem;
    const uint16_t plies = b.m_nPlies;
    const bool atRoot = mated != nullptr;
    // Root-move threads share the root list by index; below the root a node
    // is searched whole, or its answer would not be a proof.
    const int threads = atRoot && sd.m_nThreadsPerLevel > 1 ? sd.m_nThreadsPerLevel : 1;
    const int self = threads > 1 ? sd.m_shThreadNo : 0;
    bool doubtful = false;
    for (int i = 0; i < count; ++i) {
        if (threads > 1 && i % threads != self) continue;
        if (mated && mated->Contains(moves[i])) continue;
        if (HandleControl(b, moves, uint8_t(count), i, true) != TControlOutcome::Go) return 0;
        // A skip order may have brought another move to this place.
        if (mated && mated->Contains(moves[i])) continue;
        TChessboard& child = ChildOnNextRecord(b);
        TMove played = moves[i];
        if (!MakeWhiteMove(child, played)) continue;
        sd.m_aMoveIndex[plies] = sd.m_aMoveIndex2[plies] = uint8_t(i);
        const int8_t r = SearchSingleQueenBlackLevel(child, nearTarget);
        if (r < 0) {
            doubtful = true;
            continue;
        }
        if (r != 1) continue;
        if (MayStore(b))
            StoreMate(b, uint16_t(plies + (sd.m_bAdditionalMovesUsed ? 2 * sd.m_shAdditionalMoves : 0)));
        if (!atRoot) return 1;
        if (!MoveVectorContains(sd.m_vKeyMoves.m_vMoves, moves[i].from, moves[i].to, moves[i].promo)) sd.m_vKeyMoves.push_back(moves[i]);
        mated->Add(moves[i]);
        if ((P->m_nSolveMode & 1) != 0) return 1;
    }
    if (atRoot) return doubtful ? -1 : 0; // the keys are counted over all targets
    // No mate here proves nothing: White tried the queen's moves alone, and
    // Black's level gives up the lines it does not follow. The node is marked
    // doubtful under the single-queen word and key, where only this search
    // reads it, and never goes into the register's store of proofs.
    if (b.m_nHeuristics != 0 && MayStore(b)) StoreDoubtful(b);
    return doubtful ? -1 : 0;
}

// White's moves of a node for the current target, scored towards it; true
// when the ordering found the queen's mate in one on the target.
bool GenerateForTarget(TChessboard& b, TMove* moves, int& count) {
    const uint8_t* n = b.m_aPieceCounts;
    if (n[CNT_WQ]) {
        const int queen = WhiteQueenSquare(b);
        count = queen < 0 ? 0 : GenerateWhitePieceMoves(b, queen, moves);
    } else {
        count = GenerateWhiteSearchMoves(b, moves);
    }
    return ScoreSingleQueenWhiteMoves(b, count, moves, CurrentTarget(*b.m_pSearchData));
}

// The root runs the targets from the current one on (up to the fourth, ending
// at an empty byte), each over White's moves ordered for it, and gathers the
// keys of them all; a first-key solve ends at the first. Moves proven for one
// target are not searched again for the next, and a target's doubtful marks
// are released once it is done (no later search asks under its key). The
// root's own frame holds the set of proven moves, so the levels below carry
// no such room on the stack.
[[gnu::noinline]] int8_t SearchRootTargets(TChessboard& b, uint8_t nearTarget) {
    TSearchData& sd = *b.m_pSearchData;
    TChessProblem* P = b.m_pProblem;
    TMatedMoves mated;
    TMove moves[kMoveRoom];
    TPlyMovesLoan published(sd, b.m_nPlies);
    bool doubtful = false;
    const int first = sd.m_nSingleQueenSquare;
    for (int k = first; k < 4; ++k) {
        if (k > first) {
            if (sd.m_aSingleQueenSquares[k] == kNoTarget) break;
            sd.m_nSingleQueenSquare = uint8_t(k);
            RecomputeSubproblemKey(b);
        }
        const uint8_t near = nearTarget ? nearTarget : IsNearTarget(b, CurrentTarget(sd));
        int count = 0;
        GenerateForTarget(b, moves, count);
        published.Publish(uint8_t(count), moves);
        const int8_t r = SearchWhiteMoves(b, moves, count, near, &mated);
        if (b.m_nHeuristics) P->m_TempRegister.RemoveDoubtful(b.m_nHeuristics, b.m_nSubproblemKey);
        if (r < 0) doubtful = true;
        if (!sd.m_vKeyMoves.empty() && (P->m_nSolveMode & 1) != 0) return 1;
        if (StopApplies(b) || Abandoned(sd)) break;
    }
    if (!sd.m_vKeyMoves.empty()) return 1;
    return doubtful ? -1 : 0;
}

} // namespace

int8_t SearchRootMove(TChessboard* node, uint8_t nearTarget) {
    TChessboard& b = *node;
    TSearchData& sd = *b.m_pSearchData;
    TChessProblem* P = b.m_pProblem;
    const uint16_t plies = b.m_nPlies;
    const bool atRoot = plies == b.m_nRootPlies;

    // Endgame tables answer for the position's type.
    if ((b.m_nFlags112 & F112_GLOBAL_REGISTER) && !P->m_bUseAnalysedPositions &&
        HasNoCastlingOrEnPassant(b)) {
        const int8_t r = ProbeGlobalRegisterAtAttacker(b);
        if (r != -2) return r;
    }

    // A pending byte other than 0 (1, or 255 as the preparation leaves it)
    // means that the targets are still to be found.
    if (sd.m_bSingleQueenPending != 0) {
        const int8_t r = ChooseTargetsHere(node, nearTarget);
        if (r != 2) return r;
    }

    if (!atRoot) {
        const bool extended = sd.m_nQuickerMateNesting != 0 && sd.m_shAdditionalMoves > 0;
        if (b.m_nRootPlies > 9 && (plies >= 3 || extended) && IsPositionDeterminedByBoard(b)) {
            const int8_t r = ProbeTemporaryRegister(b, plies, plies);
            if (r == REG_ANSWER_MATE || r == REG_ANSWER_NO_MATE || r == REG_ANSWER_DOUBTFUL) return r;
        }
    }

    if (plies <= 1) {
        P->m_nNodes.fetch_add(1, std::memory_order_relaxed);
        P->m_nNodes2.fetch_add(1, std::memory_order_relaxed);
        return IsMateInOne(b) ? 1 : 0;
    }
    const uint8_t* n = b.m_aPieceCounts;
    if (!n[CNT_WQ] && !n[CNT_WP]) return -1;
    if (plies % 16 == 9) {
        if (EngineProgressCallback progress = GetEngineProgressCallback()) progress(node, nullptr);
        sd.m_nLastProgressTick = platform::TickCount64();
    }

    // At the root the mating move itself is wanted (the loop finds it); below
    // it the ordering's mate in one settles the node.
    if (atRoot) return SearchRootTargets(b, nearTarget);
    if (!nearTarget) nearTarget = IsNearTarget(b, CurrentTarget(sd));
    TMove moves[kMoveRoom];
    int count = 0;
    if (GenerateForTarget(b, moves, count)) return 1;
    TPlyMovesLoan published(sd, plies);
    published.Publish(uint8_t(count), moves);
    return SearchWhiteMoves(b, moves, count, nearTarget, nullptr);
}

bool TrySingleQueenMateRoot(TChessboard* root, TMoveList& keys) {
    TChessboard& b = *root;
    TSearchData& sd = *b.m_pSearchData;
    if (!(b.m_nHeuristics & SH_SINGLEQUEENMATE) || (b.m_nFlags112 & F112_GLOBAL_REGISTER) || b.m_nPlies < 3)
        return false;
    const uint32_t word = b.m_nHeuristics;
    b.m_nHeuristics = SH_SINGLEQUEENMATE;
    RecomputeSubproblemKey(b);
    // Keys of an earlier run must not read as this one's.
    sd.m_vKeyMoves.clear();
    // One search from the first target runs them all (or finds them itself
    // while they are still to be found).
    if (sd.m_aSingleQueenSquares[0] != kNoTarget || sd.m_bSingleQueenPending != 0) {
        sd.m_nSingleQueenSquare = 0;
        RecomputeSubproblemKey(b);
        // A mate without a move (an endgame table at the root) names no key.
        if (SearchRootMove(root, 0) == 1 && !sd.m_vKeyMoves.empty()) {
            for (const TMove& m : sd.m_vKeyMoves)
                if (!MoveVectorContains(keys.m_vMoves, m.from, m.to, m.promo)) keys.push_back(m);
            return true;
        }
    }
    b.m_nHeuristics = word & ~SH_SINGLEQUEENMATE;
    RecomputeSubproblemKey(b);
    return false;
}
