#include "chess/predicates/checks/heavy_piece_patterns.h"

#include <optional>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/board/trace.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/checks/move_direction.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"

using board_geometry::Abs;
using board_geometry::LineIsClear;
using board_geometry::Sign;

namespace {

// Plain entries (below 64) of a finder's list.
int CountPlainHeavy(const uint8_t* list, int n) {
    int plain = 0;
    for (int i = 0; i < n; ++i)
        plain += list[i] < 64;
    return plain;
}

int BlackTakersOf(const TChessboard& node, int square, uint8_t* list) {
    return CountPlainHeavy(list, FindBlackAttackersOfSquare(node, FileOf(square), RankOf(square), list));
}

// The square of White's queen: its slot, or the only one on the board; -1 for
// none or, without slots, two or more.
int OnlyWhiteQueenSquare(const TChessboard& node) {
    if (node.m_aPieceCounts[CNT_WQ] == 0) return -1;
    if (node.m_bSlotsComplete) return node.m_aWhitePieceSquares[SLOT_Q];
    int found = -1;
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == WQ) {
            if (found >= 0) return -1;
            found = s;
        }
    return found;
}

// Every neighbour of `square` in the directions of `code` (and every knight
// jump) is off the board or holds a black man.
bool IsShutInByBlack(const TChessboard& node, int square, uint8_t code) {
    const int f = FileOf(square), r = RankOf(square);
    if (code == BN) {
        const int8_t* jumps = KnightJumps(square);
        for (int k = 0, m = KnightJumpCount(square); k < m; ++k)
            if (!IsBlackPiece(node.m_aBoard[square + jumps[k]])) return false;
        return true;
    }
    const bool diagonals = code == BB || code == BQ, straights = code == BR || code == BQ;
    if (!diagonals && !straights) return true;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            if (df == 0 && dr == 0) continue;
            if ((df && dr) ? !diagonals : !straights) continue;
            if (OnBoard(f + df, r + dr) && !IsBlackPiece(node.At(f + df, r + dr))) return false;
        }
    return true;
}

// The white rook or queen on `p` fences the black king two lines away.
bool FencesAtTwo(const TChessboard& node, int p) {
    const int f = FileOf(p), r = RankOf(p), kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    if (Abs(f - kf) == 2 && (r == kr || LineIsClear(node.m_aBoard, p, SquareOf(f, kr)))) return true;
    return Abs(r - kr) == 2 && (f == kf || LineIsClear(node.m_aBoard, p, SquareOf(kf, r)));
}

// A capture by the man on `from` onto `to` leaves a line on which it screened
// the black king from a white line piece.
bool HeavyCaptureUncoversCheck(const TChessboard& node, int from, int to) {
    const int f = FileOf(from), r = RankOf(from);
    if (!IsDiscoveredCheckLine(node, f, r)) return false;
    return !IsMoveOnLine(MakeMove4(from, to), Sign(f - node.m_chBlackKingFile),
                         Sign(r - node.m_chBlackKingRank));
}

// White men that can take on `square`, the white king counted when it stands
// next to it: beside the white king the black king can never take back, so the
// king is a second defender like any other and never stands in for all of them.
int WhiteTakersOf(const TChessboard& node, int square) {
    uint8_t list[16];
    const int f = FileOf(square), r = RankOf(square);
    return FindPiecesReachingSquare(node, f, r, list) + (KingDistance(node.WhiteKingSquare(), square) == 1);
}

// The last item of the escape count: from N, which White does not attack, the
// piece could go on in another direction.
template <bool Queen> bool GoesOnFrom(TChessboard& node, int n, int df, int dr) {
    if (IsSquareAttackedByWhite(node, FileOf(n), RankOf(n))) return false;
    return Queen ? CountBlackQueenSafeDirections(node, n, MakeDirection(-df, -dr)) != 0
                 : CountBlackRookSafeDirections(node, n, MakeDirection(-df, -dr)) != 0;
}

