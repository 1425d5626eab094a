#include "search/ordering/white_move_setup.h"

#include <algorithm>
#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/checks/heavy_piece_patterns.h"
#include "search/forcing/remote_king_pattern.h"
#include "search/forcing/single_reply_search.h"
#include "chess/predicates/kings/king_area.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/mobility/cover_mobility.h"
#include "chess/predicates/mobility/figure_list.h"
#include "chess/predicates/mobility/shut_in_pieces.h"
#include "problems/problem.h"
#include "search/analysers/kings/blocked_figures.h"
#include "search/analysers/candidate/root_preanalysis.h"
#include "search/analysers/kings/king_zone_patterns.h"
#include "search/analysers/material/capture_reply_tests.h"
#include "search/analysers/pawns/pawn_route_tests.h"
#include "search/analysers/material/small_patterns.h"
#include "search/findmate/level_support.h"
#include "search/heuristics/branches/material_cutoffs.h"
#include "search/analysers/searches/move_lists.h"
#include "search/heuristics/mobility/ordering_predicates.h"
#include "search/ordering/frame_board_tests.h"
#include "search/ordering/general/general_scorer_facts.h"
#include "chess/board/square_tests.h"
#include "chess/queries/reach_tests.h"
#include "chess/board/piece_kinds.h"

