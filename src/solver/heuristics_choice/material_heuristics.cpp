#include "solver/heuristics_choice/material_heuristics.h"

#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/make_move_material.h"
#include "chess/predicates/checks/black_checking_moves.h"
#include "chess/predicates/checks/heavy_piece_patterns.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/kings/king_area.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "chess/predicates/kings/step_stopping.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/mobility/unblock_figures.h"
#include "chess/predicates/mobility/unblocked_figures.h"
#include "chess/predicates/pawns/pawn_tests.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "chess/queries/board_scans.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"
#include "problems/problem.h"
#include "search/analysers/kings/blocked_figures.h"
#include "search/analysers/forced_mate/setup_detectors.h"
#include "search/analysers/forced_mate/activity_balance.h"
#include "search/heuristics/branches/special_move_tests.h"
#include "search/heuristics/branches/three_moves_to_mate.h"
#include "solver/heuristics_choice/material_keeping.h"
#include "chess/board/square_tests.h"
#include "chess/board/piece_kinds.h"

namespace {

// The material of the root as the rules weigh it. A white queen that is about
// to be lost does not count as one of White's officers (W, Q), and when its
// attacker goes down in the exchange neither does that black piece (Bo, T);
// the raw counts and the material values keep both.
struct TMaterial {
    int wQ, bQ, wR, bR, wB, bB, wN, bN, wP, bP;
    int W, Q, bo, Bo, T;
    int whiteMaterial, blackMaterial;
    bool queenLost, corner;
    int kingDistance, edge;
};

TMaterial Measure(TChessboard& node) {
    TMaterial m{};
    const uint8_t* n = node.m_aPieceCounts;
    m.wQ = n[CNT_WQ], m.bQ = n[CNT_BQ], m.wR = n[CNT_WR], m.bR = n[CNT_BR], m.wB = n[CNT_WB];
    m.bB = n[CNT_BB], m.wN = n[CNT_WN], m.bN = n[CNT_BN], m.wP = n[CNT_WP], m.bP = n[CNT_BP];
    uint8_t attackerLost = 0;
    m.queenLost = IsWhiteQueenEndangered(node, attackerLost);
    const int lost = m.queenLost ? 1 : 0;
    const int lostBoth = m.queenLost && attackerLost ? 1 : 0;
    m.W = m.wQ + m.wR + m.wB + m.wN - lost;
    m.Q = m.wQ - lost;
    m.bo = m.bQ + m.bR + m.bB + m.bN;
    m.Bo = m.bo - lostBoth;
    m.T = m.wQ + m.wR + m.wB + m.wN + m.wP + m.bo + m.bP + 2 - lost - lostBoth;
    m.whiteMaterial = 9 * m.wQ + 5 * m.wR + 3 * (m.wB + m.wN) + m.wP;
    m.blackMaterial = 9 * m.bQ + 5 * m.bR + 3 * (m.bB + m.bN) + m.bP;
    m.corner = IsBlackKingUnhemmed(node);
    m.kingDistance = KingDistance(node.WhiteKingSquare(), node.BlackKingSquare());
    m.edge = (node.m_nFlags114 & F114_EDGE_MASK) >> F114_EDGE_SHIFT;
    return m;
}

uint8_t FlightsWithBlackKingLifted(TChessboard& node) {
    TRawSquareLift king(node, node.BlackKingSquare());
    return CountBlackKingFlightSquares(node);
}

// ---------------------------------------------------------------- steps with slots complete

void ChooseRookAgainstOneOfficer(TChessboard& node, const TMaterial& m, bool& singleRook) {
    TSearchData& sd = *node.m_pSearchData;
    if (m.bo == 1 && m.wR == 1 && m.wP == 0) {
        if (m.W == 1) {
            singleRook = true;
            if (m.bN == 1) {
                if (BlackKingHasFlightSquare(node, node.m_chBlackKingFile, node.m_chBlackKingRank)) {
                    node.m_nHeuristics |= SH_CAPTUREKNIGHT;
                    sd.m_nCaptureKnightState = 0;
                    sd.m_nWithinEdgeC = 1;
                    sd.m_nWithinEdgeD = 3;
                }
            } else {
                sd.m_nWithinEdgeC = 1;
                sd.m_nWithinEdgeD = 1;
            }
        } else if (m.bN == 1 && m.W == 2 && m.wB + m.wN == 1) {
            node.m_nHeuristics |= SH_CAPTUREKNIGHT;
            sd.m_nCaptureKnightState = 0;
            if (m.edge == 0 && (node.m_nHeuristics & SH_KEEPKINGONTHEEDGE))
                node.m_nHeuristics =
                    (node.m_nHeuristics & ~uint32_t(SH_KEEPKINGONTHEEDGE)) | SH_KEEPKINGWITHINEXTEDGE;
            sd.m_nWithinEdgeC = 1;
            sd.m_nWithinEdgeD = 2;
        }
    }
    if (m.bo == 1 && m.bR == 1 && m.W == 1 && m.Q == 1) {
        sd.m_nWithinEdgeC = 1;
        sd.m_nWithinEdgeD = 0;
    }
}

// One black bishop without heavy black pieces: a bishop walled in by its own
// blocked pawns allows one-colour play on the rest of the board, and so does a
// lone black bishop against a white bishop of the other colour.
uint16_t ChooseAgainstBlackBishop(TChessboard& node, const TMaterial& m) {
    uint16_t hints = 0;
    int bishop = -1;
    for (int s = 0; s < 64 && bishop < 0; ++s)
        if (node.m_aBoard[s] == BB) bishop = s;
    if (bishop < 0) return 0;
    TSearchData& sd = *node.m_pSearchData;
    if (m.bN == 0) {
        int empties = 0;
        bool open = true;
        for (int df = -1; df <= 1 && open; df += 2)
            for (int dr = -1; dr <= 1 && open; dr += 2)
                for (int f = FileOf(bishop) + df, r = RankOf(bishop) + dr; OnBoard(f, r); f += df, r += dr) {
                    const uint8_t code = node.m_aBoard[SquareOf(f, r)];
                    if (!code) {
                        ++empties;
                        continue;
                    }
                    if (!IsBlackPawnCode(code)) open = false;
                    break;
                }
        if (open && empties >= 3 && empties <= 11) {
            uint8_t path[64] = {};
            SquareList23 wall{};
            SquareList64 region{};
            if (TraceSeparatedBlackBishop(node, FileOf(bishop), RankOf(bishop), path, 0, wall, region)) {
                node.m_nHeuristics |= SH_ONECOLORPLAYPOSSIBLE;
                node.m_nColorPlay = uint8_t((node.m_nColorPlay & ~3u) | 3u);
                sd.m_aBishopWallPawns = wall;
                sd.m_aBishopRegion = region;
            }
        }
    }
    if (!(node.m_nHeuristics & SH_ONECOLORPLAYPOSSIBLE) && m.wB == 1) {
        const uint8_t white = node.m_aWhitePieceSquares[SLOT_B0];
        if (white < 64 && SquareColour(white) != SquareColour(bishop)) {
            hints |= MH_OPPOSITE_BISHOPS;
            if (m.wR + m.Q == 0 && m.bN == 0) node.m_nHeuristics |= SH_ONECOLORPLAYPOSSIBLE;
        }
    }
    return hints;
}

// The lone white queen is to be kept, unless on the edge a pawn of White's or
// a knight in front of a black pawn can take over the mating work.
void ChooseSaveLoneQueen(TChessboard& node, const TMaterial& m) {
    const uint8_t last = FindLastWhitePawnSquare(node);
    if (m.Q != 1 || m.wR != 0 || (last < 64 && RankOf(last) >= 5)) return;
    if (m.edge == 0 && m.W != 1) {
        if (m.W > 2) return;
        const int moves = (node.m_nPlies + 1) / 2;
        const int lowest = moves >= 7 ? 0 : 7 - moves;
        for (int s = lowest * 8; s < 56; ++s)
            if (node.m_aBoard[s] == WP) return;
        if (m.wN > 0 && node.m_chBlackKingRank < 4 && m.bP > 0)
            for (int r = 1; r <= 6; ++r)
                if (IsBlackPawnCode(node.At(node.m_chBlackKingFile, r))) return;
    }
    node.m_nHeuristics |= SH_SAVEQUEENROOK;
}

uint16_t ChooseWithCompleteSlots(TChessboard& node, const TMaterial& m, bool fewPieces, bool& singleRook) {
    uint16_t hints = 0;
    const int bkf = node.m_chBlackKingFile, bkr = node.m_chBlackKingRank;
    if (m.bo == 0) {
        const bool central = bkf >= 2 && bkf <= 5 && bkr >= 2 && bkr <= 5;
        if (!central && (m.Q > 0 || m.wR > 0) && m.wB == 0) hints |= MH_CORNER_OR_ESCAPE;
    }
    ChooseRookAgainstOneOfficer(node, m, singleRook);
    if (m.edge == 0 && m.bo < 2 && FlightsWithBlackKingLifted(node) > 1) hints |= MH_CORNER_OR_ESCAPE;
    if (m.W == 2 && m.wB + m.wN == 2 && m.wP - m.bo + (IsBlackOfficerAttacked(node, 0) ? 1 : 0) < 1 &&
        IsBlackKingUncrowded(node) && !m.corner) {
        hints |= MH_CORNER_OR_ESCAPE;
        if (m.wN == 2) {
            const int won = IsBlackOfficerAttacked(node, 1) ? 1 : 0;
            if (m.bo - won > 0) node.m_nHeuristics |= SH_DONTLOSEANYFIGURES;
        } else {
            node.m_nHeuristics |= SH_DONTLOSEANYFIGURES;
        }
        if (m.queenLost) node.m_pSearchData->m_bQueenEndangered = 1;
    }
    if (m.W == 3 && m.wR == 1 && m.wB == 2 && m.wP == 0 && !m.corner &&
        m.whiteMaterial + 2 < m.blackMaterial && m.kingDistance > 4 &&
        CountBlackPiecesWithinTwoOfBlackKing(node) == 0)
        node.m_nHeuristics |= SH_DONTLOSEANYFIGURES;
    if (m.bQ + m.bR == 0 && m.bB == 1) hints |= ChooseAgainstBlackBishop(node, m);
    if (m.bQ != CountMobileBlackQueens(node) && m.Q > 0 && m.W > 1 && m.wP + m.bP > 0)
        node.m_nHeuristics |= SH_DONTLETBLACKQUEENCHECKTWICE;
    if (fewPieces) ChooseSaveLoneQueen(node, m);
    return hints;
}

// ---------------------------------------------------------------- steps of long problems

// Kings near each other help unless a white pawn promotes safely, or the
// edge heuristic alone already holds the black king.
void ChooseKingsNear(TChessboard& node, const TMaterial& m, THeuristicTrialCache* cache) {
    if (m.W > 0) {
        uint8_t close = 1;
        if (HasSafePromotingWhitePawn(node, &close) &&
            (close == 0 || (m.W > 1 && m.Bo == 0 && (m.W != 2 || m.edge < 2))))
            return;
    }
    if (m.edge == 0 && m.W > 2 && m.Bo == 0 && CountBlackPiecesWithinTwoOfBlackKing(node) > 0 &&
        node.WhiteToMove() && TryKeepKingOnEdge(node, 0, 0, 0, cache))
        return;
    node.m_nHeuristics |= SH_AREKINGSNEAR;
}

void ChooseEdgeKing(TChessboard& node, const TMaterial& m) {
    TSearchData& sd = *node.m_pSearchData;
    node.m_nHeuristics |= SH_KEEPKINGONTHEEDGE;
    const int bkf = node.m_chBlackKingFile, bkr = node.m_chBlackKingRank;
    if (!IsCornerSquare(bkf, bkr)) {
        if (m.Q == 0 && m.wR == 0) sd.m_bEdgeStrict = 0;
        return;
    }
    sd.m_bEdgeStrict = 1;
    if (m.wP + m.wN + m.wB + m.wR + m.wQ != 2 || m.wB != 2) return;
    for (int slot = SLOT_B0; slot <= SLOT_B1; ++slot) {
        const uint8_t s = node.m_aWhitePieceSquares[slot];
        if (s > 63 || node.m_aBoard[s] != WB) continue;
        const int f = FileOf(s), r = RankOf(s);
        const bool longDiagonal = f == r || f + r == 7;
        const bool throughKing = std::abs(f - bkf) == std::abs(r - bkr);
        if (longDiagonal && throughKing) {
            node.m_nHeuristics |= SH_DONTLEAVEMAINDIAGONAL;
            sd.m_nMainDiagonalSquare = 255;
            return;
        }
    }
}

// A black king away from the edge against little white material: keep the
// rook (or every piece), keep the black king from stepping back, and watch
// the black pawns' queens.
void ChooseCentralKing(TChessboard& node, const TMaterial& m) {
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == WP && CanWhitePawnPromoteSafely(node, s)) return;
    if (!((m.wR + m.Q == 0 && m.wB + m.wN <= 3) || (m.Q == 0 && m.wR == 1 && m.wB + m.wN <= 2))) return;
    const int bkf = node.m_chBlackKingFile, bkr = node.m_chBlackKingRank;
    int blackPawns = 0, whitePawns = 0;
    for (int f = bkf - 1; f <= bkf + 1; ++f)
        for (int r = bkr - 1; r <= bkr + 1; ++r)
            if (OnBoard(f, r) && IsBlackPawnCode(node.At(f, r))) ++blackPawns;
    if (blackPawns > 1) return;
    int lowRank = bkr - 2 < 0 ? 0 : bkr - 2;
    if (lowRank == 2) lowRank = 1;
    const int highRank = bkr + 2 > 7 ? 7 : bkr + 2;
    for (int f = bkf - 2; f <= bkf + 2; ++f)
        for (int r = lowRank; r <= highRank; ++r)
            if (OnBoard(f, r) && node.At(f, r) == WP) ++whitePawns;
    if (whitePawns > 2) return;
    if (m.wR > 0 && node.m_nPlies / 3 >= m.edge && m.Bo == 0 && !CanSomeBlackPawnMove(node))
        node.m_nHeuristics |= SH_SAVEQUEENROOK;
    else if (!m.corner)
        node.m_nHeuristics |= SH_DONTLOSEANYFIGURES;
    if (m.kingDistance == 2 && !m.corner) {
        bool undefendedPawn = false;
        {
            const int wkf = node.m_chWhiteKingFile, wkr = node.m_chWhiteKingRank;
            TRawSquareLift king(node, node.WhiteKingSquare());
            for (int f = wkf - 1; f <= wkf + 1; ++f)
                for (int r = wkr - 1; r <= wkr + 1; ++r)
                    if (OnBoard(f, r) && IsBlackPawnCode(node.At(f, r)) &&
                        !IsSquareAttackedByBlack(node, f, r))
                        undefendedPawn = true;
        }
        if (!undefendedPawn) node.m_nHeuristics |= SH_DONTRECEDEBLACKKING;
    }
    if (m.bP > 0) node.m_nHeuristics |= SH_DONTLETPROMOTEDQUEENMOVE;
}

