// The record of one analysed White move: what the candidate-move analyser
// learned about the move and about the Black defences that survived its short
// mate tests. The caller owns it (a local of its frame); the analyser fills it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"
#include "problems/problem.h"

struct TMoveAnalysis {
    TMove m_Move{};                   // the analysed White move
    uint8_t m_bSkipKingLineTest = 0;  // caller's flag, read by the loss test of the moved piece
    int8_t m_chMarkedPawnSquare = -1; // a White pawn the caller watches, -1 none
    uint16_t m_nCallerTag = 0;        // kept for the caller
    TChessboard* m_pChild = nullptr;  // the position after the move (a node-stack record)
    uint8_t m_bCheck = 0;             // the move gives check
    uint8_t m_bMate = 0;              // Black is in check and has no reply
    uint8_t m_bDiscoveredCheck = 0;   // double check, or the checker is not the moved piece
    uint8_t m_bMovedPieceLost = 0;    // White stands to lose material through the move
    uint8_t m_bDecoySacrifice = 0;    // taking the moved piece lures a black piece away
    uint8_t m_bNoWin = 0;             // a reply leaves White unable to win
    uint8_t m_bEscape = 0;            // a reply escapes through the heuristics or a repetition
    uint8_t m_bRepetition = 0;        // the position after the move repeats an earlier one
    uint8_t m_bPromotionAfterEveryReply = 0;
    uint8_t m_bKingDefencePattern = 0;         // two king defences met by a forcing line
    TMove m_LastDefence{};                     // the last surviving defence
    uint8_t m_nLegalReplies = 0;               // Black's legal replies
    uint8_t m_nPromotionDefences = 0;          // surviving defences that promote
    uint8_t m_nSafePromotionDefences = 0;      // of those, the ones whose new piece is safe
    uint8_t m_nPawnDefences = 0;               // surviving pawn defences
    uint8_t m_nKingDefences = 0;               // surviving king defences
    uint8_t m_nKingToEdgeDefences = 0;         // king defences onto an edge square from off a corner
    uint8_t m_nRecaptures = 0;                 // surviving defences that take on the move's to-square
    uint8_t m_nFarRecaptures = 0;              // replies taking there with the king not next to it
    uint16_t m_nEscapes = 0;
    uint8_t m_nFigurePawnDefences = 0;
    uint8_t m_nFigureDepartures = 0;
    uint8_t m_nRookSweepMates = 0;
    uint8_t m_nRookWinsDefender = 0;
    uint8_t m_bPieceCheckDefence = 0;
    uint8_t m_bCheckDefence = 0;
    uint8_t m_bCheckKindDefence = 0;
    uint8_t m_nScore = 0;            // ordering score, lower is tried first
    uint8_t m_bPawnZugzwang = 0;     // Black is left with stuck pawn moves only
    uint8_t m_nSingleDefenceTest = 0;
    SquareList23 m_PawnSquares{};     // the black pawns of that stage
    uint8_t m_nCaptureDefences = 0;   // surviving defences that take a White officer
    uint8_t m_nPinnedWhiteFigures = 0;
    uint8_t m_bMarkedPawnTaken = 0;
    uint8_t m_bMarkedPawnStopped = 0;
    uint8_t m_bQueenCheckParried = 0;
    int16_t m_nMinKingPressure = 0x7FFF;      // least White pressure on the king zone over the defences
    int16_t m_nMinRecapturePressure = 0x7FFF; // the same over the surviving recaptures
    std::unique_ptr<std::vector<TBoardImage>> m_pContinuations; // forced continuations, owned
    uint8_t m_bKnownMate = 0;                                   // a reply position was a known mate

    // Everything after the move back to its starting state.
    void ResetKeepingMove();
};

// Clears the record and stores the caller's values.
TMoveAnalysis& InitMoveAnalysis(TMoveAnalysis& record, const TMove& move, uint8_t skipKingLineTest,
                                int8_t markedPawnSquare, uint16_t callerTag);
