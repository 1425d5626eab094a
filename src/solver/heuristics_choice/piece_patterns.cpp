#include "solver/heuristics_choice/piece_patterns.h"

#include <cstdlib>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/board/square_lists.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/captures/captures.h"
#include "search/forcing/remote_king_pattern.h"
#include "search/forcing/single_reply_search.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/mobility/figure_list.h"
#include "chess/predicates/mobility/unblock_figures.h"
#include "chess/predicates/mobility/unblocked_figures.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "problems/problem.h"
#include "search/analysers/kings/blocked_figures.h"
#include "search/analysers/forced_mate/heuristic_trials.h"
#include "search/analysers/forced_mate/key_white_figure.h"
#include "search/analysers/forced_mate/setup_detectors.h"
#include "search/analysers/forced_mate/threat_line.h"
#include "search/analysers/searches/move_lists.h"
#include "search/heuristics/mobility/single_queen.h"
#include "search/seasnake/detection.h"
#include "search/heuristics/kings/sea_snake_patterns.h"
#include "search/seasnake/first_move_detection.h"
#include "search/heuristics/relaxation_board_tests.h"
#include "search/probes/safe_mode.h"
#include "solver/measures/black_mobility.h"
#include "solver/measures/quick_probes.h"
#include "solver/measures/sea_snake_unblock.h"

namespace {

bool IsCornerFileAndRank(int file, int rank) { return (file == 0 || file == 7) && (rank == 0 || rank == 7); }

bool OnCommonDiagonal(int a, int b) { return std::abs(FileOf(a) - FileOf(b)) == std::abs(RankOf(a) - RankOf(b)); }

// One bit per file, one byte per rank: the squares of a1-h8 and h1-a8.
constexpr uint8_t kLongDiagonals[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};

void SetProbeFlag(TChessboard& node) {
    if (node.m_pProblem) node.m_pProblem->m_bTrialSearch.store(1, std::memory_order_relaxed);
}

bool HasFirstMoveMapEntries(const TChessboard& node) {
    const TChessProblem* problem = node.m_pProblem;
    return problem && problem->m_pFirstMoveMap && !problem->m_pFirstMoveMap->empty();
}

// Both branches of a rule of two: few heavy white pieces, or Black clearly ahead.
bool FewWhiteMajorsOrBlackAhead(const TRootSurvey& sv) {
    return sv.m_nWR + sv.m_nQueens < 3 || 2 * sv.m_nWhiteMaterial / 3 < sv.m_nBlackMaterial;
}

} // namespace

void ApplyMainDiagonalRule(TChessboard& node, TRootPreparation& prep) {
    TSearchData& sd = *node.m_pSearchData;
    prep.m_bOneMobileBlackMan = 0;
    prep.m_nOneMobileBlackSquare = NO_SQUARE;
    if (sd.m_nMobileBlackPieces >= 4) return;
    SquareList23 mobile{};
    const uint8_t count = CountMobileBlackMen(node, mobile);
    prep.m_bOneMobileBlackMan = count == 1 ? 1 : 0;
    if (count != 1 || mobile.Count() != 1) return;
    const int s = mobile[0];
    if (s >= 64) return;
    prep.m_nOneMobileBlackSquare = uint8_t(s);
    const uint8_t code = node.m_aBoard[s];
    if (!IsBlackPiece(code) || !(code & BISHOP)) return;
    const int sf = FileOf(s), sr = RankOf(s);
    if (!(kLongDiagonals[sr] & (1u << sf))) return;
    const int king = node.BlackKingSquare();
    const int kf = FileOf(king), kr = RankOf(king);
    if (!IsCornerFileAndRank(kf, kr) || !OnCommonDiagonal(s, king)) return;
    // White's captures are played on the next record: White must be to move.
    if (!node.WhiteToMove()) return;

    TMove moves[64];
    const int n = node.m_bSlotsComplete ? GenerateWhiteCapturesOnSquareBySlots(node, moves, s)
                                        : GenerateWhiteCapturesOnSquare(node, moves, s);
    int bishop = -1;
    TMove replies[256];
    for (int i = 0; i < n; ++i) {
        const int from = moves[i].from;
        if (bishop < 0 && from < 64 && node.m_aBoard[from] == WB && OnCommonDiagonal(from, s) &&
            OnCommonDiagonal(from, king))
            bishop = from;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        // Every capture on s must leave Black stalemated.
        if (child.m_chBlackCheck != -1 || GenerateLegalBlackMoves(child, replies) > 0) return;
    }
    if (bishop < 0) return;
    const int bf = FileOf(bishop), br = RankOf(bishop);
    if (!IsSquareStrictlyInsideBox(uint8_t(sf), uint8_t(sr), uint8_t(kf), uint8_t(kr), uint8_t(bf), uint8_t(br))) return;
    node.m_nHeuristics |= SH_DONTLEAVEMAINDIAGONAL;
    sd.m_nMainDiagonalSquare = uint8_t(s);
    SetProbeFlag(node);
}