namespace {

// Node flag bits the set-up reads or changes.
constexpr uint16_t F112_TWO_SIDED_RACE = 0x4;   // with F112_LONG_PROBLEM: pawn races on both sides
constexpr uint16_t F112_ENDGAME_BY_PATTERN = 0x8;
constexpr uint16_t F112_FEW_FLIGHTS_ENDING = 0x100;
constexpr uint16_t F114_SINGLE_QUEEN = 0x1000;
constexpr uint16_t F114_REMOTE_KING_MODE = 0x4000;

// The heuristics that keep the black king confined, for the dynamic switch
// (SH_SAVEQUEEN/ROOK counts there) and for the lone-queen rule (it does not).
constexpr uint32_t kConfiningWithSaveQueen =
    SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_SAVEQUEENROOK | SH_ASSERTBLACKKINGSURROUNDED;
constexpr uint32_t kConfining = SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED;

bool IsRoot(const TChessboard& node) { return node.m_nPlies == node.m_nRootPlies; }
bool IsWhiteInCheck(const TChessboard& node) { return node.m_chWhiteCheck >= 0; }

int CountBlackNeighbours(const TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    int n = 0;
    for (int r = kr - 1; r <= kr + 1; ++r)
        for (int f = kf - 1; f <= kf + 1; ++f)
            if ((f != kf || r != kr) && OnBoard(f, r) && IsBlackPiece(node.At(f, r))) ++n;
    return n;
}

int Material(const uint8_t* n, bool white) {
    const int o = white ? 0 : 1;
    return 9 * n[CNT_WQ + o] + 5 * n[CNT_WR + o] + 3 * n[CNT_WB + o] + 3 * n[CNT_WN + o] + n[CNT_WP + o];
}

bool HasWhitePawnOnRanks78(const TChessboard& node) {
    for (int s = 48; s < 64; ++s)
        if (node.m_aBoard[s] == WP) return true;
    return false;
}

// The remote-king mode ends when White has just taken a listed figure.
bool RemoteKingModeEnds(const TChessboard& node) {
    const TChessboard* parent = node.m_pPrev;
    if (!parent || !(parent->m_nHeuristics & SH_DONTLETFIGUREUNBLOCK)) return false;
    const TChessboard* grand = parent->m_pPrev;
    if (!grand) return false;
    const int to = parent->m_LastMove.to;
    if (to > 63 || grand->m_aBoard[to] == EMPTY) return false;
    const int count = std::min<int>(node.m_pSearchData->m_nUnblockFigures, 8);
    for (int i = 0; i < count; ++i)
        if (grand->m_aFigureSquares[i] == to) return true;
    return false;
}

void RunRouteTest(TChessboard& node, WhiteMoveSortFacts& facts) {
    facts.chRouteSquare = int8_t(FindWhiteKingRouteStepWithPromotions(node));
    if (facts.chRouteSquare != -1) return;
    uint8_t shutIn[16];
    const int listed = std::min<int>(ListShutInWhitePieces(node, shutIn), 15);
    const int wk = node.WhiteKingSquare();
    for (int i = 0; i < listed; ++i) {
        const int s = shutIn[i];
        if (KingDistance(s, wk) <= 1 && PieceAttacksSquare(node, s, wk)) {
            const uint8_t t = FindUnattackedSquareInBox(node, wk, s);
            if (t != NO_SQUARE && IsKingRouteStepOnSquare(node, s)) {
                facts.chRouteSquare = int8_t(t);
                return;
            }
        } else {
            TMove move{};
            if (FindMoveOpeningKingRoute(node, s, move)) {
                facts.chRouteMoveFrom = move.from;
                facts.chRouteMoveTo = move.to;
                return;
            }
        }
    }
}

// Every condition of the dynamic SH_DONTLETFIGUREUNBLOCK switch but the
// list of blocked figures, cheapest first.
bool DynamicUnblockMayRun(TChessboard& node) {
    const TSearchData& sd = *node.m_pSearchData;
    const uint8_t* n = node.m_aPieceCounts;
    if (!(node.m_nFlags114 & F114_NEW_BOARD) || node.m_nRelaxStage != 1) return false;
    if ((node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) || !sd.m_bApplyDLFUDynamically) return false;
    if (!(node.m_nHeuristics & kConfiningWithSaveQueen)) return false;
    if (n[CNT_WR] + n[CNT_WQ] > 2) return false;
    if (n[CNT_BQ] == 0 && Material(n, false) <= Material(n, true)) return false;
    if (IsRoot(node) || !node.m_pPrev || IsWhiteInCheck(node)) return false;
    // Only the outermost ordering: the pre-analysis raises the nesting once.
    if (sd.m_nOrderingNesting != sd.m_bInRootOrdering + 1) return false;
    if (sd.m_nQuickerMateNesting != 0 || sd.m_nShortMateNesting != 0) return false;
    if (sd.m_pRootBoard && sd.m_pRootBoard->BlackKingSquare() == node.BlackKingSquare()) return false;
    if (!IsSquareAttackedByBlack2(node, node.m_chBlackKingFile, node.m_chBlackKingRank)) return false;
    if (CountBlackOfficersNextToBlackKing(node) <= CountBlackOfficersNextToBlackKing(*node.m_pPrev) &&
        !TestRemoteBlackKingPattern(node, 0))
        return false;
    if (FlightsWithKingLifted(node) > 1) return false;
    // A capture of a black officer that keeps its piece and checks or
    // threatens mate settles the node without the blocked-figure rule.
    return !HasSafeForcingCapture(node);
}

void ClearFigureLists(TChessboard& node) {
    TSearchData& sd = *node.m_pSearchData;
    sd.m_bUnblockSwitchedDynamically = 0;
    sd.m_nUnblockFigures = 0;
    std::memset(node.m_aFigureSquares, 0xFF, sizeof node.m_aFigureSquares);
    std::memset(sd.m_aUnblockSquares, 0xFF, sizeof sd.m_aUnblockSquares);
}

void SwitchUnblockDynamically(TChessboard& node, WhiteMoveSortFacts& facts, uint8_t* unblockSwitchedOn) {
    if (!DynamicUnblockMayRun(node)) return;
    uint8_t figures[8];
    const int listed = std::min<int>(FindBlockedBlackFigures(node, figures, 1), 8);
    if (listed < 1) return;
    if (!((figures[0] < 64 && node.m_aBoard[figures[0]] == BQ) ||
          (listed >= 2 && AnyBlackRookOrQueenOnSquares(node, listed, figures))))
        return;
    TSearchData& sd = *node.m_pSearchData;
    SetDontLetFigureUnblock(node, uint8_t(listed), figures);
    facts.bUnblockSwitchedOn = true;
    sd.m_bUnblockSwitchedDynamically = 1;

    bool keySquareOn = false;
    const int bk = node.BlackKingSquare();
    if (node.m_LastMove.to == bk && !(node.m_nHeuristics & SH_KEYSQUARE)) {
        const int s = FindMostValuableFigureSquare(node);
        if (s < 64 && PieceAttacksSquare(node, s, bk)) {
            node.m_nHeuristics |= SH_KEYSQUARE;
            keySquareOn = true;
            sd.m_chKeySquare = uint8_t(bk);
            if (node.m_aPieceCounts[CNT_WN] == 0) KeepOnlyFigureOn(node, uint8_t(s));
            findmate::RecomputeSubproblemKey(node);
        }
    }

    if (TestRemoteBlackKingPattern(node, 1)) {
        node.m_nFlags114 |= F114_REMOTE_KING_MODE;
        facts.bRemoteKingMode = true;
        CollectRemoteKingSquares(node);
        facts.chRouteSquare = int8_t(FindWhiteKingRouteStepWithPromotions(node));
        if (!sd.m_pParentState || sd.m_nSchedulerLevel != 0)
            if (node.m_pProblem) node.m_pProblem->SetCoreMarker();
        if (unblockSwitchedOn) *unblockSwitchedOn = 1;
    } else if (FindWhiteMoveWithSingleReply(node, 1)) {
        node.m_nHeuristics &= ~uint32_t(SH_DONTLETFIGUREUNBLOCK);
        if (keySquareOn) node.m_nHeuristics &= ~uint32_t(SH_KEYSQUARE);
        facts.bUnblockSwitchedOn = false;
        ClearFigureLists(node);
        findmate::RecomputeSubproblemKey(node);
    } else if (unblockSwitchedOn) {
        *unblockSwitchedOn = 1;
    }
}

int8_t LoneQueenMode(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_WQ] != 1 || n[CNT_WR] || n[CNT_WB] || n[CNT_WN]) return 0;
    const int blackPieces = n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN];
    if (blackPieces >= 2 || n[CNT_BQ] + n[CNT_BR] == 1) {
        const TSearchData& sd = *node.m_pSearchData;
        const bool anyInactive =
            sd.m_nInactiveQueens | sd.m_nInactiveRooks | sd.m_nInactiveBishops | sd.m_nInactiveKnights;
        if (anyInactive && CountMobileBlackPieces(node, 0) <= 1 && FindAdvancedBlackPawn(node) < 64) return -1;
        return 0;
    }
    const int neighbours = CountBlackNeighbours(node);
    const bool onEdge = BlackKingOnEdge(node);
    if (neighbours <= 2) {
        if (!onEdge) return 1;
        const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
        const bool corner = (kf == 0 || kf == 7) && (kr == 0 || kr == 7);
        if (neighbours <= 1 && !corner) return 1;
    }
    if (KingDistance(node.WhiteKingSquare(), node.BlackKingSquare()) > 3 && CountWhitePawnsNearBlackKing(node) == 0 &&
        !HasWhitePawnOnRanks78(node))
        return 1;
    if (n[CNT_WP] || onEdge) return 0;
    return neighbours <= 3 ? 1 : 0;
}

