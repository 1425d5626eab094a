#include "search/probes/endgame_board_tests.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/predicates/kings/king_cut_tests.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"
#include "search/probes/probe_helpers.h"
#include "search/probes/king_walk_squares.h"
#include "search/probes/piece_reach.h"

using board_geometry::Abs;
using probes::TNodeRestore;

namespace {

bool HasBlackPawnAt(const uint8_t* a, int f, int r) {
    return OnBoard(f, r) && IsBlackPawnCode(a[SquareOf(f, r)]);
}

// The neighbour-file test of the rook-against-pawns pattern: no black pawn on
// the file except one at rank `limit` or higher with a white pawn right below
// it, and no white pawn on its second or third rank.
bool NeighbourFileFree(const uint8_t* a, int file, int limit) {
    if (file < 0 || file > 7) return true;
    for (int r = 0; r <= 6; ++r) {
        if (!IsBlackPawnCode(a[SquareOf(file, r)])) continue;
        if (r < limit || r == 0 || a[SquareOf(file, r - 1)] != WP) return false;
    }
    return a[SquareOf(file, 1)] != WP && a[SquareOf(file, 2)] != WP;
}

// A black man on m is pinned against its king (edge men only along their edge).
bool PinnedHere(const TChessboard& b, int m) {
    const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    const int f = FileOf(m), r = RankOf(m);
    if (f != kf && r != kr && Abs(f - kf) != Abs(r - kr)) return false;
    const bool edgeFile = f == 0 || f == 7, edgeRank = r == 0 || r == 7;
    if ((edgeFile || edgeRank) && !((edgeFile && kf == f) || (edgeRank && kr == r))) return false;
    return IsDiscoveredCheckLine(b, f, r);
}

// The black man on m can move to t without leaving its pin line.
bool MayGoAlongPin(const TChessboard& b, int m, int t) {
    if (!PinnedHere(b, m)) return true;
    const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    return (FileOf(m) - FileOf(t)) * (RankOf(m) - kr) == (RankOf(m) - RankOf(t)) * (FileOf(m) - kf);
}

// A black pawn diagonally above q that may take on q.
bool ProtectedByBlackPawnAbove(const TChessboard& b, int q) {
    if (q >= 48 || !b.m_aPieceCounts[CNT_BP]) return false;
    const int f = FileOf(q);
    if (f > 0 && IsBlackPawnCode(b.m_aBoard[q + 7]) && MayGoAlongPin(b, q + 7, q)) return true;
    return f < 7 && IsBlackPawnCode(b.m_aBoard[q + 9]) && MayGoAlongPin(b, q + 9, q);
}

bool WhitePawnBelowDiagonally(const uint8_t* a, int q) {
    const int f = FileOf(q);
    return (f > 0 && a[q - 9] == WP) || (f < 7 && a[q - 7] == WP);
}

// Another black man can go to q to help the pawn there.
bool AnotherBlackManCanCome(TChessboard& b, int q) {
    const uint8_t* a = b.m_aBoard;
    const int king = b.BlackKingSquare(), kf = FileOf(king);
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = a[s];
        if (!IsBlackPiece(code) || s == q) continue;
        bool asked;
        if (code == BK) {
            asked = true;
        } else if (!IsBlackPawnCode(code)) {
            asked = !IsPinnedAgainstBlackKing(b, FileOf(s), RankOf(s));
        } else {
            const bool onKingFile = FileOf(s) == kf && s >= 8 && !a[s - 8];
            const bool hSide = s + 9 == king && (kf == 1 || (FileOf(s) > 0 && s >= 9 && IsWhitePiece(a[s - 9])));
            const bool aSide = s + 7 == king && (kf == 6 || (FileOf(s) < 7 && s >= 7 && IsWhitePiece(a[s - 7])));
            asked = onKingFile || hSide || aSide || !IsPinnedAgainstBlackKing(b, FileOf(s), RankOf(s));
        }
        if (asked && IsBlackMovePossible(b, s, q, 0)) return true;
    }
    return false;
}

