#include "search/probes/rook_moves_near_king.h"

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/mates/register_probes.h"
#include "search/findmate/quicker_mate.h"
#include "search/probes/probe_helpers.h"

using board_geometry::Abs;

namespace {

// The move goes from afar onto a line beside the king's, changing that line,
// over an approach that is close or not too obstructed.
bool LandsBesideKingsLines(const TChessboard& b, const TMove& m) {
    const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    const int tf = FileOf(m.to), tr = RankOf(m.to);
    const bool beside = (Abs(tf - kf) <= 1 && tf != FileOf(m.from)) || (Abs(tr - kr) <= 1 && tr != RankOf(m.from));
    if (!beside || !IsOnOpenApproachToBlackKing(b, tf, tr)) return false;
    // A piece that already stands on such an approach has nothing to gain.
    return !IsOnOpenApproachToBlackKing(b, FileOf(m.from), RankOf(m.from));
}

// The moved piece is safe in the child.
bool MovedPieceSafe(TChessboard& c, int t) {
    const int check = c.m_chBlackCheck;
    if (check == -1 || check == t) return !probes::BlackCanTakeOn(c, t);
    const int king = c.BlackKingSquare();
    if (KingDistance(king, t) != 1) return true;
    TLiftedPiece lifted(c, king);
    return IsSquareAttackedByWhite(c, FileOf(t), RankOf(t)) != 0;
}

// Every Black reply allows a quicker mate within nine plies.
bool EveryReplyMated(TChessboard& child) {
    TMove replies[256];
    const int n = GenerateBlackReplies(child, replies);
    bool played = false;
    for (int i = 0; i < n; ++i) {
        TChessboard& grandchild = ChildOnNextRecord(child);
        const int8_t made = MakeBlackMove(grandchild, replies[i], 0);
        if (made == 0) continue;
        if (made < 0 || !LookForQuickerMate<9>(&grandchild)) return false;
        played = true;
    }
    return played || child.m_chBlackCheck != -1;
}

} // namespace

bool TryRookMovesNextToBlackKing(TChessboard& node) {
    if (node.m_nPlies <= 10) return false;
    TMove moves[256];
    int count = 0;
    for (int s = 0; s < 64; ++s)
        if ((node.m_aBoard[s] & WR) == WR && IsWhitePiece(node.m_aBoard[s]))
            count += GenerateWhitePieceMoves(node, s, moves + count);
    for (int i = 0; i < count; ++i) {
        if (!LandsBesideKingsLines(node, moves[i])) continue;
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeWhiteMove(child, moves[i])) continue;
        if (!MovedPieceSafe(child, moves[i].to)) continue;
        if (child.m_chBlackCheck == -1 && !IsMateInFourAfterBlackPass(child)) continue;
        if (EveryReplyMated(child)) return true;
    }
    return false;
}
