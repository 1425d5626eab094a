#include "chess/movegen/legality.h"

#include <bit>

#include "chess/board/attacks.h"
#include "chess/board/castling.h"
#include "chess/board/finder_scan.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/predicates/checks/check_moves.h"
#include "chess/predicates/checks/line_capture_predicates.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "chess/queries/square_geometry.h"

using board_geometry::Abs;
using board_geometry::Sign;

namespace {

// The king stays lifted for the lifetime of the record; no counts change.
class TLiftedKing {
  public:
    TLiftedKing(TChessboard& b, int square) : m_pSquare(&b.m_aBoard[square]), m_nCode(*m_pSquare) {
        *m_pSquare = 0;
    }
    ~TLiftedKing() { *m_pSquare = m_nCode; }
    TLiftedKing(const TLiftedKing&) = delete;
    TLiftedKing& operator=(const TLiftedKing&) = delete;

  private:
    uint8_t* m_pSquare;
    uint8_t m_nCode;
};

// The castling right of a listed castling, judged again against the root node
// and the move chain.
bool CastlingStillAllowed(const TChessboard& b, const TMove& m, int corner) {
    const TChessboard* root = RootNodeOf(b);
    return root->m_aBoard[m.from] == b.m_aBoard[m.from] && !ChainMoveEndedOn(b, m.from) &&
           root->m_aBoard[corner] == b.m_aBoard[corner] && !ChainMoveEndedOn(b, corner);
}

// The enemy's attack test out of check (Black's moves ask White's slot form),
// on the board's occupied squares ...
template <bool White> bool AttackedOutOfCheck(const TChessboard& b, uint64_t occupied, int square) {
    if constexpr (White)
        return IsSquareAttackedByBlack(b, occupied, square & 7, square >> 3) != 0;
    else
        return IsAttackedByWhite(b, occupied, square & 7, square >> 3) != 0;
}

// ... and in check, with the king lifted, the forms that read the board alone.
template <bool White> bool AttackedInCheck(const TChessboard& b, int square) {
    if constexpr (White)
        return IsSquareAttackedByBlack(b, square & 7, square >> 3) != 0;
    else
        return IsSquareAttackedByWhite(b, square & 7, square >> 3) != 0;
}

template <bool White> bool Exposes(const TChessboard& b, const TMove& m) {
    if constexpr (White)
        return MoveExposesWhiteKing(b, m.from & 7, m.from >> 3, m.to & 7, m.to >> 3);
    else
        return MoveExposesBlackKing(b, m.from & 7, m.from >> 3, m.to & 7, m.to >> 3);
}

template <bool White> bool EnPassantExposes(const TChessboard& b, const TMove& m) {
    return White ? EnPassantExposesWhiteKing(b, m) != 0 : EnPassantExposesBlackKing(b, m) != 0;
}

// The men that may screen the king of side `White`: the first man on each
// ray from the king with an enemy line piece of the ray's kind right behind
// it. A move of any other man leaves the king as safe as the pin test finds
// it, so only these take that test.
template <bool White> uint64_t PossibleScreens(const uint8_t* a, uint64_t occupied, int king) {
    constexpr uint8_t kOrth = White ? 0x88 : 0x48, kDiag = White ? 0x84 : 0x44;
    uint64_t screens = 0;
    for (int d = 0; d < 8; ++d) {
        const int first = board_geometry::FirstOccupiedOnRay(occupied, king, d);
        if (first < 0) continue;
        const int behind = board_geometry::FirstOccupiedOnRay(occupied, first, d);
        const uint8_t mask = d < 4 ? kOrth : kDiag;
        if (behind >= 0 && (a[behind] & mask) == mask) screens |= uint64_t(1) << first;
    }
    return screens;
}

// One move of a list, side not in check; `screens` as PossibleScreens gives them.
template <bool White>
bool LegalOutOfCheck(TChessboard& b, uint64_t occupied, uint64_t screens, const TMove& m, int king) {
    if (m.from == king) {
        if (Abs((m.to & 7) - (m.from & 7)) > 1) {
            const int corner = (m.to & 7) == 6 ? m.from + 3 : m.from - 4;
            const int passed = (m.from + m.to) / 2;
            return !AttackedOutOfCheck<White>(b, occupied, m.to) && !AttackedOutOfCheck<White>(b, occupied, passed) &&
                   CastlingStillAllowed(b, m, corner);
        }
        // The single-queen blockade keeps the white king on its blockade squares.
        if (White && (b.m_nHeuristics & SH_SINGLEQUEENMATE) && b.m_pSearchData &&
            b.m_pSearchData->m_aBlockadeSquares.Contains(uint8_t(king)))
            return false;
        return !AttackedOutOfCheck<White>(b, occupied, m.to);
    }
    // A move that names an empty square or none is left to the pin test itself.
    const bool mayScreen = m.from >= 64 || ((screens >> m.from) & 1) || !b.m_aBoard[m.from];
    if (mayScreen && Exposes<White>(b, m)) return false;
    // A black pawn marked as blocked takes en passant like any other.
    const bool pawn = White ? b.m_aBoard[m.from] == WP : IsBlackPawnCode(b.m_aBoard[m.from]);
    if (pawn && (m.from & 7) != (m.to & 7) && b.m_aBoard[m.to] == 0) return !EnPassantExposes<White>(b, m);
    return true;
}

// One move of a list, side in check; `check` is the check state.
template <bool White> bool LegalInCheck(TChessboard& b, const TMove& m, int king, int check) {
    if (m.from == king) {
        TLiftedKing lifted(b, king);
        return !AttackedInCheck<White>(b, m.to);
    }
    if (check >= 64) return false;
    if (Exposes<White>(b, m)) return false;
    if (m.to == check || IsSquareBetween(m.to, check, king)) return true;
    // En passant of the pawn whose double step gave the check.
    constexpr int kAhead = White ? 8 : -8;
    const int checkerRank = White ? 4 : 3;
    if (check != m.to - kAhead || (check >> 3) != checkerRank) return false;
    // The taker may be a black pawn marked as blocked: it only may not push.
    const bool ownPawn = White ? b.m_aBoard[m.from] == WP : IsBlackPawnCode(b.m_aBoard[m.from]);
    if (b.m_aBoard[check] != (White ? BP : WP) || !ownPawn || b.m_aBoard[m.to] != 0) return false;
    if (b.m_LastMove.from != check + 2 * kAhead || b.m_LastMove.to != check) return false;
    return !EnPassantExposes<White>(b, m);
}

template <bool White> uint8_t FilterLegal(TChessboard& b, TMove* list, uint8_t count) {
    const int king = White ? b.WhiteKingSquare() : b.BlackKingSquare();
    const int check = White ? b.m_chWhiteCheck : b.m_chBlackCheck;
    const uint64_t occupied = board_geometry::OccupiedSquares(b.m_aBoard);
    const uint64_t screens = check < 0 && unsigned(king) < 64 ? PossibleScreens<White>(b.m_aBoard, occupied, king) : ~uint64_t(0);
    uint8_t kept = 0;
    for (int i = 0; i < count; ++i) {
        const TMove m = list[i];
        const bool legal = check < 0 ? LegalOutOfCheck<White>(b, occupied, screens, m, king)
                                     : LegalInCheck<White>(b, m, king, check);
        if (legal) list[kept++] = m;
    }
    return kept;
}

} // namespace

