#include "search/analysers/forced_mate/heuristic_trials.h"

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/mobility/black_unit_mobility.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "problems/problem.h"
#include "search/defence/move_list_scoring.h"
#include "search/heuristics/mobility/mobility_after_pass.h"

namespace {

enum class TTrialOutcome { Accepted, Refused, Interrupted };

uint8_t AutomaticDepth(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    const int plies = node.m_nPlies;
    const TSearchData& sd = *node.m_pSearchData;
    int men = 2;
    for (int i = 0; i < 10; ++i) men += n[i];
    const int whiteOfficers = SideOfficers(node, true), blackOfficers = SideOfficers(node, false);
    if (men <= 7) {
        int pressing = 0;
        for (int f = 0; f < 8; ++f) {
            pressing += node.m_aBoard[SquareOf(f, 6)] == WP;
            pressing += (node.m_aBoard[SquareOf(f, 1)] & ~BLOCKED_PAWN_MARK) == BP;
        }
        if (pressing >= 2) return plies < 25 ? 4 : 6;
    }
    const bool noHeavyWhite = !n[CNT_WQ] && !n[CNT_WR];
    if (plies >= 25 && whiteOfficers <= 2 && CountBlackOfficersEscapingMateInOne(node) <= (noHeavyWhite ? 1 : 0))
        return 10;
    bool toStep4 = false;
    if (plies >= 29) {
        const int whiteMen = n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN] + n[CNT_WP];
        if (whiteMen <= 2 && !n[CNT_BR] && !n[CNT_BQ]) return 10;
        if ((node.m_nHeuristics & SH_DONTLETPROMOTEDQUEENMOVE) && noHeavyWhite) {
            for (int s = 0; s < 64 && !toStep4; ++s)
                if ((node.m_aBoard[s] == BR || node.m_aBoard[s] == BQ) && CanBlackPieceMove(node, FileOf(s), RankOf(s)))
                    toStep4 = true;
            for (int f = 0; f < 8 && !toStep4; ++f) {
                const int s = SquareOf(f, 1);
                if ((node.m_aBoard[s] & ~BLOCKED_PAWN_MARK) != BP || node.m_aBoard[SquareOf(f, 0)]) continue;
                TRawSquareLift pawn(node, s);
                if (!IsSquareAttackedByWhite(node, f, 0)) return 10;
            }
        }
    }
    if (plies >= 25 && whiteOfficers <= 1 && blackOfficers == 0) return 8;
    if (plies >= 23 && !n[CNT_WQ] && (blackOfficers == 0 || !HasBlackOfficerEscapingMateInOne(node))) return 6;
    if (plies >= 19 && (node.m_nHeuristics & SH_KEEPKINGONTHEEDGE) && sd.m_bEdgeStrict && !sd.m_bEdgeAlmostStrict &&
        BlackKingHasFlightSquare(node, node.m_chBlackKingFile, node.m_chBlackKingRank) && whiteOfficers <= 2 &&
        n[CNT_BQ] && KingDistance(node.WhiteKingSquare(), node.BlackKingSquare()) > 2)
        return 6;
    return 4;
}

// A stop, a pause or abandon of this thread, or a hand-over asked of the
// solve while the trial searched: its answer proves nothing.
bool WasInterrupted(const TChessboard& node, int8_t result) {
    if (result == -2) return true;
    const TSearchData& sd = *node.m_pSearchData;
    if (sd.m_nSuspendState.load(std::memory_order_relaxed) >= 2 || sd.m_nAbandonCount.load(std::memory_order_relaxed))
        return true;
    const TChessProblem* problem = node.m_pProblem;
    if (!problem) return false;
    if (problem->m_bStopRequested.load(std::memory_order_relaxed)) return true;
    if (problem->m_nControl.load(std::memory_order_relaxed) < 2) return false;
    const int16_t target = problem->m_shControlThreadNo.load(std::memory_order_relaxed);
    return target == -1 || target == sd.m_shThreadNo;
}

TTrialOutcome RunTrial(TChessboard& node, THeuristicTrialCache* cache, uint8_t depth) {
    if (depth == 0) depth = AutomaticDepth(node);
    const std::pair<uint32_t, uint32_t> key{node.m_nHeuristics, node.m_nSubproblemKey};
    if (cache) {
        auto it = cache->find(key);
        if (it != cache->end() && it->second.nDepth >= depth)
            return it->second.bFailed ? TTrialOutcome::Refused : TTrialOutcome::Accepted;
    }
    const int8_t result = FindShortMateUpTo(node, 2, depth, true);
    node.m_pSearchData->m_nProbeDepth = depth;
    if (WasInterrupted(node, result)) return TTrialOutcome::Interrupted;
    if (cache) {
        THeuristicTrialResult& entry = (*cache)[key];
        if (depth > entry.nDepth) entry = {uint8_t(result != 0), depth};
    }
    return result == 0 ? TTrialOutcome::Accepted : TTrialOutcome::Refused;
}

