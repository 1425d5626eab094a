#include "search/analysers/material/small_patterns.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/pawns/pawn_tests.h"
#include "chess/queries/black_pieces_to_square.h"
#include "chess/queries/covering_finders.h"
#include "chess/queries/reach_tests.h"
#include "search/forcing/queen_rook_search.h"

namespace {


using board_geometry::Sign;

// Black cannot take a white piece on t at once.
bool BlackCannotTakeOn(TChessboard& node, int t) {
    const int tf = FileOf(t), tr = RankOf(t), king = node.BlackKingSquare();
    const bool kingNext = KingDistance(king, t) == 1;
    const int check = node.m_chBlackCheck;
    if (check != -1 && check != t) return !kingNext || IsAttackedByWhiteWithout(node, tf, tr, king);
    if (kingNext && !IsAttackedByWhite(node, tf, tr)) return false;
    uint8_t found = 0;
    return !FindBlackCapturer(node, tf, tr, found);
}

} // namespace

uint8_t CountBlackPawnMovesFrom(const TChessboard& node, int f, int r) {
    if (!OnBoard(f, r) || r == 0) return 0;
    const uint8_t* a = node.m_aBoard;
    const int s = r * 8 + f, ahead = s - 8;
    const int promotion = r == 1 ? 4 : 1;
    int count = 0;
    if (a[ahead] == EMPTY && PinAllowsMove(node, false, s, ahead))
        count += r == 1 ? 4 : (r == 6 && a[s - 16] == EMPTY ? 2 : 1);
    for (int side = -1; side <= 1; side += 2) {
        if (!OnBoard(f + side, r - 1)) continue;
        const int t = ahead + side;
        if (IsWhitePiece(a[t]) && !(a[t] & KING) && PinAllowsMove(node, false, s, t)) count += promotion;
    }
    return uint8_t(count);
}

uint8_t CountBlackPawnMoves(TChessboard& node) {
    if (node.m_chBlackCheck == 64) return 0;
    int count = 0;
    if (node.m_chBlackCheck != -1) {
        TMove list[256];
        const uint8_t n = FilterLegalBlackMoves(node, list, GenerateBlackEvasions(node, list));
        for (int i = 0; i < n; ++i)
            if (IsBlackPawnCode(node.m_aBoard[list[i].from])) ++count;
        return uint8_t(count);
    }
    for (int s = 8; s < 64; ++s)
        if (IsBlackPawnCode(node.m_aBoard[s])) count += CountBlackPawnMovesFrom(node, FileOf(s), RankOf(s));
    return uint8_t(count > 255 ? 255 : count);
}

bool PieceAttacksSquareThrough(TChessboard& node, int source, int target, int empty) {
    if (unsigned(source) > 63 || unsigned(target) > 63) return false;
    if (unsigned(empty) > 63) return PieceAttacksSquare(node, target, source) != 0;
    const uint8_t kept = node.m_aBoard[empty];
    node.m_aBoard[empty] = EMPTY;
    const bool attacks = PieceAttacksSquare(node, target, source) != 0;
    node.m_aBoard[empty] = kept;
    return attacks;
}

bool IsSameColourBishopsAgainstRookPawns(const TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_BQ] || n[CNT_BR] || n[CNT_BB] || n[CNT_BN]) return false;
    if (n[CNT_WQ] || n[CNT_WR] || n[CNT_WN] || n[CNT_WP]) return false;
    const uint8_t* a = node.m_aBoard;
    if (n[CNT_WB] >= 2) {
        if (node.m_bSlotsComplete) {
            const uint8_t b0 = node.m_aWhitePieceSquares[SLOT_B0], b1 = node.m_aWhitePieceSquares[SLOT_B1];
            if (b0 > 63 || b1 > 63 || SquareColour(b0) != SquareColour(b1)) return false;
        } else {
            int first = -1;
            for (int s = 0; s < 64; ++s) {
                if (a[s] != WB) continue;
                if (first < 0) first = s;
                else if (SquareColour(s) != SquareColour(first)) return false;
            }
        }
    }
    if (!n[CNT_BP]) return false;
    bool onA = true, onH = true;
    for (int s = 0; s < 64; ++s) {
        if (!IsBlackPawnCode(a[s])) continue;
        onA = onA && FileOf(s) == 0;
        onH = onH && FileOf(s) == 7;
    }
    return onA || onH;
}

