#include "chess/board/attacks.h"
#include "chess/board/check_state.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/search_data.h"
#include "chess/movegen/bare_board_moves.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/make_move_common.h"
#include "chess/movegen/make_move_summary.h"
#include "chess/movegen/make_move_filters.h"
#include "chess/movegen/make_move_material.h"
#include "chess/movegen/make_move_probe.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;
using namespace make_move_detail;

// Search: every cut. Replay: no cut on material grounds alone. Restricted: the
// mate-in-one form, without heuristic updates, register probe or ply word.
// BareBoard: no special-heuristic restriction or flag at all, only the board,
// counts, slots, capture records and check states (the knights-only verdict
// follows in MakeMoveWhite). Window: the restricted form for the moves the
// window replays, which neither lifts the separated black bishop at the root,
// nor holds the single-queen blockade's king, nor refuses a capture that
// leaves Black a bare king against bishops that cannot mate.
enum class WhiteForm { Search, Replay, Restricted, BareBoard, Window };

void RemoveFirstBlackBishop(TChessboard& b) {
    for (int s = 0; s < 64; ++s)
        if (b.m_aBoard[s] == BB) {
            b.m_aBoard[s] = 0;
            --b.m_aPieceCounts[CNT_BB];
            return;
        }
}

// One-colour play: true when the move is refused (the caller has seen a mode).
template <WhiteForm F> [[gnu::noinline]] bool RefusedByColourPlay(TChessboard& b, const TMove& mv, uint8_t moving) {
    const int mode = b.m_nColorPlay & 3;
    const int from = mv.from, to = mv.to;
    if (mode < 3) return SquareColour(to) != (mode == 1 ? 1 : 0) || (moving == WP && to - from == 16);
    TSearchData* sd = b.m_pSearchData;
    if constexpr (F != WhiteForm::Replay && F != WhiteForm::Window) {
        if (b.m_nPlies == b.m_nRootPlies) RemoveFirstBlackBishop(b);
    }
    if (sd->m_aBishopWallPawns.Contains(uint8_t(to)) || sd->m_aBishopRegion.Contains(uint8_t(to))) return true;
    bool afterLineMove = F == WhiteForm::Restricted || F == WhiteForm::Window
                             ? b.m_pPrev && b.m_pPrev->m_pPrev && sd->m_aBishopWallPawns.Count()
                             : b.m_nPlies != b.m_nRootPlies;
    if (afterLineMove && sd->m_aBishopWallPawns.Contains(b.m_LastMove.from)) return true;
    if (moving == WK || moving == WN) return false;
    int step = Sign((to >> 3) - (from >> 3)) * 8 + Sign((to & 7) - (from & 7));
    for (int s = from + step; s != to; s += step)
        if (sd->m_aBishopRegion.Contains(uint8_t(s))) return true;
    return false;
}

// The slot that holds the white man `moving` on `from`; -1 for a pawn or the
// king, which have none.
// (Read from a table and chosen without a branch between the pieces: the
// kinds of the moves a node makes one after another are data that no
// predictor learns.)
struct TWhiteSlotBases {
    int8_t base[256];
};
constexpr TWhiteSlotBases BuildWhiteSlotBases() {
    TWhiteSlotBases t{};
    for (int8_t& b : t.base) b = -1;
    t.base[WQ] = SLOT_Q;
    t.base[WR] = SLOT_R0;
    t.base[WB] = SLOT_B0;
    t.base[WN] = SLOT_N0;
    return t;
}
inline constexpr TWhiteSlotBases kWhiteSlotBases = BuildWhiteSlotBases();
[[gnu::always_inline]] inline int WhiteSlotOf(const TChessboard& b, uint8_t moving, int from) {
    const int base = kWhiteSlotBases.base[moving];
    if (base < 0) return -1;
    // The queen has one slot; a pair's second holds the man when the first does not.
    return base + int((base != SLOT_Q) & (b.m_aWhitePieceSquares[base] != from));
}
// The moved piece's slot follows it (WhiteSlotOf's choice, written so that
// each kind stores at once).
void MoveWhiteSlot(TChessboard& b, uint8_t moving, int from, int to) {
    uint8_t* s = b.m_aWhitePieceSquares;
    int base;
    switch (moving) {
    case WQ: s[SLOT_Q] = uint8_t(to); return;
    case WR: base = SLOT_R0; break;
    case WB: base = SLOT_B0; break;
    case WN: base = SLOT_N0; break;
    default: return;
    }
    s[s[base] == from ? base : base + 1] = uint8_t(to);
}

bool WhiteBishopsOnOneColour(const TChessboard& b) {
    if (b.m_bSlotsComplete) {
        const uint8_t* s = b.m_aWhitePieceSquares;
        return b.m_aPieceCounts[CNT_WB] < 2 || SquareColour(s[SLOT_B0]) == SquareColour(s[SLOT_B1]);
    }
    int colour = -1;
    for (int s = 0; s < 64; ++s) {
        if (b.m_aBoard[s] != WB) continue;
        if (colour < 0) colour = SquareColour(s);
        else if (SquareColour(s) != colour) return false;
    }
    return true;
}

// The wrong-bishop fortress flag after a white capture.
[[gnu::noinline]] void UpdateWrongBishopAfterWhiteCapturePastGuard(TChessboard& b, bool pawnCaptured, int file) {
    const uint8_t* n = b.m_aPieceCounts;
    bool oneBishop = n[CNT_WB] == 1 && !n[CNT_WN] && !n[CNT_WR] && !n[CNT_WQ];
    if (pawnCaptured) {
        if ((b.m_nFlags114 & F114_WRONG_BISHOP) && file != 0 && file != 7) b.m_nFlags114 &= uint16_t(~F114_WRONG_BISHOP);
        if (!(b.m_nFlags114 & F114_WRONG_BISHOP) && oneBishop && (file == 0 || file == 7) &&
            SquareColour(FirstWhiteBishopSquare(b)) != SquareColour(56 + file) && AreWhitePawnsOnOneRookFile(b))
            b.m_nFlags114 |= F114_WRONG_BISHOP;
        return;
    }
    if (!oneBishop || !n[CNT_WP]) return;
    // The walk trusts the board, not the pawn count: a count that lies ends it at the last rank.
    int pawn = 8;
    while (pawn < 56 && b.m_aBoard[pawn] != WP) ++pawn;
    if (pawn == 56) return;
    if (SquareColour(56 + (pawn & 7)) != SquareColour(FirstWhiteBishopSquare(b)) && AreWhitePawnsOnOneRookFile(b))
        b.m_nFlags114 |= F114_WRONG_BISHOP;
}
// Nothing changes without a lone white bishop, unless a pawn's capture may
// clear a flag already set.
inline void UpdateWrongBishopAfterWhiteCapture(TChessboard& b, bool pawnCaptured, int file) {
    const uint8_t* n = b.m_aPieceCounts;
    const bool oneBishop = n[CNT_WB] == 1 && !(n[CNT_WN] | n[CNT_WR] | n[CNT_WQ]);
    if (oneBishop || (pawnCaptured && (b.m_nFlags114 & F114_WRONG_BISHOP)))
        UpdateWrongBishopAfterWhiteCapturePastGuard(b, pawnCaptured, file);
}

