#include "chess/predicates/mates/mate_by_safe_checks.h"

#include <algorithm>
#include <utility>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/checks/battery_lines.h"
#include "chess/predicates/checks/white_checks.h"

using board_geometry::Abs;

namespace {

// Lifting a white rook, bishop or knight of a pair and putting it back moves
// it to its pair's second slot; the searches after the offer test have always
// read White's slots in the order the test's lift left, so a test that needs
// no lift still leaves that order.
void KeepSlotOrderOfLift(TChessboard& node, int square) {
    const uint8_t code = node.m_aBoard[square];
    const uint8_t* n = node.m_aPieceCounts;
    const bool pair = code == WR ? n[CNT_WR] > 1 : code == WB ? n[CNT_WB] > 1 : code == WN && n[CNT_WN] > 1;
    if (pair && node.m_bSlotsComplete) TLiftedPiece lift(node, square);
}

} // namespace

uint8_t GetDiscoveredCheckerOfMove(TChessboard& node, uint64_t occupied, const TMove& m) {
    constexpr uint8_t kNone = 0xFF;
    const board_geometry::TLineTables& lines = board_geometry::kLineTables;
    const uint8_t* a = node.m_aBoard;
    const int from = m.from, to = m.to;
    if (a[from] == WP && FileOf(from) != FileOf(to) && !a[to]) return GetEnPassantDiscoveredChecker(node, m);
    // The direction from the king out through the mover; most movers stand on no line with the king.
    const int bk = node.BlackKingSquare();
    const int d = lines.direction[bk][from];
    if (d < 0) return kNone;
    // A move along that line, either way, keeps it shut.
    if (lines.direction[from][to] == d || lines.direction[to][from] == d) return kNone;
    if (board_geometry::FirstOccupiedOnRay(occupied, bk, d) != from) return kNone;
    const int behind = board_geometry::FirstOccupiedOnRay(occupied, from, d);
    if (behind < 0) return kNone;
    return (d < 4 ? IsWhiteRookOrQueen(a[behind]) : IsWhiteBishopOrQueen(a[behind])) ? uint8_t(behind) : kNone;
}

bool IsOfferingWhiteMove(TChessboard& node, uint64_t occupied, const TMove& m) {
    const uint8_t line = GetDiscoveredCheckerOfMove(node, occupied, m);
    if (!(line & 0x80)) return IsSquareAttackedByBlackAfterMove(node, FileOf(line), RankOf(line), m);
    const int from = m.from, to = m.to, bk = node.BlackKingSquare();
    uint8_t found;
    bool taken;
    {
        // Black's capture reads the board bytes and Black's counts alone, so
        // the mover leaves its byte and its bit, not White's counts.
        TRawSquareLift piece(node, from);
        taken = FindBlackCapturer(node, occupied & ~(uint64_t(1) << from), FileOf(to), RankOf(to), found) != 0;
    }
    if (taken || KingDistance(to, bk) != 1) {
        KeepSlotOrderOfLift(node, from);
        return taken;
    }
    // The white guards are read from White's counts and slots: a full lift.
    TLiftedPiece piece(node, from);
    TLiftedPiece king(node, bk);
    return !FindWhiteAttacker(node, FileOf(to), RankOf(to), found);
}

bool IsSquareAttackedByBlackAfterMove(TChessboard& node, int file, int rank, const TMove& m) {
    // The move is played on the board bytes alone and taken back in the
    // reverse order: the attack test reads nothing else.
    uint8_t* a = node.m_aBoard;
    const uint8_t piece = a[m.from];
    const int from = m.from, to = m.to;
    const bool enPassant = (piece & KIND_MASK) == PAWN && FileOf(from) != FileOf(to) && !a[to];
    const bool castling = (piece & KIND_MASK) == KING && Abs(FileOf(to) - FileOf(from)) == 2;
    const uint8_t atTo = a[to];
    a[from] = EMPTY;
    a[to] = m.Kind() ? uint8_t((piece & COLOUR_MASK) | m.Kind()) : piece;
    int rookFrom = 0, rookTo = 0;
    uint8_t atRookFrom = EMPTY, atRookTo = EMPTY;
    if (castling) {
        rookFrom = FileOf(to) == 2 ? to - 2 : to + 1;
        rookTo = FileOf(to) == 2 ? to + 1 : to - 1;
        atRookTo = a[rookTo];
        a[rookTo] = atRookFrom = a[rookFrom];
        a[rookFrom] = EMPTY;
    }
    const int taken = SquareOf(FileOf(to), RankOf(from));
    const uint8_t atTaken = a[taken];
    if (enPassant) a[taken] = EMPTY;
    const bool attacked = IsSquareAttackedByBlack2(node, file, rank) != 0;
    if (enPassant) a[taken] = atTaken;
    if (castling) {
        a[rookFrom] = atRookFrom;
        a[rookTo] = atRookTo;
    }
    a[to] = atTo;
    a[from] = piece;
    return attacked;
}

uint8_t FindOnlyBlackEscape(TChessboard& node, TMove& out) {
    if (node.m_nPlies < 2) return 0;
    // The replies come man by man, in the order of the whole list: the
    // second escape usually comes early, and the men after it are never
    // generated.
    TBlackReplyStream replies(node, TMove{});
    bool legal = false;
    int escapes = 0;
    for (TMove reply; replies.Next(reply);) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = reply;
        const int8_t made = MakeBlackMove(child, move, 0);
        if (made == 0) continue;
        if (made < 0) return 0;
        legal = true;
        if (IsMateInOne(child)) continue;
        if (++escapes > 1) return 0;
        out = reply;
    }
    if (escapes == 1) return 1;
    return legal || node.m_chBlackCheck != -1 ? 2 : 0;
}

namespace {

// One level of the search over White's checks, or over all White's moves:
// a move that offers nothing, after which Black is mated or has one escape
// that leaves the moved man standing; the levels below look at checks only.
template <bool AllMoves> bool SafeMoveLevel(TChessboard& node, int b) {
    TMove moves[256];
    const int n = AllMoves ? GenerateWhiteSearchMoves(node, moves) : GenerateWhiteChecks(node, moves);
    const uint64_t occupied = board_geometry::OccupiedSquares(node.m_aBoard); // the tests leave the node as it is
    for (int i = 0; i < n; ++i) {
        const TMove m = moves[i];
        const int to = m.to;
        if (IsOfferingWhiteMove(node, occupied, m)) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = m;
        if (!MakeWhiteMove(child, move)) continue;
        TMove escape{};
        const uint8_t answer = FindOnlyBlackEscape(child, escape);
        if (answer == 0) continue;
        if (answer == 2) return true;
        if (escape.to == to) continue;
        TChessboard& grandchild = ChildOnNextRecord(child);
        if (MakeBlackMove(grandchild, escape, 0) == 1 && IsMateBySafeChecks(grandchild, b - 2)) return true;
    }
    return false;
}

} // namespace

bool IsMateBySafeChecks(TChessboard& node, int budget) {
    if (IsMateInOne(node)) return true;
    const int b = std::min<int>(budget, node.m_nPlies);
    return b > 1 && SafeMoveLevel<false>(node, b);
}

bool IsForcedMateBySafeMoves(TChessboard& node, int budget) {
    const int b = std::min<int>(budget, node.m_nPlies);
    return b > 1 && SafeMoveLevel<true>(node, b);
}
