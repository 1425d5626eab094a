// The set-up check of a position that enters from outside: it rebuilds the
// derived fields (counts, king squares, white piece slots, check states, the
// black king's edge distance) and refuses what no search can work on.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Rebuilds the derived fields; throws ChessException with the English text of
// the fault. With bClearHeuristics an accepted position also gets m_nFlags112
// and m_nHeuristics 0. A position with more than 16 men of one colour is
// refused before any field is written.
bool CheckPosition(TChessboard& board, bool bClearHeuristics);
// The same, false where CheckPosition would throw (fields written so far stay).
bool RecountPosition(TChessboard& board, bool bClearHeuristics);
// Recomputes both check states; false when both kings are in check (the edge
// distance is then left alone).
bool UpdateCheckStates(TChessboard& board);
// Starts a task on a problem's board: plies, the set-up check, the side not to
// move must not be in check, the problem's progress counters and start material.
// materialBoard, when given, is the board whose material is counted.
void SetStartPosition(TChessboard& board, uint16_t plies, bool bClearHeuristics, const TChessboard* materialBoard);
// Officers (kings included) and pawns over 64 squares, all and White's.
void CountPiecesByKind(const uint8_t* squares, uint8_t& officers, uint8_t& pawns, uint8_t& whiteOfficers,
                       uint8_t& whitePawns);
// The initial game position on an empty board (squares, king fields, check
// states only; the caller sets the plies and runs CheckPosition).
void SetupStartPosition(TChessboard& board);
// Whether the board's squares hold the initial game position.
bool IsStartPosition(const TChessboard& board);

// The texts of the set-up check.
extern const char* const kTextPawnsOnEdgeRanks;
extern const char* const kTextIllegalKings;
extern const char* const kTextBothKingsAttacked;
extern const char* const kTextBlackKingCheckedInMateTask;
extern const char* const kTextWhiteKingCheckedInDefenceTask;
extern const char* const kTextTooManyMen;
