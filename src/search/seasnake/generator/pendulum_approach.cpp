#include "search/seasnake/generator/pendulum_approach.h"

#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/castling.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/kings/sea_snake_guard.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mobility/free_piece_moves.h"
#include "chess/queries/square_geometry.h"
#include "search/findmate/budgeted_mates.h"
#include "search/seasnake/reply_tests.h"
#include "chess/board/square_tests.h"

namespace {

using board_geometry::OnSameDiagonal;
using board_geometry::OnSameRankOrFile;
using board_geometry::Sign;

constexpr int kE8 = 60, kH8 = 63, kA8 = 56;

// Squares strictly between a and b (on one line) are empty; a square with itself is.
bool ClearBetween(const uint8_t* board, int a, int b) {
    return a == b || board_geometry::LineIsClear(board, a, b);
}

// d reaches t along a line of the kind over empty squares (d itself excluded).
bool SeesAlongLine(const uint8_t* board, int d, int t, bool straight, bool diagonal) {
    if (d == t) return false;
    const bool onLine = (straight && OnSameRankOrFile(d, t)) || (diagonal && OnSameDiagonal(d, t));
    return onLine && ClearBetween(board, d, t);
}

class TTowardList {
  public:
    TTowardList(TChessboard& node, int from, TMove* out) : m_Node(node), m_nFrom(from), m_pOut(out) {}

    // Adds the move unless it lands on a black man, exposes the black king or is listed already.
    void Add(int to, int promo = 0) {
        if (to < 0 || to > 63 || IsBlackPiece(m_Node.m_aBoard[to]) || m_nCount >= kTowardMovesRoom) return;
        if (m_Node.m_aBoard[m_nFrom] != BK &&
            MoveExposesBlackKing(m_Node, FileOf(m_nFrom), RankOf(m_nFrom), FileOf(to), RankOf(to)))
            return;
        for (uint8_t i = 0; i < m_nCount; ++i)
            if (m_pOut[i].to == to && m_pOut[i].Kind() == promo) return;
        m_pOut[m_nCount++] = MakeMove4(m_nFrom, to, promo);
    }
    uint8_t Count() const { return m_nCount; }

