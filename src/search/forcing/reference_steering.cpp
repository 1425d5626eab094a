#include "search/forcing/reference_steering.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/checks/white_checks.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/pawns/pawn_tests.h"
#include "chess/predicates/mates/next_record_probes.h"

#include "search/findmate/additional_moves.h"

namespace {

// Officers the reference has more of than the node (negative counts as 0).
uint8_t MissingOfficers(const TChessboard& node, const TChessboard& reference, bool white) {
    const int side = white ? 0 : 1;
    int missing = 0;
    for (int index : {CNT_WN, CNT_WB, CNT_WR, CNT_WQ}) {
        const int more = reference.m_aPieceCounts[index + side] - node.m_aPieceCounts[index + side];
        if (more > 0) missing += more;
    }
    return uint8_t(missing);
}

// Some black pawn of the list (or of the node, for an empty list) could come
// to the square on the reference.
bool BlackPawnCouldReach(const TChessboard& node, const TChessboard& reference, const SquareList23& pawns,
                         int square) {
    const int f = FileOf(square), r = RankOf(square);
    if (pawns.Count() > 0) {
        for (int i = 0; i < pawns.Count(); ++i)
            if (CanReachSquareByPawnSteps(reference, f, r, pawns[i])) return true;
        return false;
    }
    for (int s = 0; s < 64; ++s)
        if (IsBlackPawnCode(node.m_aBoard[s]) && CanReachSquareByPawnSteps(reference, f, r, s)) return true;
    return false;
}

bool AllowedNearBlackKing(const TChessboard& node, const SquareList23& pawns, int square) {
    return pawns.Count() > 0 || KingDistance(square, node.BlackKingSquare()) >= 3;
}

// A black pawn of the reference on the square may be missing from the node.
bool BlackPawnMayBeMissing(const TChessboard& node, const SquareList23& pawns, int square) {
    if (pawns.Count() > 0) return pawns.Contains(uint8_t(square));
    return AllowedNearBlackKing(node, pawns, square);
}

} // namespace

uint8_t CountWhiteDifferences(const TChessboard& node, const TChessboard& reference,
                              const SquareList23& pawns, SquareList23& differences) {
    if (const uint8_t missing = MissingOfficers(node, reference, true)) return missing;
    for (int file = 0; file < 8; ++file)
        for (int rank = 0; rank < 8; ++rank) {
            const int s = SquareOf(file, rank);
            const uint8_t code = node.m_aBoard[s];
            if (!IsWhitePiece(code) || code == reference.m_aBoard[s]) continue;
            if (code == WP && BlackPawnCouldReach(node, reference, pawns, s)) continue;
            differences.Add(uint8_t(s));
        }
    return 0;
}

uint8_t CountBlackDifferences(const TChessboard& node, const TChessboard& reference,
                              const SquareList23& pawns, SquareList23& differences) {
    if (const uint8_t missing = MissingOfficers(node, reference, false)) return missing;
    SquareList23 unused = pawns;
    for (int file = 0; file < 8; ++file)
        for (int rank = 0; rank < 8; ++rank) {
            const int s = SquareOf(file, rank);
            const uint8_t code = node.m_aBoard[s];
            if (!IsBlackPiece(code) || code == reference.m_aBoard[s]) continue;
            if (IsBlackPawnCode(code)) {
                int used = -1;
                for (int i = 0; i < unused.Count() && used < 0; ++i) {
                    const int from = unused[i];
                    if (!IsBlackPawnCode(node.m_aBoard[from]) &&
                        CanReachSquareByPawnSteps(reference, file, rank, from))
                        used = i;
                }
                if (used >= 0) {
                    unused.m_aSquares[used] = unused.m_aSquares[--unused.m_nCount];
                    continue;
                }
            }
            differences.Add(uint8_t(s));
        }
    return 0;
}

bool MatchesReferencePosition(const TChessboard& node, const TChessboard& reference,
                              const SquareList23& pawns) {
    const int lastFrom = node.m_pPrev ? node.m_LastMove.from : -1;
    for (int s = 0; s < 64; ++s) {
        const uint8_t mine = node.m_aBoard[s], theirs = reference.m_aBoard[s];
        if (mine == theirs) continue;
        const bool pawn = mine == WP || IsBlackPawnCode(mine);
        if (pawn || mine == EMPTY) {
            if (IsBlackPawnCode(theirs)) {
                if (!BlackPawnMayBeMissing(node, pawns, s)) return false;
            } else if (theirs == WP) {
                if ((mine == EMPTY && s == lastFrom) || !AllowedNearBlackKing(node, pawns, s)) return false;
            } else if (pawn && theirs == EMPTY) {
                if (!AllowedNearBlackKing(node, pawns, s)) return false;
            } else {
                return false;
            }
            continue;
        }
        return false;
    }
    return true;
}

void OrderMovesTowardsReference(TChessboard& node, TMove* moves, int count, const TChessboard& reference,
                                const SquareList23& pawns) {
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) {
            moves[i].SetScore(127);
            continue;
        }
        const int tf = FileOf(move.to), tr = RankOf(move.to);
        int score = IsSquareAttackedByBlack(child, tf, tr) && !IsAttackedByWhite(child, tf, tr) ? 10 : 0;
        if (child.m_chBlackCheck != -1) score -= 5;
        if (MatchesReferencePosition(child, reference, pawns)) score = -128;
        moves[i].SetScore(score);
    }
    std::stable_sort(moves, moves + count,
                     [](const TMove& a, const TMove& b) { return a.SignedScore() < b.SignedScore(); });
}

bool CanWhiteForceReferencePosition(TChessboard& node, int plies, const TChessboard& reference,
                                    const SquareList23& pawns, bool checksOnly, bool quickerMate) {
    if (plies <= 0 || node.m_nPlies == 0) return false;
    TMove moves[248];
    if (plies & 1) {
        int n;
        if (plies > 1 && checksOnly)
            n = GenerateWhiteChecks(node, moves);
        else
            n = GenerateWhiteSearchMoves(node, moves);
        OrderMovesTowardsReference(node, moves, n, reference, pawns);
        for (int i = 0; i < n; ++i) {
            if (moves[i].SignedScore() == 127) continue;
            TChessboard& child = ChildOnNextRecord(node);
            TMove move = moves[i];
            if (!MakeWhiteMove(child, move)) continue;
            if (MatchesReferencePosition(child, reference, pawns)) return true;
            if (plies > 1) {
                if (CanWhiteForceReferencePosition(child, plies - 1, reference, pawns, checksOnly,
                                                   quickerMate))
                    return true;
                continue;
            }
            if (child.m_chBlackCheck != -1 && !BlackHasLegalMove(child)) return true;
            if (child.m_nPlies > 1 &&
                !BlackKingHasFlightSquare(child, child.m_chBlackKingFile, child.m_chBlackKingRank) &&
                AllBlackRepliesMatedShort(child))
                return true;
        }
        return false;
    }
    const int n = GenerateBlackReplies(node, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = moves[i];
        const bool capture = reply.from != reply.to && node.m_aBoard[reply.to] != EMPTY;
        const int8_t made = MakeBlackMove(child, reply, 0);
        if (made == 0) continue;
        if (made < 0) return false;
        bool survives = !capture && CanWhiteForceReferencePosition(child, plies - 1, reference, pawns,
                                                                   checksOnly, quickerMate);
        if (!survives && quickerMate) survives = LookForQuickerMateWithAdditionalMoves(&child);
        if (!survives) return false;
    }
    return true;
}