// The pawn on q, takeable on ranks 2-3, can get away or be helped.
bool PawnEscapesOrIsHelped(TChessboard& b, int q) {
    const uint8_t* a = b.m_aBoard;
    const int f = FileOf(q);
    if ((f > 0 && IsWhitePiece(a[q - 9]) && MayGoAlongPin(b, q, q - 9)) ||
        (f < 7 && IsWhitePiece(a[q - 7]) && MayGoAlongPin(b, q, q - 7)))
        return true;
    // A pawn marked as blocked has no step down its file.
    if (a[q] == BP && !a[q - 8]) {
        const bool pinnedOffFile = PinnedHere(b, q) && FileOf(q) != b.m_chBlackKingFile;
        if (!pinnedOffFile) {
            TLiftedPiece pawn(b, q);
            const int t = q - 8;
            if (!IsSquareAttackedByWhite(b, FileOf(t), RankOf(t)) || IsSquareAttackedByBlack(b, FileOf(t), RankOf(t)))
                return true;
        }
    }
    return AnotherBlackManCanCome(b, q);
}

// The king walk's flight test for the white king on s in one-colour play.
bool KeepsBlackKingFlights(TChessboard& b, int s, int whiteKing, int countAtHome) {
    if (s == whiteKing) return countAtHome == 0;
    if (countAtHome != 0) return true;
    const uint8_t saved = b.m_aBoard[s];
    const int8_t kf = b.m_chWhiteKingFile, kr = b.m_chWhiteKingRank;
    b.m_aBoard[s] = WK;
    b.m_chWhiteKingFile = int8_t(FileOf(s));
    b.m_chWhiteKingRank = int8_t(RankOf(s));
    int count;
    {
        TLiftedPiece king(b, b.BlackKingSquare());
        count = CountBlackKingFlightSquares(b);
    }
    b.m_aBoard[s] = saved;
    b.m_chWhiteKingFile = kf;
    b.m_chWhiteKingRank = kr;
    return count == 0;
}

} // namespace

bool OtherWhitePawnHasSafeMove(const TChessboard& b, int s) {
    const uint8_t* a = b.m_aBoard;
    for (int p = s & ~7; p < 64; ++p) {
        if (p == s || a[p] != WP || p >= 56) continue;
        const int f = FileOf(p), r = RankOf(p);
        if (!a[p + 8] && !IsSquareAttackedByBlack(b, f, r + 1)) return true;
        if (f > 0 && IsBlackPiece(a[p + 7]) && !IsSquareAttackedByBlack(b, f - 1, r + 1)) return true;
        if (f < 7 && IsBlackPiece(a[p + 9]) && !IsSquareAttackedByBlack(b, f + 1, r + 1)) return true;
    }
    return false;
}

bool RookAgainstPawnsPattern(const TChessboard& b, uint8_t* files) {
    const uint8_t* a = b.m_aBoard;
    const uint8_t* n = b.m_aPieceCounts;
    if (!b.m_bSlotsComplete || n[CNT_BP] < 3 || !n[CNT_WR] || b.m_aWhitePieceSquares[SLOT_R0] >= 8) return false;
    uint8_t pawns[16];
    int count = 0;
    for (int s = 8; s < 56 && count < 16; ++s)
        if (IsBlackPawnCode(a[s])) pawns[count++] = uint8_t(s);
    if (count < 2 || pawns[0] >= 16) return false;
    const int b1 = pawns[1];
    if (a[pawns[0] - 8] == WR) {
        if (b1 >= 16) return false;
    } else {
        if (b1 >= 24 || a[b1 - 8] == WP) return false;
        if ((FileOf(b1) > 0 && a[b1 - 9] == WP) || (FileOf(b1) < 7 && a[b1 - 7] == WP)) return false;
    }
    if (b.m_chWhiteKingRank >= b.m_chBlackKingRank) return false;
    int first = -1;
    for (int i = 0; i < count && first < 0; ++i) {
        if (pawns[i] > 15) continue;
        const int f = FileOf(pawns[i]);
        for (int m = 1; m <= 4 && first < 0;) {
            if (!HasBlackPawnAt(a, f, m)) {
                m += 2;
                continue;
            }
            if (HasBlackPawnAt(a, f, m + 1) || (!a[SquareOf(f, m + 1)] && HasBlackPawnAt(a, f, m + 2))) first = f;
            ++m;
        }
    }
    if (first < 0 || !(HasBlackPawnAt(a, first, 2) || HasBlackPawnAt(a, first, 3))) return false;
    if (!NeighbourFileFree(a, first - 1, 5) || !NeighbourFileFree(a, first + 1, 5)) return false;
    for (int i = 0; i < count; ++i) {
        const int p = pawns[i], f = FileOf(p);
        if (f == first || a[p - 8] == WP) continue;
        const int k = RankOf(p) + 2;
        if (!NeighbourFileFree(a, f - 1, k) || !NeighbourFileFree(a, f + 1, k)) return false;
        files[0] = uint8_t(first);
        files[1] = uint8_t(f);
        return true;
    }
    return false;
}

