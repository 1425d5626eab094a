#include "chess/queries/covering_finders.h"

#include "chess/board/finder_scan.h"
#include "chess/board/lines.h"

namespace {

using finder_scan::ByteList;
using finder_scan::FinderRules;
using finder_scan::FindOne;
using finder_scan::PinRule;

// The king first, pinned pieces marked (Black) or passed over (White).
constexpr FinderRules kBlackCover{.king = true, .pin = PinRule::Mark};
constexpr FinderRules kBlackNonKingCover{.pin = PinRule::Mark};
constexpr FinderRules kWhiteCover{.king = true, .pin = PinRule::Skip};

} // namespace

bool PinAllowsMove(const TChessboard& node, bool white, int piece, int target) {
    const int pf = piece & 7, pr = piece >> 3, tf = target & 7, tr = target >> 3;
    return white ? !MoveExposesWhiteKing(node, pf, pr, tf, tr) : !MoveExposesBlackKing(node, pf, pr, tf, tr);
}

uint8_t FindBlackPieceCoveringSquare(const TChessboard& node, int file, int rank, uint8_t& out) {
    return FindOne<false, kBlackCover>(node, file, rank, out);
}

uint8_t ListBlackPiecesCoveringSquare(const TChessboard& node, int file, int rank, uint8_t* out) {
    return ByteList<false, kBlackCover>(node, file, rank, out);
}

uint8_t ListBlackNonKingPiecesCoveringSquare(const TChessboard& node, int file, int rank, uint8_t* out) {
    return ByteList<false, kBlackNonKingCover>(node, file, rank, out);
}

uint8_t FindWhitePieceCoveringSquare(const TChessboard& node, int file, int rank, uint8_t& out) {
    return FindOne<true, kWhiteCover>(node, file, rank, out);
}