void DetectRootSeaSnake(TChessboard& node) {
    TSearchData& sd = *node.m_pSearchData;
    SeaSnakeRecord record{};
    DetectSeaSnake(node, record, sd.m_SeaSnakeRoute, sd.m_vSeaSnakeItems);
    if (record.m_chPendulumSquare2 == 0xFF) return;
    node.m_nHeuristics |= SH_SEASNAKE;
    // The key follows the word at once: a search of the set-up run before its
    // last key update would otherwise store under the word without the sea snake.
    node.m_nSubproblemKey = GetSubproblemKey(node);
    sd.m_SeaSnake = record;
}

void ApplySingleQueenRules(TChessboard& node, TRootPreparation& prep) {
    const TRootSurvey& sv = prep.m_Survey;
    TSearchData& sd = *node.m_pSearchData;
    if (DetectSingleQueenMate(node)) SplitPiecesForBlockade(node, sd.m_aBlockadeSquares, sd.m_aBlockadeSquares2);
    const bool onlyPawns = sv.m_nBQ + sv.m_nBR + sv.m_nBB + sv.m_nBN == 0 && sv.m_nBP > 0;
    const bool lonePiece = (sv.m_nOfficers == 1 && sv.m_nQueens == 1) || (sv.m_nOfficers == 0 && sd.m_bWhitePromotionLine);
    prep.m_bSingleQueen =
        onlyPawns && lonePiece && IsAnySingleQueenSquareFarFromWhiteKing(node, FindSingleQueenMateSquares(node)) ? 1
                                                                                                              : 0;
}

void PrelistBlockedFigures(TChessboard& node, TRootPreparation& prep) {
    const TRootSurvey& sv = prep.m_Survey;
    const TSearchData& sd = *node.m_pSearchData;
    if (node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) return;
    if (sv.m_nPlies < 7 || !FewWhiteMajorsOrBlackAhead(prep.m_Survey)) return;
    if (sd.m_nUnblockFigures >= 1 || sd.m_bFiguresSecondPass) SetDontLetFigureUnblockSquares(&node);
}

void ListKeyFigureDefenders(TChessboard& node, TRootPreparation& prep) {
    if (!(node.m_nHeuristics & SH_KEYWHITEFIGURE)) return;
    uint8_t squares[8];
    const uint8_t count = FindBlockedBlackFigures(node, squares, 0);
    if (count && FewWhiteMajorsOrBlackAhead(prep.m_Survey)) SetDontLetFigureUnblock(node, count > 8 ? 8 : count, squares);
}