// The rarer parts of a white move live apart, so that the common piece move
// runs straight through with its values in registers.

// The promoted piece on `to`, its counts and the flags it changes.
template <WhiteForm F> [[gnu::noinline]] void PlaceWhitePromotion(TChessboard& b, int to, int kind) {
    b.m_aBoard[to] = uint8_t(WHITE | kind);
    UpdateCountsForWhitePromotion(b, to, kind);
    if constexpr (F != WhiteForm::BareBoard) {
        if (kind == QUEEN) b.m_nFlags114 |= F114_WHITE_QUEEN_PROMOTED;
        if (kind & ROOK) b.m_nFlags112 &= uint16_t(~F112_UNHEMMED_KING);
        else if ((b.m_nFlags112 & F112_UNHEMMED_KING) && !IsBlackKingUnhemmed(b))
            b.m_nFlags112 &= uint16_t(~F112_UNHEMMED_KING);
    }
}

// The king's part of a castling (its rook, blockade, attacked square, king
// fields); false when the move is refused. `occupied`: the occupied squares
// of the board after the move, the castled rook's included. `attacked`
// (occupied, square) answers the attack test of the king's new square as
// IsSquareAttackedByBlack answers it on the board after the move.
// (Inlined into the king's lane, where the call's register saves cost as much
// as the steps around the attack test; the rest calls them.) `CornerKnown`:
// the castling comes from the generator's list of this very node, which
// wrote it only after the same walk up the chain found its corner kept.
template <WhiteForm F, bool CornerKnown = false, class Attacked>
[[gnu::always_inline]] inline bool MoveWhiteKingSteps(TChessboard& b, int from, int to, uint64_t occupied,
                                                      Attacked attacked) {
    constexpr bool kCuts = F == WhiteForm::Search || F == WhiteForm::Restricted;
    uint8_t* a = b.m_aBoard;
    const int ff = from & 7, tf = to & 7, tr = to >> 3;
    if (Abs(tf - ff) == 2) {
        int corner = tf == 6 ? 7 : 0, rookTo = tf == 6 ? 5 : 3;
        if constexpr (CornerKnown) assert(CastlingCornerKept(b, corner));
        else if (!CastlingCornerKept(b, corner)) return false;
        a[corner] = 0;
        a[rookTo] = WR;
        uint8_t* s = b.m_aWhitePieceSquares;
        s[s[SLOT_R0] == corner ? SLOT_R0 : SLOT_R1] = uint8_t(rookTo);
    }
    if constexpr (kCuts) {
        if ((b.m_nHeuristics & SH_SINGLEQUEENMATE) && b.m_pSearchData->m_aBlockadeSquares.Contains(uint8_t(from)))
            return false;
    }
    if (attacked(occupied, to)) return false;
    b.m_chWhiteKingFile = int8_t(tf);
    b.m_chWhiteKingRank = int8_t(tr);
    return true;
}
template <WhiteForm F>
[[gnu::noinline]] bool MoveWhiteKing(TChessboard& b, int from, int to, uint64_t occupied) {
    return MoveWhiteKingSteps<F>(b, from, to, occupied, [&b](uint64_t bits, int square) {
        return IsSquareAttackedByBlack(b, bits, square & 7, square >> 3) != 0;
    });
}

// The counts, capture records and flags after White took `captured`; false
// when the capture is refused.
// (The steps are inlined into the capture lane, where a call's register
// saves cost as much as the steps themselves; the rest calls them.)
template <WhiteForm F>
[[gnu::always_inline]] inline bool RecordWhiteCaptureSteps(TChessboard& b, uint8_t captured, int captureSquare, int to,
                                                           bool byPawn) {
    constexpr bool kBare = F == WhiteForm::BareBoard;
    constexpr bool kCuts = F == WhiteForm::Search || F == WhiteForm::Restricted;
    TSearchData* sd = b.m_pSearchData;
    --b.m_aPieceCounts[kBlackCountByKind[captured & KIND_MASK]];
    int taken = (b.m_nColorPlay >> 4) & 3;
    if (taken < 3) {
        sd->m_aBlackLossCodes[taken] = captured;
        sd->m_aBlackLossSquares[taken] = uint8_t(captureSquare);
        b.m_nColorPlay = uint8_t(b.m_nColorPlay + 0x10);
    }
    if constexpr (!kBare) {
        int promotions = b.m_nFlags114 & F114_BLACK_PROMOTIONS;
        if ((captured & KIND_MASK) != PAWN && (promotions == 1 || promotions == 2) && b.m_pPrev &&
            CameFromBlackPawn(*b.m_pPrev, to))
            --b.m_nFlags114;
        const uint8_t* n = b.m_aPieceCounts;
        if (!(n[CNT_BP] | n[CNT_BQ] | n[CNT_BR] | n[CNT_BB] | n[CNT_BN])) {
            if constexpr (kCuts) {
                bool onlyBishops = !(n[CNT_WQ] | n[CNT_WR] | n[CNT_WN] | n[CNT_WP]);
                if (onlyBishops && (n[CNT_WB] < 2 || WhiteBishopsOnOneColour(b))) return false;
            }
            b.m_nFlags112 |= F112_BARE_BLACK_KING;
        }
        UpdateWrongBishopAfterWhiteCapture(b, byPawn, to & 7);
    }
    return true;
}
template <WhiteForm F>
[[gnu::noinline]] bool RecordWhiteCapture(TChessboard& b, uint8_t captured, int captureSquare, int to, bool byPawn) {
    return RecordWhiteCaptureSteps<F>(b, captured, captureSquare, to, byPawn);
}

// The full forms after a capture, once the move is stored: the figure watch,
// the register probe, the knight-ending cut and the relaxation; false when
// the move is refused.
template <WhiteForm F>
[[gnu::always_inline]] inline bool FollowWhiteCaptureSteps(TChessboard& b, uint8_t captured, int captureSquare, int to) {
    ReleaseFigureAfterWhiteCapture(b, captured, captureSquare, to);
    ProbeGlobalRegisterAfterMove(b, TProbeVariant::Capture);
    if constexpr (F == WhiteForm::Search) {
        if (KnightEndingRejectsWhiteMove(b)) return false;
    }
    RelaxHeuristicsAfterWhiteCapture(b, captured);
    return true;
}
template <WhiteForm F>
[[gnu::noinline]] bool FollowWhiteCapture(TChessboard& b, uint8_t captured, int captureSquare, int to) {
    return FollowWhiteCaptureSteps<F>(b, captured, captureSquare, to);
}

