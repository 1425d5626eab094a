#include "search/analysers/candidate/candidate_move.h"
#include "chess/board/officer_counts.h"

#include <algorithm>
#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/castling.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/nullmove.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/captures/heavy_piece_loss.h"
#include "chess/predicates/captures/last_moved_piece.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "search/forcing/remote_king_pattern.h"
#include "chess/predicates/checks/safe_checks.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mates/next_record_probes.h"
#include "chess/predicates/mates/short_search_register.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/mobility/black_unit_mobility.h"
#include "chess/queries/covering_finders.h"
#include "chess/queries/reach_tests.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"
#include "problems/problem.h"
#include "registers/aggregated_register.h"
#include "search/analysers/candidate/analyser_board_tests.h"
#include "search/analysers/candidate/analyser_services.h"
#include "search/analysers/candidate/line_repetition.h"
#include "search/analysers/kings/blocked_figures.h"
#include "search/analysers/kings/small_tests.h"
#include "search/analysers/material/moved_piece_loss.h"
#include "search/analysers/searches/analyser_searches.h"
#include "chess/predicates/mates/mating_checks.h"
#include "chess/predicates/mobility/black_piece_immobility.h"
#include "search/findmate/findmate_levels.h"
#include "search/heuristics/branches/position_test.h"
#include "search/heuristics/mobility/piece_freedom.h"
// The forced-mate level lies above the search: the analysers and the special heuristics call it.
#include "forcedmate/level/forced_mate_level.h" // Calls up: a candidate move is proved with the forced-mate search.
#include "chess/board/square_tests.h"

void TMoveAnalysis::ResetKeepingMove() {
    const TMove move = m_Move;
    *this = TMoveAnalysis{};
    m_Move = move;
}

TMoveAnalysis& InitMoveAnalysis(TMoveAnalysis& record, const TMove& move, uint8_t skipKingLineTest,
                                int8_t markedPawnSquare, uint16_t callerTag) {
    record = TMoveAnalysis{};
    record.m_Move = move;
    record.m_bSkipKingLineTest = skipKingLineTest;
    record.m_chMarkedPawnSquare = markedPawnSquare;
    record.m_nCallerTag = callerTag;
    return record;
}