// A lone white queen on the rook file above the black king, with a black
// bishop pinned between them next to the king.
bool IsPinnedBishopPattern(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_WQ] != 1 || n[CNT_WR] || n[CNT_WB] || n[CNT_WN] || n[CNT_WP]) return false;
    if (!node.m_bSlotsComplete || n[CNT_BB] == 0 || IsWhiteInCheck(node)) return false;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    const int q = node.m_aWhitePieceSquares[SLOT_Q];
    if ((kf != 0 && kf != 7) || q > 63 || FileOf(q) != kf || RankOf(q) <= kr) return false;
    if (KingDistance(node.WhiteKingSquare(), node.BlackKingSquare()) != 2) return false;
    if (node.At(kf, kr + 1) != BB) return false;
    for (int r = kr + 2; r < RankOf(q); ++r)
        if (node.At(kf, r) != EMPTY && node.At(kf, r) != BB) return false;
    return AreBlackPawnsHarmless(node);
}

bool IsEndgameByMaterialRules(TChessboard& node, WhiteMoveSortFacts& facts, bool shallowDepth) {
    const uint8_t* n = node.m_aPieceCounts;
    const uint16_t f112 = node.m_nFlags112;
    const bool longProblem = (f112 & F112_LONG_PROBLEM) != 0;
    const bool onEdge = BlackKingOnEdge(node);
    const int heavy = n[CNT_WR] + n[CNT_WQ];
    const int minor = n[CNT_WB] + n[CNT_WN];
    int flights = -1; // counted on first use
    auto Flights = [&] { return flights >= 0 ? flights : (flights = FlightsWithKingLifted(node)); };

    if (longProblem && (f112 & F112_TWO_SIDED_RACE) && facts.nWhiteQueens == 0) return true;
    if (facts.nWhitePieces == 0) return true;
    if (node.m_nHeuristics & SH_CAPTUREKNIGHT) return true;
    if (f112 & F112_ENDGAME_BY_PATTERN) return true;
    if (node.m_nFlags114 & F114_SINGLE_QUEEN) return true;
    if ((f112 & F112_FEW_FLIGHTS_ENDING) && n[CNT_WQ] == 0 && !onEdge && n[CNT_WR] + minor <= 1 && Flights() >= 2)
        return true;
    if (longProblem && heavy == 0) {
        if (facts.nBlackPieces == 0 && !HasKingEdgeHeuristic(node, true)) return true;
        if (!onEdge && Flights() >= 3) return true;
    }
    if ((node.m_nColorPlay & 3) + facts.nLoneQueenMode > 0) return true;
    if (facts.bCaptureLeadsToRace || facts.bPawnRaceBothSides || facts.nPawnCatchMode != 0) return true;
    if (shallowDepth && heavy < 2) return true;
    facts.nLockedPosition = IsLockedPosition(node) ? 1 : 0;
    if (facts.nLockedPosition) return true;

    if (heavy >= 2) return false;
    if (heavy == 0) return minor <= 1 && Flights() >= 3;
    if (minor > 1) return false;

    const int neighbours = CountBlackNeighbours(node);
    const int distance = KingDistance(node.WhiteKingSquare(), node.BlackKingSquare());
    const int pawnsNear = CountWhitePawnsNearBlackKing(node);
    if (n[CNT_WR] == 1) {
        if (pawnsNear > 1) return false;
        if (!onEdge) {
            if (Flights() >= 5) return true;
            if (Flights() < 2 || neighbours > std::max(2, Flights()) || distance <= 3) return false;
            return true;
        }
        return !(distance <= 4 || pawnsNear != 0 || neighbours > 1);
    }

    // One queen, at most one minor piece.
    const int blackMinor = n[CNT_BN] + n[CNT_BB];
    const int blackHeavy = n[CNT_BR] + n[CNT_BQ];
    if (!onEdge) {
        if (!(distance <= 3 || blackMinor > 1 || blackHeavy > 0 || pawnsNear != 0 || neighbours != 0)) return true;
        if (n[CNT_WP] + n[CNT_WB] == 0 && !(node.m_nHeuristics & kConfining)) return true;
    } else if (!(n[CNT_WB] != 0 || n[CNT_WN] > 1 || blackMinor != 1 || blackHeavy > 0 || distance <= 4 ||
                 pawnsNear != 0 || neighbours != 0)) {
        return true;
    }
    if (n[CNT_WB] != 1) return false;
    if (onEdge && distance < 4) return false;
    if (blackHeavy > 0) return false;
    const int bishop = FindWhiteBishopSquare(node);
    if (bishop < 64 && !IsWhiteBishopShutIn(node, bishop) &&
        CanReachZoneAlongDiagonal(node.m_aBoard, bishop, node.BlackKingSquare()) &&
        HasUsefulBishopStep(node, bishop))
        return false;
    const int q = WhiteQueenSlotSquareOrNone(node);
    const int limit = q < 64 && KingDistance(q, node.BlackKingSquare()) == 2 && neighbours == 0 ? 1 : 2;
    return Flights() >= limit;
}