// Two black pawns side by side on files that no white pawn can reach, with
// no white man below them: the file of the left one, or -1.
int FindFreeBlackPasserPair(const TChessboard& node) {
    uint8_t whitePawnRanks[8] = {}, blackPawnRanks[8] = {};
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        const int f = FileOf(s), r = RankOf(s);
        if (code == WP) whitePawnRanks[f] |= uint8_t(1u << r);
        if (IsBlackPawnCode(code) && r >= 1 && r <= 6) blackPawnRanks[f] |= uint8_t(1u << r);
    }
    auto clearBelow = [&](int f) {
        int lowest = 0;
        while (!(blackPawnRanks[f] & (1u << lowest)))
            ++lowest;
        for (int r = 0; r <= lowest; ++r)
            if (IsWhitePiece(node.At(f, r))) return false;
        return true;
    };
    for (int f = 0; f <= 6; ++f) {
        if (!blackPawnRanks[f] || !blackPawnRanks[f + 1]) continue;
        bool whitePawnNear = false;
        for (int g = f - 1; g <= f + 2; ++g)
            if (g >= 0 && g <= 7 && whitePawnRanks[g]) whitePawnNear = true;
        if (whitePawnNear) continue;
        if (clearBelow(f) && clearBelow(f + 1)) return f;
    }
    return -1;
}

