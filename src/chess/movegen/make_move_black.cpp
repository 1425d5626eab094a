#include <cassert>

#include "chess/board/attacks.h"
#include "chess/board/check_state.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/make_move_common.h"
#include "chess/movegen/make_move_summary.h"
#include "chess/movegen/make_move_filters.h"
#include "chess/movegen/make_move_material.h"
#include "chess/movegen/make_move_probe.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"

namespace {

using board_geometry::Abs;
using namespace make_move_detail;

// Search: every cut. Replay: no cut on material grounds alone. Window: the
// replay form without the low-material verdict after a move (its cuts, its
// register probes and its flags), so it answers only 1 or 0.
enum class BlackForm { Search, Replay, Window };

// The rarer parts of a black move live apart, so that the common piece move
// runs straight through with its values in registers.

// The promoted piece on `to`, its counts and the promotion flags.
[[gnu::noinline]] void PlaceBlackPromotion(TChessboard& b, int to, int kind) {
    b.m_aBoard[to] = uint8_t(BLACK | kind);
    UpdateCountsForBlackPromotion(b, kind);
    b.m_pSearchData->m_bRecapture = 0;
    if ((b.m_nFlags114 & F114_BLACK_PROMOTIONS) != 3) ++b.m_nFlags114;
}

// The rook of a castling to file tf; false when the corner may no longer castle.
[[gnu::noinline]] bool CastleBlackRook(TChessboard& b, int tf) {
    uint8_t* a = b.m_aBoard;
    int corner = tf == 6 ? 63 : 56, rookTo = tf == 6 ? 61 : 59;
    if (!CastlingCornerKept(b, corner)) return false;
    a[corner] = 0;
    a[rookTo] = BR;
    if (b.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) {
        for (uint8_t& s : b.m_aFigureSquares)
            if (s == corner) s = uint8_t(rookTo);
    }
    return true;
}

// The counts, slots, capture records and flags after Black took `captured`.
[[gnu::noinline]] void RecordBlackCapture(TChessboard& b, uint8_t captured, int captureSquare, const TMove& mv) {
    TSearchData* sd = b.m_pSearchData;
    RemoveCapturedWhitePiece(b, captured, captureSquare);
    int taken = (b.m_nColorPlay >> 2) & 3;
    if (taken < 3) {
        sd->m_aWhiteLossCodes[taken] = captured;
        sd->m_aWhiteLossSquares[taken] = uint8_t(captureSquare);
        b.m_nColorPlay = uint8_t(b.m_nColorPlay + 4);
    }
    int capturedKind = captured & KIND_MASK;
    if (capturedKind != PAWN) {
        if ((capturedKind & ROOK) && (mv.promo & MOVE_MARK_20) && (b.m_nHeuristics & SH_SAVEQUEENROOK)) {
            b.m_nFlags114 |= sd->m_shHeavyLossMarkSelect == 0 ? 0x40 : 0x20;
            b.m_nSubproblemKey = GetSubproblemKey(b);
        }
        if (!(b.m_nFlags112 & F112_UNHEMMED_KING) && IsBlackKingUnhemmed(b)) b.m_nFlags112 |= F112_UNHEMMED_KING;
    }
}

// The king's part of a castling: its fields, the edge distance, the attacked
// square and the king-move heuristics; 0 refused, -1 a drawn pawn ending
// (search form), 1 made so far.
template <BlackForm F>
[[gnu::noinline]] int8_t MoveBlackKing(TChessboard& b, TMove& mv, bool legalityKnown) {
    const int tf = mv.to & 7, tr = mv.to >> 3;
    b.m_chBlackKingFile = int8_t(tf);
    b.m_chBlackKingRank = int8_t(tr);
    int edge = g_aEdgeDistance[tf] < g_aEdgeDistance[tr] ? g_aEdgeDistance[tf] : g_aEdgeDistance[tr];
    b.m_nFlags114 = uint16_t((b.m_nFlags114 & ~F114_EDGE_MASK) | (edge << F114_EDGE_SHIFT));
    if (!legalityKnown && IsAttackedByWhite(b, tf, tr)) return 0;
    TestKeyWhiteFigureAfterBlackKingMove(b, mv);
    MarkEdgeLeaveAfterBlackKingMove(b, mv);
    if constexpr (F == BlackForm::Search) {
        if (BlackKingMoveDrawsPawnEnding(b)) return -1;
    }
    return 1;
}

// The end of every made black move once its check state is stored: the
// plies, the watched figures, the material verdicts and probes, the
// single-queen switch and the depth mark; 1 made, -1 White can no longer win.
// `CallerMarksDepth`: the caller clears the depth mark once for all the moves
// it makes from one node (perft's counting entry).
template <BlackForm F, bool CallerMarksDepth = false>
[[gnu::always_inline]] inline int8_t FinishBlackMove(TChessboard& b, int from, int to, uint8_t moving, uint8_t captured,
                                                     int kind) {
    constexpr bool bMaterialCuts = F == BlackForm::Search;
    --b.m_nPlies;
    if (b.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) {
        for (uint8_t& s : b.m_aFigureSquares) {
            if (s != from) continue;
            s = uint8_t(to);
            ReleaseKeySquareAfterFigureMove(b, from, moving);
            break;
        }
    }
    b.m_chBlackCheck = -1;

    bool materialWatch = (b.m_nFlags114 & (F114_THIN_WHITE_MATERIAL | F114_WRONG_BISHOP)) != 0;
    bool whiteMinorPromotion = false;
    if (!materialWatch && !captured) {
        int whiteKind = b.m_pPrev ? b.m_pPrev->m_LastMove.Kind() : 0;
        whiteMinorPromotion = whiteKind == BISHOP || whiteKind == KNIGHT;
        if (!whiteMinorPromotion && kind) ProbeGlobalRegisterAfterMove(b, TProbeVariant::Promotion);
    }
    if (F != BlackForm::Window && (materialWatch || captured || whiteMinorPromotion)) {
        if constexpr (bMaterialCuts) {
            const uint8_t* n = b.m_aPieceCounts;
            if (b.m_nPlies > 2 && !n[CNT_WQ] && !n[CNT_WR] && BlackMoveLeavesWhiteMaterialHopeless(b, captured != 0))
                return -1;
        }
        if (BlackMoveReachesWrongBishopCorner(b)) return -1;
        ProbeGlobalRegisterAfterMove(b, TProbeVariant::Capture);
    }

    SwitchSingleQueenHeuristics(b, captured != 0);
    // A reply played past White's last ply wraps the ply count: that line has
    // no depth mark to clear.
    if constexpr (!CallerMarksDepth)
        if (b.m_nPlies < kStackRecords) b.m_pSearchData->m_aDepthMark[b.m_nPlies] = 0;
    return 1;
}

// The end of a man's plain move without a capture on a fresh copy of a node
// whose summary found BlackManMoveEndsPlainly, the copy watching neither
// figures nor White's material: FinishBlackMove has nothing more to do.
[[gnu::always_inline]] inline int8_t FinishPlainBlackMove(TChessboard& b) {
    assert(b.m_pPrev && b.m_pPrev->m_nPlies == b.m_nPlies && BlackManMoveEndsPlainly(*b.m_pPrev));
    assert(!(b.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) &&
           !(b.m_nFlags114 & (F114_THIN_WHITE_MATERIAL | F114_WRONG_BISHOP)));
    --b.m_nPlies;
    b.m_chBlackCheck = -1;
    if (b.m_nPlies < kStackRecords) b.m_pSearchData->m_aDepthMark[b.m_nPlies] = 0;
    return 1;
}

// A king step (castling aside), the search's commonest black move: the new
// square is tested before anything but the two squares changes, so that a
// step into check costs little; a king gives no check itself, so only a line
// it uncovers can. The occupied squares are read only for a line test.
template <BlackForm F> [[gnu::noinline]] int8_t MakeBlackKingStep(TChessboard& b, TMove& mv, bool legalityKnown) {
    uint8_t* a = b.m_aBoard;
    const int from = mv.from, to = mv.to;
    const int tf = to & 7, tr = to >> 3;
    mv.score = 0;
    const uint8_t captured = a[to];
    a[to] = BK;
    a[from] = 0;
    if (!legalityKnown && IsAttackedByWhite(b, tf, tr)) return 0;

    if (captured) RecordBlackCapture(b, captured, to, mv);
    b.m_chBlackKingFile = int8_t(tf);
    b.m_chBlackKingRank = int8_t(tr);
    const int edge = g_aEdgeDistance[tf] < g_aEdgeDistance[tr] ? g_aEdgeDistance[tf] : g_aEdgeDistance[tr];
    b.m_nFlags114 = uint16_t((b.m_nFlags114 & ~F114_EDGE_MASK) | (edge << F114_EDGE_SHIFT));
    TestKeyWhiteFigureAfterBlackKingMove(b, mv);
    MarkEdgeLeaveAfterBlackKingMove(b, mv);
    if constexpr (F == BlackForm::Search) {
        if (BlackKingMoveDrawsPawnEnding(b)) return -1;
    }

    b.m_LastMove = mv;
    b.m_chWhiteCheck = int8_t(UncoveredChecker<false>(b, TLazyOccupied(a), b.WhiteKingSquare(), from, to));
    return FinishBlackMove<F>(b, from, to, BK, captured, 0);
}

// Every black move but a king step, with the full tests: the null move,
// castling, men's moves, promotions and en passant.
template <BlackForm F> [[gnu::noinline]] int8_t MakeBlackOtherMove(TChessboard& b, TMove& mv, bool legalityKnown) {
    TSearchData* sd = b.m_pSearchData;
    uint8_t* a = b.m_aBoard;
    const int from = mv.from, to = mv.to;

    if (from == to) {
        // The window's pass clears the depth mark of the ply it passes from.
        const uint16_t before = b.m_nPlies;
        --b.m_nPlies;
        const uint16_t marked = F == BlackForm::Window ? before : b.m_nPlies;
        if (marked < kStackRecords) sd->m_aDepthMark[marked] = 0; // past the last ply: no mark
        b.m_LastMove = mv;
        b.m_chWhiteCheck = -1;
        return 1;
    }

    const int ff = from & 7, tf = to & 7;
    const uint8_t moving = a[from];
    uint8_t captured = a[to];
    // The occupied squares are read before the move's byte stores and then
    // brought up to date: read right after those stores, the board's words
    // would wait for them to land.
    uint64_t occ = board_geometry::OccupiedSquares(a);
    int captureSquare = to;
    bool enPassant = false;
    if ((moving & KIND_MASK) == PAWN) {
        if ((moving & BLOCKED_PAWN_MARK) && ff == tf) return 0;
        if ((b.m_nHeuristics & SH_USEBLOCKBLACKPAWNSLEVEL) && int(b.m_nPlies) == sd->m_shTempoPlies) return 0;
        enPassant = !captured && ff != tf;
    }
    mv.score = enPassant ? 1 : 0;
    if (enPassant) {
        captureSquare = to + 8;
        captured = a[captureSquare];
        a[captureSquare] = 0;
    }

    const int kind = mv.promo & PROMO_KIND_MASK;
    if (kind) PlaceBlackPromotion(b, to, kind);
    else a[to] = moving;
    a[from] = 0;

    if (moving == BK && ff == 4 && Abs(tf - ff) > 1 && !CastleBlackRook(b, tf)) return 0;

    if (captured) RecordBlackCapture(b, captured, captureSquare, mv);

    // The final board's occupied squares, the castled rook's and the taken pawn's included.
    occ = (occ & ~(uint64_t(1) << from)) | (uint64_t(1) << to);
    if (moving == BK && ff == 4 && Abs(tf - ff) > 1)
        occ = (occ & ~(uint64_t(1) << (tf == 6 ? 63 : 56))) | (uint64_t(1) << (tf == 6 ? 61 : 59));
    if (enPassant) occ &= ~(uint64_t(1) << captureSquare);
    TLazyOccupied occupied(occ);
    if (moving != BK) {
        if (!legalityKnown && OwnKingExposed<false>(b, occupied, from, enPassant ? captureSquare : -1)) return 0;
    } else {
        const int8_t king = MoveBlackKing<F>(b, mv, legalityKnown);
        if (king <= 0) return king;
    }

    b.m_LastMove = mv;
    b.m_chWhiteCheck = CheckStateAfterMove<false>(b, occupied, from, to, enPassant);
    return FinishBlackMove<F>(b, from, to, moving, captured, kind);
}

// A piece's move or capture (no king, no pawn) with the full tests:
// MakeBlackOtherMove's steps for that move alone, the commonest move of the
// levels that make their replies without a summary. Without the rarer moves'
// branches and calls it keeps its values in registers.
template <BlackForm F> [[gnu::noinline]] int8_t MakeBlackPieceMove(TChessboard& b, TMove& mv, bool legalityKnown) {
    uint8_t* a = b.m_aBoard;
    const int from = mv.from, to = mv.to;
    const uint8_t moving = a[from];
    const uint8_t captured = a[to];
    // Read before the move's byte stores, as MakeBlackOtherMove reads them.
    uint64_t occ = board_geometry::OccupiedSquares(a);
    mv.score = 0;
    a[to] = moving;
    a[from] = 0;
    if (captured) RecordBlackCapture(b, captured, to, mv);
    occ = (occ & ~(uint64_t(1) << from)) | (uint64_t(1) << to);
    TLazyOccupied occupied(occ);
    if (!legalityKnown && OwnKingExposed<false>(b, occupied, from, -1)) return 0;
    b.m_LastMove = mv;
    b.m_chWhiteCheck = CheckStateAfterPieceMove<false>(b, occupied, from, to);
    return FinishBlackMove<F>(b, from, to, moving, captured, 0);
}

// Every black move the common lane of MakeBlackMoveT leaves: the null move,
// king moves, promotions, en passant, Black in check or a mover that may be
// pinned (legality not vouched for), and positions without a summary. King
// steps go their own way at once, before any register is saved for the rest.
template <BlackForm F>
[[gnu::always_inline]] inline int8_t MakeBlackMoveInFull(TChessboard& b, TMove& mv, bool legalityKnown) {
    const int from = mv.from, to = mv.to;
    const uint8_t moving = b.m_aBoard[from];
    const bool promotes = (mv.promo & PROMO_KIND_MASK) != 0;
    if (moving == BK) {
        if (from != to && Abs((to & 7) - (from & 7)) <= 1 && !promotes) return MakeBlackKingStep<F>(b, mv, legalityKnown);
    } else if constexpr (F == BlackForm::Search) {
        // A piece's move; pawns (en passant, promotions) and the null move go the full way.
        if ((moving & KIND_MASK) != PAWN && from != to && !promotes) return MakeBlackPieceMove<F>(b, mv, legalityKnown);
    }
    return MakeBlackOtherMove<F>(b, mv, legalityKnown);
}

// A man's plain move or capture that the summary answers: the steps of
// MakeBlackMoveInFull without its line tests, `check` the white king's state.
// `PlainEnd`: the move's end is FinishPlainBlackMove's (no capture, the
// summary's fact for a fresh copy of its node).
template <BlackForm F, bool Capture, bool CallerMarksDepth = false, bool PlainEnd = false>
[[gnu::always_inline]] inline int8_t PlayBlackManMove(TChessboard& b, TMove& mv, uint32_t word, int8_t check) {
    uint8_t* a = b.m_aBoard;
    const int from = word & 0xFF, to = (word >> 8) & 0xFF;
    const uint8_t moving = a[from];
    const uint8_t captured = Capture ? a[to] : 0;
    mv.score = 0;
    a[to] = moving;
    a[from] = 0;
    if (Capture) RecordBlackCapture(b, captured, to, mv);
    StoreLastMove(b, word & 0xFFFFFF);
    b.m_chWhiteCheck = check;
    if constexpr (PlainEnd) return FinishPlainBlackMove(b);
    return FinishBlackMove<F, CallerMarksDepth>(b, from, to, moving, captured, 0);
}
template <BlackForm F, bool CallerMarksDepth = false>
[[gnu::noinline]] int8_t PlayBlackManCapture(TChessboard& b, TMove& mv, uint32_t word, int8_t check) {
    return PlayBlackManMove<F, true, CallerMarksDepth>(b, mv, word, check);
}

// The short lane's choice for a board that the summary fits, Black out of
// check or the legality vouched for; `stop` the summary's slow men, and its
// pinned ones unless the legality is vouched for. `CallerMarksDepth`: as
// FinishBlackMove takes it, for the man's moves of this lane (the others
// clear the mark themselves). `TrustEnd`: the board is a fresh copy of the
// summary's node, linked to it, so the summary's fact on the end of a plain
// move holds for it.
template <BlackForm F, bool CallerMarksDepth = false, bool TrustEnd = false>
[[gnu::always_inline]] inline int8_t MakeBlackMoveOnSummary(TChessboard& b, TMove& mv, bool legalityKnown,
                                                           const TMoveSummary& summary, uint64_t stop) {
    const uint8_t* a = b.m_aBoard;
    const uint32_t word = mv.AsU32();
    const int from = word & 0xFF, to = (word >> 8) & 0xFF;
    const uint8_t moving = a[from];
    const uint8_t captured = a[to];
    if (from == to || moving == BK || (word & (uint32_t(PROMO_KIND_MASK) << 16)) || ((stop >> from) & 1))
        return MakeBlackMoveInFull<F>(b, mv, legalityKnown);
    if ((moving & KIND_MASK) == PAWN) {
        const bool straight = ((from ^ to) & 7) == 0;
        if ((moving & BLOCKED_PAWN_MARK) && straight) return 0;
        if ((b.m_nHeuristics & SH_USEBLOCKBLACKPAWNSLEVEL) && int(b.m_nPlies) == b.m_pSearchData->m_shTempoPlies)
            return 0;
        if (!captured && !straight) return MakeBlackOtherMove<F>(b, mv, legalityKnown);
    }
    const int8_t check = CheckFromSummary(summary, moving, to);
    if (captured) return PlayBlackManCapture<F, CallerMarksDepth>(b, mv, word, check);
    if constexpr (TrustEnd) {
        // The bits FinishBlackMove reads first, as the copy has them now.
        if (summary.m_bPlainBlackEnd && !(b.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) &&
            !(b.m_nFlags114 & (F114_THIN_WHITE_MATERIAL | F114_WRONG_BISHOP)))
            return PlayBlackManMove<F, false, CallerMarksDepth, true>(b, mv, word, check);
    }
    return PlayBlackManMove<F, false, CallerMarksDepth>(b, mv, word, check);
}

// The short lane needs a summary that fits the board and Black out of check
// (or the legality vouched for).
inline bool BlackLaneOpen(const TChessboard& b, bool legalityKnown, const TMoveSummary* summary) {
    return summary && (legalityKnown || b.m_chBlackCheck < 0) && SummaryFits(*summary, b, BLACK);
}
inline uint64_t BlackLaneStop(const TMoveSummary& summary, bool legalityKnown) {
    return summary.m_nSlowFrom | (legalityKnown ? 0 : summary.m_nPinned);
}

// With a summary that fits the board, a man's plain move or capture, Black
// not in check (or the legality vouched for), the man on no line the summary
// marks, takes the short lane; everything else the full way.
// `Fits`: the caller vouches that a summary it passes fits the board (see
// MakeBlackMove); only Black's check state is still read.
template <BlackForm F, bool Fits = false>
int8_t MakeBlackMoveT(TChessboard& b, TMove& mv, bool legalityKnown, const TMoveSummary* summary) {
    if constexpr (Fits) {
        assert(!summary || SummaryFits(*summary, b, BLACK));
        if (!summary || !(legalityKnown || b.m_chBlackCheck < 0)) return MakeBlackMoveInFull<F>(b, mv, legalityKnown);
    } else {
        if (!BlackLaneOpen(b, legalityKnown, summary)) return MakeBlackMoveInFull<F>(b, mv, legalityKnown);
    }
    // Only the search form's vouching callers make each move on a fresh copy of the summarized node.
    constexpr bool kTrustEnd = Fits && F == BlackForm::Search;
    return MakeBlackMoveOnSummary<F, false, kTrustEnd>(b, mv, legalityKnown, *summary,
                                                       BlackLaneStop(*summary, legalityKnown));
}

// The search form's maker for a caller that summarized the node.
template <bool Fits>
[[gnu::noinline]] int8_t MakeSummarizedBlackMove(TChessboard& b, TMove& mv, bool legalityKnown,
                                                 const TMoveSummary& summary) {
    return MakeBlackMoveT<BlackForm::Search, Fits>(b, mv, legalityKnown, &summary);
}

} // namespace

