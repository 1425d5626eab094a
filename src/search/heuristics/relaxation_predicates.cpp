#include "search/heuristics/relaxation_predicates.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/move_list_services.h"
#include "problems/problem.h"
#include "search/heuristics/relaxation_board_tests.h"
#include "search/heuristics/relaxation_services_interim.h"
#include "search/heuristics/subproblem_key.h"
#include "solver/relaxation.h"

using board_geometry::Abs;

uint16_t WhiteMaterial(const TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    return uint16_t(9 * n[CNT_WQ] + 5 * n[CNT_WR] + 3 * n[CNT_WB] + 3 * n[CNT_WN] + n[CNT_WP]);
}
uint16_t BlackMaterial(const TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    return uint16_t(9 * n[CNT_BQ] + 5 * n[CNT_BR] + 3 * n[CNT_BB] + 3 * n[CNT_BN] + n[CNT_BP]);
}
int WhiteOfficers(const TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    return n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN];
}
int BlackOfficers(const TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    return n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN];
}

namespace {

bool BlackKingOnEdge(const TChessboard& node) {
    return (node.m_nFlags114 & F114_EDGE_MASK) == 0;
}

bool OnlyBlackOfficerIsRookNextToKing(const TChessboard& node) {
    if (BlackOfficers(node) != 1 || node.m_aPieceCounts[CNT_BR] != 1) return false;
    const int bk = node.BlackKingSquare();
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == BR) return KingDistance(s, bk) == 1;
    return false;
}

} // namespace

bool IsBlackKingNearlySurrounded(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    const bool onEdge = BlackKingOnEdge(node);
    if ((node.m_nHeuristics & SH_KEYWHITEFIGURE) && onEdge && node.m_pSearchData) {
        const int key = node.m_pSearchData->m_nKeyWhiteFigureSquare;
        if (key < 64 && node.m_aBoard[key] == WR) {
            if (FileOf(key) == kf && (kf == 0 || kf == 7)) return false;
            if (RankOf(key) == kr && (kr == 0 || kr == 7)) return false;
        }
    }
    bool support = n[CNT_WQ] && (n[CNT_WB] || n[CNT_WN]);
    if (OnlyBlackOfficerIsRookNextToKing(node)) support = false;
    if ((node.m_nFlags112 & F112_LONG_PROBLEM) && !support) return false;
    if (WhiteOfficers(node) <= 2) {
        if (!support) return false;
        if (onEdge) {
            bool freeInner = false;
            for (int df = -1; df <= 1 && !freeInner; ++df)
                for (int dr = -1; dr <= 1 && !freeInner; ++dr) {
                    const int f = kf + df, r = kr + dr;
                    if ((df || dr) && f >= 1 && f <= 6 && r >= 1 && r <= 6 &&
                        !IsBlackPiece(node.m_aBoard[r * 8 + f]))
                        freeInner = true;
                }
            if (!freeInner) return false;
            const int wf = node.m_chWhiteKingFile, wr = node.m_chWhiteKingRank;
            if (KingDistance(node.WhiteKingSquare(), node.BlackKingSquare()) == 2 && n[CNT_BQ]) {
                if ((kf == 0 || kf == 7) && (kr == 0 || kr == 7)) return false;
                if (Abs(wf - kf) + Abs(wr - kr) <= 3) {
                    if ((kf == 0 && wf == 2) || (kf == 7 && wf == 5)) return false;
                    if ((kr == 0 && wr == 2) || (kr == 7 && wr == 5)) return false;
                }
            }
        }
    }
    if (n[CNT_WQ] + n[CNT_WR] >= 2 && BlackMaterial(node) < WhiteMaterial(node)) return false;
    if ((kf == 0 || kf == 7) && (kr == 0 || kr == 7) && WhiteOfficers(node) >= 4 &&
        IsBlackKingFlankedByHeavyPiece(node))
        return false;
    TLiftedPiece king(node, node.BlackKingSquare());
    return CountBlackKingFlightSquares(node) <= 2;
}

bool CanWhiteQueenGiveCheck(TChessboard& node) {
    const int bk = node.BlackKingSquare();
    for (int s = 0; s < 64; ++s) {
        if (node.m_aBoard[s] != WQ) continue;
        if (!node.WhiteToMove() && (node.m_chBlackCheck == s || node.m_chBlackCheck == 64)) continue;
        TMove moves[32];
        const uint8_t count = GenerateWhitePieceMoves(node, s, moves);
        for (int i = 0; i < count; ++i) {
            const int to = moves[i].to;
            if (to == bk || MoveExposesWhiteKing(node, FileOf(s), RankOf(s), FileOf(to), RankOf(to)))
                continue;
            TMovedPiece moved(node, s, to, 0);
            if (PieceAttacksSquare(node, bk, to)) return true;
        }
    }
    return false;
}

int8_t ValueOfBlockedPiecesNextToSquare(const TChessboard& node, int square) {
    if (!(node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) || !node.m_pSearchData) return 0;
    int sum = 0;
    const int figures = node.m_pSearchData->m_nUnblockFigures;
    for (int i = 0; i < figures && i < 8; ++i) {
        const int t = node.m_aFigureSquares[i];
        if (t >= 64 || KingDistance(t, square) > 1 || !PieceAttacksSquare(node, square, t)) continue;
        sum += PieceValue(node.m_aBoard[t]);
    }
    return int8_t(sum);
}

THeuristicRelaxations CountHeuristicRelaxations(TChessboard* node, bool stopAtEdge) {
    THeuristicRelaxations out{0, 0};
    TSearchData* data = node->m_pSearchData;
    TChessProblem* problem = node->m_pProblem;
    const TChessboard savedNode = *node;
    std::unique_ptr<TSearchData, void (*)(TSearchData*)> savedState(CloneSearchDataState(*data),
                                                                    DestroySearchDataSnapshot);
    const uint8_t savedProbeFlag =
        problem ? problem->m_bRegisterProbeFlag.load(std::memory_order_relaxed) : 0;
    TRelaxationTicks savedTicks{};
    if (problem) savedTicks = SaveRelaxationTicks(*problem);
    struct TRestore {
        TChessboard* node;
        const TChessboard& saved;
        TSearchData* data;
        const TSearchData& state;
        TChessProblem* problem;
        uint8_t probe;
        const TRelaxationTicks& ticks;
        ~TRestore() {
            // Only what a relaxation step changes in the node is put back: other
            // threads (the watchdog) read the rest of the root meanwhile.
            node->m_nHeuristics = saved.m_nHeuristics;
            node->m_nSubproblemKey = saved.m_nSubproblemKey;
            node->m_nColorPlay = saved.m_nColorPlay;
            std::copy(std::begin(saved.m_aFigureSquares), std::end(saved.m_aFigureSquares),
                      node->m_aFigureSquares);
            CopySearchDataState(*data, state);
            if (problem) {
                problem->m_bRegisterProbeFlag.store(probe, std::memory_order_relaxed);
                RestoreRelaxationTicks(*problem, ticks);
            }
        }
    } restore{node, savedNode, data, *savedState, problem, savedProbeFlag, savedTicks};

    SwitchToPreliminaryEdgeHeuristics(*node);
    // The ladder always ends; the bound only guards against a setting that would not.
    for (int guard = 0; guard < 1000; ++guard) {
        if (stopAtEdge && !(node->m_nHeuristics & (SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED)))
            break;
        const int8_t r = TryRelaxSpecialHeuristics(node);
        if (r == 0) break;
        if (out.m_nSteps < 255) ++out.m_nSteps;
        if (uint8_t(r) & 0x80) ++out.m_nMarked;
    }
    return out;
}
