// The general scorer's loop over White's moves: one analysis per move, the
// early outcomes (dropped, hints, useless, marked), the full scoring through
// its stages, the final byte, and everything after the loop.
#include <algorithm>
#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/captured_man.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/make_move_filters.h"
#include "chess/queries/black_pieces_to_square.h"
#include "problems/problem.h"
#include "problems/solving_control.h"
#include "search/analysers/candidate/candidate_move.h"
#include "search/analysers/kings/king_zone_patterns.h"
#include "search/analysers/searches/short_search_wrappers.h"
#include "search/ordering/general/general_scorer.h"
#include "search/ordering/general/general_scorer_base.h"
#include "search/ordering/general/general_scorer_facts.h"
#include "search/ordering/general/general_scorer_hints.h"
#include "search/ordering/general/general_scorer_stages.h"
#include "search/ordering/white_move_setup.h"
#include "chess/board/square_tests.h"

namespace {

constexpr uint16_t F114_TWO_ROOKS_NET = 0x200;
constexpr int kMaxMoves = 256;

bool WhiteInCheck(const TChessboard& node) { return node.m_chWhiteCheck >= 0; }
using board_geometry::Sign;

// The key figure stands on a line with the black king (files and ranks when
// the search data says so, else diagonals) and the move leaves that line;
// `dx`, `dy` are then the ray's step from the king towards the figure.
bool LeavesKingLine(const TChessboard& node, const TMove& move, int& dx, int& dy) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    const int ff = FileOf(move.from), fr = RankOf(move.from);
    const int tf = FileOf(move.to), tr = RankOf(move.to);
    if (ff == kf && fr == kr) return false;
    if (node.m_pSearchData->m_bKeyFigureOnLine) {
        if (ff == kf) {
            dx = 0, dy = Sign(fr - kr);
            return tf != kf;
        }
        if (fr == kr) {
            dx = Sign(ff - kf), dy = 0;
            return tr != kr;
        }
        return false;
    }
    if (std::abs(ff - kf) != std::abs(fr - kr)) return false;
    dx = Sign(ff - kf), dy = Sign(fr - kr);
    const int ddf = tf - kf, ddr = tr - kr;
    return !(std::abs(ddf) == std::abs(ddr) && Sign(ddf) == dx && Sign(ddr) == dy);
}

template <TAnalyserInstance I>
int16_t Analyse(TChessboard* node, TMoveAnalysis& record, bool quick, bool countPinned, bool trackCheckKind) {
    return AnalyseCandidateMove<I>(node, record, quick, countPinned, false, trackCheckKind);
}

int16_t AnalyseSingle(TChessboard& node, TMoveAnalysis& record, bool quick, bool countPinned, bool track) {
    return (node.m_nHeuristics & SH_SWEEPINGWHITEROOK)
               ? Analyse<TAnalyserInstance::SweepingRookSingle>(&node, record, quick, countPinned, track)
               : Analyse<TAnalyserInstance::PlainSingle>(&node, record, quick, countPinned, track);
}

int16_t AnalyseList(TChessboard& node, TMoveAnalysis& record, bool quick, bool countPinned, bool track) {
    return (node.m_nHeuristics & SH_SWEEPINGWHITEROOK)
               ? Analyse<TAnalyserInstance::SweepingRookList>(&node, record, quick, countPinned, track)
               : Analyse<TAnalyserInstance::PlainList>(&node, record, quick, countPinned, track);
}