bool BlackManMoveEndsPlainly(const TChessboard& node) {
    // FinishBlackMove's other tests for such a move on the copy, one ply
    // fewer, its parent's last move the node's.
    const int whiteKind = node.m_LastMove.Kind();
    if (whiteKind == BISHOP || whiteKind == KNIGHT) return false;
    return !SingleQueenSwitchMayApply(node, uint16_t(node.m_nPlies - 1));
}

void UpdateCountsForBlackPromotion(TChessboard& b, int kind) {
    --b.m_aPieceCounts[CNT_BP];
    int index = kBlackCountByKind[kind & KIND_MASK];
    if (index >= 0 && index != CNT_BP) ++b.m_aPieceCounts[index];
}

template <bool bMaterialCuts, bool bSummaryFits>
int8_t MakeBlackMove(TChessboard& node, TMove& move, uint8_t bLegalityKnown, const TMoveSummary* summary) {
    if constexpr (bMaterialCuts) {
        // The common call has no summary: it keeps the full maker's lane to itself.
        if (!summary) return MakeBlackMoveInFull<BlackForm::Search>(node, move, bLegalityKnown != 0);
        return MakeSummarizedBlackMove<bSummaryFits>(node, move, bLegalityKnown != 0, *summary);
    }
    else return MakeBlackMoveT<BlackForm::Replay, bSummaryFits>(node, move, false, summary);
}