void CollectDangerousBlackPawns(const TChessboard& b, const SquareList23& source, SquareList23& out) {
    const uint8_t* a = b.m_aBoard;
    for (int i = 0; i < source.Count(); ++i)
        if (IsBlackPawnCode(a[source[i]])) out.Add(source[i]);
    for (int s = 8; s < 56; ++s) {
        if (!IsBlackPawnCode(a[s]) || source.Contains(uint8_t(s))) continue;
        bool held = false;
        for (int f = FileOf(s) - 1; f <= FileOf(s) + 1 && !held; ++f)
            for (int r = 0; r < RankOf(s) && f >= 0 && f < 8 && !held; ++r)
                held = a[SquareOf(f, r)] == WP;
        if (!held && out.Count() < 23) out.Add(uint8_t(s));
    }
}

uint8_t RookBetweenTwoPawnsFile(const TChessboard& b, const SquareList23& list) {
    const uint8_t* a = b.m_aBoard;
    const uint8_t* n = b.m_aPieceCounts;
    if (n[CNT_WR] != 1 || !b.m_bSlotsComplete || b.m_aWhitePieceSquares[SLOT_R0] >= 8 || list.Count() < 2) return 0;
    if (n[CNT_BQ] || n[CNT_BR] || n[CNT_BB] || n[CNT_BN] || n[CNT_WQ] || n[CNT_WB] || n[CNT_WN]) return 0;
    for (int s = 8; s < 56; ++s) {
        if (a[s] != WP) continue;
        bool blocked = false;
        for (int f = FileOf(s) - 1; f <= FileOf(s) + 1 && !blocked; ++f)
            for (int r = RankOf(s) + 1; r <= 6 && f >= 0 && f < 8 && !blocked; ++r)
                blocked = IsBlackPawnCode(a[SquareOf(f, r)]);
        if (!blocked) return 0;
    }
    int last = -1, before = -1;
    for (int i = 0; i < list.Count(); ++i)
        if (list[i] < 16) before = last, last = list[i];
    if (before < 0) return 0;
    const int d = FileOf(before), e = FileOf(last);
    if (Abs(d - e) != 4) return 0;
    for (int i = 0; i < list.Count(); ++i) {
        const int s = list[i];
        if (s >= 32 || RankOf(s) == 1) continue;
        if (Abs(FileOf(s) - d) == 1 || Abs(FileOf(s) - e) == 1) return 0;
    }
    return uint8_t((d + e) / 2);
}

uint8_t FindFirstWhiteFigure(const TChessboard& node) {
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (IsWhitePiece(code) && (code & KIND_MASK) >= BISHOP) return uint8_t(s);
    }
    return NO_SQUARE;
}

uint8_t FindFirstBlackPiece(const TChessboard& b) {
    const uint8_t* n = b.m_aPieceCounts;
    const uint8_t code = n[CNT_BB] ? BB : n[CNT_BN] ? BN : n[CNT_BR] ? BR : BQ;
    for (int s = 0; s < 64; ++s)
        if (b.m_aBoard[s] == code) return uint8_t(s);
    return 255;
}

void SplitUndefendedBlackPawns(TChessboard& b, SquareList23& stoppable, SquareList23& free) {
    const uint8_t* a = b.m_aBoard;
    for (int s = 8; s < 56; ++s) {
        if (!IsBlackPawnCode(a[s]) || IsSquareAttackedByBlack(b, FileOf(s), RankOf(s))) continue;
        const int f = FileOf(s);
        bool stopped = false;
        for (int r = RankOf(s) - 1; r >= 0 && !stopped; --r) {
            const int t = SquareOf(f, r);
            const uint8_t code = a[t];
            if (code && code != WK && !IsBlackPawnCode(code)) {
                stopped = true;
            } else {
                // The white king's own walks to these pawns are weighed
                // apart: beside the path it stops nothing here.
                uint8_t taker;
                stopped = (f > 0 && a[t - 1] == WP) || (f < 7 && a[t + 1] == WP) ||
                          CanWhiteCaptureOnSquare(b, f, r, taker);
            }
        }
        if (stopped)
            stoppable.Add(uint8_t(s));
        else
            free.Add(uint8_t(s));
    }
}

