#include "search/analysers/kings/king_zone_patterns.h"

#include <cstring>
#include <optional>

#include "chess/board/attacks.h"
#include "chess/board/captured_man.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/kings/king_paths.h"
#include "chess/predicates/kings/king_walks.h"
#include "chess/predicates/mobility/mobility_predicates.h"
#include "chess/queries/covering_finders.h"
#include "chess/queries/square_finders.h"
#include "search/analysers/candidate/analyser_predicates.h"
#include "search/analysers/pawns/pawn_route_tests.h"
#include "search/probes/analyser_board_tests.h"

namespace {

constexpr bool ValidSquare(int square) { return square >= 0 && square < 64; }
using board_geometry::Abs;

// Lifts the piece on the square, if any, for the lifetime of the guard.
class TOptionalLift {
  public:
    TOptionalLift(TChessboard& node, int square) {
        if (ValidSquare(square) && node.m_aBoard[square] != EMPTY) m_Lift.emplace(node, square);
    }

  private:
    std::optional<TLiftedPiece> m_Lift;
};

template <typename Count> uint8_t SumOverBlackKingNeighbours(const TChessboard& node, Count count) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    unsigned sum = 0;
    for (int dr = -1; dr <= 1; ++dr)
        for (int df = -1; df <= 1; ++df)
            if ((df || dr) && OnBoard(kf + df, kr + dr)) sum += count(kf + df, kr + dr);
    return uint8_t(sum > 255 ? 255 : sum);
}

// A square next to the black king on which no black piece stands.
bool IsOpenKingZoneSquare(const TChessboard& node, int square) {
    return KingDistance(square, node.BlackKingSquare()) == 1 && !IsBlackPiece(node.m_aBoard[square]);
}

// Walking from the square along (df, dr) over empty squares meets an open
// square of the black king's zone.
bool LineReachesKingZone(const TChessboard& node, int file, int rank, int df, int dr) {
    for (int f = file + df, r = rank + dr; OnBoard(f, r); f += df, r += dr) {
        const int t = SquareOf(f, r);
        if (IsOpenKingZoneSquare(node, t)) return true;
        if (node.m_aBoard[t] != EMPTY) return false;
    }
    return false;
}

bool ControlsRegion(const TChessboard& node, int firstFile, int lastFile, int lastRank) {
    const int wk = node.WhiteKingSquare(), bk = node.BlackKingSquare();
    for (int r = 0; r <= lastRank && r < 8; ++r)
        for (int f = firstFile < 0 ? 0 : firstFile; f <= lastFile && f < 8; ++f) {
            if (IsSquareAttackedByBlack2(node, f, r)) continue;
            const int s = SquareOf(f, r);
            const bool kingBeside = KingDistance(wk, s) == 1;
            if (KingDistance(bk, s) == 1) {
                if (!kingBeside) {
                    uint8_t list[2 * kMaxMenPerSide];
                    const uint8_t n = ListWhiteAttackersOfSquare2(node, f, r, list);
                    bool direct = false;
                    for (uint8_t i = 0; i < n; ++i) direct |= (list[i] & FOUND_XRAY) == 0;
                    if (n >= 2 && direct) return true;
                } else if (IsSquareAttackedByWhiteWithoutKing(node, f, r)) {
                    return true;
                }
            } else if (kingBeside || IsSquareAttackedByWhiteWithoutKing(node, f, r)) {
                return true;
            }
        }
    return false;
}

uint8_t IsSquareBeyondKingAlongEdge(const TChessboard& node, int square, int margin) {
    const uint8_t side = GetBlackKingEdgeSide(node);
    if (side == 255) return 255;
    if (!ValidSquare(square)) return 0;
    if (side == 1 || side == 3) return Abs(RankOf(square) - node.m_chBlackKingRank) > margin;
    return Abs(FileOf(square) - node.m_chBlackKingFile) > margin;
}

} // namespace

uint8_t CountWhiteCoverOfBlackKingZone(const TChessboard& node) {
    return SumOverBlackKingNeighbours(node, [&](int f, int r) {
        uint8_t list[2 * kMaxMenPerSide];
        return unsigned(FindWhiteDefendersOfSquare(node, f, r, list));
    });
}