uint8_t FilterLegalBlackMoves(TChessboard& b, TMove* list, uint8_t count) {
    return FilterLegal<false>(b, list, count);
}

uint8_t FilterLegalWhiteMoves(TChessboard& b, TMove* list, uint8_t count) {
    return FilterLegal<true>(b, list, count);
}

uint8_t FilterPinnedWhiteMoves(TChessboard& b, TMove* list, uint8_t count) {
    if (b.m_nHeuristics & SH_SINGLEQUEENMATE) return FilterLegalWhiteMoves(b, list, count);
    const int king = b.WhiteKingSquare();
    uint8_t kept = 0;
    for (int i = 0; i < count; ++i) {
        const TMove m = list[i];
        if (m.from == king || !Exposes<true>(b, m)) list[kept++] = m;
    }
    return kept;
}

uint8_t FindBlackInterposer(const TChessboard& b, int file, int rank, uint8_t* out) {
    return FindBlackInterposer(b, board_geometry::OccupiedSquares(b.m_aBoard), file, rank, out);
}

uint8_t FindBlackInterposer(const TChessboard& b, uint64_t occupied, int file, int rank, uint8_t* out) {
    using board_geometry::FirstOccupiedOnRay;
    const uint8_t* a = b.m_aBoard;
    const uint8_t* n = b.m_aPieceCounts;
    const int square = rank * 8 + file;
    auto take = [&](int from) {
        if (MoveExposesBlackKing(b, from & 7, from >> 3, file, rank)) return false;
        out[0] = uint8_t(from & 7);
        out[1] = uint8_t(from >> 3);
        return true;
    };
    if (rank <= 5) {
        if (a[square + 8] == BP) {
            if (take(square + 8)) return 1;
        } else if (rank == 4 && a[square + 8] == 0 && a[square + 16] == BP) {
            if (take(square + 16)) return 1;
        }
    }
    if (n[CNT_BN]) {
        // The knight-table order runs from the lowest square up, as the bits do.
        uint64_t knights = board_geometry::SquaresWithCode(a, BN) & board_geometry::kStepMasks.knight[square];
        for (; knights; knights &= knights - 1) {
            const int s = std::countr_zero(knights);
            // A knight never stays on a line, so a knight that screens its king cannot move at all.
            if (!IsOnWhiteLineToBlackKing(b, s & 7, s >> 3)) {
                out[0] = uint8_t(s & 7);
                out[1] = uint8_t(s >> 3);
                return 1;
            }
        }
    }
    // Line-table directions: up-right, down-right, up-left, down-left; down, up, left, right.
    if (n[CNT_BB] + n[CNT_BQ]) {
        for (int d : {7, 6, 5, 4}) {
            const int s = FirstOccupiedOnRay(occupied, square, d);
            if (s >= 0 && IsBlackBishopOrQueen(a[s]) && take(s)) return 1;
        }
    }
    if (n[CNT_BR] + n[CNT_BQ]) {
        for (int d : {2, 3, 0, 1}) {
            const int s = FirstOccupiedOnRay(occupied, square, d);
            if (s >= 0 && IsBlackRookOrQueen(a[s]) && take(s)) return 1;
        }
    }
    return 0;
}