void ApplySeaSnakeClosingRules(TChessboard& node, TRootPreparation& prep) {
    const TRootSurvey& sv = prep.m_Survey;
    TSearchData& sd = *node.m_pSearchData;
    if (!(node.m_nHeuristics & SH_SEASNAKE) && sd.m_bSeaSnakeProbeMoves && sv.m_nPlies >= 17) {
        TMove moves[256];
        int count = 0;
        if (node.m_chWhiteCheck != -1) {
            count = GenerateWhiteEvasions(node, moves);
        } else {
            for (int s = 0; s < 64 && count <= 256 - 32; ++s)
                if (IsWhitePiece(node.m_aBoard[s])) count += GenerateWhitePieceMoves(node, s, moves + count);
        }
        prep.m_bSeaSnakeProbe = DetectSeaSnakeAfterMoves(&node, count, moves) ? 1 : 0;
        if (!prep.m_bSeaSnakeProbe) prep.m_bSeaSnakeProbe = FindSeaSnakeActivationMoves(node) ? 1 : 0;
    }
    if (node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) PruneUnblockFigures(node, 255, &prep.m_TrialCache);
    if (!(node.m_nHeuristics & SH_SEASNAKE) && !prep.m_bSeaSnakeProbe) return;
    node.m_nHeuristics &= ~uint32_t(SH_FINDFORCEDMATE);
    const uint32_t w = node.m_nHeuristics;
    const bool restricted = (w & (SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGWITHINEXTEDGE)) ||
                            ((w & SH_KEEPKINGONTHEEDGE) && sd.m_bEdgeStrict && sd.m_bEdgeAlmostStrict);
    if (restricted && !BlackKingHasFlightSquare(node, node.m_chBlackKingFile, node.m_chBlackKingRank)) {
        node.m_nHeuristics &= ~uint32_t(SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGWITHINEXTEDGE);
        node.m_nHeuristics |= SH_KEEPKINGONTHEEDGE;
        sd.m_bEdgeStrict = 1;
        sd.m_bEdgeAlmostStrict = 0;
    }
}

void ApplyZugzwangAndUnblockRules(TChessboard& node, TRootPreparation& prep) {
    const TRootSurvey& sv = prep.m_Survey;
    TSearchData& sd = *node.m_pSearchData;
    if (HasFirstMoveMapEntries(node)) node.m_nHeuristics |= SH_ZUGZWANG;
    const uint32_t w = node.m_nHeuristics;
    if (!(w & SH_DONTLETFIGUREUNBLOCK) || IsQueenPawnLockZugzwang(node) != 0) return;
    const bool held = (w & SH_ASSERTBLACKKINGSURROUNDED) ||
                      ((w & SH_KEEPKINGONTHEEDGE) && sd.m_bEdgeStrict && sd.m_bEdgeStrictWithFlights);
    if ((sv.m_nOfficers > 1 && held) || sv.m_nBlackMaterial < sv.m_nWhiteMaterial) sd.m_bUnblockListAdded = 1;
}

void ApplyMainDiagonalKeyFigureConflict(TChessboard& node) {
    const TSearchData& sd = *node.m_pSearchData;
    const uint32_t w = node.m_nHeuristics;
    if (!(w & SH_DONTLEAVEMAINDIAGONAL) || !(w & SH_KEYWHITEFIGURE)) return;
    const int diagonal = sd.m_nMainDiagonalSquare, key = sd.m_nKeyWhiteFigureSquare;
    if (diagonal < 64 && key < 64 && OnCommonDiagonal(diagonal, key))
        node.m_nHeuristics &= ~uint32_t(SH_KEYWHITEFIGURE);
}

void ApplyRemoteKingAndSweepingRook(TChessboard& node, TRootPreparation& prep) {
    const TRootSurvey& sv = prep.m_Survey;
    if (TestRemoteBlackKingPattern(node, 1) || FindWhiteMoveWithSingleReply(node, 1))
        node.m_nFlags114 |= F114_KEYSQUARE_COMPANION;
    if (!IsSweepingWhiteRookPosition(node)) return;
    node.m_nHeuristics |= SH_SWEEPINGWHITEROOK;
    const int key = node.m_pSearchData->m_nKeyWhiteFigureSquare;
    if (!(node.m_nHeuristics & SH_KEYWHITEFIGURE) || key >= 64 || node.m_aBoard[key] != WR) return;
    if (sv.m_nWR != 1 && RankOf(key) != 0) return;
    if (IsSweepingRookPreferred(node))
        node.m_nHeuristics &= ~uint32_t(SH_KEYWHITEFIGURE);
    else
        node.m_nHeuristics &= ~uint32_t(SH_SWEEPINGWHITEROOK);
}

