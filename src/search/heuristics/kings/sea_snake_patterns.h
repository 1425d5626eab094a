// Pattern tests of the sea-snake analysis: black pawns that cannot be
// stopped, bishops walled in by their own pawns, a black bishop without a safe
// diagonal, a white king route that needs a bishop tempo, a white piece whose
// removal stalemates Black, the pawn pair beside a cornered black king, and
// the White move after which the pattern becomes active. Every square and
// count changed for a test is put back.
#pragma once
#include <cstdint>
#include <vector>

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"

// Lists in the search data each black pawn diagonally next to a black bishop
// whose diagonal neighbours are all off the board or black.
void ListImmuredBishopPawns(TChessboard& node);
// The black pawn on the square walks down its file to the first rank without
// White being able to stop it.
bool CanBlackPawnRunThrough(TChessboard& node, int square);
// Some black pawn runs through.
bool HasRunningBlackPawn(TChessboard& node);
// A black reply after which White has no short mate (or that ends White's win
// on material); written to `reply`.
bool FindBlackEscapeReply(TChessboard& node, TMove& reply);
// White's moves after which Black escapes every short mate with a reply that
// leaves exactly one black piece able to move; written in list order.
uint8_t ListSeaSnakeEntryMoves(TChessboard& node, TMove* out);
// The first such move, with Black's escape played, after which the
// sea-snake detector finds the pattern becomes the problem's only activation
// move of SH_SEASNAKE, and the second moves the detector found there the
// problem's second-move set; false when none does (both sets stay as they
// were). A stop request of the problem ends the search.
bool FindSeaSnakeActivationMoves(TChessboard& node);
// White has only king and pawns; the black king stands on the eighth rank off
// the a- and h-files with white pawns on the sixth rank on both neighbouring
// files, the four squares in front of them empty and not attacked by Black.
bool IsPawnPairBesideBlackKingPattern(const TChessboard& node);
// With the piece on the square lifted (and White passing when it is to move),
// Black is stalemated.
bool IsBlackMovelessWithoutPiece(TChessboard& node, int square);
// The white pawn line in front of the square: a black piece diagonally in
// front gives true; a square there next to the black king that White cannot
// take on sets `closed` and gives false; otherwise no black pawn stands
// further up the file.
bool IsWhitePawnLineFree(const TChessboard& node, int square, uint8_t& closed);
// The white king reaches `target` (whose piece is taken off for the test)
// only once the piece on `capture` is gone too. Squares the black pieces
// cover are closed; with `second` given, so are the squares the target's
// piece would attack from there.
bool CanWhiteKingReachSquareOnlyAfterCapture(TChessboard& node, int capture, int target, int second);
// A black rook pinned against its king whose pinner may stay, and that the
// white king can reach only by taking it; its square, or 0.
uint8_t FindRookForSeaSnake(TChessboard& node, const SeaSnakeRecord& record);
// The white bishop on `bishop` keeps the piece on `pinned` pinned while the
// white king walks to the record's first square: the route, each square with
// the numbers of the bishop moves (the last number: the bishop stays) that
// keep the pin and the black king shut in with the king there.
bool FindBishopTempoRoute(TChessboard& node, int bishop, int pinned, const SeaSnakeRecord& record,
                          std::vector<SeaSnakeWalkItem>& route);
// With the piece moved from (ff, fr) to (tf, tr) on the board (the position
// checked, Black not in check), White mates quickly.
bool TestMateAfterVirtualMove(TChessboard& node, int ff, int fr, int tf, int tr);
// A white pawn on the seventh rank next to the square (of the other square
// colour) that can promote onto it or beside it; its square, or 0.
uint8_t FindPromotablePawnNextToSquare(const TChessboard& node, int square);
// The black bishop on (file, rank) has no diagonal square that Black holds
// and on which White does not mate quickly; at most two squares may escape.
// The squares tried go to `squares`, White's mating moves that hit the old
// square but not the new one to `moves`, the spoiling white pieces to `guards`.
bool IsBlackBishopTrapped(TChessboard& node, int file, int rank, SquareList23& squares, TMoveList& moves,
                          SquareList23& guards, const SquareList23& excluded, const SquareList64& ignored);