// The full forms after a promotion, once the move is stored.
[[gnu::noinline]] void FollowWhitePromotion(TChessboard& b, int to, int kind) {
    ProbeGlobalRegisterAfterMove(b, TProbeVariant::Promotion);
    if (kind == QUEEN) ReleaseEdgeHeuristicsAfterQueenPromotion(b, to);
    if (b.m_aPieceCounts[CNT_WB] != 1 || !b.m_aPieceCounts[CNT_WP]) b.m_nFlags114 &= uint16_t(~F114_WRONG_BISHOP);
}

// The end of every made white move once its check state is stored: the plies,
// the full forms' follow-ups and the knights-only verdict; false when refused.
// `InlineCapture`: the capture's follow-up inlined (the capture lane).
// `Counted`: a move of perft's counting entry, whose caller clears the depth
// mark once for all the moves it makes from one node, drops its list (byte 3
// of the move is not written) and makes them out of check on copies of the
// node (White's check state is already none). `NewBoardClear`: the caller
// knows the board carries no new-board flag (the node it copied had none).
// `RunPrepared`: a plain counted move (no capture, promotion or mark) whose
// caller has counted the plies down and cleared the new-board flag on the
// record once for a run of such moves.
template <WhiteForm F, bool InlineCapture = false, bool Counted = false, bool NewBoardClear = false,
          bool RunPrepared = false>
[[gnu::always_inline]] inline bool FinishWhiteMove(TChessboard& b, uint8_t captured, int captureSquare, int to,
                                                   int promo, int kind) {
    constexpr bool kBare = F == WhiteForm::BareBoard;
    constexpr bool kFull = F == WhiteForm::Search || F == WhiteForm::Replay;
    static_assert(!RunPrepared || Counted);
    if constexpr (!RunPrepared) --b.m_nPlies;
    if constexpr (kFull) {
        if (captured && !(InlineCapture ? FollowWhiteCaptureSteps<F>(b, captured, captureSquare, to)
                                        : FollowWhiteCapture<F>(b, captured, captureSquare, to)))
            return false;
        if constexpr (!NewBoardClear && !RunPrepared)
            if ((b.m_nFlags114 & F114_NEW_BOARD) && !(promo & MOVE_MARK_80)) b.m_nFlags114 &= uint16_t(~F114_NEW_BOARD);
        if (kind) FollowWhitePromotion(b, to, kind);
        // A move made with no ply left wraps the ply count: no depth mark to clear.
        if constexpr (!Counted)
            if (b.m_nPlies < kStackRecords) b.m_pSearchData->m_aDepthMark[b.m_nPlies] = 0;
    }
    if constexpr (kBare) {
        if (captured && b.m_nPlies > 1 && KnightsOnlyVerdictRefuses(b)) return false;
    }
    if constexpr (Counted) assert(b.m_chWhiteCheck == -1);
    else b.m_chWhiteCheck = -1;
    return true;
}

// A king step (castling aside): the new square is tested with only the two
// squares changed, so that a step into check or off the single-queen
// blockade costs little; a king gives no check itself, so only a line it
// uncovers can.
template <WhiteForm F> [[gnu::noinline]] uint8_t MakeWhiteKingStep(TChessboard& b, TMove& mv) {
    constexpr bool kBare = F == WhiteForm::BareBoard;
    constexpr bool kFull = F == WhiteForm::Search || F == WhiteForm::Replay;
    constexpr bool kCuts = F == WhiteForm::Search || F == WhiteForm::Restricted;
    uint8_t* a = b.m_aBoard;
    const int from = mv.from, to = mv.to;
    const int tf = to & 7, tr = to >> 3;
    if constexpr (!kBare)
        if ((b.m_nColorPlay & 3) && RefusedByColourPlay<F>(b, mv, WK)) return 0;
    mv.score = 0;
    const uint8_t captured = a[to];
    a[to] = WK;
    a[from] = 0;
    if constexpr (kCuts) {
        if ((b.m_nHeuristics & SH_SINGLEQUEENMATE) && b.m_pSearchData->m_aBlockadeSquares.Contains(uint8_t(from)))
            return 0;
    }
    if (IsSquareAttackedByBlack(b, tf, tr)) return 0;
    b.m_chWhiteKingFile = int8_t(tf);
    b.m_chWhiteKingRank = int8_t(tr);
    if (captured && !RecordWhiteCapture<F>(b, captured, to, to, false)) return 0;

    b.m_LastMove = mv;
    if (kFull || b.m_nPlies != 0)
        b.m_chBlackCheck = int8_t(UncoveredChecker<true>(b, TLazyOccupied(a), b.BlackKingSquare(), from, to));
    return FinishWhiteMove<F>(b, captured, to, to, mv.promo, 0) ? 1 : 0;
}

// Every white move but a king step, with the full tests: castling, one-colour
// play, men's moves, promotions and en passant.
template <WhiteForm F> [[gnu::noinline]] uint8_t MakeWhiteOtherMove(TChessboard& b, TMove& mv) {
    constexpr bool kBare = F == WhiteForm::BareBoard;
    constexpr bool kFull = F == WhiteForm::Search || F == WhiteForm::Replay;
    uint8_t* a = b.m_aBoard;
    const int from = mv.from, to = mv.to;
    const uint8_t moving = a[from];

    if constexpr (!kBare)
        if ((b.m_nColorPlay & 3) && RefusedByColourPlay<F>(b, mv, moving)) return 0;
    // The occupied squares are read before the move's byte stores and then
    // brought up to date: read right after those stores, the board's words
    // would wait for them to land.
    uint64_t occ = board_geometry::OccupiedSquares(a);

    uint8_t captured = a[to];
    const bool enPassant = moving == WP && !captured && ((from ^ to) & 7) != 0;
    mv.score = enPassant ? 1 : 0;

    const int kind = mv.promo & PROMO_KIND_MASK;
    if (kind) PlaceWhitePromotion<F>(b, to, kind);
    else a[to] = moving;
    a[from] = 0;

    // The final board's occupied squares, the castled rook's and the taken pawn's included.
    occ = (occ & ~(uint64_t(1) << from)) | (uint64_t(1) << to);
    if (moving == WK && Abs((to & 7) - (from & 7)) == 2)
        occ = (occ & ~(uint64_t(1) << ((to & 7) == 6 ? 7 : 0))) | (uint64_t(1) << ((to & 7) == 6 ? 5 : 3));
    if (enPassant) occ &= ~(uint64_t(1) << (to - 8));
    TLazyOccupied occupied(occ);
    int captureSquare = to;
    if (moving == WK) {
        if (!MoveWhiteKing<F>(b, from, to, occ)) return 0;
    } else {
        MoveWhiteSlot(b, moving, from, to);
        if (enPassant) {
            captureSquare = to - 8;
            captured = a[captureSquare];
            a[captureSquare] = 0;
        }
        if (OwnKingExposed<true>(b, occupied, from, enPassant ? captureSquare : -1)) return 0;
    }

    if (captured && !RecordWhiteCapture<F>(b, captured, captureSquare, to, moving == WP)) return 0;

    b.m_LastMove = mv;
    if (kFull || b.m_nPlies != 0)
        b.m_chBlackCheck = CheckStateAfterMove<true>(b, occupied, from, to, enPassant);
    return FinishWhiteMove<F>(b, captured, captureSquare, to, mv.promo, kind) ? 1 : 0;
}

