#include "chess/movegen/make_move_filters.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/check_state.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move_material.h"
#include "chess/movegen/make_move_probe.h"
#include "chess/predicates/forcing/pass_chain.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/kings/counts.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/mobility/single_queen_pattern.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "chess/board/square_tests.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

constexpr uint32_t kEdgeHeuristics = SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED;

void SetHeuristics(TChessboard& b, uint32_t heuristics) {
    if (heuristics == b.m_nHeuristics) return;
    b.m_nHeuristics = heuristics;
    b.m_nSubproblemKey = GetSubproblemKey(b);
}

bool BlackPawnOnSecondRank(const TChessboard& b) {
    if (!b.m_aPieceCounts[CNT_BP]) return false;
    for (int s = 8; s < 16; ++s)
        if ((b.m_aBoard[s] & ~BLOCKED_PAWN_MARK) == BP) return true;
    return false;
}

// A black pawn one rank above, on a file next to it, is free to take on the square.
bool ThreatenedByBlackPawn(const TChessboard& b, int square) {
    if (!b.m_aPieceCounts[CNT_BP] || square < 0 || (square >> 3) > 5) return false;
    int f = square & 7, r = square >> 3;
    for (int df = -1; df <= 1; df += 2) {
        if (!OnBoard(f + df, r + 1)) continue;
        int p = square + 8 + df;
        if ((b.m_aBoard[p] & ~BLOCKED_PAWN_MARK) == BP && !MoveExposesBlackKing(b, f + df, r + 1, f, r)) return true;
    }
    return false;
}

} // namespace

bool CanBlackCaptureOn(TChessboard& b, int square) {
    int f = square & 7, r = square >> 3;
    bool kingNext = KingDistance(b.BlackKingSquare(), square) == 1;
    if (b.m_chBlackCheck < 0 || b.m_chBlackCheck == square) {
        if (kingNext && !IsAttackedByWhite(b, f, r)) return true;
        uint8_t found;
        if (FindBlackCapturer(b, f, r, found)) return true;
        const TMove& last = b.m_LastMove;
        if (!b.WhiteToMove() && b.m_aBoard[square] == WP && last.to == square && last.from == square - 16) {
            for (int df = -1; df <= 1; df += 2) {
                if (!OnBoard(f + df, r) || (b.m_aBoard[square + df] & ~BLOCKED_PAWN_MARK) != BP) continue;
                TMove capture = MakeMove4(square + df, square - 8);
                if (!TestBlackMovePin(b, capture)) return true;
            }
        }
        return false;
    }
    if (!kingNext) return false;
    int king = b.BlackKingSquare();
    b.m_aBoard[king] = 0;
    bool attacked = IsSquareAttackedByWhite(b, f, r);
    b.m_aBoard[king] = BK;
    return !attacked;
}

bool CanBlackCaptureWhiteHeavyPiece(TChessboard& b, uint8_t skip) {
    uint8_t code = b.m_aPieceCounts[CNT_WQ] ? WQ : WR;
    if (!b.m_aPieceCounts[code == WQ ? CNT_WQ : CNT_WR]) return false;
    for (int s = 0; s < 64; ++s)
        if (b.m_aBoard[s] == code && s != skip && CanBlackCaptureOn(b, s)) return true;
    return false;
}

void ReleaseKeySquareAfterFigureMove(TChessboard& b, int square, uint8_t code) {
    if (!(b.m_nHeuristics & SH_KEYSQUARE) || !(code & ROOK)) return;
    if (KingDistance(square, b.m_pSearchData->m_chKeySquare) != 1) return;
    b.m_nFlags114 &= uint16_t(~0x4000);
    SetHeuristics(b, b.m_nHeuristics & ~SH_KEYSQUARE);
}

void ReleaseFigureAfterWhiteCapturePastGuard(TChessboard& b, uint8_t captured, int captureSquare, int to) {
    for (uint8_t& s : b.m_aFigureSquares) {
        if (s != captureSquare) continue;
        s = NO_SQUARE;
        ReleaseKeySquareAfterFigureMove(b, to, captured);
        return;
    }
}

