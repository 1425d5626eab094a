#include "search/heuristics/relaxation_predicates.h"
#include "chess/board/officer_counts.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/checks/safe_checks.h"
#include "chess/predicates/heuristic_tests/board_services.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/move_lists/move_list_services.h"
#include "chess/queries/square_finders.h"
#include "problems/problem.h"
#include "search/heuristics/relaxation_board_tests.h"
#include "search/seasnake/tied_pieces.h"
#include "solver/relaxation/relaxation.h" // Calls up: counting the relaxations tries the relaxation passes.
#include "chess/board/square_tests.h"

using board_geometry::Abs;

uint16_t WhiteMaterial(const TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    return uint16_t(9 * n[CNT_WQ] + 5 * n[CNT_WR] + 3 * n[CNT_WB] + 3 * n[CNT_WN] + n[CNT_WP]);
}
uint16_t BlackMaterial(const TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    return uint16_t(9 * n[CNT_BQ] + 5 * n[CNT_BR] + 3 * n[CNT_BB] + 3 * n[CNT_BN] + n[CNT_BP]);
}
namespace {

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
    // The corner test shared with the forced-mate give-up and the edge choice
    // at the root: a rook or queen beside the cornered king's lines that
    // Black cannot take already holds him there: no switch to the surround test.
    if ((kf == 0 || kf == 7) && (kr == 0 || kr == 7) && WhiteOfficers(node) >= 4 &&
        IsBlackKingFlankedByHeavyPiece(node))
        return false;
    TLiftedPiece king(node, node.BlackKingSquare());
    return CountBlackKingFlightSquares(node) <= 2;
}

bool CanWhiteQueenGiveCheck(TChessboard& node) {
    for (int s = 0; s < 64; ++s) {
        if (node.m_aBoard[s] != WQ) continue;
        if (!node.WhiteToMove() && (node.m_chBlackCheck == s || node.m_chBlackCheck == 64)) continue;
        if (HasSafeCheckWithPiece(node, s)) return true;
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
        problem ? problem->m_bTrialSearch.load(std::memory_order_relaxed) : 0;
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
                problem->m_bTrialSearch.store(probe, std::memory_order_relaxed);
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

bool IsBlackRookSafe(const TChessboard& node) {
    int rook = -1;
    for (int s = 0; s < 64 && rook < 0; ++s)
        if (node.m_aBoard[s] == BR) rook = s;
    if (rook < 0) return false;
    const int bk = node.BlackKingSquare(), wk = node.WhiteKingSquare();
    const int rf = FileOf(rook), rr = RankOf(rook), kf = FileOf(bk), kr = RankOf(bk);
    if (KingDistance(rook, bk) <= 1) return false;
    if (IsAttackedByWhite(node, rf, rr)) return false;
    if (board_geometry::OnSameDiagonal(rook, bk)) return false;
    if (KingDistance(rook, bk) <= 2 && board_geometry::OnSameDiagonal(wk, bk) &&
        board_geometry::LineIsClear(node.m_aBoard, wk, bk)) {
        const int s = board_geometry::FirstPieceOnRay(node.m_aBoard, bk, board_geometry::Sign(kf - FileOf(wk)),
                                                      board_geometry::Sign(kr - RankOf(wk)));
        if (s >= 0 && (node.m_aBoard[s] & 0x84) == 0x84) return false;
    }
    if (node.m_aPieceCounts[CNT_WN]) {
        const int df = Abs(rf - kf), dr = Abs(rr - kr);
        if (rf == kf) return dr != 2 && dr != 4;
        if (rr == kr) return df != 2 && df != 4;
        if (df == 1) return dr != 3;
    }
    return true;
}

bool IsSquareNextToUnblockFigure(const TChessboard& node, int square) {
    const TSearchData* sd = node.m_pSearchData;
    if (!sd) return false;
    for (int i = 0; i < sd->m_nUnblockFigures && i < 8; ++i) {
        const int t = sd->m_aUnblockSquares[i];
        if (t >= 64 || t == square) continue;
        const uint8_t code = node.m_aBoard[t];
        if (code == EMPTY) continue;
        const int df = Abs(FileOf(t) - FileOf(square)), dr = Abs(RankOf(t) - RankOf(square));
        if ((code & KNIGHT) && df * dr == 2) return true;
        if (KingDistance(t, square) == 1) {
            if (df && dr && (code & BISHOP)) return true;
            if ((!df || !dr) && (code & ROOK)) return true;
        }
    }
    return false;
}

namespace {

// One pass over the squares around the black king: a square covered by one
// white piece, or by several of which one alone is not yet listed, adds that
// piece; `judge` reports the squares whose guard stays undecided.
template <class Judge> void PassOverKingSquares(const TChessboard& node, SquareList23& guards, Judge judge) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = kf + df, r = kr + dr;
            if ((!df && !dr) || !OnBoard(f, r) || IsBlackPiece(node.At(f, r))) continue;
            uint8_t list[32];
            const uint8_t n = ListWhiteAttackersOfSquare2(node, f, r, list);
            int attackers = 0, outside = 0, lastOutside = -1;
            for (int i = 0; i < n; ++i) {
                if (list[i] & FOUND_XRAY) continue;
                const int s = list[i] & FOUND_SQUARE_MASK;
                ++attackers;
                if (!guards.Contains(uint8_t(s))) {
                    ++outside;
                    lastOutside = s;
                }
            }
            if (attackers == 1 || outside == 1) {
                if (lastOutside >= 0 && guards.Count() < 23) guards.Add(uint8_t(lastOutside));
                if (attackers == 1) continue;
            }
            if (attackers == 0 || outside != 1) judge();
        }
}

} // namespace

