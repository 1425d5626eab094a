#include "search/heuristics/mobility/safe_moves.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/castling.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/captures/captures.h"
#include "search/heuristics/mobility/mobility_counts.h"
#include "search/analysers/candidate/safe_white_move.h"

namespace {

using board_geometry::Abs;
using board_geometry::FirstPieceOnRay;
using board_geometry::LineIsClear;
using board_geometry::OnSameDiagonal;
using board_geometry::OnSameRankOrFile;
using board_geometry::Sign;

constexpr int kMaxListed = 248;

// Appends moves up to the room the callers give.
struct TMoveSink {
    TMove* moves;
    int count = 0;
    void Add(int from, int to, int promo = 0) {
        if (count < kMaxListed) moves[count++] = MakeMove4(from, to, promo);
    }
};

// The white queens and then the white bishops (diagonal pin) or rooks
// (straight pin), each with its square and code: from the slots, or by a
// scan of the board for nodes whose slots are incomplete.
template <bool Scan, class Visit>
void ForEachPinningLinePiece(const TChessboard& node, bool diagonal, Visit visit) {
    const uint8_t* a = node.m_aBoard;
    const uint8_t kind = diagonal ? WB : WR;
    if constexpr (Scan) {
        for (int s = 0; s < 64; ++s)
            if (a[s] == WQ) visit(s, WQ);
        for (int s = 0; s < 64; ++s)
            if (a[s] == kind) visit(s, kind);
    } else {
        const uint8_t* n = node.m_aPieceCounts;
        const uint8_t* slot = node.m_aWhitePieceSquares;
        if (n[CNT_WQ] && slot[SLOT_Q] < 64 && a[slot[SLOT_Q]] == WQ) visit(slot[SLOT_Q], WQ);
        const int base = diagonal ? SLOT_B0 : SLOT_R0;
        const int count = std::min<int>(n[diagonal ? CNT_WB : CNT_WR], 2);
        for (int i = 0; i < count; ++i)
            if (slot[base + i] < 64 && a[slot[base + i]] == kind) visit(slot[base + i], kind);
    }
}

// The castling of one side puts its rook on the black king's line through P:
// the right still held (king and rook at home here and on the root board, no
// move of the chain onto either), the squares between king and rook empty,
// the rook's file clear up to P, and the squares the king crosses and lands
// on not attacked.
void AddPinningCastling(const TChessboard& node, TMoveSink& sink, int p, int k, bool queenside) {
    const uint8_t* a = node.m_aBoard;
    const int corner = queenside ? 0 : 7, rookTo = queenside ? 3 : 5, kingTo = queenside ? 2 : 6;
    if (a[corner] != WR) return;
    const bool onFirstRank = RankOf(k) == 0 && RankOf(p) == 0;
    const bool onRookFile =
        FileOf(k) == rookTo && FileOf(p) == rookTo && RankOf(p) < RankOf(k) && !IsBlackPawnCode(a[p]);
    if (!onFirstRank && !onRookFile) return;
    if (!CastlingRightKept(node, 4, corner)) return;
    // The move-maker lifts the rook onto its new square without asking what
    // stands there, so a castling across a man is refused here.
    for (int s = std::min(4, corner) + 1; s < std::max(4, corner); ++s)
        if (a[s]) return;
    for (int s = rookTo + 8; s < p; s += 8)
        if (a[s]) return;
    if (IsSquareAttackedByBlack(node, rookTo, 0) || IsSquareAttackedByBlack(node, kingTo, 0)) return;
    sink.Add(4, kingTo);
}

template <bool Scan> int FindPinningMoves(const TChessboard& node, TMove* moves, int file, int rank) {
    if (!OnBoard(file, rank)) return 0;
    const uint8_t* a = node.m_aBoard;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    if (!OnBoard(kf, kr)) return 0;
    const int p = SquareOf(file, rank), k = SquareOf(kf, kr);
    const uint8_t piece = a[p];
    if (!IsBlackPiece(piece) || piece == BK) return 0;

    const int df = file - kf, dr = rank - kr;
    const bool straight = df == 0 || dr == 0;
    const bool diagonal = !straight && Abs(df) == Abs(dr);
    const uint8_t* n = node.m_aPieceCounts;
    if (diagonal) {
        if (IsBlackBishopOrQueen(piece) || n[CNT_WQ] + n[CNT_WB] == 0) return 0;
    } else if (straight) {
        if (IsBlackRookOrQueen(piece) || n[CNT_WQ] + n[CNT_WR] == 0) return 0;
    } else {
        return 0;
    }
    if (!LineIsClear(a, p, k)) return 0;
    // A pawn on the king's file is held by a file pin only while it cannot
    // push but could capture; a pawn marked as blocked has no push at all.
    if (IsBlackPawnCode(piece) && df == 0) {
        if (rank == 0 || (!a[p - 8] && piece == BP)) return 0;
        const bool capture = (file > 0 && IsWhitePiece(a[p - 9])) || (file < 7 && IsWhitePiece(a[p - 7]));
        if (!capture) return 0;
    }

    TMoveSink sink{moves};
    const int sf = Sign(df), sr = Sign(dr);
    for (int f = file + sf, r = rank + sr; OnBoard(f, r); f += sf, r += sr) {
        const int s = SquareOf(f, r);
        const uint8_t code = a[s];
        if (IsWhitePiece(code)) {
            // The piece on S masks a line piece of the pin's kind: its moves
            // off the line unmask the pin.
            const int behind = FirstPieceOnRay(a, s, sf, sr);
            const bool masks =
                behind >= 0 && (diagonal ? IsWhiteBishopOrQueen(a[behind]) : IsWhiteRookOrQueen(a[behind]));
            if (masks) {
                TMove list[32];
                const int count = GenerateWhitePieceMoves(node, s, list);
                for (int i = 0; i < count; ++i) {
                    const int t = list[i].to;
                    if (diagonal ? OnSameDiagonal(t, k) && OnSameDiagonal(t, behind)
                                 : (df == 0 ? FileOf(t) == kf : RankOf(t) == kr))
                        continue;
                    sink.Add(list[i].from, t, list[i].promo);
                }
            }
            break;
        }
        if (!code && r == 7 && a[s - 8] == WP) {
            sink.Add(s - 8, s, PROMO_QUEEN);
            sink.Add(s - 8, s, diagonal ? PROMO_BISHOP : PROMO_ROOK);
        }
        ForEachPinningLinePiece<Scan>(node, diagonal, [&](int from, uint8_t kind) {
            const bool line = kind == WQ ? OnSameRankOrFile(from, s) || OnSameDiagonal(from, s)
                                         : (diagonal ? OnSameDiagonal(from, s) : OnSameRankOrFile(from, s));
            if (from != s && line && LineIsClear(a, from, s)) sink.Add(from, s);
        });
        if (code) break;
    }

    if (straight && node.m_chWhiteCheck == -1 && node.WhiteKingSquare() == 4) {
        AddPinningCastling(node, sink, p, k, true);
        AddPinningCastling(node, sink, p, k, false);
    }
    return sink.count;
}

} // namespace