namespace {

// Piece values of the concluding stages: king 5, pawn 1, bishop 2, rook 3, queen 4, knight 2.
constexpr uint8_t kValueB[17] = {0, 5, 1, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 2};
constexpr uint16_t kNinePly = 255;

bool IsCorner64(int s) {
    return (FileOf(s) == 0 || FileOf(s) == 7) && (RankOf(s) == 0 || RankOf(s) == 7);
}
// The board alone identifies the position for the global register.
bool HasNoSpecialRights(const TChessboard& b) {
    return (b.m_nColorPlay & 3) == 0 && HasNoCastlingOrEnPassant(b);
}
// Every square strictly between a and b (on one line) is empty.
bool IsLineOpen(const TChessboard& b, int a, int c) {
    const int df = FileOf(c) - FileOf(a), dr = RankOf(c) - RankOf(a);
    if (!(df == 0 || dr == 0 || df == dr || df == -dr) || (df == 0 && dr == 0)) return false;
    const int sf = board_geometry::Sign(df), sr = board_geometry::Sign(dr);
    for (int f = FileOf(a) + sf, r = RankOf(a) + sr; f != FileOf(c) || r != RankOf(c); f += sf, r += sr)
        if (b.At(f, r)) return false;
    return true;
}

template <TAnalyserInstance I> struct TTraits {
    static constexpr bool kSweeping =
        I == TAnalyserInstance::SweepingRookSingle || I == TAnalyserInstance::SweepingRookList;
    static constexpr bool kList =
        I == TAnalyserInstance::SweepingRookList || I == TAnalyserInstance::PlainList;
    static constexpr bool kRoot = I == TAnalyserInstance::Root;
    // The instance that the rerun after a quick run with two survivors calls.
    static constexpr TAnalyserInstance kRerun =
        I == TAnalyserInstance::SweepingRookList ? TAnalyserInstance::SweepingRookSingle
        : I == TAnalyserInstance::PlainList      ? TAnalyserInstance::PlainSingle
                                                 : I;

    // The sweeping-rook instances read the mating move of a refuted reply, so
    // their tests record it.
    static bool CheckingMate(TChessboard& p) { return (kSweeping ? FindMatingCheck(p) : HasMatingCheck(p)) != 0; }
    static bool MateInOne(TChessboard& p) { return kSweeping ? FindMateInOneMove(p) : IsMateInOne(p) != 0; }
    static bool MateInThreePlies(TChessboard& p) {
        return kSweeping ? FindMateInTwoStoringMove(p) : FindMateInTwoCached(p) != 0;
    }
    static bool DeeperMate(TChessboard& p) {
        return (kSweeping ? FindMateLevel<0, false, true>(&p, true) : FindMateLevel<0, false>(&p, true)) == 1;
    }
};

// A record standing in for `p` with `plies` plies left: `p` itself when it
// has exactly that many, else a copy in p's next slot under p's parent.
TChessboard& StandIn(TChessboard& p, uint16_t plies) {
    if (p.m_nPlies == plies) return p;
    TSearchData& sd = *p.m_pSearchData;
    TChessboard& t = *NextStackRecord(p);
    t = p;
    t.m_pPrev = p.m_pPrev;
    t.m_nPlies = plies;
    sd.m_aDepthMark[plies] = sd.m_aDepthMark[p.m_nPlies];
    return t;
}

// Plays `reply` on N1's next record; returns MakeBlackMove's answer.
int8_t Replay(TChessboard& n1, const TMove& reply, TChessboard*& p) {
    p = &ChildOnNextRecord(n1);
    TMove r = reply;
    return MakeBlackMove(*p, r, 0);
}

// The forced continuations after a single survivor: for each White move of
// `p`, the one reply that escapes the short mate tests, when exactly one does.
void CollectForcedContinuations(TChessboard& p, std::vector<TBoardImage>& list, bool quick) {
    if (p.m_nPlies <= 1) return;
    TMove moves[256];
    const int count = GenerateWhiteSearchMoves(p, moves);
    for (int i = 0; i < count; ++i) {
        TChessboard& w = ChildOnNextRecord(p);
        TMove move = moves[i];
        if (!MakeWhiteMove(w, move)) continue;
        TMove replies[256];
        const int n = GenerateBlackReplies(w, replies);
        int escapes = 0, escapeIndex = -1;
        for (int j = 0; j < n && escapes < 2; ++j) {
            TChessboard& y = ChildOnNextRecord(w);
            TMove reply = replies[j];
            const int8_t made = MakeBlackMove(y, reply, 0);
            if (made == 0) continue;
            if (made < 0) {
                ++escapes;
                escapeIndex = -1;
                continue;
            }
            bool mate;
            if (quick || y.m_nPlies == 1) {
                mate = y.m_nPlies >= 1 && IsMateInOne(y);
            } else {
                mate = IsMateInOne(y) != 0;
                if (!mate) mate = FindMateInTwoCached(StandIn(y, std::min<uint16_t>(y.m_nPlies, 3))) != 0;
            }
            if (!mate) {
                ++escapes;
                escapeIndex = j;
            }
        }
        if (escapes != 1 || escapeIndex < 0) continue;
        TChessboard& y = ChildOnNextRecord(w);
        TMove reply = replies[escapeIndex];
        if (MakeBlackMove(y, reply, 0) != 1 || !IsRegisterSafeNode(y)) continue;
        TBoardImage image;
        std::memcpy(image.data(), y.m_aBoard, 64);
        list.push_back(image);
    }
}

} // namespace