// ---------------------------------------------------------------- the surrounded king with two knights

void ChooseSurroundedKing(TChessboard& node, const TMaterial& m) {
    const uint8_t flights = FlightsWithBlackKingLifted(node);
    if (m.edge < 1) return;
    if (!(flights < 3 || (flights == 3 && CountWhiteAttackersOfKingZone(node, false) >= 4 && m.bo == 0)))
        return;
    if (m.W >= 3) {
        node.m_nHeuristics |= SH_ASSERTBLACKKINGSURROUNDED;
        return;
    }
    if (m.W != 2 || m.kingDistance > 2 || m.T <= 4) return;
    if (m.wN != 2 || CountWhitePawnsNearBlackKing(node) != 0) {
        node.m_nHeuristics |= SH_ASSERTBLACKKINGSURROUNDED;
        return;
    }
    // A pawn that queens, now or against every black reply, lets two knights
    // hold the king.
    bool surround = m.wP > 0 && TestWhitePromotionLines(node);
    if (!surround && flights == 0 && m.wP > 0) surround = true;
    if (surround) node.m_nHeuristics |= SH_ASSERTBLACKKINGSURROUNDED;
}

// ---------------------------------------------------------------- final corrections

// Two knights cannot drive the king to the edge; instead every black officer
// is kept blocked where it stands.
void ListOfficersAgainstTwoKnights(TChessboard& node) {
    TSearchData& sd = *node.m_pSearchData;
    node.m_nHeuristics &= ~uint32_t(SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE);
    if (!(node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK)) {
        sd.m_nUnblockFigures = 0;
        for (uint8_t& s : node.m_aFigureSquares)
            s = NO_SQUARE;
    }
    for (int s = 0; s < 64 && sd.m_nUnblockFigures < 8; ++s) {
        if (!IsBlackOfficer(node.m_aBoard[s])) continue;
        const bool wasOn = (node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) != 0;
        if (AddUnblockedFigureSquare(node, s) == 255) continue;
        sd.m_bUnblockListAdded = 1;
        if (!wasOn) {
            sd.m_nUnblockReleased = 0;
            sd.m_bUnblockAtRoot = node.m_nPlies == node.m_nRootPlies ? 1 : 0;
            sd.m_nUnblockPlies = node.m_nPlies;
        }
    }
}