uint8_t CountWhiteAttacksOnBlackKingZone(const TChessboard& node) {
    return SumOverBlackKingNeighbours(node, [&](int f, int r) {
        uint8_t list[2 * kMaxMenPerSide];
        return unsigned(ListWhiteAttackersOfSquare2(node, f, r, list));
    });
}

bool HasBlackPieceNextToBlackKing(const TChessboard& node) {
    return SumOverBlackKingNeighbours(node, [&](int f, int r) {
               return unsigned(IsBlackPiece(node.At(f, r)));
           }) != 0;
}

bool CanBlackPieceReachKingZone(const TChessboard& node, int file, int rank) {
    if (!OnBoard(file, rank)) return false;
    const int s = SquareOf(file, rank);
    const uint8_t code = node.m_aBoard[s];
    if (!IsBlackPiece(code)) return false;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    const int kind = code & KIND_MASK;
    if (kind == KNIGHT) {
        if (Abs(file - kf) > 2 || Abs(rank - kr) > 2) return false;
        const int8_t* jumps = KnightJumps(s);
        for (int i = 0; i < KnightJumpCount(s); ++i)
            if (IsOpenKingZoneSquare(node, s + jumps[i])) return true;
        return false;
    }
    if (kind == ROOK || kind == QUEEN) {
        if ((file == kf || rank == kr) && KingDistance(s, node.BlackKingSquare()) == 1) return true;
        if (LineReachesKingZone(node, file, rank, 1, 0) || LineReachesKingZone(node, file, rank, -1, 0) ||
            LineReachesKingZone(node, file, rank, 0, 1) || LineReachesKingZone(node, file, rank, 0, -1))
            return true;
    }
    if (kind == BISHOP || kind == QUEEN)
        return LineReachesKingZone(node, file, rank, 1, 1) || LineReachesKingZone(node, file, rank, 1, -1) ||
               LineReachesKingZone(node, file, rank, -1, 1) || LineReachesKingZone(node, file, rank, -1, -1);
    return false;
}

bool DoesWhiteControlRegionSquare(const TChessboard& node, int firstFile, int lastFile, int lastRank) {
    return ControlsRegion(node, firstFile, lastFile, lastRank);
}

bool DoesWhiteControlRegionSquareWithout(TChessboard& node, int firstFile, int lastFile, int lastRank, int square) {
    TOptionalLift lift(node, square);
    return ControlsRegion(node, firstFile, lastFile, lastRank);
}

bool DoesWhiteAttackRegionWithout(TChessboard& node, int firstFile, int lastFile, int lastRank, int square) {
    TOptionalLift lift(node, square);
    for (int r = 0; r <= lastRank && r < 8; ++r)
        for (int f = firstFile < 0 ? 0 : firstFile; f <= lastFile && f < 8; ++f)
            if (IsSquareAttackedByWhite(node, f, r)) return true;
    return false;
}

uint8_t CountBlackPawnsAround(const TChessboard& node, int square) {
    if (!ValidSquare(square)) return 0;
    uint8_t count = 0;
    for (int dr = -2; dr <= 2; ++dr)
        for (int df = -2; df <= 2; ++df) {
            const int f = FileOf(square) + df, r = RankOf(square) + dr;
            if (OnBoard(f, r) && (node.At(f, r) & ~BLOCKED_PAWN_MARK) == BP) ++count;
        }
    return count;
}

bool IsAttackedByOtherWhitePiece(const TChessboard& node, int square, int other) {
    if (!ValidSquare(square)) return false;
    uint8_t list[2 * kMaxMenPerSide];
    const uint8_t n = ListWhiteAttackersOfSquare2(node, FileOf(square), RankOf(square), list);
    return n >= 2 || (n == 1 && (list[0] & FOUND_SQUARE_MASK) != other);
}

uint8_t IsSquareAwayFromKingAlongEdge(const TChessboard& node, int square) {
    return IsSquareBeyondKingAlongEdge(node, square, 1);
}

uint8_t IsSquareFarFromKingAlongEdge(const TChessboard& node, int square) {
    return IsSquareBeyondKingAlongEdge(node, square, 2);
}

