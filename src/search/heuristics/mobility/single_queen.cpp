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
#include "chess/board/attacks.h"
#include "search/heuristics/mobility/single_queen_root.h"

namespace {


using board_geometry::Sign;

// White reaches the square (the king included, pinned men too).
bool WhiteAttacks(const TChessboard& b, int file, int rank) {
    return ListWhiteAttackersOfSquare(b, file, rank, nullptr, nullptr) != 255;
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
    if (sd.m_bSingleQueenPending != 0) { // the targets are still to be found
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
            for (int df = -1; df <= 1; ++df)
                for (int dr = -1; dr <= 1; ++dr) {
                    const int f = FileOf(ck) + df, r = RankOf(ck) + dr;
                    if ((!df && !dr) || !OnBoard(f, r)) continue;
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
        const int queen = SingleQueenSquare(b);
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
    const bool alternative = b.m_pSearchData->m_bSingleQueenPending != 0;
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
        // A repetition needs White's castling rights unchanged too: a king walk
        // there and back that gave them up reaches a new position.
        if (FindEarlierOccurrence(child, ECastlingCompared::BothSides)) return 0xFFFF;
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
    TPlyMovesLoan published(sd, uint16_t(ply));
    published.Publish(uint8_t(count), moves);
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

