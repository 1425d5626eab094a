// Small position helpers shared by the king-confinement branches of the
// special-heuristics test (the edge and corner branches and their
// neighbours): the bounded mate probe, White's capture and promotion
// resources, the back-rank guard test, the single-reply mate and the tempo
// move that forces a black piece back. None leaves the node changed; trial
// moves are played on the node's stack records.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/notation/move.h"

// Does White, to move, mate within `cap` plies (odd) by `tester`? One ply
// left: a mate in one. Up to `cap` plies: the tester on the node itself.
// More: the tester on a copy with `cap` plies made on the node's next stack
// record (the side block when the search data says so), linked to the node's
// own parent so that the copy stands beside the node. `tester` is any
// callable taking a TChessboard& and answering non-zero for a mate.
template <class Tester> bool IsMateWithinPlies(TChessboard& node, int cap, Tester tester) {
    if (node.m_nPlies == 0) return false;
    if (node.m_nPlies == 1) return IsMateInOne(node) != 0;
    if (node.m_nPlies <= cap) return tester(node) != 0;
    TChessboard& copy = *NextStackRecord(node);
    copy = node;
    copy.m_nPlies = uint16_t(cap);
    return tester(copy) != 0;
}

// White can take what stands on `square`: out of check (or in single check
// from that square) the king from next to it when Black does not guard it
// once the king has left its square, an unpinned white piece, or an
// en-passant capture of a black pawn that has just made its double step;
// in check from elsewhere only the king. Squares above 63 answer false.
bool CanWhiteTakePieceOn(TChessboard& node, int square);

// Some white pawn of the seventh rank promotes at once without being taken:
// a push onto an empty square or a capture on the eighth rank, where the
// black king cannot take (not next to it, or White guards it) and no other
// black man can; a guarded capture square still counts when a second white
// pawn can take there and Black has fewer than two attackers of it. A pawn on
// a line with its own king counts only a move that opens no black line onto
// it (taking the pinning piece opens none).
// In check only the capture of a checker on the eighth rank counts.
bool CanWhitePawnPromoteUnhindered(TChessboard& node);
// The promotion squares on which the white seventh-rank pawn on `pawn`
// promotes by the rule of CanWhitePawnPromoteUnhindered: the push first, then
// the capture towards the a-file, then towards the h-file (room for 3).
uint8_t ListPawnPromotionSquares(TChessboard& node, int pawn, uint8_t* out);

// No black man can go to (file, rank), or exactly one can and White can take
// it; `square` is emptied for the test (a square above 63 empties nothing).
bool IsBackRankSquareUnguardedWithout(TChessboard& node, int file, int rank, int square);

// White's one check that Black cannot answer by taking the checker (when it
// has exactly one, by CollectSafeWhiteChecks) after which the black king has
// at most one flight, not onto a white man,
// and the flights plus the black men that can interpose against a checking
// line piece number at most one. The move goes to `out`.
bool FindWhiteMoveLeavingSingleReply(TChessboard& node, TMove& out);

// Black's moves onto the squares between `checker` and `king`, walked from
// the checker towards the king; a pawn reaching the first rank is entered
// as the four promotions (queen, rook, bishop, knight). Room for 128.
uint8_t ListBlackInterpositions(TChessboard& node, int checker, int king, TMove* out);

// After the move of FindWhiteMoveLeavingSingleReply, Black's only reply (the
// one interposition, or the king's step to its one flight) is met by a mate
// (in one with one ply left, else within three plies by a forcing line) and
// leaves the black king at most one flight. A White move that mates at once
// answers true as well.
bool IsMateAfterSingleReply(TChessboard& node);

// The black pawn push just played need not be answered: White stops the pawn
// on its way (a black pawn ahead, a white pawn or piece that can take on or
// block its file, or the white king in time on the promotion square), or the
// push leaves White a quick mate while White can reach a square beside it.
bool IsBlackPawnPushTolerated(TChessboard& node);

// White's last move (the one that led to `parent`) took a black officer and
// Black has no officer left or the remaining ones are boxed in.
bool WhiteJustTookBlackOfficer(const TChessboard& parent);

// The first White move (in generation order) after which every legal black
// reply either takes Black's last move back without repeating a position of
// the line, or brings another black man onto the square that move left while
// Black then has no free piece move. Count 0 or 1, the move in out[0].
uint8_t FindTempoMoveForcingReturn(TChessboard& node, TMove* out);
