#include "chess/predicates/captures/captures.h"

#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/checks/move_direction.h"
#include "chess/predicates/checks/uncovered_lines.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "chess/queries/square_finders.h"

namespace {

using board_geometry::KingNear;

// Bytes 0-2 of a list entry; the caller's byte 3 stays.
inline void WriteMove(TMove& m, int from, int to, uint8_t promo) {
    m.from = uint8_t(from);
    m.to = uint8_t(to);
    m.promo = promo;
}

// Pawn captures onto the square, promotions as queen, knight, rook, bishop,
// then en passant against a pawn that has just made its double step.
uint8_t PawnCapturesOnSquare(const TChessboard& b, TMove* list, int square) {
    const uint8_t* a = b.m_aBoard;
    const int file = square & 7, rank = square >> 3;
    uint8_t n = 0;
    if (rank < 2 || !b.m_aPieceCounts[CNT_WP]) return 0;
    auto add = [&](int from) {
        if (rank == 7) {
            for (uint8_t kind : {PROMO_QUEEN, PROMO_KNIGHT, PROMO_ROOK, PROMO_BISHOP})
                WriteMove(list[n++], from, square, kind);
        } else {
            WriteMove(list[n++], from, square, 0);
        }
    };
    if (file > 0 && a[square - 9] == WP) add(square - 9);
    if (file < 7 && a[square - 7] == WP) add(square - 7);
    if (rank == 4 && a[square] == BP && b.m_pPrev && b.m_LastMove.from == square + 16 &&
        b.m_LastMove.to == square) {
        if (file > 0 && a[square - 1] == WP) WriteMove(list[n++], square - 1, square + 8, 0);
        if (file < 7 && a[square + 1] == WP) WriteMove(list[n++], square + 1, square + 8, 0);
    }
    return n;
}

// Plays a white move on the board for the length of a test and takes it back
// exactly (squares, counts, slots, king fields). The board's moved-piece record
// puts pieces back through the slot rules, which leave a promoted queen's slot
// behind and may swap two pieces of a kind; these tests promise the node as it
// was. Both callers move a man off its square, never onto it.
class TTrialMove {
  public:
    TTrialMove(TChessboard& b, int from, int to, uint8_t placed)
        : m_Board(b), m_nFrom(uint8_t(from)), m_nTo(uint8_t(to)) {
        std::memcpy(m_aCounts, b.m_aPieceCounts, sizeof m_aCounts);
        std::memcpy(m_aSlots, b.m_aWhitePieceSquares, sizeof m_aSlots);
        m_chKingFile = b.m_chWhiteKingFile;
        m_chKingRank = b.m_chWhiteKingRank;
        m_nMoved = b.m_aBoard[from];
        m_nCaptured = b.m_aBoard[to];
        b.m_aBoard[from] = 0;
        RemoveFromCounts(b, from, m_nMoved);
        if (m_nCaptured) {
            b.m_aBoard[to] = 0;
            RemoveFromCounts(b, to, m_nCaptured);
        }
        PutPiece(b, to, placed);
    }
    ~TTrialMove() {
        m_Board.m_aBoard[m_nTo] = m_nCaptured;
        m_Board.m_aBoard[m_nFrom] = m_nMoved;
        std::memcpy(m_Board.m_aPieceCounts, m_aCounts, sizeof m_aCounts);
        std::memcpy(m_Board.m_aWhitePieceSquares, m_aSlots, sizeof m_aSlots);
        m_Board.m_chWhiteKingFile = m_chKingFile;
        m_Board.m_chWhiteKingRank = m_chKingRank;
    }
    TTrialMove(const TTrialMove&) = delete;
    TTrialMove& operator=(const TTrialMove&) = delete;