// A knight's, bishop's, rook's or queen's move, the full lane's commonest (a
// man that may be pinned or uncover a check, White in check, no summary):
// MakeWhiteOtherMove's steps with no castling, en passant or promotion to
// tell apart, and the black king's check read off the piece's kind
// (CheckStateAfterPieceMove) rather than through a jump table on it.
template <WhiteForm F> [[gnu::noinline]] uint8_t MakeWhitePieceMove(TChessboard& b, TMove& mv) {
    constexpr bool kBare = F == WhiteForm::BareBoard;
    constexpr bool kFull = F == WhiteForm::Search || F == WhiteForm::Replay;
    uint8_t* a = b.m_aBoard;
    const int from = mv.from, to = mv.to;
    const uint8_t moving = a[from];
    assert(IsWhiteOfficer(moving) && !(mv.promo & PROMO_KIND_MASK));

    if constexpr (!kBare)
        if ((b.m_nColorPlay & 3) && RefusedByColourPlay<F>(b, mv, moving)) return 0;
    // Read before the move's byte stores, as MakeWhiteOtherMove reads them.
    uint64_t occ = board_geometry::OccupiedSquares(a);
    const uint8_t captured = a[to];
    mv.score = 0;
    a[to] = moving;
    a[from] = 0;
    occ = (occ & ~(uint64_t(1) << from)) | (uint64_t(1) << to);
    TLazyOccupied occupied(occ);
    MoveWhiteSlot(b, moving, from, to);
    if (OwnKingExposed<true>(b, occupied, from, -1)) return 0;

    if (captured && !RecordWhiteCapture<F>(b, captured, to, to, false)) return 0;

    b.m_LastMove = mv;
    if (kFull || b.m_nPlies != 0) b.m_chBlackCheck = CheckStateAfterPieceMove<true>(b, occupied, from, to);
    return FinishWhiteMove<F>(b, captured, to, to, mv.promo, 0) ? 1 : 0;
}

// Every white move the common lane of MakeWhiteMoveT leaves: one-colour play,
// king moves, promotions, en passant, White in check, a mover that may be
// pinned, and positions without a summary. King steps and the pieces' moves
// go their own ways at once, before any register is saved for the rest.
template <WhiteForm F> [[gnu::always_inline]] inline uint8_t MakeWhiteMoveInFull(TChessboard& b, TMove& mv) {
    const int from = mv.from, to = mv.to;
    const uint8_t moving = b.m_aBoard[from];
    if (!(mv.promo & PROMO_KIND_MASK)) {
        if (moving == WK && Abs((to & 7) - (from & 7)) <= 1) return MakeWhiteKingStep<F>(b, mv);
        // WB, WR, WQ and WN lie 0, 4, 8 and 12 above WB: one test, not a
        // chain of compares that mispredicts as the kinds alternate.
        if (((moving - unsigned(WB)) & ~12u) == 0) return MakeWhitePieceMove<F>(b, mv);
    }
    return MakeWhiteOtherMove<F>(b, mv);
}

// A man's plain move or capture that the summary answers: the steps of
// MakeWhiteMoveInFull without its line tests, `check` the black king's state,
// `moving` and `captured` the codes on the move's squares, `slot` the man's
// (WhiteSlotOf), `from` and `to` the squares of the move word. `RunPrepared`: a plain move of a run of the man's whose
// caller has emptied its square and done FinishWhiteMove's part for the run.
template <WhiteForm F, bool Capture, bool Counted = false, bool NewBoardClear = false, bool RunPrepared = false>
[[gnu::always_inline]] inline uint8_t PlayWhiteManMove(TChessboard& b, TMove& mv, uint32_t word, unsigned from,
                                                       unsigned to, int8_t check, uint8_t moving, uint8_t captured,
                                                       int slot) {
    constexpr bool kFull = F == WhiteForm::Search || F == WhiteForm::Replay;
    static_assert(!RunPrepared || !Capture);
    assert(from == (word & 0xFF) && to == ((word >> 8) & 0xFF));
    uint8_t* a = b.m_aBoard;
    if constexpr (!Capture) captured = 0;
    if constexpr (!Counted) mv.score = 0;
    a[to] = moving;
    if constexpr (!RunPrepared) a[from] = 0;
    if (slot >= 0) b.m_aWhitePieceSquares[slot] = uint8_t(to);
    if (Capture && !RecordWhiteCaptureSteps<F>(b, captured, to, to, moving == WP)) return 0;
    StoreLastMove(b, word & 0xFFFFFF);
    if (kFull || b.m_nPlies != 0) b.m_chBlackCheck = check;
    return FinishWhiteMove<F, Capture, Counted, NewBoardClear, RunPrepared>(b, captured, to, to, int(word >> 16) & 0xFF, 0)
               ? 1
               : 0;
}
template <WhiteForm F>
[[gnu::noinline]] uint8_t PlayWhiteManCapture(TChessboard& b, TMove& mv, uint32_t word, int8_t check, uint8_t moving,
                                              uint8_t captured) {
    const int from = word & 0xFF;
    return PlayWhiteManMove<F, true>(b, mv, word, from, (word >> 8) & 0xFF, check, moving, captured,
                                     WhiteSlotOf(b, moving, from));
}