bool HasInnerDiagonalStep(const TChessboard& node, int square) {
    if (!ValidSquare(square)) return false;
    const uint8_t code = node.m_aBoard[square];
    const bool white = code == WB;
    // Only men that step diagonally: the white bishop, a black bishop or queen.
    if (!white && code != BB && code != BQ) return false;
    const int pf = FileOf(square), pr = RankOf(square);
    for (int dr = -1; dr <= 1; dr += 2)
        for (int df = -1; df <= 1; df += 2) {
            const int tf = pf + df, tr = pr + dr;
            if (tf < 1 || tf > 6 || tr < 1 || tr > 6) continue;
            const uint8_t there = node.At(tf, tr);
            if (there && (white ? IsWhitePiece(there) : IsBlackPiece(there))) continue;
            const bool exposes = white ? MoveExposesWhiteKing(node, pf, pr, tf, tr)
                                       : MoveExposesBlackKing(node, pf, pr, tf, tr);
            if (!exposes) return true;
        }
    return false;
}

uint8_t GetDistanceFromBlackKingZone(TChessboard& node, int square, int lifted) {
    if (!ValidSquare(square)) return 255;
    TOptionalLift lift(node, lifted);
    const int bk = node.BlackKingSquare();
    // One spread from all the king's neighbours at once: every square gets its
    // distance from the nearest of them, as separate spreads would give.
    int8_t distances[64];
    std::memset(distances, -1, sizeof distances);
    SquareList64 starts;
    starts.Clear();
    for (int dr = -1; dr <= 1; ++dr)
        for (int df = -1; df <= 1; ++df) {
            const int f = FileOf(bk) + df, r = RankOf(bk) + dr;
            if ((!df && !dr) || !OnBoard(f, r)) continue;
            const int n = SquareOf(f, r);
            if (SquareColour(n) != SquareColour(square) || IsBlackPiece(node.m_aBoard[n])) continue;
            distances[n] = 0;
            starts.Add(uint8_t(n));
        }
    if (starts.Count() == 0) return 255;
    SpreadLineMoveDistances(node, distances, starts, square);
    return distances[square] < 0 ? 255 : uint8_t(distances[square]);
}

uint8_t CountUnguardedSquaresOnRay(const TChessboard& node, int file, int rank, int fileStep, int rankStep) {
    if (!OnBoard(file, rank) || (!fileStep && !rankStep)) return 0;
    uint8_t count = 0;
    for (int f = file + fileStep, r = rank + rankStep; OnBoard(f, r); f += fileStep, r += rankStep) {
        uint8_t list[2 * kMaxMenPerSide];
        const uint8_t n = ListBlackNonKingPiecesCoveringSquare(node, f, r, list);
        bool unguarded = true;
        for (uint8_t i = 0; i < n && unguarded; ++i) {
            const int p = list[i] & FOUND_SQUARE_MASK;
            uint8_t defender;
            unguarded = (node.m_aBoard[p] & ~BLOCKED_PAWN_MARK) == BP &&
                        !FindBlackAttacker(node, FileOf(p), RankOf(p), defender);
        }
        if (unguarded) ++count;
    }
    return count;
}

bool IsKingRouteStepOnSquare(TChessboard& node, int square) {
    if (!ValidSquare(square)) return false;
    TOptionalLift lift(node, square);
    return FindWhiteKingRouteStepWithPromotions(node) == square;
}

bool FindMoveOpeningKingRoute(TChessboard& node, int square, TMove& out) {
    if (!ValidSquare(square) || !IsWhitePiece(node.m_aBoard[square]) || !node.m_pSearchData) return false;
    TMove moves[256];
    const uint8_t n = GenerateWhitePieceMoves(node, square, moves);
    for (uint8_t i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        if (FindWhiteKingRouteStepWithPromotions(child) != 255) {
            out = moves[i];
            return true;
        }
    }
    return false;
}