// The queen-and-bishop tie-break after the sort: two queen moves from one
// square, with equal scores, to inner squares close to a black king near the
// edge; the one that leaves Black fewer squares goes first.
void BreakQueenBishopTie(TChessboard& node, TMove* moves) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    static constexpr int kEdge[8] = {0, 1, 2, 3, 3, 2, 1, 0};
    const bool corner = (kf == 0 || kf == 7) && (kr == 0 || kr == 7);
    if (corner || kEdge[kf] + kEdge[kr] >= 3) return;
    const TMove& a = moves[0];
    const TMove& b = moves[1];
    auto inner = [](int s) { return FileOf(s) >= 1 && FileOf(s) <= 6 && RankOf(s) >= 1 && RankOf(s) <= 6; };
    if (!inner(a.to) || !inner(b.to) || a.from != b.from || node.m_aBoard[a.from] != WQ || a.score != b.score)
        return;
    const uint8_t* n = node.m_aPieceCounts;
    if (!(node.m_nHeuristics & SH_FINDFORCEDMATE) || n[CNT_WP] != 0 || n[CNT_WQ] != 1 || n[CNT_WB] != 1 ||
        n[CNT_WR] != 0 || n[CNT_WN] != 0)
        return;
    const int want = (node.m_nFlags114 & F114_EDGE_MASK) == 0 ? 2 : 1;
    auto dist = [&](int s) { return std::abs(FileOf(s) - kf) + std::abs(RankOf(s) - kr); };
    if (dist(a.to) != want || dist(b.to) != want) return;
    const int va = CountUnguardedSquaresOnRay(node, kf, kr, FileOf(a.to) - kf, RankOf(a.to) - kr);
    const int vb = CountUnguardedSquaresOnRay(node, kf, kr, FileOf(b.to) - kf, RankOf(b.to) - kr);
    if (vb < va) std::swap(moves[0], moves[1]);
}

// Re-scores a run of equal leading scores with the list analyser.
void RescoreTies(TChessboard& node, TMove* moves, int ties, const TGeneralScorerFacts& g) {
    const bool quick = node.m_nPlies <= 41 && g.chSafePromotionPawn == 0xFF;
    const bool track = WhiteInCheck(node) && !g.bWhiteCaptureInCheck;
    uint8_t low = 255, high = 0;
    for (int i = 0; i < ties; ++i) {
        TMoveAnalysis record;
        InitMoveAnalysis(record, moves[i], g.bHasSafeCheck, int8_t(g.chSafePromotionPawn),
                         uint16_t(g.nKingZoneAttack));
        AnalyseList(node, record, quick, g.nPinnedWhitePieces != 0, track);
        moves[i].score = record.m_nScore;
        low = std::min(low, moves[i].score);
        high = std::max(high, moves[i].score);
    }
    if (low != high)
        std::sort(moves, moves + ties, // no temporary buffer: this runs inside the search
                  [](const TMove& a, const TMove& b) { return a.score < b.score; });
}

} // namespace
TGeneralScorerTerms ReadScorerTerms(const TMoveAnalysis& a) {
    TGeneralScorerTerms t;
    t.bGivesCheck = a.m_bCheck;
    t.bRemember = a.m_bMate;
    t.bDiscoveredCheck = a.m_bDiscoveredCheck;
    t.bLosesMaterial = a.m_bMovedPieceLost;
    t.bQuarterScore = a.m_bDecoySacrifice;
    t.bUseless = a.m_bNoWin;
    t.bKeepPromotion = a.m_bEscape;
    t.bForcing = a.m_bKingDefencePattern;
    t.mvBestReply = a.m_LastDefence;
    t.bKeep = a.m_nLegalReplies;
    t.nAdjustFrom = a.m_nPromotionDefences;
    t.nAdjustTo = a.m_nSafePromotionDefences;
    t.nDelay = a.m_nPawnDefences;
    t.nCap = a.m_nKingDefences;
    t.nKingTerm = a.m_nKingToEdgeDefences;
    t.bFixed = a.m_nRecaptures;
    t.nWeight = a.m_nFarRecaptures;
    t.nMultiplier = uint8_t(a.m_nEscapes);
    t.nBonus = a.m_nFigurePawnDefences;
    t.nReduction = a.m_nFigureDepartures;
    t.nLateAdd = a.m_nRookSweepMates;
    t.bGrow = a.m_nRookWinsDefender;
    t.nListScore = a.m_nScore;
    t.bQuadruple = a.m_bPawnZugzwang;
    t.bMateSoon = a.m_nSingleDefenceTest;
    t.nPinnedWhiteAfter = a.m_nPinnedWhiteFigures;
    t.bPromotionRich = a.m_bMarkedPawnTaken;
    t.bPromotionPoor = a.m_bMarkedPawnStopped;
    t.bDouble = a.m_bQueenCheckParried;
    t.nZoneAfter = a.m_nMinKingPressure;
    t.bNoMark = a.m_bKnownMate;
    return t;
}

