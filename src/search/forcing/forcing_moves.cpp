#include "search/forcing/forcing_moves.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/captured_man.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/officer_counts.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/captures/capture_tests.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/checks/battery_lines.h"
#include "chess/predicates/checks/move_direction.h"
#include "chess/predicates/checks/white_checks.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "chess/predicates/heuristic_tests/one_colour_play.h"
#include "chess/predicates/kings/king_route.h"
#include "chess/predicates/mates/black_defences.h"
#include "chess/predicates/mates/checkmate.h"
#include "chess/predicates/mates/mate_by_safe_checks.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/mobility/unblock_figures.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "chess/queries/square_finders.h"
#include "search/analysers/pawns/threat_test_choice.h"

#include "search/findmate/quicker_mate.h"
#include "search/probes/analyser_board_tests.h"
#include "search/seasnake/generator/pendulum_approach.h"
#include "search/seasnake/seasnake_services.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

// White could take the black queen in the node.
bool WhiteCouldTakeBlackQueen(TChessboard& node) {
    int queen = 0;
    while (queen < 64 && node.m_aBoard[queen] != BQ)
        ++queen;
    if (queen == 64) return false;
    const int f = FileOf(queen), r = RankOf(queen), king = node.WhiteKingSquare();
    const bool kingTakes =
        KingDistance(queen, king) == 1 && !IsSquareAttackedByBlackWithout(node, f, r, king);
    const int check = node.m_chWhiteCheck;
    if (check != -1 && check != queen) return kingTakes;
    uint8_t found = 0;
    return kingTakes || CanWhiteCaptureOnSquare(node, f, r, found);
}

// The pawn that has just made its double step onto `square` can be taken en
// passant by an unpinned black pawn.
bool DoubleStepTakenEnPassant(const TChessboard& child, const TMove& move) {
    if (child.m_aBoard[move.to] != WP || move.to != move.from + 16) return false;
    const int f = FileOf(move.to), r = RankOf(move.to);
    for (int side = -1; side <= 1; side += 2)
        if (OnBoard(f + side, r) && IsBlackPawnCode(child.At(f + side, r)) &&
            !MoveExposesBlackKing(child, f + side, r, f, r - 1))
            return true;
    return false;
}

// The white move made on `child` threatens mate after a black pass.
bool ThreatensMate(TChessboard& node, TChessboard& child, const TMove& move) {
    const uint8_t taken = CapturedMan(node, move);
    const uint8_t* counts = node.m_aPieceCounts;
    if (taken && PieceValue(taken) <= 3 && (counts[CNT_WR] || counts[CNT_WQ]) && BlackOfficers(counts) <= 4 &&
        WhiteCouldTakeBlackQueen(node))
        return PassAndTestMateInOneIfStuck(child);
    if (CanBlackTakeLandedWhitePiece(child, move.to)) return PassAndTestMateInOneIfStuck(child);
    if (DoubleStepTakenEnPassant(child, move)) return PassAndTestMateInOneIfStuck(child);
    return PassAndTestMateInTwo(child);
}

// The white line piece that the move uncovers against the black king, or -1.
int DiscoveredChecker(TChessboard& node, const TMove& move) {
    const uint8_t* a = node.m_aBoard;
    const int from = move.from, king = node.BlackKingSquare();
    if (a[from] == WP && FileOf(from) != FileOf(move.to) && a[move.to] == EMPTY) {
        const uint8_t checker = GetEnPassantDiscoveredChecker(node, move);
        return checker & 0x80 ? -1 : checker;
    }
    const int df = FileOf(king) - FileOf(from), dr = RankOf(king) - RankOf(from);
    if (from == king || (df != 0 && dr != 0 && Abs(df) != Abs(dr))) return -1;
    if (!board_geometry::LineIsClear(a, from, king) || IsMoveOnLine(move, Sign(df), Sign(dr))) return -1;
    const int behind = board_geometry::FirstPieceOnRay(a, from, -Sign(df), -Sign(dr));
    if (behind < 0) return -1;
    const uint8_t mask = (df == 0 || dr == 0) ? 0x48 : 0x44;
    return (a[behind] & mask) == mask ? behind : -1;
}