// A long problem keeps SH_KEEPKINGONTHEEDGE only in the strictest form that
// short probes do not refute, falling back to SH_KEEPKINGWITHINEXTEDGE.
void VerifyEdgeByProbes(TChessboard& node, THeuristicTrialCache* cache) {
    // The probe searches start with a White move; on Black's move they would
    // let White take the king.
    if (!node.WhiteToMove()) return;
    TSearchData& sd = *node.m_pSearchData;
    const uint8_t withQueen = (node.m_nHeuristics & SH_DONTLETPROMOTEDQUEENMOVE) ? 1 : 0;
    if (TryKeepKingOnEdge(node, sd.m_bEdgeStrict, sd.m_bEdgeAlmostStrict, withQueen, cache)) return;
    if (!sd.m_bEdgeAlmostStrict && TryKeepKingOnEdge(node, sd.m_bEdgeStrict, 1, withQueen, cache)) {
        sd.m_bEdgeAlmostStrict = 1;
        return;
    }
    sd.m_bEdgeStrictRefuted = 1;
    if (sd.m_bEdgeStrict) {
        sd.m_bEdgeStrict = 0;
        if (TryKeepKingOnEdge(node, 0, sd.m_bEdgeAlmostStrict, 0, cache)) return;
    }
    node.m_nHeuristics &= ~uint32_t(SH_KEEPKINGONTHEEDGE);
    if (TryHeuristicSetting(node, SH_KEEPKINGWITHINEXTEDGE, cache, 0))
        node.m_nHeuristics |= SH_KEEPKINGWITHINEXTEDGE;
}