// One direction of the escape counts, with the piece lifted from `square`.
template <bool Queen> bool EscapesInDirection(TChessboard& node, int square, int df, int dr) {
    const int nf = FileOf(square) + df, nr = RankOf(square) + dr;
    if (!OnBoard(nf, nr)) return false;
    const int n = SquareOf(nf, nr);
    const uint8_t code = node.m_aBoard[n];
    if (IsBlackPiece(code)) return false;
    const bool safe = !IsSquareAttackedByWhite(node, nf, nr) ||
                      (IsSquareAttackedByBlack2(node, nf, nr) &&
                       (Queen ? GetCheapestWhiteCapturerCode(node, nf, nr) == WQ
                              : IsWhiteRookOrQueen(GetCheapestWhiteCapturerCode(node, nf, nr))));
    if (safe && (Queen ? CountBlackQueenSafeDirections(node, n, MakeDirection(-df, -dr))
                       : CountBlackRookSafeDirections(node, n, MakeDirection(-df, -dr))))
        return true;
    if (Queen ? code == WQ : (code == WR || code == WQ || code == WN)) return true;
    if (code) {
        if (CanWhitePawnCaptureOnSquare(node, nf, nr)) return false;
        uint8_t list[32];
        if (IsSquareAttackedByWhite(node, nf, nr) && BlackTakersOf(node, n, list) == 0) return false;
    }
    if (!Queen) {
        if (OnBoard(nf + df, nr + dr) && !IsBlackPiece(node.At(nf + df, nr + dr))) return true;
        return GoesOnFrom<false>(node, n, df, dr);
    }
    for (int f = nf + df, r = nr + dr; OnBoard(f, r); f += df, r += dr) {
        const uint8_t there = node.At(f, r);
        if (IsBlackPiece(there)) break;
        if (there == WQ || !IsSquareAttackedByWhite(node, f, r)) return true;
        if (IsSquareAttackedByBlack2(node, f, r) && GetCheapestWhiteCapturerCode(node, f, r) == WQ)
            return true;
        if (there) break;
    }
    return GoesOnFrom<true>(node, n, df, dr);
}

} // namespace

bool IsWhiteQueenEndangered(TChessboard& node, uint8_t& out) {
    out = 0;
    const int q = OnlyWhiteQueenSquare(node);
    if (q < 0) return false;
    uint8_t list[32];
    const int listed = FindBlackAttackersOfSquare(node, FileOf(q), RankOf(q), list);
    int attackers = 0, firstAttacker = -1;
    for (int i = 0; i < listed; ++i)
        if (list[i] < 64 && attackers++ == 0) firstAttacker = list[i];
    if (attackers == 0) return false;
    const int check = node.m_chWhiteCheck;
    if (check == 64) return true;
    if (check < 0) {
        TMove moves[32];
        uint8_t n = GenerateWhitePieceMoves(node, q, moves);
        n = FilterPinnedWhiteMoves(node, moves, n);
        const int blackKing = node.BlackKingSquare();
        TLiftedPiece queen(node, q);
        for (uint8_t i = 0; i < n; ++i) {
            const int t = moves[i].to, tf = FileOf(t), tr = RankOf(t);
            uint8_t found = 0;
            if (FindBlackCapturer(node, tf, tr, found)) continue;
            if (KingDistance(t, blackKing) > 1 || IsAttackedByWhite(node, tf, tr)) return false;
        }
        return true;
    }
    // In check from X: the queen must be able to take the checker.
    const int qf = FileOf(q), qr = RankOf(q), xf = FileOf(check), xr = RankOf(check);
    const bool onLine = qf == xf || qr == xr || Abs(qf - xf) == Abs(qr - xr);
    if (!onLine || !LineIsClear(node.m_aBoard, q, check)) return true;
    const int blackOnChecker = BlackTakersOf(node, check, list);
    const int whiteOnChecker = ListWhiteAttackersOfSquare2(node, xf, xr, list);
    if (blackOnChecker == 0) return false;
    if (attackers == 1 && firstAttacker == check) {
        if (whiteOnChecker > 1) return false;
        out = 1;
        return true;
    }
    if (whiteOnChecker <= blackOnChecker) return true;
    return attackers != 1;
}

bool TestListedPiecesNextToLastMoveSquare(TChessboard& node) {
    const TSearchData& sd = *node.m_pSearchData;
    const int count = sd.m_nUnblockFigures < 8 ? sd.m_nUnblockFigures : 8;
    if (count == 0) return false;
    const int t = node.m_LastMove.to;
    bool beside = false;
    for (int i = 0; i < count && !beside; ++i) {
        const int s = sd.m_aUnblockSquares[i];
        if (s >= 64 || KingDistance(s, t) != 1) continue;
        const uint8_t code = node.m_aBoard[s];
        const bool straight = FileOf(s) == FileOf(t) || RankOf(s) == RankOf(t);
        beside = code == BQ || (code == BR && straight) || (code == BB && !straight);
    }
    if (!beside) return false;
    for (int i = 0; i < count; ++i) {
        const uint8_t listed = sd.m_aUnblockSquares[i];
        const uint8_t now = listed < 64 ? TraceRootPieceSquare(node, listed) : NO_SQUARE;
        node.m_aFigureSquares[i] = now;
        if (now != listed) return false;
    }
    for (int i = 0; i < count; ++i) {
        const int s = sd.m_aUnblockSquares[i];
        if (!IsShutInByBlack(node, s, node.m_aBoard[s])) return false;
    }
    return true;
}

