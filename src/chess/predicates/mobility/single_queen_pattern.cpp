#include "chess/predicates/mobility/single_queen_pattern.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/forcing/pass_chain.h"
#include "chess/board/square_tests.h"
#include "chess/queries/covering_finders.h"

// The board helpers of the pattern tests.
namespace sq_pattern {

// A black bishop, rook, queen or knight covers the square (pinned men count).
bool IsCoveredByBlackOfficer(const TChessboard& b, int square) {
    uint8_t list[16];
    const uint8_t n = ListBlackPiecesCoveringSquare(b, FileOf(square), RankOf(square), list);
    for (int i = 0; i < n; ++i) {
        const uint8_t code = b.m_aBoard[list[i] & 63];
        if (code == BB || code == BR || code == BQ || code == BN) return true;
    }
    return false;
}

// A black man other than the king can capture on the square; a pawn counts
// only when its own square is defended in the same sense.
bool BlackDefends(const TChessboard& b, int file, int rank, int depth) {
    uint8_t capturers[32];
    const uint8_t n = ListBlackCapturersOfSquare(b, file, rank, capturers);
    for (uint8_t i = 0; i < n; ++i) {
        const int s = capturers[i] & 63;
        if (!IsBlackPawnCode(b.m_aBoard[s])) return true;
        // A pawn stands on a higher rank than the square it covers, so the
        // chain ends at the eighth rank.
        if (depth < 8 && BlackDefends(b, FileOf(s), RankOf(s), depth + 1)) return true;
    }
    return false;
}

// The square is open for the queen's mate: on the board, no black man but the
// king on it, and no white man attacks it except the queen alone.
bool IsOpen(const TChessboard& b, int file, int rank, int queen) {
    if (!OnBoard(file, rank)) return false;
    const uint8_t c = b.m_aBoard[rank * 8 + file];
    if (IsBlackPiece(c) && c != BK) return false;
    uint8_t attackers[32];
    const uint8_t n = ListWhiteAttackersOfSquare2(b, file, rank, attackers);
    return n == 0 || (n == 1 && (attackers[0] & 63) == queen);
}

bool IsCornerSq(int square) {
    return square == 0 || square == 7 || square == 56 || square == 63;
}

} // namespace sq_pattern

int SingleQueenSquare(const TChessboard& b) {
    for (int s = 0; s < 64; ++s)
        if (b.m_aBoard[s] == WQ) return s;
    return -1;
}

bool IsSquareReallyDefendedByBlack(const TChessboard& node, int file, int rank) {
    return sq_pattern::BlackDefends(node, file, rank, 0);
}

bool IsSingleQueenMatePattern(const TChessboard& b) {
    const bool hasQueen = b.m_aPieceCounts[CNT_WQ] != 0;
    for (int s = 0; s < 64; ++s) {
        const uint8_t c = b.m_aBoard[s];
        if (!IsWhitePiece(c) || c == WQ || (c == WP && !hasQueen)) continue;
        if (RankOf(s) > 5 || !IsBlackPawnCode(b.m_aBoard[s + 8])) return false;
        if (!IsSquareReallyDefendedByBlack(b, FileOf(s), RankOf(s) + 1)) return false;
    }
    return true;
}

void SplitPiecesForBlockade(const TChessboard& b, SquareList64& fixed, SquareList64& held) {
    fixed.Clear();
    held.Clear();
    for (int s = 0; s < 64; ++s) {
        const uint8_t c = b.m_aBoard[s];
        if (!c) continue;
        if (IsWhitePiece(c)) {
            if (c != WQ) fixed.Add(uint8_t(s));
            continue;
        }
        if (c == BK) continue;
        if (!IsBlackPawnCode(c)) {
            fixed.Add(uint8_t(s));
            continue;
        }
        const int f = FileOf(s), r = RankOf(s);
        bool walled = r <= 1;
        if (!walled) {
            walled = true;
            for (int q = 1; q < r && walled; ++q)
                walled = fixed.Contains(uint8_t(q * 8 + f));
        }
        if (!walled) continue;
        fixed.Add(uint8_t(s));
        if (IsSquareReallyDefendedByBlack(b, f, r)) continue;
        if (r < 7 && IsBlackPawnCode(b.m_aBoard[s + 8]) && sq_pattern::IsCoveredByBlackOfficer(b, s + 8))
            continue;
        held.Add(uint8_t(s));
    }
}