uint8_t MakeWindowBlackMove(TChessboard& node, TMove& move) {
    return uint8_t(MakeBlackMoveInFull<BlackForm::Window>(node, move, false));
}
template int8_t MakeBlackMove<true>(TChessboard&, TMove&, uint8_t, const TMoveSummary*);
template int8_t MakeBlackMove<true, true>(TChessboard&, TMove&, uint8_t, const TMoveSummary*);
template int8_t MakeBlackMove<false>(TChessboard&, TMove&, uint8_t, const TMoveSummary*);

int CountMadeBlackMoves(TChessboard& node, TMove* moves, int count, const TMoveSummary* summary) {
    constexpr BlackForm F = BlackForm::Replay;
    // Each child starts as a copy of the node, so the node answers for all
    // of them whether the lane is open.
    const bool lane = BlackLaneOpen(node, false, summary);
    const uint64_t stop = lane ? BlackLaneStop(*summary, false) : 0;
    TChessboard& child = *NextStackRecord(node);
    int made = 0;
    if (lane) {
        // Every move that answers 1 clears the same depth mark: cleared once
        // here for the men's moves of the lane, which leave it to this place.
        bool mark = false;
        for (int i = 0; i < count; ++i) {
            child = node;
            child.m_pPrev = &node;
            const int8_t result = MakeBlackMoveOnSummary<F, true>(child, moves[i], false, *summary, stop);
            made += result != 0;
            mark |= result == 1;
        }
        if (mark && node.m_nPlies >= 1 && node.m_nPlies - 1 < kStackRecords)
            node.m_pSearchData->m_aDepthMark[node.m_nPlies - 1] = 0;
        return made;
    }
    for (int i = 0; i < count; ++i) {
        child = node;
        child.m_pPrev = &node;
        made += MakeBlackMoveInFull<F>(child, moves[i], false) != 0;
    }
    return made;
}
