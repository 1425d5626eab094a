#include "search/analysers/pawns/pawn_patterns.h"
#include "chess/board/officer_counts.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/problem_link.h"
#include "chess/predicates/kings/king_walks.h"
#include "chess/predicates/mobility/cover_mobility.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "chess/queries/covering_finders.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_geometry.h"
#include "search/analysers/candidate/analyser_predicates.h"
#include "search/analysers/searches/threat_moves.h"

namespace {

using board_geometry::Abs;


// Takes the piece on a square off the board (counts and slots too) and puts
// the whole record back exactly when it goes, slot order included.
class TExactLift {
  public:
    TExactLift(TChessboard& node, int square) : m_rNode(node), m_Saved(node) {
        const uint8_t code = node.m_aBoard[square];
        node.m_aBoard[square] = EMPTY;
        RemoveFromCounts(node, square, code);
    }
    ~TExactLift() { m_rNode = m_Saved; }
    TExactLift(const TExactLift&) = delete;
    TExactLift& operator=(const TExactLift&) = delete;

  private:
    TChessboard& m_rNode;
    const TChessboard m_Saved;
};

// A black pawn on `square` is defended by a black pawn diagonally behind it
// that may legally take there.
bool IsDefendedByBlackPawnFromBehind(const TChessboard& node, int square) {
    const int f = FileOf(square), r = RankOf(square);
    if (r >= 6) return false;
    for (int side = -1; side <= 1; side += 2) {
        if (!OnBoard(f + side, r + 1)) continue;
        const int d = SquareOf(f + side, r + 1);
        if (IsBlackPawnCode(node.m_aBoard[d]) && PinAllowsMove(node, false, d, square)) return true;
    }
    return false;
}

uint8_t RateReach(TChessboard& node, const SquareList23& pawns, uint8_t (*routes)[kBlackKingRouteBytes]) {
    if (BlackOfficers(node) != 0 || WhiteOfficers(node) > 1) return 0;
    int officer = -1;
    if (WhiteOfficers(node) == 1)
        for (int s = 0; s < 64 && officer < 0; ++s) {
            const uint8_t code = node.m_aBoard[s];
            if (IsWhitePiece(code) && code != WK && code != WP) officer = s;
        }
    TChessboard saved = node;
    if (officer >= 0) {
        const uint8_t code = node.m_aBoard[officer];
        node.m_aBoard[officer] = EMPTY;
        RemoveFromCounts(node, officer, code);
    }
    const int start = node.BlackKingSquare();
    int listed = 0, sum = 0, longest = 0;
    uint8_t answer = 0;
    bool unreachable = false;
    for (int i = 0; i < pawns.Count() && i < 23 && !unreachable; ++i) {
        const int s = pawns[i];
        if (s > 63 || !IsBlackPawnCode(node.m_aBoard[s])) continue;
        const uint8_t steps = FindBlackKingRouteToSquare(node, start, s, routes ? routes[i] : nullptr);
        if (steps == 255) {
            unreachable = true;
            break;
        }
        ++listed;
        sum += steps;
        if (steps > longest) longest = steps;
    }
    if (unreachable || listed == 0) {
        answer = 1;
    } else {
        const int average = sum / listed;
        answer = average > 5 || (average > 4 && longest > 7) ? 255 : 0;
    }
    node = saved;
    return answer;
}

} // namespace

uint8_t PackedSquareDistance(int a, int b) {
    const int df = Abs(FileOf(a) - FileOf(b)), dr = Abs(RankOf(a) - RankOf(b));
    return uint8_t(16 * (df > dr ? df : dr) + df + dr);
}

bool HasFreeSeventhRankPawnNearBlackKing(const TChessboard& node) {
    const int kf = node.m_chBlackKingFile;
    for (int f = kf - 1; f <= kf + 1; ++f)
        if (OnBoard(f, 6) && node.At(f, 6) == WP && node.At(f, 7) == EMPTY) return true;
    return false;
}