// A direct check whose moved man Black cannot take and which, next to the
// black king, White guards.
bool DirectCheckHolds(TChessboard& node, const TMove& move) {
    const int to = move.to, tf = FileOf(to), tr = RankOf(to);
    {
        TLiftedPiece mover(node, move.from);
        uint8_t found = 0;
        if (FindBlackCapturer(node, tf, tr, found)) return false;
    }
    if (KingDistance(to, node.BlackKingSquare()) != 1) return true;
    TLiftedPiece mover(node, move.from);
    TLiftedPiece king(node, node.BlackKingSquare());
    uint8_t guard = 0;
    return FindWhiteAttacker(node, tf, tr, guard) != 0;
}

} // namespace

uint8_t CollectThreateningWhiteMoves(TChessboard& node, TMove* out) {
    TMove moves[248];
    const int count = GenerateWhiteSearchMoves(node, moves);
    uint8_t kept = 0;
    FirstMadeWhiteMove(node, moves, count, [&](TChessboard& child, const TMove& move) {
        if (child.m_chBlackCheck != -1 || ThreatensMate(node, child, move) ||
            BoxesInBlackKing(child, move, CapturedMan(node, move), TBoxInAllowance::Officer))
            out[kept++] = move;
        return false;
    });
    return kept;
}

uint8_t AddMateThreatCapturesOfSquare(TChessboard& node, int square, uint8_t count, TMove* moves) {
    if (node.m_chWhiteCheck != -1 && node.m_chWhiteCheck != square) return count;
    uint8_t takers[32];
    const uint8_t n = FindWhiteAttackersOfSquare(node, FileOf(square), RankOf(square), takers);
    for (uint8_t k = 0; k < n; ++k) {
        const int from = takers[k];
        const uint8_t piece = node.m_aBoard[from];
        const uint8_t promotion = piece == WP && RankOf(square) == 7 ? PROMO_QUEEN : 0;
        const TMove capture = MakeMove4(from, square, promotion);
        if (std::any_of(moves, moves + count, [&](const TMove& m) { return IsSameMove(m, capture); }))
            continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = capture;
        if (!MakeWhiteMove(child, move)) continue;
        if (piece != WP && piece != WK && CanBlackTakeLandedWhitePiece(child, square)) continue;
        if (PassAndTestMateInTwo(child)) moves[count++] = capture;
    }
    return count;
}

uint8_t GetSquareBetweenKings(const TChessboard& node) {
    const int w = node.WhiteKingSquare(), b = node.BlackKingSquare();
    const int df = FileOf(w) - FileOf(b), dr = RankOf(w) - RankOf(b);
    if ((df == 0 && Abs(dr) == 2) || (dr == 0 && Abs(df) == 2)) return uint8_t((w + b) / 2);
    return 0;
}

bool AllBlackRepliesPass(TChessboard& node, const TMove& move) {
    if (node.m_nPlies == 0) return false; // no move is left to White
    TChessboard& child = ChildOnNextRecord(node);
    TMove played = move;
    if (!MakeWhiteMove(child, played)) return false;
    // The last ply: a reply could not be played, so only a mate passes.
    if (child.m_nPlies == 0) return IsCheckmate(&child, false) != 0;
    TMove replies[248];
    const int n = GenerateBlackReplies(child, replies);
    int made = 0;
    const bool all = EveryMadeBlackMove(
        child, replies, n, [](TChessboard& after, const TMove&) { return LookForQuickerMate<13>(&after); },
        &made);
    if (!all) return false;
    return made > 0 || child.m_chBlackCheck != -1;
}