// A king's move off every line from the black king (it uncovers no check):
// the steps of MakeWhiteMoveInFull on the summary's occupied squares. A
// castling from e1 takes them too when its rook's corner is off those lines
// and the black king off the first rank, where the rook's check is the
// summary's; any other castling goes the full way. `Counted`: a move of
// perft's counting entry (see FinishWhiteMove), from the generator's list for
// this node, whose castlings need no walk for their corners (see
// MoveWhiteKingSteps).
template <WhiteForm F, bool Counted = false>
[[gnu::noinline]] uint8_t PlayWhiteKingMove(TChessboard& b, TMove& mv, uint32_t word, const TMoveSummary& summary) {
    constexpr bool kFull = F == WhiteForm::Search || F == WhiteForm::Replay;
    uint8_t* a = b.m_aBoard;
    const int from = word & 0xFF, to = (word >> 8) & 0xFF;
    const int df = (to & 7) - (from & 7);
    int8_t check = -1;
    // The occupied squares after the move come from the summary's, not from
    // the board just written.
    uint64_t occupied = (summary.m_nOccupied & ~(uint64_t(1) << from)) | (uint64_t(1) << to);
    if (df == 2 || df == -2) {
        const int corner = df > 0 ? 7 : 0, rookTo = df > 0 ? 5 : 3;
        if (from != 4 || b.m_chBlackKingRank == 0 || ((summary.m_nSlowFrom >> corner) & 1))
            return MakeWhiteMoveInFull<F>(b, mv);
        check = CheckFromSummary(summary, WR, rookTo);
        occupied = (occupied & ~(uint64_t(1) << corner)) | (uint64_t(1) << rookTo);
    }
    const uint8_t captured = a[to];
    if constexpr (!Counted) mv.score = 0;
    a[to] = WK;
    a[from] = 0;
    // The summary's sets of Black's men answer the attack test of the new square.
    auto attacked = [&summary](uint64_t bits, int square) { return BlackAttacksOnSummary(summary, bits, square); };
    if (!MoveWhiteKingSteps<F, Counted>(b, from, to, occupied, attacked)) return 0;
    if (captured && !RecordWhiteCapture<F>(b, captured, to, to, false)) return 0;
    StoreLastMove(b, word & 0xFFFFFF);
    if (kFull || b.m_nPlies != 0) b.m_chBlackCheck = check;
    return FinishWhiteMove<F, false, Counted>(b, captured, to, to, int(word >> 16) & 0xFF, 0) ? 1 : 0;
}

// The lanes of a white move on a board that the summary fits, White out of
// check and no one-colour play: a man's plain move or capture (no promotion,
// no en passant, the man off `stop`, the summary's pinned and slow men), a
// king's move off `stop`, and everything else the full way.
enum class TWhiteLane : uint8_t { Full, King, Capture, Plain };

// The lane of the move `word` of `moving` onto a square holding `captured`.
[[gnu::always_inline]] inline TWhiteLane WhiteLaneOf(uint32_t word, uint8_t moving, uint8_t captured, uint64_t stop) {
    const unsigned from = word & 0xFF, to = (word >> 8) & 0xFF;
    if ((word & (uint32_t(PROMO_KIND_MASK) << 16)) || (moving == WP && !captured && ((from ^ to) & 7) != 0) ||
        ((stop >> from) & 1))
        return TWhiteLane::Full;
    if (moving == WK) return TWhiteLane::King;
    return captured ? TWhiteLane::Capture : TWhiteLane::Plain;
}

// The short lane's choice (WhiteLaneOf) and its move.
template <WhiteForm F>
[[gnu::always_inline]] inline uint8_t MakeWhiteMoveOnSummary(TChessboard& b, TMove& mv, const TMoveSummary& summary,
                                                            uint64_t stop) {
    const uint8_t* a = b.m_aBoard;
    const uint32_t word = mv.AsU32();
    const int from = word & 0xFF, to = (word >> 8) & 0xFF;
    const uint8_t moving = a[from];
    const uint8_t captured = a[to];
    switch (WhiteLaneOf(word, moving, captured, stop)) {
    case TWhiteLane::Full: return MakeWhiteMoveInFull<F>(b, mv);
    case TWhiteLane::King: return PlayWhiteKingMove<F>(b, mv, word, summary);
    case TWhiteLane::Capture:
        return PlayWhiteManCapture<F>(b, mv, word, CheckFromSummary(summary, moving, to), moving, captured);
    case TWhiteLane::Plain: break;
    }
    return PlayWhiteManMove<F, false>(b, mv, word, from, to, CheckFromSummary(summary, moving, to), moving, 0,
                                      WhiteSlotOf(b, moving, from));
}

// The replay form's moves of a node whose summary opens the short lane, made
// one after another on the node's next record (see CountMadeWhiteMoves).
// The generators write a man's moves one after another; what the lanes read
// of the man (its code, whether it may be pinned or uncover a check, its
// squares of check, its slot) is read once for each run of moves from one
// square. Within a run of a man's plain moves and captures the record is
// put back only as far as the next such move needs it: after a plain move
// its target square and the plies (the man's square, its slot, the last move
// and the black king's check state are written again by the next move; the
// square and the slot are put back when the run ends), after a capture all
// it writes (RestoreAfterManMove). Before any other lane the record is made
// the node's copy again. The last move's child is left as the move made it.
// Whole: the child is to be copied whole; Tail: it is the node's copy but
// perhaps for the fields from the last move on.
enum class TChildState : uint8_t { Whole, Tail };

#ifndef NDEBUG
// The child equals the node but for the fields that the next man's move from
// `from` writes first: the last move, the black king's check state, the
// man's square and its slot.
inline bool ChildReadyForManMove(const TChessboard& child, const TChessboard& node, int from) {
    TChessboard expected = node;
    expected.m_pPrev = const_cast<TChessboard*>(&node);
    expected.m_LastMove = child.m_LastMove;
    expected.m_chBlackCheck = child.m_chBlackCheck;
    expected.m_aBoard[from] = child.m_aBoard[from];
    std::memcpy(expected.m_aWhitePieceSquares, child.m_aWhitePieceSquares, sizeof expected.m_aWhitePieceSquares);
    constexpr std::size_t kUsed = offsetof(TChessboard, m_bSlotsComplete) + 1;
    return std::memcmp(&expected, &child, kUsed) == 0;
}
#endif

