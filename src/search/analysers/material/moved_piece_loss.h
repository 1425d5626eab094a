// Whether the piece White has just moved is lost, and whether giving it up is
// a decoy that lures a black piece away to White's profit. Each recognised
// sacrifice has its own small search on the node stack.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "search/analysers/candidate/move_analysis.h"

// Sets m_bMovedPieceLost and m_bDecoySacrifice of `record` for the move in
// `moveRecord`; `parent` is the node before the move, `child` after it.
void AssessMovedPieceLoss(TChessboard& parent, TMoveAnalysis& record, const TMoveAnalysis& moveRecord,
                          TChessboard& child);
// Black takes the moved piece on `square` with the piece on `capturer`: 2 the
// capture is illegal or answered by a mate in one; 1 it is answered by a mate
// only because a black line piece behind a white one checks; 0 otherwise.
uint8_t TestCaptureOfMovedPiece(TChessboard& child, int square, int capturer);
// Every black move onto `square` is answered by a White recapture that keeps
// Black tied up (White's attack intact, no black officer free).
bool DoesRecaptureKeepBlackTied(TChessboard& node, int square);
// Every black move onto `square` leaves the white king's lines safe.
bool AreCapturesMetByKingLines(TChessboard& node, int square);
// Black's moves onto `square` (not tested for legality); returns the count.
uint8_t ListBlackMovesToSquare(const TChessboard& node, int square, TMove* out);
