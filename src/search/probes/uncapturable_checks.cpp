#include "search/probes/uncapturable_checks.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/checks/white_checks.h"
#include "chess/predicates/mates/mate_by_safe_checks.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "search/analysers/kings/small_tests.h"
#include "search/probes/probe_helpers.h"

using board_geometry::Abs;

namespace {

constexpr int kCheckListRoom = 256;

bool IsEnPassant(const TChessboard& b, const TMove& m) {
    return b.m_aBoard[m.from] == WP && FileOf(m.from) != FileOf(m.to) && !b.m_aBoard[m.to];
}

// The white line piece that the move uncovers onto the black king, or -1.
int UncoveredPiece(TChessboard& b, const TMove& m) {
    const uint8_t d = GetDiscoveredCheckerOfMove(b, m);
    return d & 0x80 ? -1 : d;
}

// The black king cannot take on t in the child: too far, or White defends t.
bool KingCannotTake(const TChessboard& c, int t) {
    return KingDistance(c.BlackKingSquare(), t) > 1 || IsAttackedByWhite(c, FileOf(t), RankOf(t));
}

// The piece that moves from `from` to t attacks the black king from t on the current board.
bool AttacksKingFrom(const TChessboard& b, const TMove& m) {
    const int t = m.to, king = b.BlackKingSquare();
    uint8_t code = b.m_aBoard[m.from];
    if (m.promo & PROMO_KIND_MASK) code = uint8_t(WHITE | (m.promo & PROMO_KIND_MASK));
    const int df = FileOf(king) - FileOf(t), dr = RankOf(king) - RankOf(t);
    const bool straight = !df || !dr, diagonal = Abs(df) == Abs(dr);
    switch (code & KIND_MASK) {
    case PAWN: return dr == 1 && Abs(df) == 1;
    case KNIGHT: return Abs(df * dr) == 2;
    case BISHOP: return diagonal && board_geometry::LineIsClear(b.m_aBoard, t, king);
    case ROOK: return straight && board_geometry::LineIsClear(b.m_aBoard, t, king);
    case QUEEN: return (straight || diagonal) && board_geometry::LineIsClear(b.m_aBoard, t, king);
    default: return false;
    }
}

uint8_t CollectOutOfCheck(TChessboard& node, TMove* out) {
    TMove moves[kCheckListRoom];
    const int n = GenerateWhiteEvasions(node, moves);
    uint8_t count = 0;
    for (int i = 0; i < n && count < 2; ++i) {
        TMove m = moves[i];
        const bool discovered =
            IsEnPassant(node, m) ? WhiteEnPassantUncoversCheck(node, m) != 0 : UncoveredPiece(node, m) >= 0;
        if (discovered) {
            TChessboard& child = ChildOnNextRecord(node);
            if (!MakeWhiteMove(child, m)) continue;
            out[count] = moves[i];
            if (KingCannotTake(child, m.to)) ++count;
            continue;
        }
        if (node.m_aBoard[m.from] == WK) continue;
        if (CanBlackCaptureOnSquare(node, FileOf(m.to), RankOf(m.to), m.from)) continue;
        if (AttacksKingFrom(node, m)) out[count++] = moves[i];
    }
    return count;
}

} // namespace

uint8_t CollectSafeWhiteChecks(TChessboard& node, TMove* out) {
    if (node.m_chWhiteCheck != -1) return CollectOutOfCheck(node, out);
    TMove moves[kCheckListRoom];
    const int n = GenerateWhiteChecks(node, moves);
    uint8_t count = 0;
    for (int i = 0; i < n && count < 2; ++i) {
        TMove m = moves[i];
        const int from = m.from, t = m.to;
        const uint8_t mover = node.m_aBoard[from];
        const int uncovered = UncoveredPiece(node, m);
        const bool pawnPush = mover == WP && FileOf(from) == FileOf(t);
        const bool kingStep = mover == WK && KingDistance(from, t) == 1;
        if (uncovered < 0 && !pawnPush && (mover != WK || kingStep)) {
            // A direct check by a piece that moves normally.
            if (probes::WhiteMoveLeavesPin(node, from, t)) continue;
            if (CanBlackCaptureOnSquare(node, FileOf(t), RankOf(t), from)) continue;
            out[count++] = moves[i];
            continue;
        }
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeWhiteMove(child, m)) continue;
        if (!KingCannotTake(child, t)) continue;
        const int check = child.m_chBlackCheck;
        bool safe;
        if (check == 64) {
            safe = uncovered < 0 || KingCannotTake(child, uncovered);
        } else if (check >= 0) {
            uint8_t capturer;
            safe = KingCannotTake(child, check) && !FindBlackCapturer(child, FileOf(check), RankOf(check), capturer) &&
                   !probes::BlackTakesEnPassant(child, check);
        } else {
            safe = false;
        }
        if (safe) out[count++] = moves[i];
    }
    return count;
}