bool IsBlackKingFencedAtDistanceTwo(const TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if (node.m_bSlotsComplete) {
        if (n[CNT_WQ] && FencesAtTwo(node, node.m_aWhitePieceSquares[SLOT_Q])) return true;
        for (int i = 0; i < n[CNT_WR] && i < 2; ++i)
            if (FencesAtTwo(node, node.m_aWhitePieceSquares[SLOT_R0 + i])) return true;
        return false;
    }
    for (uint8_t code : {WQ, WR})
        for (int s = 0; s < 64; ++s)
            if (node.m_aBoard[s] == code && FencesAtTwo(node, s)) return true;
    return false;
}

bool CanWhiteWinPieceOnSquare(TChessboard& node, int file, int rank, uint8_t& out) {
    const int target = SquareOf(file, rank), whiteKing = node.WhiteKingSquare();
    const int blackKing = node.BlackKingSquare();
    auto kingMayTake = [&] {
        if (KingDistance(whiteKing, target) != 1) return false;
        TLiftedPiece king(node, whiteKing);
        return !IsSquareAttackedByBlack(node, file, rank);
    };
    const int check = node.m_chWhiteCheck;
    if (check >= 0 && check != target) {
        if (!kingMayTake()) return false;
        out = uint8_t(whiteKing);
        return true;
    }

    // Candidates: the men that can take, the king, the en-passant captures.
    uint8_t candidates[20];
    bool enPassant[20] = {};
    int count = FindPiecesReachingSquare(node, file, rank, candidates);
    if (kingMayTake()) candidates[count++] = uint8_t(whiteKing);
    const TMove& last = node.m_LastMove;
    if (node.WhiteToMove() && rank == 4 && (node.m_aBoard[target] & ~BLOCKED_PAWN_MARK) == BP &&
        node.m_pPrev && last.to == target && last.from == target + 16) {
        for (int side = -1; side <= 1; side += 2) {
            if (!OnBoard(file + side, 4) || node.At(file + side, 4) != WP) continue;
            const int from = SquareOf(file + side, 4);
            if (TestWhiteMovePin(node, MakeMove4(from, target + 8))) continue;
            enPassant[count] = true;
            candidates[count++] = uint8_t(from);
        }
    }

    for (int i = 0; i < count; ++i) {
        const int from = candidates[i] & FOUND_SQUARE_MASK;
        const int landing = enPassant[i] ? target + 8 : target;
        const int lf = FileOf(landing), lr = RankOf(landing);
        const bool discovered = enPassant[i]
                                    ? WhiteEnPassantUncoversCheck(node, MakeMove4(from, landing)) != 0
                                    : HeavyCaptureUncoversCheck(node, from, landing);
        if (discovered) {
            // Black must answer the check: only the black king can take back,
            // and only on an uncovered square next to it.
            TLiftedPiece mover(node, from);
            if (KingDistance(blackKing, landing) > 1 || IsSquareAttackedByWhite(node, lf, lr)) {
                out = uint8_t(from);
                return true;
            }
            continue;
        }
        const int takers = WhiteTakersOf(node, landing);
        std::optional<TLiftedPiece> takenPawn;
        TLiftedPiece mover(node, from);
        if (enPassant[i]) takenPawn.emplace(node, target);
        uint8_t found = 0;
        if (FindBlackCapturer(node, lf, lr, found)) continue;
        if (KingDistance(blackKing, landing) > 1 || takers > 1) {
            out = uint8_t(from);
            return true;
        }
    }
    return false;
}

uint8_t CountBlackRookEscapeDirections(TChessboard& node, int square) {
    TLiftedPiece rook(node, square);
    uint8_t count = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr)
            if ((df == 0) != (dr == 0) && EscapesInDirection<false>(node, square, df, dr)) ++count;
    return count;
}

uint8_t CountBlackQueenEscapeDirections(TChessboard& node, int square) {
    TLiftedPiece queen(node, square);
    uint8_t count = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr)
            if ((df || dr) && EscapesInDirection<true>(node, square, df, dr)) ++count;
    return count;
}

bool CanWhiteWinSomeBlackOfficer(TChessboard& node) {
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackPiece(code) || (code & KIND_MASK) < BISHOP) continue;
        uint8_t taker = 0;
        if (CanWhiteWinPieceOnSquare(node, FileOf(s), RankOf(s), taker)) return true;
    }
    return false;
}
