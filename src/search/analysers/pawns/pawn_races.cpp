#include "search/analysers/pawns/pawn_races.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"
#include "chess/queries/white_attack_analysis.h"

#include "search/probes/reply_ordering_tests.h"

namespace {

using board_geometry::Abs;

// ---- MapBlackBishopDistances

// White could take the walking piece (from `walker`) on `square`.
bool WhiteTakesWalker(TChessboard& node, int square, int walker) {
    const int f = FileOf(square), r = RankOf(square);
    const int king = node.WhiteKingSquare();
    const bool kingNear = KingDistance(square, king) == 1;
    if (kingNear && !IsSquareAttackedByBlackWithout(node, f, r, king)) return true;
    const int check = node.m_chWhiteCheck;
    if (check == -1 || check == square) {
        uint8_t found = 0;
        if (CanWhiteCaptureOnSquare(node, f, r, found)) return true;
    }
    return kingNear && !IsSquareAttackedByBlackWithout(node, f, r, walker);
}

// ---- CanBlackKnightCatchPawn

// The knight on rank `a`, `w` files from the pawn on rank `pr`, has not yet
// caught the pawn.
bool RaceGoesOn(int w, int pr, int a) {
    if (w == 0) return a < pr;
    if (w == 1) {
        switch (pr) {
        case 4:
            return a != 3 && a != 4 && a != 7;
        case 6:
            return a != 5;
        default:
            return a < pr - 1 || a == pr + 1;
        }
    }
    return pr == 6 ? a != 6 : a < pr;
}

// ---- TestBlackPawnRun

// A white king, white pawn or black pawn stands on files file - 1 .. file + 1
// below `rank`.
bool HelperBelow(const TChessboard& node, int file, int rank) {
    for (int f = file - 1; f <= file + 1; ++f)
        for (int r = 0; r < rank; ++r) {
            if (!OnBoard(f, r)) continue;
            const uint8_t code = node.At(f, r);
            if (code == WK || code == WP || IsBlackPawnCode(code)) return true;
        }
    return false;
}

bool BlackKingNear(const TChessboard& node, int square) {
    return KingDistance(square, node.BlackKingSquare()) <= 1;
}

// The black pawn on its second rank faces a white man on its promotion square
// and still promotes with help: Black can take there, the pawn's own square
// is covered, White does not cover the promotion square, and White has no
// move that attacks it from elsewhere.
bool PromotionSquareHeld(TChessboard& node, int file) {
    const int promotion = file, pawn = file + 8;
    const bool blackTakes = (BlackKingNear(node, promotion) && !IsAttackedByWhite(node, file, 0)) ||
                            IsSquareAttackedByBlack2(node, file, 0);
    const bool pawnCovered = BlackKingNear(node, pawn) || IsSquareAttackedByBlack2(node, file, 1) ||
                             !IsAttackedByWhite(node, file, 1);
    if (!blackTakes || !pawnCovered || IsAttackedByWhite(node, file, 0)) return false;
    TMove moves[248];
    const uint8_t n = FindWhiteMovesAttackingSquare(node, file, 0, moves);
    for (uint8_t i = 0; i < n; ++i)
        if (moves[i].from != promotion) return false;
    return true;
}

// A black pawn diagonally above (file, rank) defends it without leaving a pin.
bool DefendedByPawnAbove(const TChessboard& node, int file, int rank) {
    for (int side = -1; side <= 1; side += 2) {
        const int f = file + side, r = rank + 1;
        if (OnBoard(f, r) && IsBlackPawnCode(node.At(f, r)) && !MoveExposesBlackKing(node, f, r, file, rank))
            return true;
    }
    return false;
}

// White to move takes the pawn (or the man) on the square.
uint8_t WhiteTakesRunner(TChessboard& node, int file, int rank) {
    const int square = SquareOf(file, rank);
    const int king = node.WhiteKingSquare();
    if (KingDistance(square, king) == 1 && !IsSquareAttackedByBlackWithout(node, file, rank, king))
        return PAWN_RUN_TAKEN;
    if (CanWhitePawnCaptureOnSquare(node, file, rank)) return PAWN_RUN_TAKEN;
    uint8_t attacker = 0;
    if (!FindWhiteAttackerExceptKing(node, file, rank, attacker) || attacker >= 64) return PAWN_RUN_FREE;
    const uint8_t* n = node.m_aPieceCounts;
    if (!IsBlackPawnCode(node.m_aBoard[square]) || n[CNT_WR] + n[CNT_WB] + n[CNT_WN] + n[CNT_WQ] != 1)
        return PAWN_RUN_TAKEN;
    if (rank < 6 && n[CNT_BP] && DefendedByPawnAbove(node, file, rank)) return PAWN_RUN_WITH_HELP;
    uint8_t attackers[32];
    const bool onlyOne = FindPiecesReachingSquare(node, file, rank, attackers) == 1;
    if ((BlackKingNear(node, square) && onlyOne) || !MoveKeepsPromotionGuard(node, attacker, square))
        return PAWN_RUN_WITH_HELP;
    return PAWN_RUN_TAKEN;
}

// The pawn is hard to stop: White has little to stop it with, or Black's
// pawns crowd the edge king's corner.
bool HardToStop(const TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    const int officers = n[CNT_WR] + n[CNT_WB] + n[CNT_WN] + n[CNT_WQ];
    if (officers == 1 || (!n[CNT_WQ] && !n[CNT_WR] && officers == 2)) return true;
    if (!(node.m_nHeuristics & SH_KEEPKINGONTHEEDGE) || !(n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN]))
        return false;
    int pawns = 0;
    for (int s = 0; s < 24; ++s)
        pawns += IsBlackPawnCode(node.m_aBoard[s]);
    return pawns >= 3;
}

} // namespace