uint8_t FindFirstBlackPieceOnLongDiagonal(const uint8_t* board, int square) {
    const bool mainDiagonal = unsigned(square) < 64 && FileOf(square) == RankOf(square);
    const int first = mainDiagonal ? 0 : 7, step = mainDiagonal ? 9 : 7;
    for (int i = 0, s = first; i < 8; ++i, s += step)
        if (IsBlackPiece(board[s])) return uint8_t(s);
    return NO_SQUARE;
}

uint8_t GetLoneUnprotectedPawnAttacker(const TChessboard& node, int square) {
    if (unsigned(square) > 63) return 0;
    uint8_t list[32];
    if (ListBlackAttackersOfSquare2(node, FileOf(square), RankOf(square), list) != 1) return 0;
    const int pawn = list[0] & 63;
    if (!IsBlackPawnCode(node.m_aBoard[pawn])) return 0;
    return IsSquareAttackedByBlack(node, FileOf(pawn), RankOf(pawn)) ? 0 : uint8_t(pawn);
}

bool HasKingEdgeHeuristic(const TChessboard& node, bool flag) {
    const uint32_t h = node.m_nHeuristics;
    return (h & (SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE)) || (flag && (h & SH_ASSERTBLACKKINGSURROUNDED));
}

bool IsOnLongDiagonal(int square) {
    static constexpr uint8_t kRows[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
    return unsigned(square) < 64 && (kRows[RankOf(square)] >> FileOf(square)) & 1;
}

bool CanBlackSavePiece(TChessboard& node, int file, int rank) {
    if (!OnBoard(file, rank)) return false;
    const int piece = rank * 8 + file;
    TMove replies[256];
    const int count = GenerateBlackReplies(node, replies);
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = replies[i];
        const int8_t result = MakeBlackMove(child, reply, 0);
        if (result == 0) continue;
        if (result < 0) return true;
        int at = piece;
        if (replies[i].from == piece && replies[i].to != piece) {
            const uint8_t taken = node.m_aBoard[replies[i].to];
            if (IsWhitePiece(taken) && IsOfficerKind(taken)) return true;
            at = replies[i].to;
        }
        if (!CanWhitePawnCaptureOnSquare(child, FileOf(at), RankOf(at)) &&
            !CanWhiteCaptureOn(child, FileOf(at), RankOf(at)))
            return true;
    }
    return false;
}

bool HasWhiteRookBehindOnKingLine(const TChessboard& node, int f, int r) {
    if (!OnBoard(f, r)) return false;
    const uint8_t* a = node.m_aBoard;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    auto rookOrQueen = [&](int sf, int sr) { return a[sr * 8 + sf] == WR || a[sr * 8 + sf] == WQ; };
    // Along the file.
    if (board_geometry::Abs(f - kf) <= 1) {
        const int d = Sign(r - kr);
        bool open = d != 0;
        for (int q = kr + d; open && q != r; q += d) open = a[q * 8 + f] == EMPTY;
        if (open)
            for (int q = r + d; q >= 0 && q < 8; q += d)
                if (rookOrQueen(f, q)) return true;
    }
    // Along the rank.
    if (board_geometry::Abs(r - kr) <= 1) {
        const int d = Sign(f - kf);
        bool open = d != 0;
        for (int q = kf + d; open && q != f; q += d) open = a[r * 8 + q] == EMPTY;
        if (open)
            for (int q = f + d; q >= 0 && q < 8; q += d)
                if (rookOrQueen(q, r)) return true;
    }
    return false;
}