bool KnightEndingRejectsWhiteMove(TChessboard& b) {
    const uint8_t* n = b.m_aPieceCounts;
    if (b.m_nPlies < 2 || n[CNT_WP] || n[CNT_BP] || n[CNT_WB] || n[CNT_WR] || n[CNT_WQ] || n[CNT_WN] > 2)
        return false;
    int officers = n[CNT_BN] + n[CNT_BB] + n[CNT_BR] + n[CNT_BQ];
    int heavy = n[CNT_BR] + n[CNT_BQ];
    if (officers >= 2 && officers != heavy) return false;
    int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    bool inCheck = b.m_chBlackCheck >= 0;
    bool onEdge = (b.m_nFlags114 & F114_EDGE_MASK) == 0;
    if (officers == 0) return !(n[CNT_WN] == 2 && onEdge && inCheck && !BlackKingHasFlightSquare(b, kf, kr));
    // The check holds: no flight, and the checker cannot be taken.
    auto holds = [&] {
        return inCheck && !BlackKingHasFlightSquare(b, kf, kr) &&
               !(b.m_chBlackCheck < 64 && CanBlackCaptureOn(b, b.m_chBlackCheck));
    };
    if (officers == n[CNT_BQ]) return (!BlackKingInCorner(b) || !inCheck) && !holds();
    if (officers == heavy) return (!BlackKingInCorner(b) || BlackKingHasFlightSquare(b, kf, kr)) && !holds();
    return false;
}

void RelaxHeuristicsAfterWhiteCapturePastGuard(TChessboard& b, uint8_t captured) {
    const TSearchData* sd = b.m_pSearchData;
    const uint8_t* n = b.m_aPieceCounts;
    uint32_t h = b.m_nHeuristics;
    if (!(h & (SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED))) {
        if ((h & SH_CAPTUREKNIGHT) && captured == BN) SetHeuristics(b, h & ~(SH_KEEPKINGWITHINEXTEDGE | SH_CAPTUREKNIGHT));
        return;
    }
    int blackOfficers = n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN];
    bool bareEnough = blackOfficers == 0 || (blackOfficers == 1 && n[CNT_BB] + n[CNT_BN] == 1 && n[CNT_WQ]);
    if (b.m_nPlies <= 9 || ((h & SH_KEEPKINGONTHEEDGE) && sd->m_bEdgeStrict) || !(n[CNT_WQ] || n[CNT_WR]) ||
        !bareEnough || !sd->m_bRelaxOnBareBlack)
        return;
    bool applies = (!(h & SH_ASSERTBLACKKINGSURROUNDED) &&
                    (n[CNT_WQ] || (n[CNT_BP] < 5 && CountBlackPawnsNearBlackKing(b) < 3))) ||
                   (sd->m_bRelaxWithMinorPieces &&
                    (n[CNT_WN] + n[CNT_WB] + n[CNT_WR] + n[CNT_WQ] > 1 ||
                     (n[CNT_WQ] && KingDistance(b.WhiteKingSquare(), b.BlackKingSquare()) < 4)));
    if (!applies || CanBlackCaptureWhiteHeavyPiece(b, NO_SQUARE) || BlackPawnOnSecondRank(b)) return;
    if (!(h & SH_ASSERTBLACKKINGSURROUNDED)) h = (h & ~SH_KEEPKINGONTHEEDGE) | SH_KEEPKINGWITHINEXTEDGE;
    else h &= ~SH_ASSERTBLACKKINGSURROUNDED;
    if (n[CNT_WR] + n[CNT_WQ] == 1) h |= SH_SAVEQUEENROOK;
    SetHeuristics(b, h);
}

void ReleaseEdgeHeuristicsAfterQueenPromotion(TChessboard& b, int to) {
    const TSearchData* sd = b.m_pSearchData;
    const uint8_t* n = b.m_aPieceCounts;
    uint32_t h = b.m_nHeuristics;
    if (!(h & kEdgeHeuristics)) return;
    if (sd->m_bEdgeStrict && !(h & (SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED))) return;
    if (n[CNT_WN] + n[CNT_WB] + n[CNT_WR] + n[CNT_WQ] < 2 || sd->m_bKeepEdgeOnQueenPromotion) return;
    bool alongFileOrRank = (to & 7) == b.m_chBlackKingFile || (to >> 3) == b.m_chBlackKingRank;
    if (b.m_chBlackCheck == to && alongFileOrRank && !CanBlackCaptureOn(b, to)) SetHeuristics(b, h & ~kEdgeHeuristics);
}

void TestKeyWhiteFigureAfterBlackKingMovePastGuard(TChessboard& b, const TMove& move) {
    TSearchData* sd = b.m_pSearchData;
    if (sd->m_bKeyFigureTestBusy) return;
    sd->m_bKeyFigureTestBusy = 1;
    int key = sd->m_nKeyWhiteFigureSquare;
    int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    int df = kf - (key & 7), dr = kr - (key >> 3);
    bool onKeyLine = sd->m_bKeyFigureOnLine ? (df == 0 || dr == 0) : Abs(df) == Abs(dr);
    if (!onKeyLine) {
        b.m_LastMove = move;
        b.m_chWhiteCheck = CheckStateAfterMove<false>(b, move.from, move.to, false);
        --b.m_nPlies;
        b.m_chBlackCheck = -1;
        TMove found[1];
        if (b.m_nPlies < 3 || !FindShuffleForcingCheck(b, found))
            SetHeuristics(b, b.m_nHeuristics & ~SH_KEYWHITEFIGURE);
        ++b.m_nPlies;
    }
    sd->m_bKeyFigureTestBusy = 0;
}