// Sets the problem's trial flag for the lifetime of the record.
class TTrialFlag {
  public:
    explicit TTrialFlag(TChessboard& node) : m_pProblem(node.m_pProblem) {
        if (m_pProblem) {
            m_nSaved = m_pProblem->m_bTrialSearch;
            m_pProblem->m_bTrialSearch = 1;
        }
    }
    ~TTrialFlag() {
        if (m_pProblem) m_pProblem->m_bTrialSearch = m_nSaved;
    }
    TTrialFlag(const TTrialFlag&) = delete;
    TTrialFlag& operator=(const TTrialFlag&) = delete;

  private:
    TChessProblem* m_pProblem;
    uint8_t m_nSaved = 0;
};

TTrialOutcome TrySetting(TChessboard& node, uint32_t trialWord, THeuristicTrialCache* cache, uint8_t depth) {
    const uint32_t savedWord = node.m_nHeuristics, savedKey = node.m_nSubproblemKey;
    const uint8_t savedColour = node.m_nColorPlay;
    uint32_t word = trialWord;
    if ((word & SH_KEEPKINGONTHEEDGE) && (savedWord & SH_KEYWHITEFIGURE) &&
        !(node.m_nPlies == node.m_nRootPlies && IsSweepingWhiteRookPosition(node)))
        word |= SH_KEYWHITEFIGURE;
    node.m_nHeuristics = word;
    node.m_nColorPlay = uint8_t(node.m_nColorPlay & ~3);
    node.m_nSubproblemKey = GetSubproblemKey(node);
    TTrialOutcome outcome;
    {
        TTrialFlag flag(node);
        outcome = RunTrial(node, cache, depth);
    }
    node.m_nHeuristics = savedWord;
    node.m_nColorPlay = uint8_t((node.m_nColorPlay & ~3) | (savedColour & 3));
    node.m_nSubproblemKey = savedKey;
    return outcome;
}

TTrialOutcome TryEdge(TChessboard& node, uint8_t strict, uint8_t almostStrict, uint8_t withPromotedQueen,
                      THeuristicTrialCache* cache) {
    TSearchData& sd = *node.m_pSearchData;
    const uint8_t savedStrict = sd.m_bEdgeStrict, savedAlmost = sd.m_bEdgeAlmostStrict;
    sd.m_bEdgeStrict = strict;
    sd.m_bEdgeAlmostStrict = almostStrict;
    const uint32_t word = SH_KEEPKINGONTHEEDGE | (withPromotedQueen == 1 ? uint32_t(SH_DONTLETPROMOTEDQUEENMOVE) : 0u);
    const TTrialOutcome outcome = TrySetting(node, word, cache, 0);
    sd.m_bEdgeStrict = savedStrict;
    sd.m_bEdgeAlmostStrict = savedAlmost;
    return outcome;
}

bool Answer(TTrialOutcome outcome) { return outcome == TTrialOutcome::Accepted; }

bool AnswerCached(TTrialOutcome outcome, uint8_t& cachedResult) {
    if (outcome != TTrialOutcome::Interrupted) cachedResult = outcome == TTrialOutcome::Accepted ? 1 : 0;
    return Answer(outcome);
}

void RemoveFigure(TChessboard& node, int d) {
    TSearchData& sd = *node.m_pSearchData;
    const int count = sd.m_nUnblockFigures < 8 ? sd.m_nUnblockFigures : 8;
    for (int i = d; i + 1 < count; ++i) {
        node.m_aFigureSquares[i] = node.m_aFigureSquares[i + 1];
        sd.m_aUnblockSquares[i] = sd.m_aUnblockSquares[i + 1];
        sd.m_aUnblockOrigins[i] = sd.m_aUnblockOrigins[i + 1];
    }
    if (count > 0) {
        node.m_aFigureSquares[count - 1] = NO_SQUARE;
        sd.m_aUnblockSquares[count - 1] = NO_SQUARE;
        sd.m_aUnblockOrigins[count - 1] = NO_SQUARE;
        sd.m_nUnblockFigures = uint8_t(count - 1);
    }
    if (sd.m_nUnblockFigures == 0) node.m_nHeuristics &= ~uint32_t(SH_DONTLETFIGUREUNBLOCK);
    // The key follows the list, so register entries keep matching the setting.
    node.m_nSubproblemKey = GetSubproblemKey(node);
}