uint8_t MaxBlackKingFlightsAfterReply(TChessboard& node) {
    TMove replies[256];
    const uint8_t count = FilterLegalBlackMoves(node, replies, uint8_t(GenerateBlackReplies(node, replies)));
    uint8_t most = 0;
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = replies[i];
        const int8_t result = MakeBlackMove(child, reply, 0);
        if (result == 0) continue;
        if (result < 0) return 9;
        const int king = child.BlackKingSquare();
        child.m_aBoard[king] = EMPTY;
        const uint8_t flights = CountBlackKingFlightSquares(child);
        child.m_aBoard[king] = BK;
        if (flights > most) most = flights;
    }
    return most;
}

bool IsSpareBlackRookBesideKing(const TChessboard& node) {
    if (!node.m_pSearchData) return false;
    const int figures = node.m_pSearchData->m_nUnblockFigures > 8 ? 8 : node.m_pSearchData->m_nUnblockFigures;
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] != figures + 1) return false;
    const int king = node.BlackKingSquare();
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackPiece(code) || !IsOfficerKind(code)) continue;
        bool listed = false;
        for (int i = 0; i < figures && !listed; ++i) listed = node.m_aFigureSquares[i] == s;
        if (listed) continue;
        if (code != BR || KingDistance(s, king) > 1) return false;
    }
    return true;
}

bool IsLastCaptureSafeNearBlackKing(TChessboard& node) {
    const TChessboard* parent = node.m_pPrev;
    if (!parent) return false;
    const int from = node.m_LastMove.from, to = node.m_LastMove.to;
    if (from > 63 || to > 63 || from == to || parent->m_aBoard[to] == EMPTY) return false;
    if (KingDistance(to, node.BlackKingSquare()) > 3) return false;
    // A capture never ends a double step, so Black's en-passant reply cannot arise here.
    return BlackCannotTakeOn(node, to);
}

uint8_t FindShortestRookWin(TChessboard& node, TMove& out, int limit) {
    if (!node.m_pSearchData) return 0;
    TMove& first = node.m_pSearchData->m_QueenWinMove;
    for (int i = 1; i <= limit; ++i) {
        // A win at once (the rook already lost, or a mate in one) plays no
        // move and leaves a null move behind.
        first = TMove{0, 0, 0, 0};
        if (CanQueenWinRookFirstMove(node, i)) {
            out = first;
            return uint8_t(i);
        }
    }
    return 0;
}

void ListLoneBlockingBlackPawns(TChessboard& node, SquareList23& out) {
    out.Clear();
    const uint8_t* a = node.m_aBoard;
    for (int b = 16; b < 64; ++b) {
        if (!IsBlackPawnCode(a[b])) continue;
        int white = -1;
        if (a[b - 8] == WP) white = b - 8;
        else if (a[b - 8] == EMPTY && a[b - 16] == WP) white = b - 16;
        if (white < 0 || IsSquareAttackedByBlack(node, FileOf(b), RankOf(b))) continue;
        if (IsPassedPawnWithoutMan(node, white, b)) out.Add(uint8_t(b));
    }
}

uint8_t FindSoleBlackPromotionGuard(TChessboard& node) {
    const uint8_t* a = node.m_aBoard;
    const int king = node.BlackKingSquare();
    uint8_t guard = NO_SQUARE;
    for (int p = 48; p < 56; ++p) {
        if (a[p] != WP || a[p + 8] != EMPTY || !PinAllowsMove(node, true, p, p + 8)) continue;
        const int x = p + 8;
        uint8_t guards[16];
        const uint8_t n = FindBlackPiecesThatCanGoTo(node, FileOf(x), 7, guards);
        if (n == 0) return 0;
        if (n != 1) continue;
        const int g = guards[0] & 63;
        const bool kingAlone = KingDistance(king, x) == 1 && !IsAttackedByWhite(node, FileOf(x), 7);
        if (kingAlone || IsSquareAttackedByBlack2(node, FileOf(g), RankOf(g))) continue;
        if (KingDistance(g, king) > 1 || IsAttackedByWhite(node, FileOf(g), RankOf(g))) guard = uint8_t(g);
    }
    return guard;
}