bool HasOppositionKingMove(TChessboard& node) {
    const int king = node.WhiteKingSquare(), black = node.BlackKingSquare();
    if (KingDistance(king, black) > 3) return false;
    TMove moves[16];
    const uint8_t n = GenerateWhitePieceMoves(node, king, moves);
    for (uint8_t i = 0; i < n; ++i) {
        const int to = moves[i].to;
        const int df = Abs(FileOf(to) - FileOf(black)), dr = Abs(RankOf(to) - RankOf(black));
        if (!((df == 2 && dr == 0) || (dr == 2 && df == 0))) continue;
        if (AllBlackRepliesPass(node, moves[i])) return true;
    }
    return false;
}

bool HasCheckLeavingOneDefence(TChessboard& node) {
    const int budget = std::min<int>(node.m_nPlies, 7);
    if (budget <= 1) return false;
    TMove checks[248];
    const uint8_t n = GenerateWhiteChecks(node, checks);
    for (uint8_t i = 0; i < n; ++i) {
        const TMove& check = checks[i];
        const int checker = DiscoveredChecker(node, check);
        if (checker >= 0) {
            if (IsSquareAttackedByBlackAfterMove(node, FileOf(checker), RankOf(checker), check)) continue;
        } else if (!DirectCheckHolds(node, check)) {
            continue;
        }
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = check;
        if (!MakeWhiteMove(child, move)) continue;
        TMove defence{};
        const uint8_t defences = FindOnlyBlackDefence(child, &defence, -1);
        if (defences == 0) continue;
        if (defences > 1) return true;
        if (defence.to == check.to) continue;
        TChessboard& after = ChildOnNextRecord(child);
        if (MakeBlackMove(after, defence, 0) == 1 && FindCheckingMate(after, budget - 2)) return true;
    }
    return false;
}

uint8_t ListBlackApproachMoves(TChessboard& node, int file, int rank, TMove* out) {
    const int target = SquareOf(file, rank);
    const uint8_t* a = node.m_aBoard;
    const int king = node.BlackKingSquare(), kf = FileOf(king);
    uint8_t count = 0;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = a[s];
        if (!IsBlackPiece(code) || s == target) continue;
        bool considered;
        if (code == BK) {
            considered = true;
        } else if ((code & ~BLOCKED_PAWN_MARK) == BP &&
                   ((FileOf(s) == kf && s >= 8 && a[s - 8] == EMPTY) ||
                    (king == s + 9 && (kf == 1 || (s >= 9 && FileOf(s) > 0 && IsWhitePiece(a[s - 9])))) ||
                    (kf != 7 && king == s + 7 &&
                     (kf == 6 || (s >= 7 && FileOf(s) < 7 && IsWhitePiece(a[s - 7])))))) {
            considered = true;
        } else {
            considered = !IsPinnedAgainstBlackKing(node, FileOf(s), RankOf(s));
        }
        if (!considered || PieceAttacksSquare(node, target, s)) continue;
        count = uint8_t(count + GenerateBlackMovesTowardSquare(node, s, target, out + count));
    }
    return count;
}

uint8_t FindWhiteKingRouteToBlackKing(TChessboard& node) {
    int8_t map[64];
    const int black = node.BlackKingSquare();
    const SquareList64& closed = node.m_pSearchData->m_RouteExcludedSquares;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        const int f = FileOf(s), r = RankOf(s);
        if (IsWhitePiece(code) && code != WK) {
            map[s] = 0;
        } else if (s == black) {
            map[s] = 1;
        } else if (closed.Contains(uint8_t(s))) {
            map[s] = 0;
        } else if (IsSquareAttackedByBlack2(node, f, r) && !TestWhitePawnPromotionSquare(node, s)) {
            map[s] = 0;
        } else {
            TMove moves[248];
            int n = ListBlackApproachMoves(node, f, r, moves);
            if (n) n = RemoveMovesNearSquare(moves, n, black, s);
            map[s] = n ? 0 : 1;
        }
    }
    uint8_t path[64];
    const int king = node.WhiteKingSquare();
    const int8_t length = FindKingRoute(node, FileOf(king), RankOf(king), FileOf(black), RankOf(black), map,
                                        path, 0, nullptr, 255);
    return length <= 0 ? 255 : path[1];
}