bool FindWhiteKingRouteAvoiding(TChessboard& node, int from, int to, uint8_t* route, const SquareList23& avoid) {
    if (!ValidSquare(from) || !ValidSquare(to)) return false;
    // The barred squares go into the attack cache as attacked ones.
    uint8_t attacked[64], memo[64];
    std::memset(attacked, 255, sizeof attacked);
    std::memset(memo, 255, sizeof memo);
    for (int i = 0; i < avoid.Count(); ++i)
        if (ValidSquare(avoid[i])) attacked[avoid[i]] = 1;
    // One entry per depth plus the target after the last step.
    uint8_t path[66];
    std::memset(path, 255, sizeof path);
    path[0] = uint8_t(from);
    if (!FindWhiteKingRoute(node, 1, path, from, to, attacked, memo)) return false;
    std::memcpy(route, path, 64);
    return true;
}

bool HasSafeWhiteCaptureFor(TChessboard& node, int keySquare) {
    TMove moves[256];
    uint8_t n = GenerateAllWhiteMoves(node, moves);
    n = FilterLegalWhiteMoves(node, moves, n);
    const int wk = node.WhiteKingSquare(), bk = node.BlackKingSquare();
    for (uint8_t i = 0; i < n; ++i) {
        const TMove& m = moves[i];
        // An en-passant capture takes its pawn beside the empty arrival square.
        if (!IsBlackPiece(CapturedMan(node, m))) continue;
        const int tf = FileOf(m.to), tr = RankOf(m.to);
        if (m.from == wk) {
            if (IsSquareAttackedByBlackWithout(node, tf, tr, wk)) continue;
        } else {
            if (MoveExposesWhiteKing(node, FileOf(m.from), RankOf(m.from), tf, tr)) continue;
            // A pawn taken en passant stands beside the arrival square and
            // shields it no more once taken.
            const int taken = CapturedSquare(node, m);
            const TOptionalLift passant(node, taken != m.to ? taken : -1);
            if (IsSquareAttackedByBlack2Without(node, tf, tr, m.from)) continue;
            if (KingDistance(m.to, bk) == 1) {
                uint8_t list[2 * kMaxMenPerSide];
                if (ListWhiteAttackersOfSquare2(node, tf, tr, list) < 2) continue;
            }
        }
        if (!ValidSquare(keySquare) || m.to == keySquare || DoesCheckKeepSquareControlled(node, keySquare, m))
            return true;
    }
    return false;
}

bool IsFigureStillOnSquare(const TChessboard& node, int square) {
    const TSearchData* sd = node.m_pSearchData;
    if (!ValidSquare(square) || !sd || !(node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK)) return false;
    for (int i = 0; i < sd->m_nUnblockFigures && i < 8; ++i)
        if (node.m_aFigureSquares[i] == square && sd->m_aUnblockSquares[i] == square) return true;
    return false;
}

bool IsUndefendedExtraFigureNear(const TChessboard& node, int square) {
    const TSearchData* sd = node.m_pSearchData;
    if (!ValidSquare(square) || !sd) return false;
    for (int i = 0; i < sd->m_nUnblockFigures && i < 8; ++i) {
        const int fs = node.m_aFigureSquares[i];
        if (!ValidSquare(fs) || KingDistance(fs, square) > 1) continue;
        if (!sd->m_aExtraUnblockSquares.Contains(sd->m_aUnblockSquares[i])) continue;
        if (!IsSquareAttackedByBlack(node, FileOf(fs), RankOf(fs))) return true;
    }
    return false;
}

bool HasRookRouteToKingZoneAttack(const TChessboard& node, int square) {
    if (!ValidSquare(square)) return false;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    const int file = FileOf(square);
    if (Abs(file - kf) < 2) return false;
    const int rankStep = kr > RankOf(square) ? 1 : -1;
    const int fileStep = kf > file ? 1 : -1;
    for (int r = RankOf(square);; r += rankStep) {
        uint8_t capturer;
        if (Abs(r - kr) <= 1 && !IsWhitePiece(node.At(file, r)) && !FindBlackCapturer(node, file, r, capturer)) {
            for (int f = file + fileStep; OnBoard(f, r); f += fileStep) {
                const uint8_t there = node.At(f, r);
                if (!there) continue;
                const int kind = there & KIND_MASK;
                return Abs(f - kf) <= 1 && IsBlackPiece(there) &&
                       (kind == BISHOP || kind == ROOK || kind == QUEEN || kind == KNIGHT);
            }
            return false;
        }
        if (r == kr) return false;
    }
}