uint8_t ScorerMoverValue(uint8_t code) {
    switch (code & KIND_MASK) {
    case KING: return 10;
    case PAWN: return 1;
    case BISHOP: return 3;
    case ROOK: return 5;
    case QUEEN: return 9;
    case KNIGHT: return 3;
    default: return 0;
    }
}

uint8_t ScorerCaptureValue(const TChessboard& node, uint8_t code) {
    if (code == EMPTY) return 0;
    switch (code & KIND_MASK) {
    case KING: return 5;
    case PAWN: return 1;
    case ROOK: return 3;
    case QUEEN: return 4;
    case BISHOP:
    case KNIGHT: {
        const uint8_t* n = node.m_aPieceCounts;
        return n[CNT_WQ] + n[CNT_BQ] + n[CNT_WR] + n[CNT_BR] == 0 ? 3 : 2;
    }
    default: return 0;
    }
}

void NoteMoverAndCapture(const TChessboard& node, TGeneralScoredMove& m) {
    m.chMover = node.m_aBoard[m.move.from];
    m.chCaptured = CapturedMan(node, m.move);
    m.nMoverValue = ScorerMoverValue(m.chMover);
    m.nCaptureValue = ScorerCaptureValue(node, m.chCaptured);
}

namespace {

bool OneColourPlayActive(const TChessboard& node) {
    const int mode = node.m_nColorPlay & 3;
    return (node.m_nHeuristics & SH_ONECOLORPLAYPOSSIBLE) && (mode == 1 || mode == 2);
}

TBaseScoreTerms BaseTerms(const TGeneralScoredMove& m, const TGeneralScorerFacts& g) {
    TBaseScoreTerms b;
    b.nValue = m.nValue;
    b.nBonus = m.t.nBonus;
    b.bMateSoon = m.t.bMateSoon;
    b.bPromotionRich = m.t.bPromotionRich;
    b.bPromotionPoor = m.t.bPromotionPoor;
    b.nReduction = m.t.nReduction;
    b.nDelay = m.t.nDelay;
    b.nAdjustFrom = m.t.nAdjustFrom;
    b.nAdjustTo = m.t.nAdjustTo;
    b.nCap = m.t.nCap;
    b.nListScore = m.t.nListScore;
    b.nKingTerm = m.t.nKingTerm;
    b.nWeight = m.t.nWeight;
    b.bGivesCheck = m.t.bGivesCheck;
    b.bSafePromotionPawn = g.chSafePromotionPawn < 64;
    b.nKingZoneScore = g.nKingZoneScore;
    b.nBlackKingFlights = g.nBlackKingFlights;
    return b;
}

// The key-figure test of a move leaving the figure's line with the black
// king: with no battery behind it and a '~' sort indication for it, the move
// goes last (at the root) or is dropped (below it). Returns true when it
// decided the move.
bool KeyFigureMoveDecided(TChessboard& node, TMove& move, const WhiteMoveSortFacts& facts, bool& dropped) {
    if (facts.chKeyFigureSquare > 63 || move.from != facts.chKeyFigureSquare || !facts.bSortIndicationsApply)
        return false;
    int dx = 0, dy = 0;
    if (!LeavesKingLine(node, move, dx, dy) || HasWhiteBatteryOnBlackKingRay(node, dx, dy)) return false;
    TChessboard& child = ChildOnNextRecord(node);
    TMove played = move;
    if (!MakeWhiteMove(child, played)) return false;
    const TChessProblem* problem = node.m_pProblem;
    if (!problem || MatchSortIndication(node, *problem->m_mapMainVariantSortIndications, facts.nMoveNumber,
                                        move, &child) >= 0)
        return false;
    if (IsRootNode(node)) {
        move.score = 127;
    } else {
        move.score = SCORE_DROPPED;
        dropped = true;
    }
    return true;
}

// The hints: a sort indication or the preferred-move table. Returns true
// when the move matched (its treatment ends).
bool MatchHints(TChessboard& node, TMove& move, WhiteMoveSortFacts& facts, const TGeneralScoredMove& m,
                uint8_t& hintCounter) {
    int match = 0;
    if (facts.bSortIndicationsApply && node.m_pProblem)
        match = MatchSortIndication(node, *node.m_pProblem->m_mapMainVariantSortIndications,
                                    facts.nMoveNumber, move, m.pChild);
    if (match == 0 && (node.m_nFlags112 & F112_PREFERRED_MOVES) && MatchesPreferredMove(node, move)) match = 1;
    if (match == 0) return false;
    facts.bHintMatched = true;
    if (match < 0) {
        move.score = SCORE_WORST_HINT;
        return true;
    }
    move.score = 0;
    if (m.nValue <= 1) {
        if (!m.t.bNoMark) move.promo |= 0x80;
        ++hintCounter;
    }
    return true;
}

} // namespace