// The black king's flight squares (king lifted) all lie off the board edge.
bool FlightsAllOffEdge(TChessboard& node) {
    TRawSquareLift king(node, node.BlackKingSquare());
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = node.m_chBlackKingFile + df, r = node.m_chBlackKingRank + dr;
            if ((!df && !dr) || !OnBoard(f, r)) continue;
            if (IsBlackPiece(node.m_aBoard[SquareOf(f, r)]) || IsSquareAttackedByWhite(node, f, r)) continue;
            if (f == 0 || f == 7 || r == 0 || r == 7) return false;
        }
    return true;
}

// An accepted figure that is removed all the same: the only extra figure, a
// black rook, among as many figures as Black has officers, under the strict
// edge heuristic with every flight off the edge.
bool IsRedundantExtraRook(TChessboard& node, int d) {
    const TSearchData& sd = *node.m_pSearchData;
    const uint8_t square = sd.m_aUnblockSquares[d];
    if (square > 63 || sd.m_aExtraUnblockSquares.Count() != 1 || !sd.m_aExtraUnblockSquares.Contains(square))
        return false;
    if (node.m_aBoard[square] != BR || sd.m_nUnblockFigures <= 1) return false;
    if (sd.m_nUnblockFigures != SideOfficers(node, false)) return false;
    if (!(node.m_nHeuristics & SH_KEEPKINGONTHEEDGE) || !sd.m_bEdgeStrict) return false;
    return FlightsAllOffEdge(node);
}

} // namespace

bool RunHeuristicTrial(TChessboard& node, THeuristicTrialCache* cache, uint8_t depth) {
    return Answer(RunTrial(node, cache, depth));
}

bool TryHeuristicSetting(TChessboard& node, uint32_t trialWord, THeuristicTrialCache* cache, uint8_t depth) {
    return Answer(TrySetting(node, trialWord, cache, depth));
}

bool TryKeepKingWithinExtEdgeCached(TChessboard& node, uint8_t, uint8_t& cachedResult, THeuristicTrialCache* cache) {
    if (cachedResult != 255) return cachedResult != 0;
    return AnswerCached(TrySetting(node, SH_KEEPKINGWITHINEXTEDGE, cache, 0), cachedResult);
}

uint8_t TryHeuristicWithCompanion(TChessboard& node, uint32_t mainBits, uint32_t companionBits,
                                  THeuristicTrialCache* cache) {
    if (TryHeuristicSetting(node, mainBits | companionBits, cache, 0)) return 1;
    if (companionBits == 0) return 0;
    const uint8_t depth = node.m_pSearchData->m_nProbeDepth;
    return TryHeuristicSetting(node, companionBits, cache, depth) ? 0 : 255;
}

bool TryKeepKingOnEdge(TChessboard& node, uint8_t strict, uint8_t almostStrict, uint8_t withPromotedQueen,
                       THeuristicTrialCache* cache) {
    return Answer(TryEdge(node, strict, almostStrict, withPromotedQueen, cache));
}

bool TryKeepKingOnEdgeStrict(TChessboard& node, THeuristicTrialCache* cache) {
    TSearchData& sd = *node.m_pSearchData;
    const uint32_t savedWord = node.m_nHeuristics, savedKey = node.m_nSubproblemKey;
    const uint8_t savedStrict = sd.m_bEdgeStrict, savedAlmost = sd.m_bEdgeAlmostStrict;
    node.m_nHeuristics = SH_KEEPKINGONTHEEDGE;
    sd.m_bEdgeStrict = sd.m_bEdgeAlmostStrict = 1;
    node.m_nSubproblemKey = GetSubproblemKey(node);
    bool accepted;
    {
        TTrialFlag flag(node);
        accepted = RunHeuristicTrial(node, cache, 6);
    }
    node.m_nHeuristics = savedWord;
    sd.m_bEdgeStrict = savedStrict;
    sd.m_bEdgeAlmostStrict = savedAlmost;
    node.m_nSubproblemKey = savedKey;
    return accepted;
}

bool TryKeepKingOnEdgeCached(TChessboard& node, uint8_t strict, uint8_t almostStrict, uint8_t& cachedResult,
                             THeuristicTrialCache* cache) {
    if (cachedResult != 255) return cachedResult != 0;
    return AnswerCached(TryEdge(node, strict, almostStrict, 0, cache), cachedResult);
}