// Bishop and rook-file pawns against pawns, where the bishop cannot cover the
// promotion square but Black's pawns hold the file: worth the general scorer.
bool IsBlockedRookPawnEnding(const TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_WB] != 1 || n[CNT_WQ] || n[CNT_WR] || n[CNT_WN] || n[CNT_BQ] || n[CNT_BR] || n[CNT_BB] || n[CNT_BN])
        return false;
    if (n[CNT_WP] == 0 || n[CNT_BP] == 0) return false;
    int file = -1, lowest = 8, bishop = -1;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (code == WB) bishop = s;
        if (code != WP) continue;
        if (FileOf(s) != 0 && FileOf(s) != 7) return false;
        if (file >= 0 && FileOf(s) != file) return false;
        file = FileOf(s);
        lowest = std::min(lowest, RankOf(s));
    }
    if (file < 0 || bishop < 0) return false;
    if (SquareColour(bishop) == SquareColour(SquareOf(file, 7))) return false;
    bool onFile = false, beside = false;
    const int besideFile = file == 0 ? 1 : 6;
    for (int r = lowest + 1; r < 7; ++r)
        onFile = onFile || (node.At(file, r) & ~BLOCKED_PAWN_MARK) == BP;
    for (int r = lowest + 1; r < 8; ++r)
        beside = beside || (node.At(besideFile, r) & ~BLOCKED_PAWN_MARK) == BP;
    return onFile && beside;
}

} // namespace