uint8_t MapBlackBishopDistances(TChessboard& node, int8_t* map, SquareList64& frontier, int square) {
    static constexpr int kRays[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    while (frontier.Count() > 0) {
        SquareList64 next;
        next.Clear();
        for (int k = 0; k < frontier.Count(); ++k) {
            const int d = frontier[k];
            for (const auto& ray : kRays) {
                for (int f = FileOf(d) + ray[0], r = RankOf(d) + ray[1]; OnBoard(f, r);
                     f += ray[0], r += ray[1]) {
                    const int s = SquareOf(f, r);
                    const uint8_t code = node.m_aBoard[s];
                    if (IsBlackPiece(code) && s != square) break;
                    if (map[s] < 0) {
                        map[s] = int8_t(map[d] + 1);
                        if (s == square || !WhiteTakesWalker(node, s, square)) next.Add(uint8_t(s));
                    }
                    if (s == square || (IsWhitePiece(code) && code != WK)) break;
                }
            }
        }
        frontier = next;
    }
    return 0;
}

bool CanBlackKnightCatchPawn(TChessboard& node, int knight, int pawnFile, int pawnRank, int previous) {
    const int pawn = SquareOf(pawnFile, pawnRank);
    const int8_t* jumps = KnightJumps(knight);
    const int count = KnightJumpCount(knight);
    for (int j = 0; j < count; ++j) {
        const int t = knight + jumps[j];
        if (IsBlackPiece(node.m_aBoard[t]) || t == previous) continue;
        if (KingDistance(t, pawn) > KingDistance(knight, pawn)) continue;
        const int tf = FileOf(t), tr = RankOf(t);
        if (IsAttackedByWhite(node, tf, tr) && !IsSquareAttackedByBlackWithout(node, tf, tr, knight))
            continue;
        const int w = Abs(pawnFile - tf);
        if (w <= 2) {
            if (w == 1 && pawnRank == 5) {
                if (t >= 32 && t < 48) return true;
            } else if (!RaceGoesOn(w, pawnRank, tr)) {
                return true;
            }
        }
        if (pawnRank != 7 && CanBlackKnightCatchPawn(node, t, pawnFile, pawnRank + 1, knight)) return true;
    }
    return false;
}

bool CanBlackKnightStopPawn(TChessboard& node, int knight, int pawnFile, int pawnRank) {
    if (knight < 0 || knight > 63 || !OnBoard(pawnFile, pawnRank) || knight == SquareOf(pawnFile, pawnRank))
        return false;
    return CanBlackKnightCatchPawn(node, knight, pawnFile, pawnRank, -1);
}

uint8_t TestBlackPawnRun(TChessboard& node, int file, int rank, uint8_t* blocked) {
    const int square = SquareOf(file, rank);
    uint8_t result = PAWN_RUN_FREE;
    if (!node.WhiteToMove()) {
        for (int side = -1; side <= 1; side += 2) {
            const int f = file + side, r = rank - 1;
            if (!OnBoard(f, r) || !IsWhitePiece(node.At(f, r))) continue;
            if (rank != 1 && TestBlackPawnRun(node, f, r, nullptr) == PAWN_RUN_STOPPED) continue;
            if (!IsAttackedByWhiteWithout(node, f, r, square)) return PAWN_RUN_FREE;
        }
    } else {
        result = WhiteTakesRunner(node, file, rank);
    }

    const bool hard = HardToStop(node);
    for (int i = rank - 1; i >= 0; --i) {
        const int s = SquareOf(file, i);
        const uint8_t code = node.m_aBoard[s];
        if (IsBlackPawnCode(code)) return PAWN_RUN_STOPPED;
        if (IsWhitePiece(code)) {
            if (rank == 1 && i == 0 && hard && PromotionSquareHeld(node, file)) return PAWN_RUN_WITH_HELP;
            if (blocked && hard && code != WK && code != WP && !HelperBelow(node, file, i) &&
                !IsAttackedByWhite(node, file, i))
                *blocked = 1;
            return PAWN_RUN_STOPPED;
        }
        int reaching = 0;
        uint8_t found[32];
        if (hard) {
            reaching = FindPiecesReachingSquare(node, file, i, found);
        } else {
            uint8_t one = 0;
            reaching = CanWhiteCaptureOnSquare(node, file, i, one);
        }
        if (reaching) {
            if (!hard) return PAWN_RUN_STOPPED;
            if (IsSquareAttackedByBlack2(node, file, i)) {
                result = PAWN_RUN_WITH_HELP;
            } else if (reaching > 1) {
                return PAWN_RUN_STOPPED;
            } else if (!BlackKingNear(node, s) || KingDistance(s, node.WhiteKingSquare()) <= 1) {
                if (blocked && !(i > 0 && HelperBelow(node, file, i))) *blocked = 1;
                return PAWN_RUN_STOPPED;
            } else {
                result = PAWN_RUN_WITH_HELP;
            }
        }
        if (KingDistance(s, node.WhiteKingSquare()) == 1 && !IsSquareAttackedByBlack(node, file, i))
            return PAWN_RUN_STOPPED;
    }
    return result;
}