bool HasBlackPawnSafeMove(TChessboard& node) {
    const int kf = node.m_chBlackKingFile;
    for (int s = 8; s < 64; ++s) {
        const uint8_t pawn = node.m_aBoard[s];
        if (!IsBlackPawnCode(pawn)) continue;
        const int f = FileOf(s), r = RankOf(s);
        const int t = s - 8;
        // A pawn marked as blocked may take but not advance.
        if (!(pawn & BLOCKED_PAWN_MARK) && node.m_aBoard[t] == EMPTY && (f == kf || !IsDiscoveredCheckLine(node, f, r)) &&
            (!IsAttackedByWhiteWithout(node, f, r - 1, s) || IsSquareAttackedByBlackWithout(node, f, r - 1, s)))
            return true;
        for (int side = -1; side <= 1; side += 2) {
            if (!OnBoard(f + side, r - 1)) continue;
            const uint8_t target = node.At(f + side, r - 1);
            if (IsWhitePiece(target) && target != WK && !MoveExposesBlackKing(node, f, r, f + side, r - 1))
                return true;
        }
    }
    return false;
}

bool HasPromotionWithoutPiece(TChessboard& node, int square) {
    if (unsigned(square) > 63 || node.m_aBoard[square] == EMPTY) return CanWhitePawnPromoteInTime(node);
    if (node.m_aBoard[square] & KING) return false;
    TExactLift lift(node, square);
    return CanWhitePawnPromoteInTime(node);
}

bool HasPromotingSeventhRankPawn(const TChessboard& node) {
    const int bk = node.BlackKingSquare();
    for (int s = 48; s < 56; ++s) {
        if (node.m_aBoard[s] != WP || node.m_aBoard[s + 8] != EMPTY) continue;
        const int f = FileOf(s);
        const int d = KingDistance(bk, s + 8);
        if (d > 2) return true;
        const bool pawnDefended = IsAttackedByWhite(node, f, 6) != 0;
        if (d == 2) {
            if (KingDistance(bk, s) != 1 || pawnDefended) return true;
            continue;
        }
        if (!pawnDefended) continue;
        uint8_t coverers[kMaxMenPerSide];
        const int n = ListWhiteCapturersOfSquare(node, f, 7, coverers);
        if (n >= 2) return true;
        if (n == 1) {
            const int c = coverers[0] & FOUND_SQUARE_MASK;
            if (IsAttackedByWhite(node, FileOf(c), RankOf(c))) return true;
        }
    }
    return false;
}

uint8_t RateNearestLooseBlackPawn(const TChessboard& node, SquareList64& list, uint8_t& blackKingDistance) {
    list.Clear();
    blackKingDistance = 127;
    uint8_t nearest = 127;
    const int wk = node.WhiteKingSquare(), bk = node.BlackKingSquare();
    for (int s = 0; s < 64; ++s) {
        if (!IsBlackPawnCode(node.m_aBoard[s]) || KingDistance(s, bk) == 1) continue;
        if (IsDefendedByBlackPawnFromBehind(node, s)) continue;
        list.Add(uint8_t(s));
        const uint8_t d = PackedSquareDistance(wk, s);
        if (d < nearest) {
            nearest = d;
            blackKingDistance = PackedSquareDistance(bk, s);
        }
    }
    return nearest;
}

uint8_t RateFarthestLooseWhitePawn(const TChessboard& node, SquareList64& list) {
    list.Clear();
    int farthest = -1;
    const int wk = node.WhiteKingSquare();
    for (int s = 0; s < 64; ++s) {
        if (node.m_aBoard[s] != WP || CanWhitePawnCaptureOnSquare(node, FileOf(s), RankOf(s))) continue;
        list.Add(uint8_t(s));
        const int d = PackedSquareDistance(wk, s);
        if (d > farthest) farthest = d;
    }
    return farthest < 0 ? 255 : uint8_t(farthest);
}

uint8_t RateBlackKingReachOfPawns(TChessboard& node, const SquareList23& pawns) {
    return RateReach(node, pawns, nullptr);
}

uint8_t RateBlackKingReachOfPawnsWithRoute(TChessboard& node, const SquareList23& pawns,
                                           uint8_t (*routes)[kBlackKingRouteBytes]) {
    return RateReach(node, pawns, routes);
}