void ApplyFinalCorrections(TChessboard& node, const TMaterial& m, bool fewPieces, bool singleRook,
                           THeuristicTrialCache* cache) {
    uint32_t& h = node.m_nHeuristics;
    if (h & SH_ASSERTBLACKKINGSURROUNDED) h &= ~uint32_t(SH_DONTRECEDEBLACKKING);
    if ((singleRook || (h & SH_CAPTUREKNIGHT)) && m.bP == 0 && (h & SH_KEEPKINGONTHEEDGE))
        h = (h & ~uint32_t(SH_KEEPKINGONTHEEDGE)) | SH_KEEPKINGWITHINEXTEDGE;
    if (m.wP == 0 && m.bP == 0 && m.W < 3 && m.Q == 0) {
        h &= ~uint32_t(SH_ASSERTBLACKKINGSURROUNDED);
        h |= SH_AREKINGSNEAR;
    }
    if ((h & SH_DONTLOSEANYFIGURES) && m.wR > 0 && m.Bo + m.bP < 2)
        h = (h & ~uint32_t(SH_DONTLOSEANYFIGURES)) | SH_SAVEQUEENROOK;
    if (fewPieces) {
        if (m.edge == 1 &&
            !(h & (SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGWITHINEXTEDGE | SH_KEEPKINGONTHEEDGE)) &&
            (m.wR + m.wQ > 0 || m.wN > 1))
            h |= SH_KEEPKINGWITHINEXTEDGE;
        if ((h & SH_DONTLETPROMOTEDQUEENMOVE) && IsWhiteForceDominant(node))
            node.m_pSearchData->m_bPromotedQueenWinning = 1;
    }
    if (m.wR + m.wQ == 0 && m.wP == 0 && m.wN == 2 && m.wB == 0) ListOfficersAgainstTwoKnights(node);
    if (node.m_nRootPlies > 23 && (h & SH_KEEPKINGONTHEEDGE)) VerifyEdgeByProbes(node, cache);
    if ((h & SH_DONTLETPROMOTEDQUEENMOVE) && (h & (SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGONTHEEDGE)) &&
        m.wQ > 0 && 3 * m.blackMaterial / 2 <= m.whiteMaterial)
        h &= ~uint32_t(SH_DONTLETPROMOTEDQUEENMOVE);
    if ((h & SH_DONTLETPROMOTEDFIGUREMOVE) && (h & SH_DONTLETPROMOTEDQUEENMOVE))
        h &= ~uint32_t(SH_DONTLETPROMOTEDQUEENMOVE);
}

} // namespace