bool IsBlackPawnColumnGuarded(const TChessboard& b, int square) {
    const uint8_t* a = b.m_aBoard;
    const uint8_t* n = b.m_aPieceCounts;
    const bool diagonal = n[CNT_BB] || n[CNT_BQ], straight = n[CNT_BR] || n[CNT_BQ];
    for (int p = square + 8; p < 56; p += 8) {
        if (!IsBlackPawnCode(a[p])) return false;
        const int f = FileOf(p);
        if (diagonal) {
            if (f > 0 && (IsBlackBishopOrQueen(a[p - 9]) || IsBlackBishopOrQueen(a[p + 7]))) return true;
            if (f < 7 && (IsBlackBishopOrQueen(a[p - 7]) || IsBlackBishopOrQueen(a[p + 9]))) return true;
        }
        if (straight) {
            if ((f > 0 && IsBlackRookOrQueen(a[p - 1])) || (f < 7 && IsBlackRookOrQueen(a[p + 1])) ||
                IsBlackRookOrQueen(a[p - 8]) || IsBlackRookOrQueen(a[p + 8]))
                return true;
        }
        if (n[CNT_BN]) {
            const int8_t* jumps = KnightJumps(p);
            for (int k = 0; k < KnightJumpCount(p); ++k)
                if (a[p + jumps[k]] == BN) return true;
        }
    }
    return false;
}

uint8_t FindWhiteCheckingPiece(const TChessboard& b, uint8_t& file, uint8_t& rank) {
    file = rank = 0xFF;
    int square = -1;
    const uint8_t* a = b.m_aBoard;
    if (b.m_chWhiteCheck == 64) {
        if (b.m_pPrev) {
            square = b.m_LastMove.to;
        } else {
            const int kf = b.m_chWhiteKingFile, kr = b.m_chWhiteKingRank;
            if (kr < 7 && kf > 0 && IsBlackPawnCode(a[SquareOf(kf - 1, kr + 1)]))
                square = SquareOf(kf - 1, kr + 1);
            else if (kr < 7 && kf < 7 && IsBlackPawnCode(a[SquareOf(kf + 1, kr + 1)]))
                square = SquareOf(kf + 1, kr + 1);
            static constexpr int kRays[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
            for (int i = 0; i < 8 && square < 0; ++i) {
                int s = board_geometry::FirstPieceOnRay(a, b.WhiteKingSquare(), kRays[i][0], kRays[i][1]);
                if (s < 0) continue;
                const bool diagonal = kRays[i][0] != 0 && kRays[i][1] != 0;
                if (diagonal ? IsBlackBishopOrQueen(a[s]) : IsBlackRookOrQueen(a[s])) square = s;
            }
            const int k = b.WhiteKingSquare();
            const int8_t* jumps = KnightJumps(k);
            for (int j = 0; j < KnightJumpCount(k) && square < 0; ++j)
                if (a[k + jumps[j]] == BN) square = k + jumps[j];
        }
    } else if (b.m_chWhiteCheck >= 0) {
        square = b.m_chWhiteCheck;
    }
    if (square < 0) return 0;
    file = uint8_t(FileOf(square));
    rank = uint8_t(RankOf(square));
    return a[square];
}

int CountBlackMenNearSquare(const TChessboard& b, int file, int rank) {
    int n = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr)
            if ((df || dr) && OnBoard(file + df, rank + dr) && IsBlackPiece(b.At(file + df, rank + dr))) ++n;
    return n;
}