template <TAnalyserInstance I>
int16_t AnalyseCandidateMove(TChessboard* node, TMoveAnalysis& R, bool quick, bool countPinned, bool collect,
                             bool trackCheckKind) {
    using T = TTraits<I>;
    if constexpr (I != TAnalyserInstance::SweepingRookSingle) collect = false;
    if constexpr (I == TAnalyserInstance::Root) trackCheckKind = false;
    TChessboard& N = *node;
    TSearchData& sd = *N.m_pSearchData;
    TChessProblem* problem = N.m_pProblem;
    const TMove m = R.m_Move;
    const int to = m.to;

    // Set-up and the move itself.
    const TChessboard* parent = N.m_pPrev;
    const bool captureFlag =
        parent && parent->m_aBoard[N.m_LastMove.to] != EMPTY && N.m_LastMove.from != N.m_LastMove.to;
    const bool sweeping = (N.m_nHeuristics & SH_SWEEPINGWHITEROOK) != 0;
    const int whiteOfficers = WhiteOfficers(N);
    const bool fewOfficers =
        whiteOfficers <= 2 ||
        (whiteOfficers == 3 &&
         3 - int(CountImmobileWhitePieces(N)) - int(HasBlackPawnPairOnSecondRank(N) ? 1 : 0) <= 2);
    TChessboard& N1 = ChildOnNextRecord(N);
    R.m_pChild = &N1;
    if (m.IsNull()) {
        // White may not pass out of check.
        if (!PlayWhitePass(N1)) return -1;
    } else {
        TMove played = m;
        if (!MakeWhiteMove(N1, played)) return -1;
    }
    R.m_bCheck = N1.m_chBlackCheck != -1;
    if (R.m_bCheck && (N1.m_chBlackCheck == 64 || N1.m_chBlackCheck != to)) R.m_bDiscoveredCheck = 1;
    if (countPinned) {
        SquareList23 pinned{};
        ListPinnedWhitePieces(N1, pinned);
        R.m_nPinnedWhiteFigures = uint8_t(pinned.Count());
    }

    // The position after the move repeats an earlier one: tested in the later
    // relaxation stages and in trial searches.
    const bool trial = problem && problem->m_bTrialSearch.load(std::memory_order_relaxed);
    if ((N.m_nRelaxStage >= 2 || trial) && RepeatsEarlierPosition(N1)) {
        R.m_bRepetition = 1;
        return 127;
    }

    // The moved piece.
    bool promotionThreat = false;
    if (N1.m_aBoard[to] == WP) {
        R.m_bMovedPieceLost = GetLossOfSoleHeavyPiece(N1) != 0;
        if (to >= 48) promotionThreat = HasWhitePromotionThreat(N1);
    } else {
        AssessMovedPieceLoss(N, R, R, N1);
    }

    // Tempo marks.
    const TTempoMarks tempo = GetTempoMarks(N1);
    const uint16_t childTempo = tempo.nChild;
    const uint8_t nodeTempo = tempo.nNode;

    // Black's replies.
    TMove replies[256];
    int count = GenerateBlackReplies(N1, replies);
    const bool atRoot = N.m_nPlies == N.m_nRootPlies;
    if (atRoot) count = FilterLegalBlackMoves(N1, replies, uint8_t(count));

    // The test depth.
    const uint8_t captured = N.m_aBoard[to];
    const bool moveCaptured = captured != EMPTY && m.from != m.to;
    const int kingDistance = KingDistance(N.WhiteKingSquare(), N.BlackKingSquare());
    uint16_t d;
    const auto pawnRule = [&] {
        if (N1.m_aBoard[to] != WP || to < 48 || N1.m_aBoard[to + 8] != EMPTY) return false;
        const int f = FileOf(to), r = RankOf(to) + 1, front = to + 8;
        if (!IsSquareSafeFromBlack(N1, to)) return false;
        if (IsSquareAttackedByBlack2Without(N1, f, r, to)) return false;
        if (KingDistance(front, N1.BlackKingSquare()) == 1 && !IsAttackedByWhiteWithout(N1, f, r, to))
            return false;
        TLiftedPiece pawn(N1, to);
        return IsLineOpen(N1, front, N1.BlackKingSquare());
    };
    const int allOfficers = whiteOfficers + BlackOfficers(N);
    if (pawnRule()) {
        d = uint16_t(std::min(int(N1.m_nPlies) - 1, 7));
    } else if (N1.m_aPieceCounts[CNT_WQ] >= 4 && moveCaptured && (captured == BR || captured == BQ)) {
        d = uint16_t(std::min(int(N1.m_nPlies) - 1, 7));
    } else if (moveCaptured && IsBlackOfficer(captured) && kingDistance == 2 &&
               whiteOfficers <= 2 && sd.m_aExtraUnblockSquares.m_nCount != 0 && IsExtraListedFigure(N, to) &&
               IsSquareSafeFromBlack(N1, to)) {
        d = 7;
    } else if (quick) {
        d = promotionThreat ? 3 : 1;
    } else if (T::kRoot ? (N.m_nPlies >= 62 || (allOfficers >= 11 && N.m_nPlies >= 13)) : N.m_nPlies >= 62) {
        d = captureFlag ? 7 : 5;
    } else if (atRoot) {
        const uint8_t* c = N.m_aPieceCounts;
        if (N.m_nRootPlies >= 21 && N1.m_chBlackCheck == -1 && count <= 10)
            d = kNinePly;
        else if (N.m_nRootPlies >= 23 && kingDistance == 2 && !c[CNT_WQ] && !c[CNT_BQ] && c[CNT_WR] >= 2 &&
                 CountRooksBearingOnKingZone(N) >= 2)
            d = 7;
        else
            d = 3;
    } else {
        d = 3;
    }
    if (moveCaptured && d < 5 && !IsSquareAttackedByBlack(N1, FileOf(to), RankOf(to)) && N.m_nPlies >= 13) {
        d += 2;
        if (d < 5 && N.m_nPlies + 2 == N.m_nRootPlies) d += 2;
    }
    if (d > 3 && d != kNinePly && (N.m_nHeuristics & SH_ONECOLORPLAYPOSSIBLE) && (N.m_nColorPlay & 3)) d = 3;
    if (d == kNinePly && (N.m_nHeuristics & SH_ONECOLORPLAYPOSSIBLE) && (N.m_nColorPlay & 3)) d = 3;
    sd.m_nAnalysisDepth = d == kNinePly ? 9 : d;

    // The reply loop.
    uint8_t survivors[256];
    int n = 0;
    bool noSurvivor = true, noRecapture = true;
    int mobilePieces = -1;
    SquareList23 pawnSquares{};
    R.m_bPromotionAfterEveryReply = 1;
    const int blackKingBefore = N.BlackKingSquare();
    const int plyBelowRoot = int(N.m_nRootPlies) - int(N.m_nPlies);
    const bool checkingFirst =
        plyBelowRoot <= 2 || (N.m_nPlies >= 23 && (plyBelowRoot <= 4 || IsForcedMateModeAbove3(N)));
    const bool doubleStep = N.m_aBoard[m.from] == WP && m.to == m.from + 16;
    const auto escape = [&] {
        R.m_bEscape = 1;
        R.m_bPieceCheckDefence = R.m_bCheckDefence = 1;
        ++R.m_nScore;
        ++R.m_nEscapes;
        return int16_t(48 + n);
    };
    for (int i = 0; i < count; ++i) {
        const TMove r = replies[i];
        TChessboard* pp;
        const int8_t made = Replay(N1, r, pp);
        if (made == 0) continue;
        ++R.m_nLegalReplies;
        if (made < 0) {
            R.m_bNoWin = 1;
            R.m_bPromotionAfterEveryReply = 0;
            return int16_t(96 + n);
        }
        if (R.m_bPromotionAfterEveryReply && (r.to == to || !CanWhitePawnPromoteNow(*pp)))
            R.m_bPromotionAfterEveryReply = 0;

        // The global register, left alone while the best-defence analysis runs.
        if ((pp->m_nFlags112 & F112_GLOBAL_REGISTER) && !(problem && problem->m_bUseAnalysedPositions) &&
            HasNoSpecialRights(*pp)) {
            if (TGlobalRegister* reg = GetGlobalRegisterForPosition(*pp)) {
                const uint16_t v = reg->IsMateByIndex(*pp);
                GlobalRegisterList().TouchPosType(reg);
                if (v != 0xFFFF) {
                    if (v == 0 || v > N.m_nPlies) {
                        R.m_bNoWin = 1;
                        return int16_t(96 + n);
                    }
                    continue; // a known mate: refuted, nothing counted
                }
            }
        }

        if (RepeatsEarlierPosition(*pp)) return escape();
        if (N.m_nRelaxStage < 2 && int8_t(TestSpecialHeuristics(*pp, nullptr)) > 0) return escape();

        bool refuted = false;
        if (problem && problem->m_bFromPlayedPosition && pp->m_nRootPlies > 9 &&
            (pp->m_nPlies >= 3 || (sd.m_nQuickerMateNesting && sd.m_shAdditionalMoves > 0)) &&
            IsRegisterSafeNode(*pp)) {
            uint8_t answer;
            {
                TOneColourMarker marker(*pp);
                answer = problem->m_TempRegister.Find(pp->m_nPlies, pp->m_aBoard, pp->m_nHeuristics,
                                                      pp->m_nSubproblemKey);
            }
            if (answer == REG_MATE) {
                R.m_bKnownMate = 1;
                refuted = true;
            }
        }

        if (!refuted) {
            uint16_t e = d;
            if (N.m_nPlies >= 17 && (childTempo || nodeTempo) && sd.m_nQuickerMateNesting == 0 &&
                !IsBlackPawnCode(pp->m_aBoard[r.to]) && d < 7 && CanLastMovedPieceBeWon(*pp)) {
                if (mobilePieces < 0) {
                    mobilePieces = CountBlackPiecesWithSafeMove(N1);
                    Replay(N1, r, pp);
                }
                if (mobilePieces <= 1) e = nodeTempo ? 9 : 7;
            }
            TChessboard& P = *pp;
            // A test deeper than the plies left cannot be asked.
            if (e != kNinePly && e > P.m_nPlies) e = P.m_nPlies;
            if (P.m_nPlies == 0) {
                refuted = false;
            } else {
                const bool first =
                    (e == 1 && checkingFirst) || doubleStep ? T::CheckingMate(P) : T::MateInOne(P);
                if (e == 1 || first) {
                    refuted = first;
                } else if (e == 3 || P.m_nPlies <= 3) {
                    if (P.m_nPlies == 1)
                        refuted = IsMateInOne(P) != 0;
                    else
                        refuted = T::MateInThreePlies(StandIn(P, std::min<uint16_t>(P.m_nPlies, 3)));
                } else if (e == kNinePly) {
                    TChessboard& test = StandIn(P, std::min<uint16_t>(P.m_nPlies, 9));
                    uint8_t flights;
                    {
                        TLiftedPiece king(N, N.BlackKingSquare());
                        flights = CountBlackKingFlightSquares(N);
                    }
                    if (flights <= 1 && whiteOfficers >= 2) {
                        test.m_nHeuristics |= SH_ASSERTBLACKKINGSURROUNDED;
                        test.m_nSubproblemKey = GetSubproblemKey(test);
                    }
                    refuted = T::DeeperMate(test);
                } else {
                    refuted = T::DeeperMate(StandIn(P, e));
                }
            }
        }

        TChessboard& P = *pp;
        const int t = r.to, f = r.from;
        if (refuted) {
            if (t == to && KingDistance(blackKingBefore, t) > 1) ++R.m_nFarRecaptures;
            if (sweeping) {
                const TMove mate = sd.m_MatingMove;
                const int bk = P.BlackKingSquare();
                if (mate.from < 8 && P.m_aBoard[mate.from] == WR && FileOf(mate.from) != FileOf(bk) &&
                    RankOf(mate.from) != RankOf(bk) && mate.to >= 8 && mate.to < 64 &&
                    P.m_aBoard[mate.to] == EMPTY)
                    ++R.m_nRookSweepMates;
            }
            continue;
        }

        // The defence survives: its statistics.
        const uint8_t captureValue = PieceValue(N1.m_aBoard[t]);
        noSurvivor = false;
        if (t == to) {
            noRecapture = false;
            ++R.m_nRecaptures;
            if (KingDistance(blackKingBefore, t) > 1) ++R.m_nFarRecaptures;
        }
        if (r.Kind()) {
            ++R.m_nPromotionDefences;
            if (!IsAttackedByWhite(P, FileOf(t), RankOf(t)) ||
                IsSquareAttackedByBlack(P, FileOf(t), RankOf(t)))
                ++R.m_nSafePromotionDefences;
        }
        survivors[n++] = uint8_t(i);
        R.m_LastDefence = r;
        {
            const int16_t v = ScoreWhitePressureOnKingZone(P);
            if (v < R.m_nMinKingPressure) R.m_nMinKingPressure = v;
            if (t == to && v < R.m_nMinRecapturePressure) R.m_nMinRecapturePressure = v;
        }
        if (d == kNinePly) {
            if (IsStoppedBlackPawn(P, t, true)) {
                pawnSquares.Add(uint8_t(f));
            } else {
                d = 3;
                sd.m_nAnalysisDepth = 3;
            }
        }
        const uint8_t mover = P.m_aBoard[t];
        if (IsBlackPawnCode(mover)) { // a pawn's defence, one marked as blocked taking too
            ++R.m_nPawnDefences;
            if ((N.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) && IsSquareCoveredByFigure(N, f))
                ++R.m_nFigurePawnDefences;
        } else if (mover == BK) {
            ++R.m_nKingDefences;
            if (IsEdgeSquare(t) && !IsCorner64(f)) ++R.m_nKingToEdgeDefences;
        } else {
            if (sweeping && t < 8 && !IsBlackPawnCode(N.m_aBoard[f])) {
                int rook = -1;
                for (int s = 0; s < 64 && rook < 0; ++s)
                    if (P.m_aBoard[s] == WR) rook = s;
                if (rook >= 0 && rook < 8 && IsLineOpen(P, rook, t) && PinAllowsMove(P, true, rook, t)) {
                    uint8_t taker;
                    const bool retaken = FindBlackCapturerWithout(P, FileOf(t), RankOf(t), taker, rook) != 0;
                    if (!retaken && (KingDistance(P.BlackKingSquare(), t) > 1 ||
                                     IsAttackedByWhiteWithout(P, FileOf(t), RankOf(t), rook)))
                        ++R.m_nRookWinsDefender;
                }
            }
            if (T::kList || R.m_nScore == 0) {
                if (captureValue > 1 || (!CanWhitePawnCaptureOnSquare(P, FileOf(t), RankOf(t)) &&
                                         (!IsAttackedByWhite(P, FileOf(t), RankOf(t)) ||
                                          IsSquareAttackedByBlack(P, FileOf(t), RankOf(t)))))
                    ++R.m_nScore;
            }
        }
        if (N.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) {
            const uint8_t k = FindFigureSlot(N1, f);
            if (k != 255 && k < 8) {
                const int h = sd.m_aUnblockSquares[k];
                const bool departed = sd.m_bUnblockEff ? KingDistance(t, h) > 1 : t != h;
                if (departed && !CanWhiteCaptureOn(P, FileOf(t), RankOf(t))) ++R.m_nFigureDepartures;
            }
        }
        {
            const int q = N1.m_chBlackCheck;
            if (q >= 0 && q < 64 && N1.m_aBoard[q] == WQ && fewOfficers && !R.m_bQueenCheckParried &&
                t != q && P.m_aBoard[t] != BQ && PieceAttacksSquare(P, t, q) &&
                IsSquareSafeFromBlack(N1, q)) {
                uint8_t taker;
                uint8_t attackers[32];
                bool covered = FindBlackCapturer(P, FileOf(t), RankOf(t), taker) != 0;
                if (!covered && KingDistance(P.BlackKingSquare(), t) == 1)
                    covered = ListWhiteAttackersOfSquare2(N1, FileOf(t), RankOf(t), attackers) <= 1;
                if (covered && !HasSafeCheckByPiece(P, q) &&
                    !CanWhitePieceCaptureBlackFigure(P, q) && IsMinorPieceLeavingEdge(P))
                    R.m_bQueenCheckParried = 1;
            }
        }
        if (P.m_chWhiteCheck != -1) {
            R.m_bCheckDefence = 1;
            if (!IsBlackPawnCode(mover)) {
                R.m_bPieceCheckDefence = 1;
                if (trackCheckKind && !R.m_bCheckKindDefence && !CanLastMovedPieceBeWon(P))
                    R.m_bCheckKindDefence = 1;
            }
        }
        {
            const uint8_t was = N1.m_aBoard[t];
            if (IsWhitePiece(was) && was != WK && was != WP) ++R.m_nCaptureDefences;
        }
        {
            const int s = R.m_chMarkedPawnSquare;
            if (s >= 0 && s < 64 && s != m.from) {
                if (t == s) {
                    R.m_bMarkedPawnTaken = 1;
                } else if (!R.m_bMarkedPawnStopped && mover == BK && s + 8 < 64 &&
                           KingDistance(t, s + 8) <= 1 &&
                           !IsAttackedByWhite(P, FileOf(s + 8), RankOf(s + 8))) {
                    if (s < 48) {
                        R.m_bMarkedPawnStopped = 1;
                    } else if (P.m_aBoard[s] == WP) {
                        // In check only the capture of a checker on the eighth rank gets the pawn out.
                        const int c = P.m_chWhiteCheck;
                        bool safe = false;
                        if (c == -1) {
                            safe = IsPromotionRouteSafe(P, s, TPromotionRoute::CaptureLeft) ||
                                   IsPromotionRouteSafe(P, s, TPromotionRoute::CaptureRight);
                        } else if (c != 64 && RankOf(c) == 7) {
                            if (FileOf(s) > 0 && c == s + 7)
                                safe = IsPromotionRouteSafe(P, s, TPromotionRoute::CaptureLeft);
                            else if (FileOf(s) < 7 && c == s + 9)
                                safe = IsPromotionRouteSafe(P, s, TPromotionRoute::CaptureRight);
                        }
                        if (!safe) R.m_bMarkedPawnStopped = 1;
                    }
                }
            }
        }
    }

    // The concluding stages.
    if (noSurvivor && n == 0) {
        if (R.m_nLegalReplies == 0 && N1.m_chBlackCheck != -1) R.m_bMate = 1;
    }
    int16_t result = int16_t(n);
    bool materialStepRan = false;
    if (n == 1) {
        const TMove s = replies[survivors[0]];
        const int t = s.to;
        if (!s.IsNull() && kValueB[N1.m_aBoard[t] & KIND_MASK] >= 2 && IsWhitePiece(N1.m_aBoard[t]) &&
            N1.m_aBoard[t] != WK) {
            materialStepRan = true;
            if (!(m.Kind() && CanWhitePawnCaptureOnSquare(N1, FileOf(t), RankOf(t)))) {
                if (!IsEdgeSquare(t) || N.m_aBoard[s.from] != BK ||
                    !GetLossAfterKingCapture(N1, FileOf(t), RankOf(t)))
                    R.m_bMovedPieceLost = 1;
            }
        }
        TChessboard* p;
        if (collect && Replay(N1, s, p) == 1) {
            if (!R.m_pContinuations) R.m_pContinuations = std::make_unique<std::vector<TBoardImage>>();
            CollectForcedContinuations(*p, *R.m_pContinuations, quick);
        }
        if (problem && N.m_nPlies + 2 == N.m_nRootPlies && !problem->m_ReplyPositions->empty() &&
            Replay(N1, s, p) == 1) {
            TBoardImage image;
            std::memcpy(image.data(), p->m_aBoard, 64);
            if (problem->m_ReplyPositions->count(image)) result = 32;
        }
        if (moveCaptured) {
            R.m_nSingleDefenceTest = 0;
        } else {
            const int8_t made = Replay(N1, s, p);
            R.m_nSingleDefenceTest = made < 0 ? 1 : made == 1 ? uint8_t(DoesMoveLetPawnUnblockFigure(*p)) : 0;
        }
    } else if (n == 2) {
        if (quick) {
            R.ResetKeepingMove();
            return AnalyseCandidateMove<T::kRerun>(node, R, false, countPinned, collect, trackCheckKind);
        }
        const uint8_t* c = N.m_aPieceCounts;
        int pieces = 0;
        for (int k = 0; k < 10; ++k)
            pieces += c[k];
        int crowd = 0;
        if (!(N.m_nFlags112 & 0x2) && (N.m_nFlags114 & 0x4) && pieces >= 10) {
            const int bk = N1.BlackKingSquare();
            TLiftedPiece king(N1, bk);
            for (int x = FileOf(bk) - 1; x <= FileOf(bk) + 1; ++x)
                for (int y = RankOf(bk) - 1; y <= RankOf(bk) + 1; ++y)
                    if (OnBoard(x, y) && IsBlackPiece(N1.At(x, y))) ++crowd;
        }
        if (crowd > 1) {
            TMove pair[2] = {replies[survivors[0]], replies[survivors[1]]};
            const auto takesFigure = [&](const TMove& s) {
                return N1.m_aBoard[s.to] > 0x43 && IsWhitePiece(N1.m_aBoard[s.to]);
            };
            if (takesFigure(pair[0]) || takesFigure(pair[1])) {
                const int free =
                    whiteOfficers - int(CountBlockedWhitePieces(N)) - int(HasBlackPawnPairOnSecondRank(N));
                if (free <= 2) {
                    for (int k = 0; k < 2; ++k) {
                        const TMove s = pair[k];
                        if (!takesFigure(s)) continue;
                        TChessboard* p;
                        if (Replay(N1, s, p) != 1 || FindForcedMateLevel<ffm_keys::kAnalyserMode2>(p, N.m_nPlies < 30 ? 6 : 8) == 0)
                            continue;
                        if (atRoot && problem)
                            problem->AddPreloadPosition(p->m_aBoard, N.m_nPlies < 30 ? 11 : 15);
                        --n;
                        if (n == 1 && IsSameMove(R.m_LastDefence, s)) R.m_LastDefence = pair[1 - k];
                        if (R.m_nCaptureDefences) --R.m_nCaptureDefences;
                        if (IsBlackPawnCode(p->m_aBoard[s.to])) {
                            if (R.m_nPawnDefences) --R.m_nPawnDefences;
                            if ((N.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) &&
                                IsSquareCoveredByFigure(N, s.from) && R.m_nFigurePawnDefences)
                                --R.m_nFigurePawnDefences;
                        }
                        if (p->m_aBoard[s.to] == BK) {
                            if (R.m_nKingDefences) --R.m_nKingDefences;
                            if (IsEdgeSquare(s.to) && !IsCorner64(s.from) && R.m_nKingToEdgeDefences)
                                --R.m_nKingToEdgeDefences;
                        }
                    }
                    // With both struck off the result is 0, and the nine-ply
                    // mode still looks at Black's stuck pawns.
                    result = int16_t(n);
                }
            } else if (pair[0].from == N1.BlackKingSquare() && pair[1].from == N1.BlackKingSquare() &&
                       !(N.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK)) {
                const uint8_t a = FindBlockedFiguresAfterBlackMove(N1, pair[0]);
                const uint8_t b = FindBlockedFiguresAfterBlackMove(N1, pair[1]);
                if (a || b) {
                    const int k = a <= b ? 0 : 1;
                    TChessboard* p;
                    if (Replay(N1, pair[k], p) == 1 && SearchWhiteMovesRecursive(*p, pair[1 - k].to))
                        R.m_bKingDefencePattern = 1;
                }
            }
        }
    }

    // The material correction.
    if (R.m_bMovedPieceLost && noRecapture && !materialStepRan && GetLossOfSoleHeavyPiece(N1) == 0)
        R.m_bMovedPieceLost = 0;
    if (noSurvivor) return 0;

    // The pawn stage of the nine-ply mode.
    if (d == kNinePly && !R.m_bMovedPieceLost && N1.m_chBlackCheck == -1 &&
        !CanBlackReachSquareWithoutMateInOne(N1, FileOf(to), RankOf(to)) && !PassAndTestMateInOne(N1)) {
        TMove legal[256];
        const int total = GenerateBlackReplies(N1, legal);
        const int kept = FilterLegalBlackMoves(N1, legal, uint8_t(total));
        bool waiting = false, escaped = false;
        const int wk = N1.WhiteKingSquare();
        for (int i = 0; i < kept && !escaped; ++i) {
            const TMove x = legal[i];
            // Any pawn's move, one marked as blocked (it takes) included.
            if (IsBlackPawnCode(N1.m_aBoard[x.from]) &&
                (KingDistance(x.from, wk) == 1 || KingDistance(x.to, wk) == 1)) {
                TChessboard* p;
                const int8_t made = Replay(N1, x, p);
                escaped = made < 0 || (made == 1 && (p->m_nPlies == 0 || !IsMateInOne(*p)));
            } else if (!waiting) {
                if (N1.m_aBoard[x.from] == BK || !IsBlackPieceImmobile(N1, x.from, true, true)) waiting = true;
            }
        }
        if (waiting && !escaped) {
            R.m_bPawnZugzwang = 1;
            for (int i = 0; i < pawnSquares.Count() && pawnSquares.Count() < 23; ++i) {
                const int above = pawnSquares[i] + 8;
                if (above < 64 && IsBlackPawnCode(N1.m_aBoard[above])) pawnSquares.Add(uint8_t(above));
            }
            R.m_PawnSquares = pawnSquares;
        }
    }
    return result;
}

template int16_t AnalyseCandidateMove<TAnalyserInstance::SweepingRookSingle>(TChessboard*, TMoveAnalysis&,
                                                                             bool, bool, bool, bool);
template int16_t AnalyseCandidateMove<TAnalyserInstance::PlainSingle>(TChessboard*, TMoveAnalysis&, bool,
                                                                      bool, bool, bool);
template int16_t AnalyseCandidateMove<TAnalyserInstance::SweepingRookList>(TChessboard*, TMoveAnalysis&, bool,
                                                                           bool, bool, bool);
template int16_t AnalyseCandidateMove<TAnalyserInstance::PlainList>(TChessboard*, TMoveAnalysis&, bool, bool,
                                                                    bool, bool);
template int16_t AnalyseCandidateMove<TAnalyserInstance::Root>(TChessboard*, TMoveAnalysis&, bool, bool, bool,
                                                               bool);