uint16_t ChooseSpecialHeuristics(TChessboard* node, bool fewPieces, bool addCallerFlag,
                                 THeuristicTrialCache* cache) {
    const uint16_t callerFlag = addCallerFlag ? MH_CALLER_FLAG : 0;
    if (!node || !node->m_pSearchData) return uint16_t(MH_ALWAYS | callerFlag);
    TChessboard& b = *node;
    TSearchData& sd = *b.m_pSearchData;
    if (fewPieces) b.m_nFlags112 |= F112_LONG_PROBLEM; // bit 0x2 marks the few-pieces path
    const TMaterial m = Measure(b);
    uint16_t hints = uint16_t((IsWhiteMaterialWeak(b) ? MH_WEAK_WHITE : 0) | MH_ALWAYS);
    if (m.bo + m.bP == 0) hints |= MH_BARE_BLACK_KING;
    if (m.corner) hints |= MH_CORNER;

    if (!sd.m_bRootFiguresFound) {
        const uint8_t listed = FindBlockedBlackFigures(*node, sd.m_aUnblockSquares, 0);
        sd.m_nUnblockFigures = listed < 8 ? listed : 8;
    }

    bool singleRook = false;
    if (b.m_bSlotsComplete) hints |= ChooseWithCompleteSlots(b, m, fewPieces, singleRook);

    if (b.m_nPlies > 10) {
        if (m.bP > 0 && CanBlackPawnPromoteInTime(b)) {
            const bool fewOfficers =
                (m.W < 2 && m.Q == 0) || (m.wR + m.wQ == 0 && m.wB + m.wN < 3 && m.wP == 0);
            if (fewOfficers && (m.W > 0 || m.bQ + m.bR > 0))
                b.m_nHeuristics |= SH_DONTLETPROMOTEDFIGUREMOVE;
            else
                b.m_nHeuristics |= SH_DONTLETPROMOTEDQUEENMOVE;
        }
        if (m.Q + m.wR < 2 && (sd.m_nUnblockFigures > 0 || sd.m_aExtraUnblockSquares.Count() > 0))
            SetDontLetFigureUnblockSquares(node);
        if (fewPieces && (m.wR + m.Q == 0 || m.wR + m.wP + m.wN + m.wB + m.wQ == 1))
            ChooseKingsNear(b, m, cache);
        if (m.edge == 0) ChooseEdgeKing(b, m);
        if (m.edge >= 2) ChooseCentralKing(b, m);
    }

    if (m.wR + m.Q == 0 && m.bP > 0 && CanBlackPawnPromoteInTime(b)) {
        const int file = FindFreeBlackPasserPair(b);
        if (file >= 0) {
            hints |= MH_BLACK_PASSER_PAIR;
            sd.m_chBlackPasserFile = uint8_t(file);
        }
    }

    ChooseSurroundedKing(b, m);

    if (m.edge == 0 && b.m_pProblem) {
        const uint8_t* start = b.m_pProblem->m_aStartMaterial;
        const bool fewMen = start[SM_PIECES] <= 10 && m.Q + m.bR + m.bQ + m.wR < 2 && !(m.W == 0 && m.bo > 0);
        const bool loneWhiteMan = start[SM_WHITE_PIECES] == 2 && m.wP + m.wB > 0;
        if (fewMen || loneWhiteMan) sd.m_bEdgeKingFewPieces = 1;
    }

    ApplyFinalCorrections(b, m, fewPieces, singleRook, cache);

    b.m_nSubproblemKey = GetSubproblemKey(b);
    if (b.m_pProblem) b.m_pProblem->ApplySpecialHeuristicsOptions(node);
    return uint16_t(hints | callerFlag);
}