int CollectSafeWhiteMoves(TChessboard& node, TMove* moves) {
    if (!node.m_pSearchData) return 0;
    if (!node.WhiteToMove()) {
        // Black in check has no pass: the copy would still have Black to move
        // on the same record, and asking again would never end.
        if (node.m_chBlackCheck != -1 || node.m_nPlies < 2) return 0;
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeBlackNullMove(child)) return 0;
        return CollectSafeWhiteMoves(child, moves);
    }
    TMove all[256];
    const int count = GenerateAllWhiteMoves(node, all);
    int listed = 0;
    for (int i = 0; i < count && listed < kMaxListed; ++i) {
        const TMove& move = all[i];
        if (node.m_aBoard[move.from] == WK && Abs(FileOf(move.to) - FileOf(move.from)) < 2 &&
            !KingStepUnmasksLine(node, move))
            continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove played = move;
        if (!MakeWhiteMove(child, played)) continue;
        if (CanBlackTakeOnSquare(child, FileOf(move.to), RankOf(move.to))) continue;
        moves[listed] = move;
        moves[listed++].score = 0;
    }
    return listed;
}

bool FindSafeMatingCapture(TChessboard& node) {
    if (!node.m_pSearchData || !node.WhiteToMove()) return false;
    TMove captures[256];
    int count = 0;
    // No piece has more than eight captures.
    for (int s = 0; s < 64 && count <= 256 - 8; ++s)
        if (IsWhitePiece(node.m_aBoard[s])) count += GenerateCapturesOfPiece(node, s, captures + count);
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove played = captures[i];
        if (!MakeWhiteMove(child, played)) continue;
        if (CanBlackTakeOnSquare(child, FileOf(captures[i].to), RankOf(captures[i].to))) continue;
        if (AreAllBlackRepliesMatedInFour(child)) {
            node.m_pSearchData->m_MatingMove = captures[i];
            node.m_pSearchData->m_MatingMove.score = 0;
            return true;
        }
    }
    return false;
}

int FindWhiteMovesPinningBlackPiece(TChessboard& node, TMove* moves, int file, int rank) {
    return FindPinningMoves<false>(node, moves, file, rank);
}

int FindWhiteMovesPinningBlackPieceByScan(TChessboard& node, TMove* moves, int file, int rank) {
    return FindPinningMoves<true>(node, moves, file, rank);
}
