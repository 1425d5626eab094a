// Single scoring rules of the general White-move scorer that adjust the
// working score of a fully scored move.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// A promotion that Black cannot take and that checks or is otherwise
// effective is tried much earlier (a queen's score by a third, a rook's by a
// quarter, other pieces' by an eighth); a score that stays at 8 or more ends
// there. Any other promotion, and a reduced one that fell below 8, costs one
// more point unless it makes a queen. `child` is the position after the move.
int16_t ApplyPromotionRule(TChessboard& child, const TMove& move, int16_t score);

// The main-diagonal rule of SH_DONTLEAVEMAINDIAGONAL: `diagonalSquare` is the
// square of the main-diagonal piece, `diagonalFree` the free squares of its
// line to the black king before the move. A move that opens that line further
// goes to the back (244 plus the gain), one that closes it scores the free
// squares left, a move to the square itself halves its score; a rook moving to
// the file beside it on the king's side scores 8, any other move 9 more (at
// most 244).
int16_t ApplyMainDiagonalRule(const TChessboard& child, const TMove& move, uint8_t diagonalSquare,
                              int diagonalFree, int16_t score);

// The lone-queen rule: with a lone-queen mode and the queen (or rook) to be
// kept, a capture goes to the very front: byte 3 becomes min(score, 2) for a
// pawn taken, else min(score, 1), and at least 0 (a negative working score
// must not wrap to the dropped value). Returns false when the rule does not
// apply and the move goes on to the later rules.
bool ApplyLoneQueenRule(const TChessboard& node, const TMove& move, uint8_t loneQueenMode, int16_t score,
                        uint8_t& byte3);

// The two-rooks net with the net on: the minor piece's cover of the cut lines
// after the move (`MeasureTwoRooksNet` of the child) against `netMeasure`
// before it; a move that gives cover up is put back, one that adds cover comes
// forward (never below min(score, 1)); a move that loses material goes far back.
int16_t ApplyTwoRooksNetRule(const TChessboard& node, const TChessboard& child, const TMove& move,
                             uint8_t cutFile, uint8_t cutRank, int netMeasure, bool discoveredCheck,
                             bool losesMaterial, int16_t score);

// A marked quiet double step of a white pawn, met by a black pawn beside its
// arrival square (the best reply's from-square): when a second white pawn
// stands where the reply would let it advance freely two squares, the score
// is halved.
int16_t ApplyPawnDoubleStepRule(const TChessboard& node, const TMove& move, bool marked, bool givesCheck,
                                const TMove& bestReply, int16_t score);

// The last addition of the analysis, then a promotion that Black cannot take
// on the child halves its score unless the analysis keeps promotions as they
// are.
int16_t ApplyLateAdditionRule(TChessboard& child, const TMove& move, uint8_t lateAdd, bool keepPromotion,
                              int16_t score);

// The key figure of SH_KEYWHITEFIGURE moving: kept back by 4 while Black does
// not attack it (22 when the analysis fixed the move), brought forward by 4
// (not below 0) when Black attacks it and the move is not fixed.
int16_t ApplyKeyFigureMoveRule(const TMove& move, uint8_t keyFigureSquare, bool keyFigureAttacked, bool fixed,
                           int16_t score);

// One-colour play puts quiet moves of pieces other than the king back by 10;
// a white king stepping back next to where it came from on White's previous
// move comes forward by 1 (not below 1).
int16_t ApplyKingAndColourPlayRule(const TChessboard& node, const TMove& move, int16_t score);

// Marked discovered checks (mark 0x80 of byte 2 with the analysis's
// discovered-check flag): a knight far from the black king goes back; a
// bishop that gave check with White's previous move, quiet then, and now
// moves along a diagonal of the king or captures comes forward.
int16_t ApplyMarkedDiscoveredCheckRule(const TChessboard& node, const TMove& move, bool discoveredCheck,
                                       int16_t score);

// A knight check from an edge square that is not a discovered check: one
// more (scores of 2 and up).
int16_t ApplyEdgeKnightCheckRule(const TChessboard& node, const TMove& move, bool givesCheck,
                                 bool discoveredCheck, int16_t score);

// A lone white rook (no pawn, no other piece) against black pawns, with a
// delay term: a move to the rank of the first black pawn or above, other than
// onto that pawn, goes back by 4.
int16_t ApplyLoneRookAgainstPawnsRule(const TChessboard& node, const TMove& move, uint8_t delay,
                                      uint8_t firstBlackPawn, uint8_t firstBlackPawnRank, int16_t score);

// With Black's last mover loose: taking it with the piece that made White's
// previous move scores 1, every other move one more.
int16_t ApplyLooseLastMoverRule(const TChessboard& node, const TMove& move, int16_t score);

// A move that frees pinned white pieces comes forward by their number (not
// below 0).
int16_t ApplyPinnedPiecesRule(uint8_t pinnedBefore, uint8_t pinnedAfter, int16_t score);

// The pinned-bishop pattern: with the white queen on the eighth rank, a move
// onto the first black piece of the long diagonal (a1-h8 when the queen
// stands on h8, else h1-a8), or with none there a short diagonal queen move,
// comes far forward (a sixteenth); with the queen elsewhere, a move to the
// eighth-rank square of its own from-file does.
int16_t ApplyQueenOnEighthRule(const TChessboard& node, const TMove& move, bool pinnedBishopPattern,
                               int16_t score);