bool CollectMateGuards(TChessboard& node, SquareList23& guards, const TMove& matingMove) {
    TChessboard& child = ChildOnNextRecord(node);
    TMove move = matingMove;
    const bool made = MakeWhiteMove(child, move) != 0;
    bool result = true;
    PassOverKingSquares(node, guards, [] {});
    PassOverKingSquares(node, guards, [&] { result = false; });
    if (!made || child.m_chBlackCheck == 64) return result;
    uint8_t list[32];
    const int to = matingMove.to;
    const uint8_t n = FindBlackAttackersOfSquare(child, FileOf(to), RankOf(to), list);
    const int bk = child.BlackKingSquare();
    for (int i = 0; i < n; ++i) {
        if (!(list[i] & FOUND_PINNED) || (list[i] & FOUND_XRAY)) continue;
        const int s = list[i] & FOUND_SQUARE_MASK;
        const int df = board_geometry::Sign(FileOf(s) - FileOf(bk)), dr = board_geometry::Sign(RankOf(s) - RankOf(bk));
        const int pinner = board_geometry::FirstPieceOnRay(child.m_aBoard, s, df, dr);
        if (pinner >= 0 && guards.Count() < 23) guards.Add(uint8_t(pinner));
    }
    return result;
}

bool HasHemmedWhiteAttacker(TChessboard& node, int file, int rank) {
    uint8_t list[32];
    const uint8_t n = ListWhiteAttackersOfSquare2(node, file, rank, list);
    for (int i = 0; i < n; ++i) {
        if (list[i] >= 64) continue;
        const uint8_t code = node.m_aBoard[list[i]];
        if (code == WK || code == WP) continue;
        if (AreSquaresAroundPieceWhite(node, list[i])) return true;
    }
    return false;
}

uint8_t FindUnlistedWhitePawnGuard(const TChessboard& node, int file, int rank, const SquareList23& list) {
    if (rank < 1) return NO_SQUARE;
    for (int df = -1; df <= 1; df += 2) {
        const int f = file + df;
        if (f < 0 || f > 7) continue;
        const int s = SquareOf(f, rank - 1);
        if (node.m_aBoard[s] == WP && !list.Contains(uint8_t(s))) return uint8_t(s);
    }
    return NO_SQUARE;
}

bool HasWhitePawnInArea(const TChessboard& board, int fileFrom, int rankFrom, int fileTo, int rankTo) {
    const int pawns = board.m_aPieceCounts[CNT_WP];
    if (pawns == 0) return false;
    auto inside = [&](int s) {
        return FileOf(s) >= fileFrom && FileOf(s) <= fileTo && RankOf(s) >= rankFrom && RankOf(s) <= rankTo;
    };
    if (pawns == 1) {
        for (int s = 0; s < 64; ++s)
            if (board.m_aBoard[s] == WP) return inside(s);
        return false;
    }
    for (int r = rankFrom; r <= rankTo; ++r)
        for (int f = fileFrom; f <= fileTo; ++f)
            if (OnBoard(f, r) && board.At(f, r) == WP) return true;
    return false;
}

const TChessboard* GetRootNode(const TChessboard* node) {
    while (node && node->m_pPrev) node = node->m_pPrev;
    return node;
}