int BlackPawnAttackCounts(TChessboard& b, uint8_t* counts, const SquareList23* list) {
    counts[0] = counts[1] = counts[2] = counts[3] = counts[4] = 0;
    counts[5] = counts[6] = 8;
    uint8_t pawns[64];
    int count = 0;
    if (list) {
        for (int i = 0; i < list->Count(); ++i)
            if (IsBlackPawnCode(b.m_aBoard[(*list)[i]])) pawns[count++] = (*list)[i];
    } else {
        for (int s = 0; s < 64; ++s)
            if (IsBlackPawnCode(b.m_aBoard[s])) pawns[count++] = uint8_t(s);
    }
    int total = 0;
    const int wk = b.WhiteKingSquare(), bk = b.BlackKingSquare();
    for (int i = 0; i < count; ++i) {
        const int q = pawns[i], f = FileOf(q), r = RankOf(q);
        uint8_t found[kMaxMenPerSide];
        int attackers = FindPiecesReachingSquare(b, f, r, found);
        int single = attackers == 1 ? found[0] & FOUND_SQUARE_MASK : -1;
        if (KingDistance(wk, q) == 1) {
            if (attackers == 0) single = wk;
            ++attackers;
        }
        total += attackers;
        const bool protectedAbove = ProtectedByBlackPawnAbove(b, q);
        if (attackers) {
            ++counts[0];
            if (q <= 23) ++counts[2];
            bool takeable = true;
            if (!(q >= 16 && WhitePawnBelowDiagonally(b.m_aBoard, q))) {
                if (protectedAbove)
                    takeable = false;
                else if (attackers == 1 && (KingDistance(bk, q) == 1 || !CaptureKeepsPromotionsStopped(b, single, q)))
                    takeable = false;
            }
            if (takeable) {
                ++counts[1];
                if (q <= 23) {
                    ++counts[3];
                    if (!PawnEscapesOrIsHelped(b, q)) ++counts[4];
                }
            }
        }
        const int d = KingDistance(wk, q);
        if (d < counts[5] && !protectedAbove && KingDistance(bk, q) >= 2) counts[5] = uint8_t(d);
        if (d < counts[6] && !protectedAbove) counts[6] = uint8_t(d);
    }
    return total;
}

bool CaptureKeepsPromotionsStopped(TChessboard& b, int a, int q) {
    const int king = b.BlackKingSquare();
    for (int l = 0; l < 64; ++l) {
        // A pawn marked as blocked still queens by taking; only its push is barred.
        if (!IsBlackPawnCode(b.m_aBoard[l])) continue;
        if (l > 15) return true;
        if (l == q) continue;
        const int f = FileOf(l);
        int targets[3], n = 0;
        if (f > 0 && IsWhitePiece(b.m_aBoard[l - 9])) targets[n++] = l - 9;
        if (b.m_aBoard[l] == BP && !b.m_aBoard[l - 8]) targets[n++] = l - 8;
        if (f < 7 && IsWhitePiece(b.m_aBoard[l - 7])) targets[n++] = l - 7;
        for (int i = 0; i < n; ++i) {
            TNodeRestore restore(b);
            {
                TLiftedPiece taken(b, q);
                TLiftedPiece piece(b, a);
                const uint8_t code = piece.Code();
                PutPiece(b, q, code);
                bool attacked;
                {
                    TLiftedPiece pawn(b, l);
                    attacked = IsSquareAttackedByWhite(b, FileOf(targets[i]), RankOf(targets[i]));
                }
                const bool kingAttacked = !attacked && IsAttackedByWhite(b, FileOf(king), RankOf(king));
                if (!attacked && !kingAttacked) return false;
            }
        }
    }
    return true;
}

uint8_t KnightAgainstBlackPawns(TChessboard& b, int k, int p, const SquareList23& list1, const SquareList23& list2) {
    const uint8_t* a = b.m_aBoard;
    const int f = FileOf(k), r = RankOf(k);
    if (k < 48 && b.m_aPieceCounts[CNT_BP]) {
        if (f > 0 && IsBlackPawnCode(a[k + 7]) && !probes::BlackMoveLeavesPin(b, k + 7, k)) return 0;
        if (f < 7 && IsBlackPawnCode(a[k + 9]) && !probes::BlackMoveLeavesPin(b, k + 9, k)) return 0;
    }
    if (KingDistance(k, b.BlackKingSquare()) == 1 && !IsAttackedByWhite(b, f, r)) return 0;
    if (IsSquareAttackedByBlack2(b, f, r)) return 0;
    uint8_t result = 2;
    auto consider = [&](int pawn) {
        if (pawn < 0 || !IsBlackPawnCode(a[pawn])) return true;
        const uint8_t catchValue = IsSquareNearBlackPawnPath(k, pawn);
        if (catchValue == 0) return false;
        if (catchValue < result) result = catchValue;
        return true;
    };
    if (!consider(p)) return 0;
    for (int i = 0; i < list1.Count(); ++i)
        if (!consider(list1[i])) return 0;
    for (int i = 0; i < list2.Count(); ++i)
        if (!consider(list2[i])) return 0;
    return result;
}