void ApplyFinalPiecePatternRules(TChessboard& node, TRootPreparation& prep) {
    const TRootSurvey& sv = prep.m_Survey;
    TSearchData& sd = *node.m_pSearchData;

    sd.m_bBlackPawnBlockade = CanBishopBlockadeBlackPawns(node) ? 1 : 0;
    if (sd.m_bBlackPawnBlockade && !(node.m_nHeuristics & SH_SAVEQUEENROOK)) {
        node.m_nHeuristics |= SH_SAVEQUEENROOK;
        sd.m_bSaveQueenParam = 0;
        RegisterBlackOfficersAsFigures(node);
        RegisterBlackPawnsAsFigures(node);
    }

    if (node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) {
        if (CountBlackPawnFigures(node)) sd.m_nUnblockReleased = 1;
        sd.m_bUnblockAtRoot = 1;
        sd.m_nUnblockPlies = sv.m_nPlies;
    }

    if (TChessboard* child = FindThreatLine(node)) {
        const int taken = child->m_LastMove.to;
        if (!(node.m_nHeuristics & SH_KEYWHITEFIGURE)) {
            DetectKeyWhiteFigure(*child);
            if ((child->m_nHeuristics & SH_KEYWHITEFIGURE) && sd.m_nKeyWhiteFigureSquare != taken)
                node.m_nHeuristics |= SH_KEYWHITEFIGURE;
        }
        uint8_t found[8], squares[8];
        const uint8_t count = FindBlockedBlackFigures(*child, found, 0);
        uint8_t kept = 0;
        for (int i = 0; i < count && i < 8; ++i)
            if (found[i] != taken) squares[kept++] = found[i];
        // A list the root already holds keeps its figures; the line's join it.
        if (!(node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK))
            SetDontLetFigureUnblock(node, kept, squares);
        else
            for (int i = 0; i < kept; ++i)
                AddUnblockedFigureSquare(node, squares[i]);
    }

    const uint32_t w = node.m_nHeuristics;
    if ((w & (SH_SEASNAKE | SH_KEYWHITEFIGURE | SH_DONTLETFIGUREUNBLOCK)) ==
            (SH_KEYWHITEFIGURE | SH_DONTLETFIGUREUNBLOCK) &&
        !prep.m_bSeaSnakeProbe && sv.m_nWQ + sv.m_nWR + sv.m_nWB + sv.m_nWN >= 2 &&
        !HasWhiteOfficerMoveWithoutEscape(node) && CountMobileBlackNonPawns(node) >= 2) {
        RegisterBlackOfficersAsFigures(node);
        PruneUnblockFigures(node, 255, &prep.m_TrialCache);
        SetProbeFlag(node);
    }

    const bool seaSnake = (node.m_nHeuristics & SH_SEASNAKE) || prep.m_bSeaSnakeProbe;
    if ((node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) && seaSnake && sd.m_SeaSnake.m_bPendulumStopsMate)
        RemoveSeaSnakeUnblockFigures(node, &sd.m_SeaSnake);

    if ((node.m_nHeuristics & SH_SEASNAKE) && sd.m_SeaSnake.m_bPawnPairPattern)
        node.m_nHeuristics &= ~uint32_t(SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE);
    // The figure list and the word are both in the key; the probes that
    // follow store under it, so it names them as they now stand.
    node.m_nSubproblemKey = GetSubproblemKey(node);
}