  private:
    TChessboard& m_Node;
    int m_nFrom;
    TMove* m_pOut;
    uint8_t m_nCount = 0;
};

void AddKingMoves(TChessboard& node, int q, int t, TTowardList& list) {
    const uint8_t* a = node.m_aBoard;
    if (KingDistance(q, t) == 2) {
        SquareList23 common;
        ListCommonNeighbourSquares(q, t, common);
        for (int i = 0; i < common.Count(); ++i) {
            const int s = common[i];
            if (!IsBlackPiece(a[s]) && !IsAttackedByWhite(node, FileOf(s), RankOf(s))) list.Add(s);
        }
    }
    if (q != kE8 || node.m_chBlackCheck != -1) return;
    // The root is read before the king is lifted: the node may be the root itself.
    const bool shortRights = CastlingRightKept(node, kE8, kH8), longRights = CastlingRightKept(node, kE8, kA8);
    bool shortCastling, longCastling;
    {
        // The rook's way on to the target runs over the king's square.
        TLiftedPiece king(node, kE8);
        const uint8_t* b = node.m_aBoard;
        shortCastling = (RankOf(t) == 7 || FileOf(t) == 5) && b[kH8] == BR && b[61] == EMPTY && b[62] == EMPTY &&
                        shortRights && !IsAttackedByWhite(node, 5, 7) &&
                        !IsAttackedByWhite(node, 6, 7) && t != 62 && ClearBetween(b, 61, t);
        longCastling = (RankOf(t) == 7 || FileOf(t) == 3) && b[kA8] == BR && b[57] == EMPTY && b[58] == EMPTY &&
                       b[59] == EMPTY && longRights && !IsAttackedByWhite(node, 2, 7) &&
                       !IsAttackedByWhite(node, 3, 7) && t != 58 && ClearBetween(b, 59, t);
    }
    if (shortCastling) list.Add(62);
    if (longCastling) list.Add(58);
}

void AddPawnMoves(const TChessboard& node, int q, int t, TTowardList& list) {
    const uint8_t* a = node.m_aBoard;
    const int qf = FileOf(q), qr = RankOf(q), tf = FileOf(t), tr = RankOf(t);
    const int df = tf - qf;
    if (tr > 4 || std::abs(df) > 2 || qr < 1) return;
    if (tr == qr - 2) {
        if (std::abs(df) == 2) {
            const int mid = SquareOf(qf + Sign(df), qr - 1);
            if (IsWhitePiece(a[mid])) list.Add(mid);
        } else if (std::abs(df) == 1) {
            if (a[q - 8] == EMPTY) list.Add(q - 8);
        } else {
            if (qf > 0 && IsWhitePiece(a[q - 9])) list.Add(q - 9);
            if (qf < 7 && IsWhitePiece(a[q - 7])) list.Add(q - 7);
        }
    }
    if (qr == 6 && tr == 3 && std::abs(df) == 1 && a[q - 8] == EMPTY && a[q - 16] == EMPTY) list.Add(q - 16);
    if (qr == 1) {
        // A knight promotion whose knight attacks the target.
        if (a[q - 8] == EMPTY && IsKnightJumpApart(q - 8, t)) list.Add(q - 8, PROMO_KNIGHT);
        if (qf > 0 && IsWhitePiece(a[q - 9]) && IsKnightJumpApart(q - 9, t)) list.Add(q - 9, PROMO_KNIGHT);
        if (qf < 7 && IsWhitePiece(a[q - 7]) && IsKnightJumpApart(q - 7, t)) list.Add(q - 7, PROMO_KNIGHT);
    }
}

// Along each ray of the piece up to the first man (a white one taken), the
// squares from which the target is seen along a line of the kind.
void AddLineMoves(const TChessboard& node, int q, int t, bool straight, bool diagonal, TTowardList& list) {
    static constexpr int kRays[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    const uint8_t* a = node.m_aBoard;
    for (const auto& ray : kRays) {
        const bool isStraight = ray[0] == 0 || ray[1] == 0;
        if (isStraight ? !straight : !diagonal) continue;
        for (int f = FileOf(q) + ray[0], r = RankOf(q) + ray[1]; OnBoard(f, r); f += ray[0], r += ray[1]) {
            const int d = SquareOf(f, r);
            if (IsBlackPiece(a[d])) break;
            if (SeesAlongLine(a, d, t, straight, diagonal)) list.Add(d);
            if (a[d] != EMPTY) break;
        }
    }
}

void AddRookMoves(const TChessboard& node, int q, int t, TTowardList& list) {
    const uint8_t* a = node.m_aBoard;
    if (OnSameRankOrFile(q, t)) {
        const int between = board_geometry::OnlyPieceBetween(a, q, t);
        if (between >= 0 && IsWhitePiece(a[between])) list.Add(between);
        return;
    }
    for (int c : {SquareOf(FileOf(t), RankOf(q)), SquareOf(FileOf(q), RankOf(t))})
        if (!IsBlackPiece(a[c]) && ClearBetween(a, q, c) && ClearBetween(a, c, t)) list.Add(c);
}

// The first man met from q stepping (df, dr) is black and moves along such a line.
bool BlackLinePieceBehind(const TChessboard& node, int q, int df, int dr, bool straight) {
    const int s = board_geometry::FirstPieceOnRay(node.m_aBoard, q, df, dr);
    if (s < 0) return false;
    return straight ? IsBlackRookOrQueen(node.m_aBoard[s]) : IsBlackBishopOrQueen(node.m_aBoard[s]);
}

void AddAllMovesOf(TChessboard& node, int q, TTowardList& list, int lineEnd, bool offLineOnly, bool notBetween,
                   int target) {
    TMove moves[32];
    const uint8_t n = GenerateBlackPieceMoves(node, q, moves);
    const bool king = node.m_aBoard[q] == BK;
    for (uint8_t i = 0; i < n; ++i) {
        const int to = moves[i].to;
        if (offLineOnly) {
            // Leaving the line through q and the target.
            const int d1f = FileOf(to) - FileOf(q), d1r = RankOf(to) - RankOf(q);
            const int d2f = FileOf(lineEnd) - FileOf(q), d2r = RankOf(lineEnd) - RankOf(q);
            if (d1f * d2r == d1r * d2f) continue;
        }
        if (notBetween && IsSquareBetween(to, q, target)) continue;
        if (king) {
            // Lifted on the diagonal line as on the straight one: the king's own
            // square can hide a square only from a piece that gives check, and
            // a step along that check is no move.
            TLiftedPiece lifted(node, q);
            if (IsAttackedByWhite(node, FileOf(to), RankOf(to))) continue;
        }
        list.Add(to, moves[i].Kind());
    }
}

void AddDiscoveryMoves(TChessboard& node, int q, int t, TTowardList& list) {
    const uint8_t code = node.m_aBoard[q];
    const uint8_t* counts = node.m_aPieceCounts;
    const uint8_t* a = node.m_aBoard;
    const bool rooksOrQueens = counts[CNT_BR] + counts[CNT_BQ] != 0;
    const bool bishopsOrQueens = counts[CNT_BB] + counts[CNT_BQ] != 0;
    const int df = Sign(FileOf(q) - FileOf(t)), dr = Sign(RankOf(q) - RankOf(t)); // away from t
    const bool straight = OnSameRankOrFile(q, t), diagonal = OnSameDiagonal(q, t);
    if (q == t || !(straight || diagonal) || !ClearBetween(a, q, t)) return;
    switch (code & KIND_MASK) {
    case ROOK:
        if (bishopsOrQueens && diagonal && BlackLinePieceBehind(node, q, df, dr, false))
            AddAllMovesOf(node, q, list, t, false, false, t);
        break;
    case BISHOP:
        // The rank case, and the file case alike: a rook or queen behind it sees the target once it steps aside.
        if (rooksOrQueens && straight && BlackLinePieceBehind(node, q, df, dr, true))
            AddAllMovesOf(node, q, list, t, false, false, t);
        break;
    case KING:
    case PAWN:
    case KNIGHT:
        if (rooksOrQueens && straight &&
            IsRookLineFromSquare(node, FileOf(q), RankOf(q), df, dr))
            AddAllMovesOf(node, q, list, t, true, false, t);
        if (bishopsOrQueens && diagonal &&
            IsBishopLineFromSquare(node, FileOf(q), RankOf(q), df, dr))
            AddAllMovesOf(node, q, list, t, false, true, t);
        break;
    default: break;
    }
}


} // namespace

// The pendulum piece's square: on pendulum square 2, on square 1, or where
// the guard search finds it; 255 when it is nowhere.
uint8_t PendulumSquareOf(const TChessboard& node) {
    const SeaSnakeRecord& r = node.m_pSearchData->m_SeaSnake;
    if (r.m_chPendulumSquare2 < 64 && node.m_aBoard[r.m_chPendulumSquare2] == r.m_chPendulumPiece)
        return r.m_chPendulumSquare2;
    if (r.m_chPendulumSquare1 < 64 && node.m_aBoard[r.m_chPendulumSquare1] == r.m_chPendulumPiece)
        return r.m_chPendulumSquare1;
    const uint8_t s = FindSquareOfGuard(&node, r);
    return s < 64 ? s : NO_SQUARE;
}

uint8_t GenerateBlackMovesTowardSquare(TChessboard& node, int q, int t, TMove* out) {
    if (q < 0 || q > 63 || t < 0 || t > 63 || q == t || !IsBlackPiece(node.m_aBoard[q])) return 0;
    TTowardList list(node, q, out);
    switch (node.m_aBoard[q] & KIND_MASK) {
    case KING: AddKingMoves(node, q, t, list); break;
    case PAWN: AddPawnMoves(node, q, t, list); break;
    case BISHOP: AddLineMoves(node, q, t, false, true, list); break;
    case ROOK: AddRookMoves(node, q, t, list); break;
    case QUEEN: AddLineMoves(node, q, t, true, true, list); break;
    case KNIGHT: {
        const int8_t* jumps = KnightJumps(q);
        for (int i = 0, k = KnightJumpCount(q); i < k; ++i) {
            const int d = q + jumps[i];
            if (IsKnightJumpApart(d, t)) list.Add(d);
        }
        break;
    }
    default: break;
    }
    AddDiscoveryMoves(node, q, t, list);
    return list.Count();
}

uint8_t WhiteAnswersApproachMove(TChessboard& node, const TMove& move) {
    if (node.m_nPlies == 0) return 0;
    // A quick mate answers everything (a copy with three plies when more are left).
    if (node.m_nPlies == 1 ? IsMateInOne(node) != 0 : FindMateWithinThreePlies(node) != 0) return 1;
    const TChessboard* parent = node.m_pPrev;
    const TMove& last = node.m_LastMove;
    if (parent && !last.IsNull() && last.to < 64 && parent->m_aBoard[last.to] != EMPTY) return 0;
    TMove moves[256];
    const uint8_t n = GenerateAllWhiteMoves(node, moves);
    for (uint8_t i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove played = moves[i];
        const uint8_t taken = node.m_aBoard[played.to];
        if (!MakeWhiteMove(child, played)) continue;
        const uint8_t kind = taken & KIND_MASK;
        if (IsBlackPiece(taken) && (kind == BISHOP || kind == ROOK || kind == QUEEN || kind == KNIGHT) &&
            AllBlackMovesAllowQuickMate(child, nullptr))
            return 1;
        // A move that spends White's last ply without mating answers nothing:
        // every black reply then escapes.
        if (child.m_nPlies == 0) continue;
        // The reverse of the approach is no way out: Black's piece going back.
        const uint16_t back = uint16_t(move.to << 8 | move.from);
        if (HasBlackReplyEscaping(child, back)) continue;
        return 1;
    }
    return 0;
}

bool IsKingSquareSafeFromPendulum(TChessboard& node, int file, int rank) {
    if (!OnBoard(file, rank)) return true;
    const int s = SquareOf(file, rank);
    const SeaSnakeRecord& record = node.m_pSearchData->m_SeaSnake;
    const uint8_t d = PendulumSquareOf(node);
    if (d == NO_SQUARE || !IsBlackPiece(node.m_aBoard[d])) return true;
    int e;
    if (d == record.m_chPendulumSquare2) {
        e = record.m_chPendulumSquare1;
    } else if (d == record.m_chPendulumSquare1) {
        e = record.m_chPendulumSquare2;
    } else {
        return true;
    }
    if (e > 63 || IsBlackPiece(node.m_aBoard[e])) return true;
    if (KingDistance(d, e) > 1 && (OnSameRankOrFile(d, e) || OnSameDiagonal(d, e)) &&
        !ClearBetween(node.m_aBoard, d, e))
        return true;
    TChessboard& swing = ChildOnNextRecord(node);
    TMove swingMove = MakeMove4(d, e);
    const int8_t swung = MakeBlackMove(swing, swingMove, 0);
    if (swung < 0) return false;
    if (swung == 0) return true;
    if (IsSquareAttackedByBlack(swing, file, rank)) return false;
    TMove approach[kTowardMovesRoom];
    const uint8_t n = GenerateBlackMovesTowardSquare(swing, e, s, approach);
    if (n == 0) return true;
    TChessboard& stepped = ChildOnNextRecord(swing);
    TMove kingMove = MakeMove4(swing.WhiteKingSquare(), s);
    if (!MakeWhiteMove(stepped, kingMove)) return false;
    for (uint8_t i = 0; i < n; ++i) {
        TChessboard& reply = ChildOnNextRecord(stepped);
        TMove m = approach[i];
        const int8_t made = MakeBlackMove(reply, m, 0);
        if (made < 0) return false;
        if (made == 0) continue;
        if (!WhiteAnswersApproachMove(reply, m)) return false;
    }
    return true;
}