uint8_t BlackKingWalkToWhiteKing(TChessboard& b) {
    const int whiteKing = b.WhiteKingSquare(), blackKing = b.BlackKingSquare();
    const int mode = b.m_nColorPlay & 3;
    const bool oneColour = mode == 1 || mode == 2;
    int countAtHome = 0;
    if (oneColour) {
        TLiftedPiece king(b, blackKing);
        countAtHome = CountBlackKingFlightSquares(b);
    }
    uint8_t distance[64];
    for (uint8_t& d : distance)
        d = 0xFF;
    {
        TLiftedPiece king(b, whiteKing);
        distance[blackKing] = 0;
        uint8_t frontier[64], next[64];
        int size = 1, nextSize;
        frontier[0] = uint8_t(blackKing);
        for (int level = 0; size; ++level, size = nextSize) {
            nextSize = 0;
            for (int i = 0; i < size; ++i) {
                const int from = frontier[i];
                for (int df = -1; df <= 1; ++df) {
                    for (int dr = -1; dr <= 1; ++dr) {
                        const int f = FileOf(from) + df, r = RankOf(from) + dr;
                        if ((!df && !dr) || !OnBoard(f, r)) continue;
                        const int s = SquareOf(f, r);
                        if (IsWhitePiece(b.m_aBoard[s]) || distance[s] != 0xFF) continue;
                        bool enter = KingDistance(s, blackKing) == 1 || !oneColour;
                        if (!enter)
                            enter = SquareColour(s) == (mode == 1 ? 1 : 0) && !IsSquareForbiddenForKing(b, s) &&
                                    KeepsBlackKingFlights(b, s, whiteKing, countAtHome);
                        if (!enter) continue;
                        distance[s] = uint8_t(level + 1);
                        if (!IsSquareAttackedByBlack2(b, f, r)) next[nextSize++] = uint8_t(s);
                    }
                }
            }
            for (int i = 0; i < nextSize; ++i)
                frontier[i] = next[i];
        }
    }
    const int d = distance[whiteKing];
    return d == 0xFF || d < 2 ? 255 : uint8_t(d - 2);
}

void ListBlackKingRegion(TChessboard& b, SquareList64& list) {
    list.Clear();
    const int king = b.BlackKingSquare();
    TLiftedPiece lifted(b, king);
    if (b.m_chBlackCheck < 0) list.Add(uint8_t(king));
    uint8_t frontier[64], next[64];
    int size = 1, nextSize;
    frontier[0] = uint8_t(king);
    for (; size; size = nextSize) {
        nextSize = 0;
        for (int i = 0; i < size; ++i) {
            for (int df = -1; df <= 1; ++df) {
                for (int dr = -1; dr <= 1; ++dr) {
                    const int f = FileOf(frontier[i]) + df, r = RankOf(frontier[i]) + dr;
                    if ((!df && !dr) || !OnBoard(f, r)) continue;
                    const int s = SquareOf(f, r);
                    if (IsBlackPiece(b.m_aBoard[s]) || list.Contains(uint8_t(s)) || IsAttackedByWhite(b, f, r)) continue;
                    list.Add(uint8_t(s));
                    next[nextSize++] = uint8_t(s);
                }
            }
        }
        for (int i = 0; i < nextSize; ++i)
            frontier[i] = next[i];
    }
}

uint8_t BlackKingRoom(TChessboard& b) {
    SquareList64 region;
    ListBlackKingRegion(b, region);
    if (!region.Count()) return 0;
    uint8_t files = 0, ranks = 0;
    for (int i = 0; i < region.Count(); ++i) {
        files |= uint8_t(1 << FileOf(region[i]));
        ranks |= uint8_t(1 << RankOf(region[i]));
    }
    const int nf = g_aBitCount[files], nr = g_aBitCount[ranks];
    return uint8_t(nf < nr ? nf : nr);
}