template <bool NewBoardClear>
int CountWhiteMovesOnSummary(TChessboard& node, TChessboard& child, TMove* moves, int count,
                             const TMoveSummary& summary, TChildState state = TChildState::Whole) {
    constexpr WhiteForm F = WhiteForm::Replay;
    constexpr std::size_t kTail = offsetof(TChessboard, m_LastMove);
    constexpr std::size_t kSlots = offsetof(TChessboard, m_aWhitePieceSquares);
    static_assert(kSlots + 8 == offsetof(TChessboard, m_bSlotsComplete) + 1);
    const uint64_t stop = summary.m_nPinned | summary.m_nSlowFrom;
    // The lanes read the moving and taken men from the node, not from the copy just written.
    const uint8_t* a = node.m_aBoard;
    // The slots as a plain move's run finds them: the node's, read where they
    // are put back (a value kept for the whole loop would take a register).
    const unsigned char* slots = reinterpret_cast<const unsigned char*>(&node) + kSlots;
    // The child as the node's copy, for a move of another lane.
    auto exact = [&] {
        if (state == TChildState::Whole) {
            child = node;
            child.m_pPrev = &node;
        } else if (state == TChildState::Tail) {
            std::memcpy(reinterpret_cast<unsigned char*>(&child) + kTail,
                        reinterpret_cast<const unsigned char*>(&node) + kTail, sizeof(TChessboard) - kTail);
        }
    };
    // The refused moves are counted, not the made ones: a man's move of the
    // short lanes is always made, so its count needs no register in the run.
    int refused = 0;
    // The moves by a cursor, compared with the list's end and its last move
    // (an index and the count would each take a register in the runs).
    if (count <= 0) return 0;
    TMove* at = moves;
    TMove* const end = moves + count;
    TMove* const last = end - 1;
    while (at < end) {
        // Word-sized, as the squares index the records: no widening for each move.
        const std::size_t from = at->from;
        const uint8_t moving = a[from];
        // The run's moves are those from `from` on (its end found as the moves are made).
        const bool pawn = moving == WP;
        if (((stop >> from) & 1) || !(pawn || moving == WN || moving == WB || moving == WR || moving == WQ)) {
            for (; at < end && at->from == from; ++at) {
                exact();
                TMove& mv = *at;
                const uint32_t word = mv.AsU32();
                const bool king =
                    moving == WK && !((stop >> from) & 1) && !(word & (uint32_t(PROMO_KIND_MASK) << 16));
                refused += (king ? PlayWhiteKingMove<F, true>(child, mv, word, summary) : MakeWhiteMoveInFull<F>(child, mv)) == 0;
                state = TChildState::Whole;
            }
            continue;
        }
        if (state == TChildState::Whole) {
            child = node;
            child.m_pPrev = &node;
            state = TChildState::Tail;
        }
        // The run of a pawn (no slot; promotions and en passant the full way)
        // or of a piece (its slot, which WhiteSlotOf always finds for one).
        auto run = [&]<bool Pawn>(const int slot) {
            const uint64_t checks = summary.m_aChecks[SummaryCheckIndex(moving)];
            // One move of the run; the last of all is not taken back.
            auto one = [&]<bool Last>() {
                TMove& mv = *at;
                const uint32_t word = mv.AsU32();
                const unsigned to = (word >> 8) & 0xFF;
                const uint8_t captured = a[to];
                assert(ChildReadyForManMove(child, node, from));
                // Only a pawn's move may promote: a piece's run never asks.
                assert(Pawn || !(word & (uint32_t(PROMO_KIND_MASK) << 16)));
                if (Pawn && ((word & (uint32_t(PROMO_KIND_MASK) << 16)) || (!captured && ((from ^ to) & 7) != 0))) {
                    // A promotion or en passant: the full way on the node's copy.
                    child.m_aBoard[from] = moving;
                    std::memcpy(reinterpret_cast<unsigned char*>(&child) + kSlots, slots, 8);
                    state = TChildState::Tail;
                    exact();
                    refused += MakeWhiteMoveInFull<F>(child, mv) == 0;
                    if (!Last) {
                        child = node;
                        child.m_pPrev = &node;
                    }
                    return;
                }
                const int8_t check = CheckOnSquares(checks, to);
                if (captured) {
                    refused += PlayWhiteManMove<F, true, true, NewBoardClear>(child, mv, word, from, to, check, moving, captured, slot) == 0;
                    if (!Last) RestoreAfterManMove(child, node, from, to);
                    return;
                }
                refused += PlayWhiteManMove<F, false, true, NewBoardClear>(child, mv, word, from, to, check, moving, 0, slot) == 0;
                if (Last) return;
                child.m_aBoard[to] = 0;
                ++child.m_nPlies;
                if constexpr (!NewBoardClear) child.m_nFlags114 = node.m_nFlags114;
            };
            for (; at < last && at->from == from; ++at) one.template operator()<false>();
            if (at == last && at->from == from) {
                one.template operator()<true>();
                ++at;
            }
        };
        if (pawn) {
            run.template operator()<true>(-1);
        } else {
            const int slot = WhiteSlotOf(node, moving, from);
            if (slot < 0) __builtin_unreachable();
            run.template operator()<false>(slot);
        }
        if (at < end) {
            child.m_aBoard[from] = moving;
            std::memcpy(reinterpret_cast<unsigned char*>(&child) + kSlots, slots, 8);
        }
        state = TChildState::Tail;
    }
    return count - refused;
}

// The child just made, handed on as if a caller read it. Nothing reads a
// counted move's child, and each move of a run writes the same fields again:
// without this the compiler would keep only the last move's writes and the
// run's moves would be counted, not made.
[[gnu::always_inline]] inline void HandOnMadeChild(const TChessboard& child) { asm volatile("" : : "m"(child)); }

// FinishWhiteMove's part of a run of plain counted moves (RunPrepared), done
// once on the child before the run, and put back after it.
template <bool NewBoardClear> [[gnu::always_inline]] inline void PrepareRun(TChessboard& child, const TChessboard& node) {
    child.m_nPlies = uint16_t(node.m_nPlies - 1);
    if constexpr (!NewBoardClear) child.m_nFlags114 = uint16_t(node.m_nFlags114 & ~F114_NEW_BOARD);
}
template <bool NewBoardClear> [[gnu::always_inline]] inline void EndRun(TChessboard& child, const TChessboard& node) {
    child.m_nPlies = node.m_nPlies;
    if constexpr (!NewBoardClear) child.m_nFlags114 = node.m_nFlags114;
}