bool CanKingsStepChangeReach(TChessboard& node, const SquareList23& pawns, int blackKingSquare, int target) {
    if (unsigned(blackKingSquare) > 63 || unsigned(target) > 63) return false;
    const int wk = node.WhiteKingSquare();
    if (KingDistance(wk, target) != 2) return false;
    SquareList23 between;
    ListCommonNeighbourSquares(wk, target, between);
    for (int i = 0; i < between.Count(); ++i) {
        const int s = between[i];
        if (IsSquareAttackedByBlack(node, FileOf(s), RankOf(s))) continue;
        const TChessboard saved = node;
        const int bk = node.BlackKingSquare();
        // The kings leave their squares first, so that a king may land where the other stood.
        node.m_aBoard[bk] = EMPTY;
        node.m_aBoard[wk] = EMPTY;
        for (const int landing : {blackKingSquare, s}) {
            const uint8_t code = node.m_aBoard[landing];
            if (code != EMPTY && !(code & KING)) {
                node.m_aBoard[landing] = EMPTY;
                RemoveFromCounts(node, landing, code);
            }
        }
        uint8_t answer = 0;
        if (blackKingSquare != s) {
            PutPiece(node, blackKingSquare, BK);
            PutPiece(node, s, WK);
            answer = RateBlackKingReachOfPawns(node, pawns);
        }
        node = saved;
        if (answer != 0) return true;
    }
    return false;
}

bool CanSomePawnPromoteSafely(TChessboard& node, TChessboard& record) {
    if (node.m_aPieceCounts[CNT_WP] == 0) return false;
    const TChessboard saved = record;
    bool found = false;
    for (int s = 8; s < 56 && !found; ++s)
        if (node.m_aBoard[s] == WP) found = CanWhitePawnPromoteSafely(node, s);
    record = saved;
    return found;
}

bool HasSafePromotionSquare(TChessboard& node) {
    for (int f = 0; f < 8; ++f) {
        if (node.At(f, 6) != WP || node.At(f, 7) != EMPTY) continue;
        if (IsSquareAttackedByBlack(node, f, 6) || IsSquareAttackedByBlack(node, f, 7)) continue;
        if (!CanOtherBlackPieceCoverSquare(node, f, 7)) return true;
    }
    return false;
}

bool CanKingSidePawnPromote(TChessboard& child) {
    const int kf = child.m_chWhiteKingFile, kr = child.m_chWhiteKingRank;
    if (kr < 6) return false;
    if (IsBlackPiece(child.At(kf, 7))) return false;
    const int before = child.m_LastMove.from < 64 ? FileOf(child.m_LastMove.from) : kf;
    for (int side = -1; side <= 1; side += 2) {
        const int f = kf + side;
        if (!OnBoard(f, 6) || child.At(f, 6) != WP || IsWhitePiece(child.At(f, 7))) continue;
        if (OnBoard(f + side, 7) && IsBlackPiece(child.At(f + side, 7))) continue;
        if (Abs(f - before) <= 1) continue;
        const uint8_t onPromotion = child.At(f, 7);
        if (onPromotion != EMPTY) {
            if (!IsSquareAttackedByBlack(child, f, 7) && !CanOtherBlackPieceCoverSquare(child, f, 7)) return true;
            continue;
        }
        uint8_t attackers[kMaxMenPerSide];
        if (ListBlackAttackersOfSquare2(child, f, 7, attackers) != 1) continue;
        TMove toward[16 * 32];
        if (CollectBlackMovesTowardSquare(child, f, 7, toward, attackers[0] & FOUND_SQUARE_MASK) == 0) return true;
    }
    return false;
}

bool HasSafeBlackPawnMoveNearKing(TChessboard& node) {
    // The analysers' own useful-move test is the one made for this question
    // (a pawn beside the king): a pawn's check or a pawn left en prise still
    // costs White a move, and with White in check each evasion is tried.
    const int bk = node.BlackKingSquare();
    for (int s = 0; s < 64; ++s)
        if (IsBlackPawnCode(node.m_aBoard[s]) && KingDistance(s, bk) == 1 && HasUsefulBlackPieceMoveAfterWhite(node, s))
            return true;
    return false;
}

bool IsRecentlyPromotedBlackPiece(const TChessboard& node, int square) {
    if (unsigned(square) > 63 || !IsBlackPiece(node.m_aBoard[square])) return false;
    // The moves before the root of a solve belong to it only when it starts
    // from a played position.
    if (node.m_nPlies == node.m_nRootPlies && !ProblemFromPlayedPosition(node.m_pProblem)) return false;
    const TChessboard* n = &node;
    int s = square;
    // The node's last move and up to six before it.
    for (int examined = 0; examined < 7; ++examined) {
        const TChessboard* parent = n->m_pPrev;
        if (!parent) return false;
        const TMove& move = n->m_LastMove;
        if (move.to == s && move.from != move.to && move.from < 64) {
            const uint8_t moved = parent->m_aBoard[move.from];
            if (IsBlackPawnCode(moved)) return true;
            if (!IsBlackPiece(moved)) return false;
            s = move.from;
        }
        n = parent;
    }
    return false;
}
