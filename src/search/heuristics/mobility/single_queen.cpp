#include "search/heuristics/mobility/single_queen.h"

#include <algorithm>
#include <cstdlib>

#include "chess/board/castling.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "problems/problem.h"
#include "search/findmate/repetition.h"
// The queen search's White level lives with the root drivers that enter it.
#include "solver/root/single_queen_root.h"
#include "chess/board/attacks.h"

namespace {


using board_geometry::Sign;

// White reaches the square (the king included, pinned men too).
bool WhiteAttacks(const TChessboard& b, int file, int rank) {
    return ListWhiteAttackersOfSquare(b, file, rank, nullptr, nullptr) != 255;
}

int QueenSquare(const TChessboard& b) {
    for (int s = 0; s < 64; ++s)
        if (b.m_aBoard[s] == WQ) return s;
    return -1;
}

// A black bishop, rook, queen or knight stands where it could take on the
// square (the first man of each line; pinned men count).
bool IsCoveredByBlackOfficer(const TChessboard& b, int square) {
    const int f = FileOf(square), r = RankOf(square);
    const int8_t* jumps = KnightJumps(square);
    for (int k = 0; k < KnightJumpCount(square); ++k)
        if (b.m_aBoard[square + jumps[k]] == BN) return true;
    static constexpr int kDirs[8][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    for (int d = 0; d < 8; ++d) {
        const uint8_t mask = d < 4 ? 0x84 : 0x88;
        for (int x = f + kDirs[d][0], y = r + kDirs[d][1]; OnBoard(x, y);
             x += kDirs[d][0], y += kDirs[d][1]) {
            const uint8_t c = b.m_aBoard[y * 8 + x];
            if (!c) continue;
            if ((c & mask) == mask) return true;
            break;
        }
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

int EdgeDistance(int square) {
    return std::min(g_aEdgeDistance[FileOf(square)], g_aEdgeDistance[RankOf(square)]);
}

// The corner of the alternative queen search: among the corners that Black
// does not contest, the nearest to the black king (a1, a8, h8, h1 in turn).
int ChooseSingleQueenCorner(TChessboard& b) {
    static constexpr int kCorners[4] = {0, 56, 63, 7};
    const int bk = b.BlackKingSquare();
    const bool inCheck = b.m_chBlackCheck != -1;
    const uint8_t passed = DoubleStepPassedSquare(b);
    auto contested = [&](int q) {
        const int f = FileOf(q), r = RankOf(q);
        bool kingStep = false;
        if (KingDistance(q, bk) == 1 && !(IsBlackPiece(b.m_aBoard[q]))) {
            TLiftedPiece king(b, bk);
            kingStep = !WhiteAttacks(b, f, r);
        }
        if (kingStep) return true;
        if (inCheck) return false;
        uint8_t taker;
        if (FindBlackCapturer(b, f, r, taker)) return true;
        if (b.m_aBoard[q] == WP && passed < 64 && passed + 8 == q) {
            for (int side = -1; side <= 1; side += 2)
                if (OnBoard(f + side, r) && IsBlackPawnCode(b.m_aBoard[q + side])) return true;
        }
        return false;
    };
    int best = -1, bestDistance = 99, nearest = kCorners[0], nearestDistance = 99;
    for (int corner : kCorners) {
        const int d = KingDistance(corner, bk);
        if (d < nearestDistance) nearest = corner, nearestDistance = d;
        bool free = true;
        for (int df = -2; df <= 2 && free; ++df)
            for (int dr = -2; dr <= 2 && free; ++dr) {
                const int f = FileOf(corner) + df, r = RankOf(corner) + dr;
                if (OnBoard(f, r) && contested(r * 8 + f)) free = false;
            }
        if (free && d < bestDistance) best = corner, bestDistance = d;
    }
    // With every corner contested the nearest one still gives the direction.
    return best >= 0 ? best : nearest;
}

void SortByScore(int count, TMove* moves) {
    std::stable_sort(moves, moves + count,
                     [](const TMove& a, const TMove& b) { return a.SignedScore() < b.SignedScore(); });
}

} // namespace

bool IsSquareReallyDefendedByBlack(const TChessboard& node, int file, int rank) {
    return BlackDefends(node, file, rank, 0);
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
        if (r < 7 && IsBlackPawnCode(b.m_aBoard[s + 8]) && IsCoveredByBlackOfficer(b, s + 8)) continue;
        held.Add(uint8_t(s));
    }
}

bool IsSingleQueenMateSquare(const TChessboard& b, int a, int r) {
    const int queen = QueenSquare(b);
    auto open = [&](int f, int q) { return IsOpen(b, f, q, queen); };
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
        if (IsCornerSq(x) != IsCornerSq(y)) return IsCornerSq(y);
        return EdgeDistance(x) > EdgeDistance(y);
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

bool ScoreSingleQueenWhiteMoves(TChessboard& b, int count, TMove* moves, uint8_t target) {
    const uint8_t* n = b.m_aPieceCounts;
    if (n[CNT_WQ] != 1) {
        if (!n[CNT_WP]) return false;
        for (int i = 0; i < count; ++i) {
            TMove& m = moves[i];
            if (b.m_aBoard[m.from] != WP)
                m.SetScore(32);
            else
                m.SetScore(std::abs(int(m.to) - int(m.from)) == 16 ? 0 : 1);
        }
        SortByScore(count, moves);
        return false;
    }
    const TSearchData& sd = *b.m_pSearchData;
    const int bk = b.BlackKingSquare();
    if (sd.m_bSingleQueenPending == 1) {
        const int corner = ChooseSingleQueenCorner(b);
        for (int i = 0; i < count; ++i) {
            TMove& m = moves[i];
            TChessboard& child = ChildOnNextRecord(b);
            TMove played = m;
            if (!MakeWhiteMove(child, played)) {
                m.SetScore(127);
                continue;
            }
            const int ck = child.BlackKingSquare();
            if (KingDistance(m.to, ck) == 1 && !WhiteAttacks(child, FileOf(m.to), RankOf(m.to))) {
                m.SetScore(126);
                continue;
            }
            int best = -1;
            TLiftedPiece king(child, ck);
            for (int df = -1; df <= 1; ++df)
                for (int dr = -1; dr <= 1; ++dr) {
                    const int f = FileOf(ck) + df, r = RankOf(ck) + dr;
                    if ((!df && !dr) || !OnBoard(f, r) || IsBlackPiece(child.m_aBoard[r * 8 + f])) continue;
                    if (WhiteAttacks(child, f, r)) continue;
                    best = std::max(best, std::abs(f - FileOf(corner)) + std::abs(r - RankOf(corner)));
                }
            m.SetScore(best < 0 ? 128 : best);
        }
        SortByScore(count, moves);
        return false;
    }
    if (target >= 64) {
        for (int i = 0; i < count; ++i)
            moves[i].SetScore(0);
        return false;
    }
    if (bk == target && IsMateInOne(b)) return true;
    const int tf = FileOf(target), tr = RankOf(target);
    const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    const int sx = Sign(kf - tf), sy = Sign(kr - tr);
    const int zf = std::clamp(kf + sx, 0, 7), zr = std::clamp(kr + sy, 0, 7);
    bool zAttacked;
    {
        const int queen = QueenSquare(b);
        TLiftedPiece lifted(b, queen);
        zAttacked = WhiteAttacks(b, zf, zr);
    }
    const int fileWeight = std::abs(kf - tf) >= std::abs(kr - tr) ? 2 : 1;
    const int rankWeight = std::abs(kf - tf) < std::abs(kr - tr) ? 2 : 1;
    const bool fileBeyondOnBoard = unsigned(kf + sx) < 8, rankBeyondOnBoard = unsigned(kr + sy) < 8;
    for (int i = 0; i < count; ++i) {
        TMove& m = moves[i];
        const int mf = FileOf(m.to), mr = RankOf(m.to);
        const int dF = std::abs(mf - zf), dR = std::abs(mr - zr);
        int score = 4 * std::max(dF, dR) + fileWeight * dF + rankWeight * dR;
        if (score == 0 && !zAttacked) score = 30;
        if (Sign(mf - kf) != sx && !(mf == kf && !fileBeyondOnBoard)) score += sx ? 15 : 1;
        if (Sign(mr - kr) != sy && !(mr == kr && !rankBeyondOnBoard)) score += sy ? 15 : 1;
        if ((mf == kf && fileBeyondOnBoard) || (mr == kr && rankBeyondOnBoard)) score += 15;
        m.SetScore(score);
    }
    SortByScore(count, moves);
    return false;
}

uint16_t FilterSingleQueenBlackMoves(TChessboard& b, int count, TMove* moves, uint8_t target) {
    const uint8_t* n = b.m_aPieceCounts;
    if (n[CNT_WQ] != 1 && !n[CNT_WP]) return 0xFFFF;
    const bool alternative = b.m_pSearchData->m_bSingleQueenPending == 1;
    int legal = 0;
    for (int i = 0; i < count; ++i) {
        TMove& m = moves[i];
        const bool kingMove = b.m_aBoard[m.from] == BK;
        TChessboard& child = ChildOnNextRecord(b);
        TMove played = m;
        const int8_t made = MakeBlackMove(child, played, 0);
        if (made < 0) return 0xFFFF;
        if (made == 0) {
            m.SetScore(-1); // 255: after every legal move
            continue;
        }
        if (FindEarlierOccurrence(child)) return 0xFFFF;
        if (!kingMove && !(alternative && IsBlackPawnCode(b.m_aBoard[m.from]))) return 0xFFFF;
        int score;
        if (target < 64) {
            const int df = std::abs(FileOf(m.to) - FileOf(target)),
                      dr = std::abs(RankOf(m.to) - RankOf(target));
            score = -((df + dr) * 8 + std::max(df, dr)) - 2;
        } else {
            score = -RankOf(m.to) - 2;
        }
        m.SetScore(std::max(score, -127));
        ++legal;
    }
    SortByScore(count, moves);
    return uint16_t(legal);
}

int8_t SearchSingleQueenBlackLevel(TChessboard& b, uint8_t flag) {
    TSearchData& sd = *b.m_pSearchData;
    TMove moves[256];
    int count = GenerateBlackReplies(b, moves);
    const uint8_t target =
        sd.m_nSingleQueenSquare < 4 ? sd.m_aSingleQueenSquares[sd.m_nSingleQueenSquare] : uint8_t(255);
    if (b.m_nPlies >= 4) {
        const uint16_t kept = FilterSingleQueenBlackMoves(b, count, moves, target);
        if (kept == 0xFFFF) return 0;
        count = kept;
    }
    const int ply = b.m_nPlies;
    sd.m_aMoveCount[ply] = uint8_t(count);
    sd.m_apMoveList[ply] = moves;
    int made = 0;
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(b);
        TMove played = moves[i];
        const int8_t r = MakeBlackMove(child, played, 0);
        if (r < 0) return 0;
        if (r == 0) continue;
        ++made;
        sd.m_aMoveIndex[ply] = sd.m_aMoveIndex2[ply] = uint8_t(i);
        if (target < 64 && KingDistance(child.BlackKingSquare(), target) > b.m_nPlies / 2) return -1;
        const int8_t below = SearchRootMove(&child, flag);
        if (below < 1) return below;
    }
    if (made) return 1;
    return b.m_chBlackCheck != -1 ? 1 : 0;
}