// The moves of the white knights, bishops, rooks and queens on `pieces`, none
// of them among the summary's pinned or slow men, made one after another on
// the child, the node's copy but perhaps for the fields from the last move on
// (TChildState::Tail), which it is again when they are done. Such a man's
// moves are all its squares of reach not held by a white man, each a plain
// move or a capture the summary answers, and each is made: the generator's
// list of them would only be read back. Returns the count made.
template <bool NewBoardClear>
int MakeWhitePieceMovesOnSummary(TChessboard& node, TChessboard& child, const TMoveSummary& summary, uint64_t pieces) {
    constexpr WhiteForm F = WhiteForm::Replay;
    constexpr std::size_t kSlots = offsetof(TChessboard, m_aWhitePieceSquares);
    using board_geometry::RayReach;
    const uint8_t* a = node.m_aBoard;
    const uint64_t occupied = summary.m_nOccupied, open = ~summary.m_nWhiteMen;
    // Read by no move of the counting entry (see FinishWhiteMove).
    TMove unused{};
    int made = 0;
    for (; pieces; pieces &= pieces - 1) {
        const unsigned from = unsigned(std::countr_zero(pieces));
        const uint8_t moving = a[from];
        uint64_t reach;
        switch (moving) {
        case WN: reach = board_geometry::kStepMasks.knight[from]; break;
        case WB: reach = RayReach(occupied, from, 4) | RayReach(occupied, from, 5) | RayReach(occupied, from, 6) |
                         RayReach(occupied, from, 7); break;
        case WR: reach = RayReach(occupied, from, 0) | RayReach(occupied, from, 1) | RayReach(occupied, from, 2) |
                         RayReach(occupied, from, 3); break;
        case WQ:
            reach = RayReach(occupied, from, 0) | RayReach(occupied, from, 1) | RayReach(occupied, from, 2) |
                    RayReach(occupied, from, 3) | RayReach(occupied, from, 4) | RayReach(occupied, from, 5) |
                    RayReach(occupied, from, 6) | RayReach(occupied, from, 7);
            break;
        default: __builtin_unreachable();
        }
        reach &= open;
        const int slot = WhiteSlotOf(node, moving, from);
        if (slot < 0) __builtin_unreachable();
        const uint64_t checks = summary.m_aChecks[SummaryCheckIndex(moving)];
        assert(ChildReadyForManMove(child, node, int(from)));
        // What every plain move of the man writes alike, written once for them.
        child.m_aBoard[from] = 0;
        PrepareRun<NewBoardClear>(child, node);
        for (uint64_t quiet = reach & ~occupied; quiet; quiet &= quiet - 1) {
            const unsigned to = unsigned(std::countr_zero(quiet));
            made += PlayWhiteManMove<F, false, true, NewBoardClear, true>(child, unused, from | (to << 8), from, to,
                                                                           CheckOnSquares(checks, int(to)), moving, 0, slot);
            HandOnMadeChild(child);
            child.m_aBoard[to] = 0;
        }
        EndRun<NewBoardClear>(child, node);
        for (uint64_t taken = reach & occupied; taken; taken &= taken - 1) {
            const unsigned to = unsigned(std::countr_zero(taken));
            assert(ChildReadyForManMove(child, node, int(from)));
            made += PlayWhiteManMove<F, true, true, NewBoardClear>(child, unused, from | (to << 8), from, to,
                                                                    CheckOnSquares(checks, int(to)), moving, a[to], slot);
            HandOnMadeChild(child);
            RestoreAfterManMove(child, node, int(from), int(to));
        }
        child.m_aBoard[from] = moving;
        std::memcpy(reinterpret_cast<unsigned char*>(&child) + kSlots, reinterpret_cast<const unsigned char*>(&node) + kSlots, 8);
    }
    return made;
}

// The same for the white pawns on `pawns`, none of them among the summary's
// pinned or slow men, none on the seventh rank and none that may take en
// passant: their pushes, double steps and captures, found for all of them at
// once.
template <bool NewBoardClear>
int MakeWhitePawnMovesOnSummary(TChessboard& node, TChessboard& child, const TMoveSummary& summary, uint64_t pawns) {
    constexpr WhiteForm F = WhiteForm::Replay;
    constexpr uint64_t kFileA = 0x0101010101010101ull, kFileH = kFileA << 7, kRank3 = 0xFFull << 16;
    const uint8_t* a = node.m_aBoard;
    const uint64_t occupied = summary.m_nOccupied, black = occupied & ~summary.m_nWhiteMen;
    const uint64_t checks = summary.m_aChecks[SummaryCheckIndex(WP)];
    TMove unused{};
    int made = 0;
    // `back`: how far behind its target each pawn of `targets` stands.
    auto plain = [&](uint64_t targets, unsigned back) {
        assert(ChildReadyForManMove(child, node, 0));
        PrepareRun<NewBoardClear>(child, node);
        for (; targets; targets &= targets - 1) {
            const unsigned to = unsigned(std::countr_zero(targets)), from = to - back;
            child.m_aBoard[from] = 0;
            made += PlayWhiteManMove<F, false, true, NewBoardClear, true>(child, unused, from | (to << 8), from, to,
                                                                           CheckOnSquares(checks, int(to)), WP, 0, -1);
            HandOnMadeChild(child);
            child.m_aBoard[to] = 0;
            child.m_aBoard[from] = WP;
        }
        EndRun<NewBoardClear>(child, node);
    };
    auto captures = [&](uint64_t targets, unsigned back) {
        for (; targets; targets &= targets - 1) {
            const unsigned to = unsigned(std::countr_zero(targets)), from = to - back;
            assert(ChildReadyForManMove(child, node, int(from)));
            made += PlayWhiteManMove<F, true, true, NewBoardClear>(child, unused, from | (to << 8), from, to,
                                                                    CheckOnSquares(checks, int(to)), WP, a[to], -1);
            HandOnMadeChild(child);
            RestoreAfterManMove(child, node, int(from), int(to));
        }
    };
    const uint64_t pushes = (pawns << 8) & ~occupied;
    plain(pushes, 8);
    plain(((pushes & kRank3) << 8) & ~occupied, 16);
    captures(((pawns & ~kFileA) << 7) & black, 7);
    captures(((pawns & ~kFileH) << 9) & black, 9);
    return made;
}

// The short lane needs a summary that fits the board, White out of check and
// no one-colour play.
template <WhiteForm F> bool WhiteLaneOpen(const TChessboard& b, const TMoveSummary* summary) {
    constexpr bool kBare = F == WhiteForm::BareBoard;
    return summary && !(!kBare && (b.m_nColorPlay & 3)) && b.m_chWhiteCheck < 0 && SummaryFits(*summary, b, WHITE);
}

// `Fits`: the caller vouches that a summary it passes opens the short lane
// for the board (see MakeWhiteMove).
template <WhiteForm F, bool Fits = false>
uint8_t MakeWhiteMoveT(TChessboard& b, TMove& mv, const TMoveSummary* summary) {
    if constexpr (Fits) {
        assert(!summary || WhiteLaneOpen<F>(b, summary));
        if (!summary) return MakeWhiteMoveInFull<F>(b, mv);
    } else {
        if (!WhiteLaneOpen<F>(b, summary)) return MakeWhiteMoveInFull<F>(b, mv);
    }
    return MakeWhiteMoveOnSummary<F>(b, mv, *summary, summary->m_nPinned | summary->m_nSlowFrom);
}

} // namespace