uint8_t PruneUnblockFigures(TChessboard& node, uint8_t figureIndex, THeuristicTrialCache* cache) {
    TSearchData& sd = *node.m_pSearchData;
    const uint8_t* n = node.m_aPieceCounts;
    uint32_t word = SH_DONTLETFIGUREUNBLOCK;
    if (SideMaterial(node, false) > 2 * SideMaterial(node, true) &&
        (node.m_nHeuristics & SH_KEEPKINGONTHEEDGE) && sd.m_bEdgeStrict && SideOfficers(node, true) <= 2 &&
        !n[CNT_WQ] && !n[CNT_WR])
        word |= SH_KEEPKINGONTHEEDGE;
    uint8_t removed = 0;
    const bool every = figureIndex == 255;
    int d = every ? 0 : figureIndex;
    while (d < sd.m_nUnblockFigures && d < 8) {
        const int count = sd.m_nUnblockFigures;
        bool accepted;
        if (count == 1) {
            accepted = TryHeuristicSetting(node, word, cache, 0);
        } else {
            uint8_t nodeSquares[8], dataSquares[8];
            for (int i = 0; i < 8; ++i) {
                nodeSquares[i] = node.m_aFigureSquares[i];
                dataSquares[i] = sd.m_aUnblockSquares[i];
            }
            for (int i = 0; i < count && i < 8; ++i) {
                if (i == d) continue;
                const uint8_t s = dataSquares[i];
                if (s < 64 && (node.m_aBoard[s] == BR || node.m_aBoard[s] == BQ)) ++sd.m_nExtraMajorFigures;
            }
            node.m_aFigureSquares[0] = nodeSquares[d];
            sd.m_aUnblockSquares[0] = dataSquares[d];
            for (int i = 1; i < count && i < 8; ++i) node.m_aFigureSquares[i] = sd.m_aUnblockSquares[i] = NO_SQUARE;
            sd.m_nUnblockFigures = 1;
            node.m_nSubproblemKey = GetSubproblemKey(node);
            accepted = TryHeuristicSetting(node, word, cache, 0);
            for (int i = 0; i < 8; ++i) {
                node.m_aFigureSquares[i] = nodeSquares[i];
                sd.m_aUnblockSquares[i] = dataSquares[i];
            }
            sd.m_nUnblockFigures = uint8_t(count);
            sd.m_nExtraMajorFigures = 0;
            node.m_nSubproblemKey = GetSubproblemKey(node);
        }
        if (!accepted || IsRedundantExtraRook(node, d)) {
            RemoveFigure(node, d);
            ++removed;
            if (!every) return removed;
            continue; // the figure that moved up into slot d is examined next
        }
        if (!every) break;
        ++d;
    }
    return removed;
}

bool IsLinePieceAimedThroughBlackPiece(const TChessboard& node, int square) {
    if (unsigned(square) > 63) return false;
    const uint8_t code = node.m_aBoard[square];
    const int bk = node.BlackKingSquare();
    if (square == bk) return false;
    if (IsWhiteBishopOrQueen(code) && board_geometry::OnSameDiagonal(square, bk)) {
        const int between = board_geometry::OnlyPieceBetween(node.m_aBoard, square, bk);
        if (between >= 0 && (node.m_aBoard[between] == BR || node.m_aBoard[between] == BN)) return true;
    }
    if (IsWhiteRookOrQueen(code) && board_geometry::OnSameRankOrFile(square, bk)) {
        const int between = board_geometry::OnlyPieceBetween(node.m_aBoard, square, bk);
        if (between >= 0 && (node.m_aBoard[between] == BB || node.m_aBoard[between] == BN)) return true;
    }
    return false;
}

bool IsSweepingWhiteRookPosition(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if (node.m_nRootPlies <= 13) return false;
    if (n[CNT_WP] && CountUnrammedWhitePawns(node)) return false;
    const bool loneRook = SideOfficers(node, true) == 1 && n[CNT_WR] == 1;
    if (!loneRook) {
        if (!n[CNT_WR]) return false;
        int unaimed = 0, piece = -1;
        for (int s = 0; s < 64; ++s) {
            const uint8_t code = node.m_aBoard[s];
            if (code != WB && code != WR && code != WQ) continue;
            if (IsLinePieceAimedThroughBlackPiece(node, s)) continue;
            ++unaimed;
            piece = s;
        }
        if (unaimed > 1) return false;
        if (unaimed == 1) {
            if (node.m_aBoard[piece] != WR) return false;
            if (RankOf(piece) != 0) {
                for (int s = piece - 8; s >= 0; s -= 8)
                    if (node.m_aBoard[s]) return false;
                if (IsSquareAttackedByBlack(node, FileOf(piece), 0)) return false;
            }
        }
    }
    if (!n[CNT_BP]) return false;
    if (node.m_chBlackKingRank != 0) {
        int rook = -1;
        for (int s = 0; s < 64 && rook < 0; ++s)
            if (node.m_aBoard[s] == WR) rook = s;
        for (int s = 0; s < 8; ++s)
            if (node.m_aBoard[s] && s != rook) return false;
    }
    return CountBlackPiecesWithSafeMove(node) <= 1;
}