void MarkEdgeLeaveAfterBlackKingMove(TChessboard& b, const TMove& move) {
    if (!(move.promo & MOVE_MARK_20)) return;
    TSearchData* sd = b.m_pSearchData;
    int edge = (b.m_nFlags114 & F114_EDGE_MASK) >> F114_EDGE_SHIFT;
    if (b.m_nHeuristics & SH_KEEPKINGONTHEEDGE) {
        if (sd->m_bEdgeStrict ? !BlackKingInCorner(b) : edge != 0) b.m_nFlags114 |= 0x100;
    }
    if ((b.m_nHeuristics & SH_KEEPKINGWITHINEXTEDGE) && edge >= 2) b.m_nFlags114 |= 0x100;
    if (b.m_nFlags114 & 0x100) {
        b.m_nSubproblemKey = GetSubproblemKey(b);
        // The departure was granted for D moves (the edge heuristics' deferral).
        sd->m_shEdgeLeavePly = int16_t(std::max(1, int(b.m_nPlies) - 2 * int(sd->m_nWithinEdgeD)));
    }
}

uint8_t LiftSingleWhiteMinorPiece(TChessboard& b, uint8_t& square) {
    const uint8_t* n = b.m_aPieceCounts;
    if (n[CNT_WB] + n[CNT_WN] != 1) return 0;
    int p = 0;
    while (b.m_aBoard[p] != WB && b.m_aBoard[p] != WN) ++p;
    uint8_t code = b.m_aBoard[p];
    int king = b.BlackKingSquare();
    int df = (p & 7) - (king & 7), dr = (p >> 3) - (king >> 3);
    bool orthogonal = df == 0 || dr == 0;
    bool diagonal = Abs(df) == Abs(dr);
    bool masks = (orthogonal || (code == WN && diagonal)) && board_geometry::LineIsClear(b.m_aBoard, p, king);
    if (masks) {
        uint8_t mask = orthogonal ? 0x48 : 0x44;
        int beyond = board_geometry::FirstPieceOnRay(b.m_aBoard, p, Sign(df), Sign(dr));
        if (beyond >= 0 && (b.m_aBoard[beyond] & mask) == mask) return 0;
    }
    b.m_aBoard[p] = 0;
    --b.m_aPieceCounts[code == WB ? CNT_WB : CNT_WN];
    square = uint8_t(p);
    return code;
}

void SwitchSingleQueenHeuristicsPastGuard(TChessboard& b, bool blackCaptured) {
    TSearchData* sd = b.m_pSearchData;
    const uint8_t* n = b.m_aPieceCounts;
    const TChessboard* parent = b.m_pPrev;
    bool whiteChanged = parent && (LastMoveCaptured(*parent) || parent->m_LastMove.Kind() != 0);
    if (!blackCaptured && !whiteChanged) return;
    if (sd->m_nQuickerMateNesting || sd->m_nShortMateNesting) return;
    if (b.m_nHeuristics & SH_SINGLEQUEENMATE) {
        ProbeGlobalRegisterAfterMove(b, TProbeVariant::SingleQueen, true);
        return;
    }
    if (b.m_nHeuristics & SH_FINDFORCEDMATE) return;
    int minors = n[CNT_WB] + n[CNT_WN];
    if (minors > 1) return;
    uint8_t lifted = 0, liftedSquare = NO_SQUARE;
    if (minors == 1 && !(lifted = LiftSingleWhiteMinorPiece(b, liftedSquare))) return;
    if (!DetectSingleQueenMate(b)) {
        if (lifted) PutPiece(b, liftedSquare, lifted);
        return;
    }
    if (!lifted) {
        SplitPiecesForBlockade(b, sd->m_aBlockadeSquares, sd->m_aBlockadeSquares2);
        ProbeGlobalRegisterAfterMove(b, TProbeVariant::SingleQueen);
        b.m_nSubproblemKey = GetSubproblemKey(b);
        return;
    }
    uint32_t h = b.m_nHeuristics & ~SH_SINGLEQUEENMATE;
    b.m_nFlags114 |= 0x1000;
    int queen = 0;
    while (b.m_aBoard[queen] != WQ) ++queen;
    if (!(ThreatenedByBlackPawn(b, queen) && ThreatenedByBlackPawn(b, liftedSquare))) h |= SH_DONTLOSEANYFIGURES;
    b.m_nHeuristics = h;
    b.m_nSubproblemKey = GetSubproblemKey(b);
    PutPiece(b, liftedSquare, lifted);
}