namespace {

// The replies to the single checker on `check` that neither take it nor move
// the king: stepping between, en passant. Kept apart from the capture and the
// king's steps, which answer most calls, so that the common path stays short.
[[gnu::noinline]] uint8_t BlackBlocksTheChecker(const TChessboard& b, uint64_t onBoard, int check) {
    const uint8_t* a = b.m_aBoard;
    const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank, king = kr * 8 + kf;
    const int cf = check & 7, cr = check >> 3;
    const int df = cf - kf, dr = cr - kr;
    if (Abs(df) == Abs(dr) || (df == 0 && Abs(dr) > 1) || (dr == 0 && Abs(df) > 1)) {
        const int step = Sign(dr) * 8 + Sign(df);
        uint8_t pair[2];
        for (int s = king + step; s != check; s += step)
            if (FindBlackInterposer(b, onBoard, s & 7, s >> 3, pair)) return 1;
    }

    // En passant of the checking pawn: both pawns leave the rank, so the
    // capture must neither unpin the capturer nor open a line to the king.
    if (cr == 3 && a[check] == WP && (b.m_LastMove.from >> 3) == 1 && (b.m_LastMove.from & 7) == cf) {
        for (int side = -1; side <= 1; side += 2) {
            const int f = cf + side;
            if (unsigned(f) > 7 || !IsBlackPawnCode(a[3 * 8 + f])) continue; // a blocked pawn still takes
            const TMove capture = MakeMove4(3 * 8 + f, check - 8);
            if (!MoveExposesBlackKing(b, f, 3, cf, 2) && !EnPassantExposesBlackKing(b, capture)) return 1;
        }
    }
    return 0;
}

} // namespace

// The first step is tested the move-maker's way: a list with one step pays no more.
bool TBlackKingStepVerdicts::Read(int king) {
    if (!m_bStepSeen) {
        m_bStepSeen = true;
        return false;
    }
    const uint8_t* a = m_rBoard.m_aBoard;
    m_nSteps = board_geometry::kStepMasks.kingZone[king] & ~board_geometry::BlackSquares(a);
    const uint64_t occupied = board_geometry::OccupiedSquares(a) & ~(uint64_t(1) << king);
    m_nAttacked = SquaresAttackedByWhiteOn(m_rBoard, [occupied] { return occupied; }, m_nSteps);
    m_bRead = true;
    return true;
}

uint8_t BlackHasLegalMove(TChessboard& b) {
    const int king = b.BlackKingSquare();
    const int check = b.m_chBlackCheck;
    const uint8_t* a = b.m_aBoard;
    const bool single = check >= 0 && check < 64;
    // The answer is a yes or no, so the replies may be tried in any order:
    // most single checks are met by taking the checker with a man other than
    // the king, and the king's steps are tried after that capture.
    uint64_t onBoard = 0;
    if (single) {
        onBoard = board_geometry::OccupiedSquares(a);
        // FindBlackCapturer's walk in line: most calls find no capturer, and
        // the call's register saves would cost about as much as that walk.
        uint8_t capturer = 0;
        constexpr finder_scan::FinderRules kCapturers{.pin = finder_scan::PinRule::Skip};
        if (finder_scan::FindOne<false, kCapturers>(b, onBoard, check & 7, check >> 3, capturer)) return 1;
    }
    // The king is lifted against a line checker, so that it cannot shelter
    // behind itself: its square leaves the occupied squares (the attack test
    // reads the board itself only on the squares of pawns, knights and the
    // first man of each line, never on the lifted king's).
    // Most steps lie off every white line and never need the occupied squares.
    auto occupied = [&] {
        const bool lift = check >= 64 || (single && IsLinePiece(a[check]));
        const uint64_t bits = single ? onBoard : board_geometry::OccupiedSquares(a);
        return lift ? bits & ~(uint64_t(1) << king) : bits;
    };
    // The king's zone holds its own square, a black man's as well.
    const uint64_t steps = board_geometry::kStepMasks.kingZone[king] & ~board_geometry::BlackSquares(a);
    if (SomeSquareSafeFromWhiteOn(b, occupied, steps)) return 1;
    // Nothing but the king helps against two checkers (nor is there a checker to answer without check).
    if (!single) return 0;
    // Most checkers stand next to the king or jump: nothing can step between,
    // and only a pawn that has just made its double step can be taken en
    // passant. Those are told apart here, before the call saves its registers.
    const bool between = board_geometry::kLineTables.direction[king][check] >= 0 &&
                         !((board_geometry::kStepMasks.kingZone[king] >> check) & 1);
    if (!between && !((check >> 3) == 3 && a[check] == WP)) return 0;
    return BlackBlocksTheChecker(b, onBoard, check);
}