  private:
    TChessboard& m_Board;
    uint8_t m_nFrom, m_nTo, m_nMoved = 0, m_nCaptured = 0;
    uint8_t m_aCounts[10];
    uint8_t m_aSlots[7];
    int8_t m_chKingFile, m_chKingRank;
};

// With the king of one colour lifted, the square is not attacked by the other side.
bool SafeForLiftedBlackKing(TChessboard& b, int square) {
    int king = b.BlackKingSquare();
    b.m_aBoard[king] = 0;
    bool attacked = IsSquareAttackedByWhite(b, square & 7, square >> 3);
    b.m_aBoard[king] = BK;
    return !attacked;
}

bool SafeForLiftedWhiteKing(TChessboard& b, int square) {
    int king = b.WhiteKingSquare();
    b.m_aBoard[king] = 0;
    bool attacked = IsSquareAttackedByBlack(b, square & 7, square >> 3);
    b.m_aBoard[king] = WK;
    return !attacked;
}

// The white queen, rooks, bishops and knights (slots while complete, else a
// board scan), until `test` holds for one of them; `except` is left out.
template <typename Test> bool AnyWhiteOfficer(const TChessboard& b, int except, Test test) {
    if (b.m_bSlotsComplete) {
        const uint8_t* c = b.m_aPieceCounts;
        const uint8_t* slot = b.m_aWhitePieceSquares;
        if (c[CNT_WQ] && slot[SLOT_Q] != except && test(slot[SLOT_Q])) return true;
        static constexpr uint8_t kCounts[3] = {CNT_WR, CNT_WB, CNT_WN};
        static constexpr uint8_t kFirstSlots[3] = {SLOT_R0, SLOT_B0, SLOT_N0};
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < c[kCounts[k]] && i < 2; ++i)
                if (slot[kFirstSlots[k] + i] != except && test(slot[kFirstSlots[k] + i])) return true;
        return false;
    }
    for (int s = 0; s < 64; ++s)
        if ((b.m_aBoard[s] & 0x5C) > 0x43 && s != except && test(s)) return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------- capture moves

uint8_t GenerateWhiteCapturesOnSquare(const TChessboard& b, TMove* list, int square) {
    const uint8_t* a = b.m_aBoard;
    const uint8_t* c = b.m_aPieceCounts;
    uint8_t n = PawnCapturesOnSquare(b, list, square);
    auto add = [&](int from) { WriteMove(list[n++], from, square, 0); };
    if (c[CNT_WN]) {
        const int8_t* jumps = KnightJumps(square);
        for (int i = 0, m = KnightJumpCount(square); i < m; ++i)
            if (a[square + jumps[i]] == WN) add(square + jumps[i]);
    }
    static constexpr int kDiagonals[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    static constexpr int kOrthogonals[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    if (c[CNT_WB] + c[CNT_WQ])
        for (auto [df, dr] : kDiagonals) {
            int s = board_geometry::FirstPieceOnRay(a, square, df, dr);
            if (s >= 0 && IsWhiteBishopOrQueen(a[s])) add(s);
        }
    if (c[CNT_WR] + c[CNT_WQ])
        for (auto [df, dr] : kOrthogonals) {
            int s = board_geometry::FirstPieceOnRay(a, square, df, dr);
            if (s >= 0 && IsWhiteRookOrQueen(a[s])) add(s);
        }
    if (KingNear(b.m_chWhiteKingFile, b.m_chWhiteKingRank, square & 7, square >> 3)) add(b.WhiteKingSquare());
    return n;
}

uint8_t GenerateWhiteCapturesOnSquareBySlots(const TChessboard& b, TMove* list, int square) {
    using board_geometry::Abs;
    const uint8_t* a = b.m_aBoard;
    const uint8_t* c = b.m_aPieceCounts;
    const uint8_t* slot = b.m_aWhitePieceSquares;
    uint8_t n = PawnCapturesOnSquare(b, list, square);
    auto add = [&](int from) { WriteMove(list[n++], from, square, 0); };
    auto clear = [&](int from) { return board_geometry::LineIsClear(a, from, square); };
    auto orthogonal = [&](int from) { return board_geometry::OnSameRankOrFile(from, square) && clear(from); };
    auto diagonal = [&](int from) { return board_geometry::OnSameDiagonal(from, square) && clear(from); };
    for (int i = 0; i < c[CNT_WN] && i < 2; ++i) {
        int s = slot[SLOT_N0 + i];
        if (Abs((s & 7) - (square & 7)) * Abs((s >> 3) - (square >> 3)) == 2) add(s);
    }
    if (c[CNT_WQ] && (orthogonal(slot[SLOT_Q]) || diagonal(slot[SLOT_Q]))) add(slot[SLOT_Q]);
    for (int i = 0; i < c[CNT_WR] && i < 2; ++i)
        if (orthogonal(slot[SLOT_R0 + i])) add(slot[SLOT_R0 + i]);
    for (int i = 0; i < c[CNT_WB] && i < 2; ++i)
        if (diagonal(slot[SLOT_B0 + i])) add(slot[SLOT_B0 + i]);
    if (KingNear(b.m_chWhiteKingFile, b.m_chWhiteKingRank, square & 7, square >> 3)) add(b.WhiteKingSquare());
    return n;
}

// ---------------------------------------------------------------- capture tests

bool CanBlackTakeOnSquare(TChessboard& node, int file, int rank) {
    const int t = rank * 8 + file, check = node.m_chBlackCheck, king = node.BlackKingSquare();
    // In check from elsewhere only the king's own capture answers it.
    if (check >= 0 && check != t)
        return KingDistance(king, t) == 1 && !IsAttackedByWhiteWithout(node, file, rank, king);
    if (KingDistance(king, t) <= 1 && !IsAttackedByWhite(node, file, rank)) return true;
    uint8_t capturer;
    if (FindBlackCapturer(node, file, rank, capturer)) return true;
    // En passant against a white pawn that has just made its double step.
    const TMove last = node.m_LastMove;
    if (node.m_aBoard[t] != WP || rank != 3 || last.to != t || last.from + 16 != t || node.WhiteToMove())
        return false;
    for (const int side : {-1, 1})
        if (file + side >= 0 && file + side <= 7 && IsBlackPawnCode(node.m_aBoard[t + side]) &&
            !TestBlackMovePin(node, MakeMove4(t + side, t - 8)))
            return true;
    return false;
}

bool CanWhiteCaptureOn(TChessboard& b, int file, int rank) {
    const int square = rank * 8 + file;
    uint8_t* a = b.m_aBoard;
    if (KingDistance(square, b.WhiteKingSquare()) <= 1 && SafeForLiftedWhiteKing(b, square)) return true;
    if (b.m_chWhiteCheck != -1 && b.m_chWhiteCheck != square) return false;
    uint8_t capturers[24];
    int n = FindPiecesReachingSquare(b, file, rank, capturers);

    // En passant against a black pawn that has just made its double step:
    // decided at once, not kept in the list.
    const TMove& last = b.m_LastMove;
    if (a[square] == BP && rank == 4 && b.m_pPrev && last.to == square && last.from - last.to == 16 &&
        b.WhiteToMove()) {
        const int behind = square + 8;
        for (int side : {-1, 1}) {
            int from = square + side;
            if ((side < 0 && file == 0) || (side > 0 && file == 7) || a[from] != WP) continue;
            TMove capture = MakeMove4(from, behind);
            if (TestWhiteMovePin(b, capture)) continue;
            bool accepted = WhiteEnPassantUncoversCheck(b, capture) != 0;
            TLiftedPiece pawn(b, from);
            TLiftedPiece taken(b, square);
            uint8_t recapturer;
            if (!accepted) accepted = !FindBlackCapturer(b, behind & 7, behind >> 3, recapturer);
            if (accepted &&
                (KingDistance(behind, b.BlackKingSquare()) > 1 || !SafeForLiftedBlackKing(b, behind)))
                return true;
        }
    }
    if (n == 0) return false;

    for (int i = 0; i < n; ++i) {
        const int from = capturers[i];
        // An ordinary capture (a pawn's too) is judged as the capturer leaving
        // its square alone: the en-passant lines only open for an en-passant capture.
        bool accepted = MoveUncoversWhiteLine(b, from, square);
        if (!accepted) {
            TLiftedPiece capturer(b, from);
            uint8_t recapturer;
            accepted = !FindBlackCapturer(b, file, rank, recapturer);
        }
        if (!accepted) continue;
        if (n > 1 || KingDistance(square, b.BlackKingSquare()) > 1) return true;
        uint8_t all[24];
        if (FindWhiteCapturersOfSquare(b, file, rank, all) > 1) return true;
    }
    return false;
}

uint8_t CanBlackInterposeOrCapture(TChessboard& b, int file, int rank, uint8_t* out) {
    const int square = rank * 8 + file;
    uint8_t found[24];
    uint8_t n = 0;
    const bool kingTakes =
        KingDistance(square, b.WhiteKingSquare()) == 1 && SafeForLiftedWhiteKing(b, square);
    if (b.m_chWhiteCheck != -1 && b.m_chWhiteCheck != square) {
        if (kingTakes) found[n++] = uint8_t(b.WhiteKingSquare());
    } else {
        n = FindPiecesReachingSquare(b, file, rank, found);
        if (kingTakes) found[n++] = uint8_t(b.WhiteKingSquare());
        const TMove& last = b.m_LastMove;
        if (rank == 4 && b.m_aBoard[square] == BP && b.m_pPrev && last.to == square &&
            last.from == square + 16)
            for (int side = -1; side <= 1; side += 2)
                if (OnBoard(file + side, 4) && b.m_aBoard[square + side] == WP)
                    found[n++] = uint8_t(square + side);
    }
    if (out) std::memcpy(out, found, n);
    return n;
}

bool CanBlackTakeLandedWhitePiece(TChessboard& b, int square) {
    const int f = square & 7, r = square >> 3;
    const bool nextToKing = KingDistance(square, b.BlackKingSquare()) == 1;
    const int check = b.m_chBlackCheck;
    if (check == -1 || check == square) {
        if (nextToKing && !IsAttackedByWhite(b, f, r)) return true;
        uint8_t found = 0;
        return FindBlackCapturer(b, f, r, found) != 0;
    }
    return nextToKing && SafeForLiftedBlackKing(b, square);
}

bool CanBlackCaptureWhitePiece(TChessboard& b) {
    return CanBlackCaptureWhitePieceExcept(b, -1);
}

bool CanBlackCaptureWhitePieceExcept(TChessboard& b, int square) {
    return AnyWhiteOfficer(b, square, [&](int s) { return CanBlackTakeOnSquare(b, FileOf(s), RankOf(s)); });
}

bool CanBlackWinPieceAfterWhiteMove(TChessboard& b, int from, int to) {
    const uint8_t moved = b.m_aBoard[from];
    const bool promotes = moved == WP && to >= 56;
    TTrialMove trial(b, from, to, promotes ? uint8_t(WQ) : moved);
    return promotes ? CanBlackCaptureWhitePieceExcept(b, to) : CanBlackCaptureWhitePiece(b);
}

bool CanWhiteWinOnSquareAfterMove(TChessboard& b, int file, int rank, int from, int to) {
    const int square = rank * 8 + file;
    TTrialMove trial(b, from, to, b.m_aBoard[from]);
    uint8_t attackers[24];
    int n = ListWhiteAttackersOfSquare2(b, file, rank, attackers);
    if (b.m_nHeuristics & SH_SWEEPINGWHITEROOK) {
        int kept = 0;
        for (int i = 0; i < n; ++i)
            if (b.m_aBoard[attackers[i] & FOUND_SQUARE_MASK] == WR) attackers[kept++] = attackers[i];
        n = kept;
    }
    int chosen = -1;
    for (int i = 0; i < n; ++i)
        if (attackers[i] < 64 &&
            (chosen < 0 || PieceValue(b.m_aBoard[attackers[i]]) < PieceValue(b.m_aBoard[chosen])))
            chosen = attackers[i];
    if (chosen < 0) return false;
    if (PieceValue(b.m_aBoard[chosen]) < PieceValue(b.m_aBoard[square])) return true;
    uint8_t recapturer;
    if (FindBlackCapturer(b, file, rank, recapturer)) return false;
    return !(n == 1 && KingDistance(square, b.BlackKingSquare()) <= 1);
}

bool CanWhiteCaptureLastMovedChecker(TChessboard& b) {
    const int check = b.m_chWhiteCheck;
    if (check == -1 || check == 64 || check != b.m_LastMove.to) return false;
    if (KingDistance(check, b.WhiteKingSquare()) <= 1 && SafeForLiftedWhiteKing(b, check)) return true;
    uint8_t capturer;
    return CanWhiteCaptureOnSquare(b, check & 7, check >> 3, capturer) != 0;
}

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

// The white piece on j, taking towards l, uncovers a white line piece onto the
// black king (a pawn changing file onto an empty square takes en passant).
bool CaptureUncoversCheck(const TChessboard& b, int j, int l) {
    const uint8_t* a = b.m_aBoard;
    if (a[j] == WP && FileOf(j) != FileOf(l) && !a[l]) return WhiteEnPassantUncoversCheck(b, MakeMove4(j, l));
    const int k = b.BlackKingSquare();
    const int df = FileOf(j) - FileOf(k), dr = RankOf(j) - RankOf(k);
    const bool straight = df == 0 || dr == 0, diagonal = !straight && Abs(df) == Abs(dr);
    if (!straight && !diagonal) return false;
    if (!board_geometry::LineIsClear(a, j, k)) return false;
    const int behind = board_geometry::FirstPieceOnRay(a, j, Sign(df), Sign(dr));
    if (behind < 0 || !(straight ? IsWhiteRookOrQueen(a[behind]) : IsWhiteBishopOrQueen(a[behind])))
        return false;
    // A capture along the line keeps it closed.
    return !IsMoveOnLine(MakeMove4(j, l), Sign(df), Sign(dr));
}

// On the board after the capture (the taker lifted from its square, a pawn
// taken en passant gone), whether Black cannot win back the piece that lands
// on l. With a check uncovered Black must answer it, so only the king can take
// back, and it can when it stands next to l and White no longer guards l.
bool KeepsCapturedSquare(TChessboard& b, bool uncoversCheck, int l, int bk) {
    const bool kingNext = KingDistance(bk, l) == 1;
    if (uncoversCheck) return !kingNext || IsSquareAttackedByWhite(b, FileOf(l), RankOf(l));
    uint8_t found = 0;
    if (FindBlackCapturer(b, FileOf(l), RankOf(l), found)) return false;
    // Next to the black king the piece stays only when White guards l behind it.
    return !kingNext || IsSquareAttackedByWhite(b, FileOf(l), RankOf(l));
}

} // namespace

uint8_t FindWhiteCapturesOnSquare(TChessboard& b, int file, int rank, uint8_t* out) {
    const int target = SquareOf(file, rank), wk = b.WhiteKingSquare(), bk = b.BlackKingSquare();
    const int check = b.m_chWhiteCheck;
    if (check != -1 && check != target) {
        if (KingDistance(wk, target) != 1) return 0;
        TLiftedPiece king(b, wk);
        if (IsSquareAttackedByBlack(b, file, rank)) return 0;
        out[0] = uint8_t(wk);
        return 1;
    }
    uint8_t n = FindPiecesReachingSquare(b, file, rank, out);
    if (KingDistance(wk, target) <= 1) {
        TLiftedPiece king(b, wk);
        if (!IsSquareAttackedByBlack(b, file, rank)) out[n++] = uint8_t(wk);
    }
    const TMove& last = b.m_LastMove;
    if (b.m_aBoard[target] == BP && rank == 4 && b.m_pPrev && last.to == target && last.from == target + 16 &&
        b.WhiteToMove()) {
        for (int side = -1; side <= 1; side += 2) {
            const int f = file + side;
            if (f < 0 || f > 7 || b.At(f, 4) != WP) continue;
            if (!TestWhiteMovePin(b, MakeMove4(SquareOf(f, 4), SquareOf(file, 5))))
                out[n++] = uint8_t(SquareOf(f, 4));
        }
    }
    uint8_t kept = 0;
    for (uint8_t i = 0; i < n; ++i) {
        const int j = out[i];
        const bool enPassant = b.m_aBoard[j] == WP && RankOf(j) == rank;
        const int l = enPassant ? SquareOf(file, rank + 1) : target;
        const bool uncovers = CaptureUncoversCheck(b, j, l);
        bool keep;
        if (enPassant) {
            // The taken pawn leaves its square too: a white line through it now reaches l.
            TLiftedPiece piece(b, j), pawn(b, target);
            keep = KeepsCapturedSquare(b, uncovers, l, bk);
        } else {
            TLiftedPiece piece(b, j);
            keep = KeepsCapturedSquare(b, uncovers, l, bk);
        }
        if (keep) out[kept++] = uint8_t(j);
    }
    return kept;
}

uint8_t FindWhiteTakersOfSquare(TChessboard& b, int file, int rank, uint8_t& out) {
    const int square = rank * 8 + file;
    const int check = b.m_chWhiteCheck;
    if (check >= 0 && check != 64 && check != square) return 0;
    if (check != 64) {
        uint8_t men[kMaxMenPerSide];
        if (FindPiecesReachingSquare(b, file, rank, men)) {
            out = men[0];
            return 1;
        }
    }
    if (KingDistance(square, b.WhiteKingSquare()) == 1 && SafeForLiftedWhiteKing(b, square)) {
        out = uint8_t(b.WhiteKingSquare());
        return 1;
    }
    const TMove& last = b.m_LastMove;
    if (check == 64 || rank != 4 || b.m_aBoard[square] != BP || !b.m_pPrev || last.to != square ||
        last.from != square + 16)
        return 0;
    for (int side : {-1, 1}) {
        const int f = file + side;
        if (f < 0 || f > 7 || b.m_aBoard[square + side] != WP) continue;
        if (TestWhiteMovePin(b, MakeMove4(square + side, square + 8))) continue;
        out = uint8_t(square + side);
        return 1;
    }
    return 0;
}