TWhiteMoveScorer SetUpWhiteMoveSort(TChessboard& node, WhiteMoveSortFacts& facts, bool shallowDepth,
                                    uint8_t* unblockSwitchedOn) {
    TSearchData& sd = *node.m_pSearchData;
    const TChessProblem* problem = node.m_pProblem;
    const uint8_t* n = node.m_aPieceCounts;

    // Key figure: without one, the empty move and score pair (no square, score 0).
    const MoveScorePair none = MakeMoveScorePair(TMove::FromU32(0xFFFFFFFFu), 0);
    uint8_t key[2];
    CopyMoveScorePair(key, reinterpret_cast<const uint8_t*>(&none));
    if (node.m_nHeuristics & SH_KEYWHITEFIGURE) FindKeyWhiteFigure(node, key);
    facts.chKeyFigureSquare = key[0];
    facts.chKeyFigureKind = key[1];
    facts.bKeyFigureAttacked =
        facts.chKeyFigureSquare < 64 &&
        IsSquareAttackedByBlack(node, FileOf(facts.chKeyFigureSquare), RankOf(facts.chKeyFigureSquare));

    // Safe mode, move number and hints.
    facts.bSafeMode = node.m_nRelaxStage >= 2 || (problem && problem->m_bSafeMode.load() != 0);
    facts.nMoveNumber = int16_t((int(node.m_nRootPlies) - int(node.m_nPlies)) / 2 + 1);
    facts.bSortIndicationsApply = false;
    if (problem && sd.m_nQuickerMateNesting == 0) {
        const TSortIndicationMap& map = *problem->m_mapMainVariantSortIndications;
        facts.bSortIndicationsApply = !map.empty() && map.rbegin()->first >= facts.nMoveNumber;
    }
    facts.bHintScoring =
        ((node.m_nFlags112 & F112_PREFERRED_MOVES) && sd.m_nQuickerMateNesting == 0) || facts.bSortIndicationsApply;
    facts.bHintMatched = false;

    // The remote-king route.
    facts.chRouteSquare = -1;
    facts.bRemoteKingMode = (node.m_nFlags114 & F114_REMOTE_KING_MODE) != 0;
    facts.chRouteMoveFrom = facts.chRouteMoveTo = 0;
    if (facts.bRemoteKingMode) {
        const bool keySquareElsewhere = (node.m_nHeuristics & SH_KEYSQUARE) && sd.m_chKeySquare < 64 &&
                                        sd.m_chKeySquare != node.BlackKingSquare();
        const bool unblockOffBelowRoot = !(node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) && !IsRoot(node);
        if (!keySquareElsewhere && !unblockOffBelowRoot) {
            if (RemoteKingModeEnds(node))
                node.m_nFlags114 &= uint16_t(~F114_REMOTE_KING_MODE);
            else
                RunRouteTest(node, facts);
        }
    }

    // Material.
    facts.nWhiteQueens = n[CNT_WQ];
    if (IsWhiteInCheck(node) && n[CNT_WQ] != 0 && (node.m_nFlags112 & F112_LONG_PROBLEM) &&
        (node.m_nFlags112 & F112_TWO_SIDED_RACE)) {
        uint8_t endangered = 0;
        if (IsWhiteQueenEndangered(node, endangered)) facts.nWhiteQueens = uint8_t(n[CNT_WQ] - 1);
    }
    facts.nWhitePieces = uint8_t(n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN]);
    facts.nBlackPieces = uint8_t(n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN]);

    facts.bUnblockSwitchedOn = false;
    SwitchUnblockDynamically(node, facts, unblockSwitchedOn);

    facts.nLoneQueenMode = LoneQueenMode(node);
    facts.nLockedPosition = -1;
    facts.nPawnCatchMode = int8_t(GetPawnCatchMode(node));
    facts.bPinnedBishopPattern = IsPinnedBishopPattern(node);
    if (facts.nPawnCatchMode < 0) {
        facts.nPawnCatchMode = 0;
        facts.bPawnRaceBothSides = true;
        facts.bNoMoveTableSwitch = IsRookAgainstSplitPawns(node);
    } else {
        facts.bPawnRaceBothSides = false;
        facts.bNoMoveTableSwitch = false;
    }
    facts.bCaptureLeadsToRace = CaptureLeadsToPawnRace(node);
    facts.bTwoPawnCatch = 0;

    // Choice of scorer.
    bool general;
    if ((node.m_nHeuristics & SH_FINDFORCEDMATE) && (!IsRoot(node) || facts.nWhitePieces > 2)) {
        general = true;
    } else {
        bool endgame = IsEndgameByMaterialRules(node, facts, shallowDepth);
        // A black promotion to a rook or queen that White does not attack
        // may end the two-sided race: ask the rules once more without it.
        if (endgame && node.m_pPrev && (node.m_LastMove.promo & PROMO_ROOK) &&
            (node.m_nFlags112 & F112_LONG_PROBLEM) && (node.m_nFlags112 & F112_TWO_SIDED_RACE) &&
            n[CNT_WR] + n[CNT_WQ] == 0 && node.m_LastMove.to < 64 &&
            !IsAttackedByWhite(node, FileOf(node.m_LastMove.to), RankOf(node.m_LastMove.to))) {
            node.m_nFlags112 &= uint16_t(~F112_TWO_SIDED_RACE);
            endgame = IsEndgameByMaterialRules(node, facts, shallowDepth);
        }
        general = !endgame || IsBlockedRookPawnEnding(node);
    }

    if (general) {
        sd.m_bGeneralScoring = 1;
        return TWhiteMoveScorer::General;
    }
    if (facts.nLockedPosition == -1) facts.nLockedPosition = IsLockedPosition(node) ? 1 : 0;
    sd.m_bGeneralScoring = 0;
    return TWhiteMoveScorer::Endgame;
}

bool IsRootEndgameHandOver(TChessboard& node, int kept, int longestRun, const TMove& first) {
    if (!IsRoot(node) || kept < 16) return false;
    const uint8_t* n = node.m_aPieceCounts;
    const int pieces = n[CNT_WQ] + n[CNT_BQ] + n[CNT_WR] + n[CNT_BR] + n[CNT_WB] + n[CNT_BB] + n[CNT_WN] + n[CNT_BN];
    if (pieces > 3 || longestRun <= 7 * kept / 10) return false;
    return !IsCheckingMove(&node, first);
}