bool IsSingleQueenMateSquare(const TChessboard& b, int a, int r) {
    const int queen = SingleQueenSquare(b);
    auto open = [&](int f, int q) { return sq_pattern::IsOpen(b, f, q, queen); };
    if (!open(a, r)) return false;
    int candidates[2][2];
    int n = 0;
    bool decided = false;
    for (int s = -1; s <= 1 && !decided; s += 2) {
        if (!open(a + s, r) || open(a - s, r + 1) || open(a - s, r - 1) || open(a, r + 1) || open(a, r - 1))
            continue;
        const bool d1 = open(a + s, r + 1), d2 = open(a + s, r - 1);
        if (d1 != d2) {
            if (!OnBoard(a + 2 * s, r)) return false;
            candidates[n][0] = a + 2 * s, candidates[n++][1] = r;
            decided = true;
        } else if (!d1) {
            candidates[n][0] = a - 2, candidates[n++][1] = r;
            candidates[n][0] = a + 2, candidates[n++][1] = r;
            decided = true;
        }
    }
    for (int t = -1; t <= 1 && !decided; t += 2) {
        if (!open(a, r + t) || open(a - 1, r - t) || open(a + 1, r - t) || open(a - 1, r) || open(a + 1, r))
            continue;
        const bool d1 = open(a - 1, r + t), d2 = open(a + 1, r + t);
        if (d1 != d2) {
            if (!OnBoard(a, r + 2 * t)) return false;
            candidates[n][0] = a, candidates[n++][1] = r + 2 * t;
            decided = true;
        } else if (!d1) {
            candidates[n][0] = a, candidates[n++][1] = r + 2;
            candidates[n][0] = a, candidates[n++][1] = r - 2;
            decided = true;
        }
    }
    if (!decided) return false;
    for (int i = 0; i < n; ++i) {
        const int f = candidates[i][0], q = candidates[i][1];
        uint8_t attacker;
        if (OnBoard(f, q) && !FindBlackAttacker(b, f, q, attacker)) return true;
    }
    return false;
}

uint32_t FindSingleQueenMateSquares(const TChessboard& b) {
    int squares[64];
    int n = 0;
    for (int f = 0; f < 8; ++f)
        for (int r = 0; r < 8; ++r)
            if (IsSingleQueenMateSquare(b, f, r)) squares[n++] = r * 8 + f;
    // Equal squares keep the collection order, so a position always gives the same list.
    std::stable_sort(squares, squares + n, [](int x, int y) {
        if (sq_pattern::IsCornerSq(x) != sq_pattern::IsCornerSq(y)) return sq_pattern::IsCornerSq(y);
        return SquareEdgeDistance(x) > SquareEdgeDistance(y);
    });
    uint32_t packed = kNoSingleQueenSquares;
    for (int i = 0; i < n && i < 4; ++i)
        packed = packed * 256 + uint32_t(squares[i]);
    return packed;
}

bool IsAnySingleQueenSquareFarFromWhiteKing(const TChessboard& b, uint32_t packed) {
    const int wk = b.WhiteKingSquare();
    for (int i = 0; i < 4; ++i) {
        const uint32_t s = (packed >> (8 * i)) & 255;
        if (s == 255) break;
        if (s < 64 && KingDistance(int(s), wk) > 2) return true;
    }
    return false;
}

bool HasFewBlackPiecesNextToKingQN(const TChessboard& b) {
    const uint8_t* n = b.m_aPieceCounts;
    if (n[CNT_WQ] != 1 || n[CNT_WN] != 1 || n[CNT_WR] || n[CNT_WB] || n[CNT_WP]) return false;
    int around = 0;
    const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            if ((df || dr) && OnBoard(kf + df, kr + dr) && IsBlackPiece(b.m_aBoard[(kr + dr) * 8 + kf + df]))
                ++around;
        }
    return around < 3;
}

bool DetectSingleQueenMate(TChessboard& node) {
    TSearchData& sd = *node.m_pSearchData;
    auto setSquares = [&](uint32_t packed) {
        for (int k = 0; k < 4; ++k)
            sd.m_aSingleQueenSquares[k] = uint8_t(packed >> (8 * k));
    };
    if (IsQuietMateThreat(node, 0)) {
        const uint32_t packed = FindSingleQueenMateSquares(node);
        setSquares(packed);
        sd.m_vKeyMoves.clear();
        if (packed != kNoSingleQueenSquares) {
            node.m_nHeuristics |= SH_SINGLEQUEENMATE;
            sd.m_bSingleQueenPending = 0;
        }
    }
    if (node.m_nHeuristics & SH_SINGLEQUEENMATE) return true;
    if (IsQuietMateThreat(node, 1)) {
        sd.m_vKeyMoves.clear();
        node.m_nHeuristics |= SH_SINGLEQUEENMATE;
        sd.m_bSingleQueenPending = 1;
        return true;
    }
    sd.m_bSingleQueenPending = 255;
    return false;
}