int ScoreWhiteMovesGeneral(TChessboard& node, int count, TMove* moves, WhiteMoveSortFacts& facts,
                           uint8_t& hintCounter, bool& endgameHandOver) {
    endgameHandOver = false;
    TSearchData& sd = *node.m_pSearchData;
    sd.m_bGeneralScoring = 1;
    count = std::min(count, kMaxMoves);
    // The analysers read the node's moves through the hand-over fields; a
    // thread's dealt list there is given back when the scoring ends.
    const THandOverMovesLoan whiteMoves(sd, uint8_t(count), moves);
    TGeneralScorerFacts g;
    CollectGeneralScorerFacts(node, count, moves, facts, g);

    const bool inCheck = WhiteInCheck(node);
    const bool track = inCheck && !g.bWhiteCaptureInCheck;
    const uint8_t* n = node.m_aPieceCounts;
    bool dropped[kMaxMoves];
    // A restart scores every move anew: the marks and the hint count of the
    // first run are taken back, so that each marked move counts once.
    uint8_t promos[kMaxMoves];
    for (int i = 0; i < count; ++i)
        promos[i] = moves[i].promo;
    const uint8_t hintsBefore = hintCounter;
    bool restart = true;
    bool stopped = false;
    while (restart) {
        restart = false;
        std::fill(dropped, dropped + count, false);
        for (int i = 0; i < count; ++i)
            moves[i].promo = promos[i];
        hintCounter = hintsBefore;
        for (int i = 0; i < count; ++i) {
            // Each move's analysis may search several plies deep, and those
            // searches order their own moves here first: after a stop the
            // scoring ends at once, and the level that asked hears the stop
            // before its next move (its answer is then cut short anyway).
            if (IsStopHeard(node)) {
                stopped = true;
                break;
            }
            TMove& move = moves[i];
            if (KeyFigureMoveDecided(node, move, facts, dropped[i])) continue;
            const int tablebaseByte = facts.bTablebaseScored ? facts.aTablebaseScore[i] : -1;

            TGeneralScoredMove m;
            m.move = move;
            NoteMoverAndCapture(node, m);

            TMoveAnalysis analysis;
            InitMoveAnalysis(analysis, move, g.bHasSafeCheck, int8_t(g.chSafePromotionPawn),
                             uint16_t(g.nKingZoneAttack));
            m.nValue = AnalyseSingle(node, analysis, g.bSlowMateMode, g.nPinnedWhitePieces != 0, track);
            if (m.nValue == -1) {
                move.score = SCORE_DROPPED;
                dropped[i] = true;
                continue;
            }
            m.pChild = analysis.m_pChild;
            m.t = ReadScorerTerms(analysis);
            if (facts.bHintScoring && MatchHints(node, move, facts, m, hintCounter)) continue;
            if (g.bSafeMode && m.t.bUseless) {
                move.score = SCORE_USELESS;
                continue;
            }
            const bool kingMove = (m.chMover & KIND_MASK) == KING;
            if (m.nValue >= 1 && inCheck && !kingMove && move.to != uint8_t(node.m_chWhiteCheck)) ++m.nValue;
            if (m.nValue <= 0 && !m.t.bKeep && !m.t.bGivesCheck && !OneColourPlayActive(node)) {
                move.score = SCORE_USELESS;
                continue;
            }

            // Marking: a forcing move, and every move of value 0 or 1.
            bool full = m.nValue >= 2;
            if (m.t.bForcing) {
                move.promo |= 0x80;
                m.bMarked = true;
                if (full) ++hintCounter;
            }
            TEndgameRulesEntry entry = TEndgameRulesEntry::AllRules;
            if (!full) {
                m.bMarked = true;
                if (!m.t.bNoMark) move.promo |= 0x80;
                ++hintCounter;
                if (m.t.bGivesCheck && m.chMover == WQ &&
                    (m.nValue == 0 || DoesPieceKeepMovesAfterReply(*m.pChild, move.to, m.t.mvBestReply)))
                    m.bQueenMateMove = true;
                if (m.nValue == 1) {
                    m.bValueOne = true;
                    if ((node.m_nHeuristics & SH_FINDFORCEDMATE) && sd.m_nForcedMateDepth <= 3 &&
                        !IsRootNode(node) && n[CNT_WR] >= 2)
                        m.bPawnRaceOk = CanWinAfterReply(*m.pChild, m.t.mvBestReply);
                    full = true;
                } else {
                    if (m.t.bRemember) {
                        g.bRemembered = true;
                        g.mvRemembered = move;
                    }
                    m.nScore = m.nValue;
                    entry = g.bTwoRooksNet ? TEndgameRulesEntry::FinalStage : TEndgameRulesEntry::TwoRooksTest;
                }
            }
            m.move = move; // with its marks

            uint8_t byte3 = 0;
            TScoreOutcome outcome = TScoreOutcome::Continue;
            if (full) {
                const TBaseScore base = ComputeBaseScore(node, *m.pChild, move, BaseTerms(m, g));
                m.nScore = base.nScore;
                m.nSub = base.nSub;
                m.t.nDelay = base.nDelay;
                m.bSpecialMate = base.bSpecialMate;
                outcome = ApplyCapturePieceLineRules(node, facts, g, m, byte3);
                if (outcome == TScoreOutcome::Continue)
                    outcome = ApplyHeuristicMaterialRules(node, facts, g, m, byte3);
            }
            if (outcome == TScoreOutcome::Continue)
                outcome = ApplyEndgameRulesAndFactors(node, facts, g, m, byte3, entry);
            move.promo = m.move.promo;
            if (outcome == TScoreOutcome::Restart && !g.bTwoRooksNet) {
                g.bTwoRooksNet = true;
                g.nNetMeasure = MeasureTwoRooksNet(*m.pChild, g.chCutFile, g.chCutRank);
                node.m_nFlags114 |= F114_TWO_ROOKS_NET;
                restart = true;
                break;
            }
            move.score = outcome == TScoreOutcome::Ended ? byte3
                                                         : FinalScoreByte(m.nScore, facts.bHintScoring, tablebaseByte);
        }
    }

    if (stopped) return SortAndCutDroppedMoves(moves, count, dropped);
    if (facts.bHintScoring && !facts.bHintMatched) LowerUnmatchedHintScores(moves, count, dropped);
    const int kept = SortAndCutDroppedMoves(moves, count, dropped);
    if (kept >= 2) {
        if (moves[1].score == 0 && g.bRemembered)
            PutRememberedMoveFirst(moves, kept, g.mvRemembered);
        else if (kept >= 3 || count < 3 || moves[2].score > moves[0].score)
            BreakQueenBishopTie(node, moves);
    }
    if (const int ties = CountTiesToRescore(moves, kept)) RescoreTies(node, moves, ties, g);
    if (ShouldHandOverToEndgameScorer(&node, moves, kept)) endgameHandOver = true;
    return kept;
}