void UpdateCountsForWhitePromotion(TChessboard& b, int to, int kind) {
    uint8_t* n = b.m_aPieceCounts;
    uint8_t* s = b.m_aWhitePieceSquares;
    --n[CNT_WP];
    switch (kind) {
    case BISHOP:
        if (b.m_bSlotsComplete) {
            if (n[CNT_WB] == 0) s[SLOT_B0] = uint8_t(to);
            else if (n[CNT_WB] == 1 && SquareColour(s[SLOT_B0]) != SquareColour(to)) s[SLOT_B1] = uint8_t(to);
            else b.m_bSlotsComplete = 0;
        }
        ++n[CNT_WB];
        break;
    case ROOK:
    case KNIGHT: {
        int count = kind == ROOK ? CNT_WR : CNT_WN, base = kind == ROOK ? SLOT_R0 : SLOT_N0;
        if (b.m_bSlotsComplete) {
            if (n[count] < 2) s[base + n[count]] = uint8_t(to);
            else b.m_bSlotsComplete = 0;
        }
        ++n[count];
        break;
    }
    case QUEEN:
        ++n[CNT_WQ];
        if (b.m_bSlotsComplete) {
            if (n[CNT_WQ] > 1) b.m_bSlotsComplete = 0;
            else s[SLOT_Q] = uint8_t(to);
        }
        break;
    default: break;
    }
}

template <bool bMaterialCuts, bool bSummaryFits>
uint8_t MakeWhiteMove(TChessboard& node, TMove& move, const TMoveSummary* summary) {
    if constexpr (bMaterialCuts) {
        if (summary) return MakeWhiteMoveT<WhiteForm::Search, bSummaryFits>(node, move, summary);
        return MakeWhiteMoveInFull<WhiteForm::Search>(node, move);
    } else {
        return MakeWhiteMoveT<WhiteForm::Replay, bSummaryFits>(node, move, summary);
    }
}
template uint8_t MakeWhiteMove<true>(TChessboard&, TMove&, const TMoveSummary*);
template uint8_t MakeWhiteMove<true, true>(TChessboard&, TMove&, const TMoveSummary*);
template uint8_t MakeWhiteMove<false>(TChessboard&, TMove&, const TMoveSummary*);

int CountMadeWhiteMoves(TChessboard& node, TMove* moves, int count, const TMoveSummary* summary) {
    constexpr WhiteForm F = WhiteForm::Replay;
    // Each child starts as a copy of the node, so the node answers for all
    // of them whether the lane is open.
    TChessboard& child = *NextStackRecord(node);
    int made = 0;
    if (!WhiteLaneOpen<F>(node, summary)) {
        for (int i = 0; i < count; ++i) {
            child = node;
            child.m_pPrev = &node;
            made += MakeWhiteMoveInFull<F>(child, moves[i]) != 0;
        }
        return made;
    }
    made = (node.m_nFlags114 & F114_NEW_BOARD) ? CountWhiteMovesOnSummary<false>(node, child, moves, count, *summary)
                                               : CountWhiteMovesOnSummary<true>(node, child, moves, count, *summary);
    // Every move of this form that is made clears the same depth mark, and
    // every one that gets that far is made: cleared once here for the men's
    // plain moves and captures and the king's moves, which leave it to this
    // place.
    if (made && node.m_nPlies >= 1 && node.m_nPlies - 1 < kStackRecords)
        node.m_pSearchData->m_aDepthMark[node.m_nPlies - 1] = 0;
    return made;
}

int CountMadeWhiteMovesOfNode(TChessboard& node, const TMoveSummary* summary) {
    constexpr WhiteForm F = WhiteForm::Replay;
    TMove list[248];
    if (!WhiteLaneOpen<F>(node, summary)) {
        const int n = summary ? GenerateAllWhiteMoves(node, list, *summary) : GenerateAllWhiteMoves(node, list);
        return CountMadeWhiteMoves(node, list, n, summary);
    }
    // The men that may neither be pinned nor uncover a check make their
    // moves straight from their squares of reach: the knights, bishops, rooks
    // and queens (White's men but the pawns and the king), and the pawns that
    // neither promote nor may take en passant. The rest of the men (the king,
    // the others) make theirs from the generator's list.
    constexpr uint64_t kRank5 = 0xFFull << 32, kRank7 = 0xFFull << 48;
    const TMoveSummary& s = *summary;
    const uint8_t* a = node.m_aBoard;
    const uint64_t free = s.m_nWhiteMen & ~(s.m_nPinned | s.m_nSlowFrom);
    const uint64_t king = uint64_t(1) << (node.m_chWhiteKingRank * 8 + node.m_chWhiteKingFile);
    const uint64_t pieces = free & ~(s.m_nWhitePawns | king);
    // En passant needs a black pawn's double step just made, as the generator reads it.
    const TMove last = node.m_LastMove;
    const bool doubleStep = node.m_pPrev && last.from == last.to + 16 && a[last.to] == BP;
    const uint64_t pawns = free & s.m_nWhitePawns & ~kRank7 & (doubleStep ? ~kRank5 : ~uint64_t(0));
    const uint64_t rest = s.m_nWhiteMen & ~(pieces | pawns);
    TChessboard& child = *NextStackRecord(node);
    child = node;
    child.m_pPrev = &node;
    const int n = GenerateWhiteMovesOfMen(node, list, s, rest);
    const bool clear = !(node.m_nFlags114 & F114_NEW_BOARD);
    int made = clear ? MakeWhitePieceMovesOnSummary<true>(node, child, s, pieces)
                     : MakeWhitePieceMovesOnSummary<false>(node, child, s, pieces);
    made += clear ? MakeWhitePawnMovesOnSummary<true>(node, child, s, pawns)
                  : MakeWhitePawnMovesOnSummary<false>(node, child, s, pawns);
    made += clear ? CountWhiteMovesOnSummary<true>(node, child, list, n, s, TChildState::Tail)
                  : CountWhiteMovesOnSummary<false>(node, child, list, n, s, TChildState::Tail);
    // As CountMadeWhiteMoves clears it for the moves it leaves it to.
    if (made && node.m_nPlies >= 1 && node.m_nPlies - 1 < kStackRecords)
        node.m_pSearchData->m_aDepthMark[node.m_nPlies - 1] = 0;
    return made;
}

uint8_t MakeMoveWithRestrictions(TChessboard& node, TMove& move) {
    return MakeWhiteMoveInFull<WhiteForm::Restricted>(node, move);
}

uint8_t MakeWindowWhiteMove(TChessboard& node, TMove& move) {
    return MakeWhiteMoveInFull<WhiteForm::Window>(node, move);
}

uint8_t MakeMoveWhite(TChessboard& node, TMove& move) {
    return MakeWhiteMoveInFull<WhiteForm::BareBoard>(node, move);
}
