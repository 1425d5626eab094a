// What the ordering of Black's replies learns about the defender node before
// it scores a single reply: how deep and how nested the node is, the officers
// of both sides, pawns about to promote, a lone black officer in danger, the
// black pawns that race for promotion, and per pass the edge weight of the
// black king, its flights, a free white pawn and the replies that win White's
// only officer. The scoring stages read the record; the node is unchanged
// after every computation (lifted pieces are put back).
//
// The entry facts are computed once per call, the pass facts at the start of
// every scoring pass (a second pass recomputes them on the same node and gets
// the same values). The record lives on the ordering call's own stack.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"

// Room of the key-reply list (the material search writes at most 248).
constexpr int kDefenceKeyReplyRoom = 248;

struct TDefenceSetupFacts {
    // ------------------------------------------------------------ once per call
    // SH_KEYWHITEFIGURE: the black piece on the key line that shields the
    // white line piece behind it; 0xFF when none or the heuristic is off.
    uint8_t m_chKeyFigureSquare = 0xFF;
    // Black officers White can attack with gain (34 plies left or more), and
    // per listed piece whether taking it wins material.
    uint8_t m_nCapturableBlackPieces = 0;
    uint8_t m_aCapturableSquares[64];
    uint8_t m_aCapturableGains[64];
    // The thread's short-mate probe nesting when the call began.
    uint8_t m_nProbeNestingAtEntry = 0;
    // Fewer than 8 (14) plies left, or a short-mate probe or White's move
    // ordering running on the thread: the costly analyses are skipped. The
    // flag of 8 implies the flag of 14. Always clear in the small shape.
    bool m_bShallowOrNested8 = false;
    bool m_bShallowOrNested14 = false;
    uint8_t m_nWhiteOfficers = 0; // queens, rooks, bishops and knights
    uint8_t m_nBlackOfficers = 0;
    // SH_KEEPKINGWITHINEXTEDGE, deep and not nested only: black king steps to
    // the centre (0..6). Not set otherwise.
    uint8_t m_nBlackKingStepsToCentre = 6;
    // A black pawn that promotes next move with the new piece safe (or
    // reaches the second rank unstoppably); 0xFF none.
    uint8_t m_chPromotingBlackPawn = 0xFF;
    bool m_bBlackPromotionThreat = false;
    // Black's only officer and how badly it is threatened (0, 1, 2).
    uint8_t m_chLoneBlackOfficer = 0xFF;
    uint8_t m_nLoneBlackOfficerDanger = 0;
    // Black pawns that run for promotion, and those the run test flagged.
    SquareList23 m_RunawayBlackPawns;
    SquareList23 m_OtherBlackPawns;
    // One byte per runaway pawn: 0 White cannot take it at once, 1 only the
    // quick tests say it can, 2 a legal capture takes it.
    uint8_t m_aPawnRaceBytes[112];
    bool m_bFewWhitePiecesRace = false; // the lists came from the few-pieces race analysis
    // White has one officer, or two minor ones, or (SH_KEEPKINGONTHEEDGE)
    // Black keeps an officer and three pawns on the first three ranks.
    bool m_bSingleWhiteOfficer = false;
    bool m_bPawnRaceRelevant = false; // some racing pawn and a single white officer

    // ------------------------------------------------------------ once per pass
    // The most advanced free white pawn (bit 0x8 of m_nFlags112, or White
    // without officers); 0xFF none or not looked for.
    uint8_t m_chAdvancedFreeWhitePawn = 0xFF;
    int8_t m_chAdvancedFreeWhitePawnFile = -1;
    int8_t m_chAdvancedFreeWhitePawnRank = -1;
    bool m_bAdvancedFreeWhitePawnAttacked = false;     // Black attacks its square
    bool m_bAdvancedFreeWhitePawnStopAttacked = false; // Black attacks the square in front
    int8_t m_nBlackKingEdgeWeight = 0;
    int m_nWhiteLinePieces = 0; // queens, rooks and bishops
    // Per from-square caches of the rook and queen reply terms; -1 not known.
    int8_t m_aFirstSquareCache[64];
    int8_t m_aSecondSquareCache[64];
    bool m_bWhitePromotion = false;           // a white pawn promotes next move with the piece safe
    bool m_bBlackMaterialSuperiority = false; // Black's material at least twice White's less 2
    // SH_DONTLEAVEMAINDIAGONAL: the tracked root piece when it stands on a
    // diagonal through the black king; -1 otherwise.
    int8_t m_chDiagonalKeySquare = -1;
    // Squares next to the black king (lifted) that White does not attack;
    // large shape, not shallow-or-nested (8) only.
    uint8_t m_nBlackKingFlights = 0;
    // White with one officer: the black replies that win it (nearly) within
    // three plies against every answer.
    uint8_t m_nKeyReplies = 0;
    TMove m_aKeyReplies[kDefenceKeyReplyRoom];
    // Bit 0x800 of m_nFlags114: the white pawn of the highest square (0xFF
    // none; file 7, rank -1 then), and the black king's distance score to it.
    uint8_t m_chReferenceWhitePawn = 0xFF;
    int8_t m_chReferenceWhitePawnFile = -1;
    int8_t m_chReferenceWhitePawnRank = -1;
    uint8_t m_nReferenceWhitePawnScore = 0;
};

// The facts of the whole call; in the small shape only the key figure, the
// capturable pieces, the officer counts and the single-white-officer flag.
// Writes the key figure's square into the search data when the key square of
// SH_KEYWHITEFIGURE is set.
template <bool bSmall> void ComputeDefenceEntryFacts(TChessboard& node, TDefenceSetupFacts& facts);
// The facts of one scoring pass (the small shape has no flights and no key
// replies). Resets the two per-square caches.
template <bool bSmall> void ComputeDefencePassFacts(TChessboard& node, TDefenceSetupFacts& facts);

extern template void ComputeDefenceEntryFacts<false>(TChessboard&, TDefenceSetupFacts&);
extern template void ComputeDefenceEntryFacts<true>(TChessboard&, TDefenceSetupFacts&);
extern template void ComputeDefencePassFacts<false>(TChessboard&, TDefenceSetupFacts&);
extern template void ComputeDefencePassFacts<true>(TChessboard&, TDefenceSetupFacts&);

// Black's only officer (the first rook, else the first bishop, knight or
// queen in square order) and its danger: 1 when White can take it, 2 when it
// is also undefended and either far from its king or attacked twice, or when
// the white king alone attacks it, undefended and away from its king. 0 and
// square 0xFF when Black has not exactly one officer.
uint8_t AssessLoneBlackOfficer(TChessboard& node, uint8_t& square);
// The black king's edge weight: 1 - d off the edge (d its distance from the
// edge); on the edge 3/1 (bit 0x8 of m_nFlags112), 20/12 (bit 0x2), else 8/4,
// the larger value in a corner.
int8_t BlackKingEdgeWeight(const TChessboard& node);
// Black's material (Q9 R5 B3 N3 P1) is at least twice White's less two, or
// bit 0x100 of m_nFlags112 says so.
bool HasBlackMaterialSuperiority(const TChessboard& node);
// The reply is one of the key replies of the pass (same from, to and
// promotion kind).
bool IsKeyReply(const TDefenceSetupFacts& facts, const TMove& reply);
