#include "search/heuristics/branches/lines_checks_losses.h"

#include "chess/board/captured_man.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "problems/problem.h"
#include "search/analysers/candidate/safe_white_move.h"
#include "search/defence/material_counters.h"
#include "search/findmate/quicker_mate.h"
#include "search/heuristics/kings/king_edge_helpers.h"
#include "search/heuristics/relaxation_predicates.h"
#include "search/probes/heuristic_patterns.h"

namespace {

constexpr uint16_t kDeferredEdgeCheck = 0x100;
constexpr uint16_t kOfficerLostAbove = 0x2000;

bool IsLineOfficerCode(uint8_t code) {
    return code != EMPTY && (code & KIND_MASK) >= BISHOP;
}

void MarkLineReply(TMove* reply) {
    if (reply) reply->promo |= 0x80;
}

// The black king stands where the edge heuristic applies: on the edge, or on
// one of the inner corner squares b2, b7, g2, g7.
bool KingWithinEdgeSetting(const TChessboard& node) {
    const int f = g_aEdgeDistance[node.m_chBlackKingFile & 7], r = g_aEdgeDistance[node.m_chBlackKingRank & 7];
    return f == 0 || r == 0 || (f == 1 && r == 1);
}

template <int Budget> int8_t QuickerMateWithEdgeSetting(TChessboard& node) {
    TSearchData* data = node.m_pSearchData;
    if (!data || !KingWithinEdgeSetting(node)) return LookForQuickerMate<Budget>(&node) ? 1 : 0;
    const uint32_t word = node.m_nHeuristics, key = node.m_nSubproblemKey;
    const uint16_t deferred = node.m_nFlags114 & kDeferredEdgeCheck;
    const uint8_t corner = data->m_bEdgeInclCorner, strict = data->m_bEdgeStrict,
                  almost = data->m_bEdgeAlmostStrict, lead = data->m_nWithinEdgeC, a = data->m_bWithinEdgeA;
    node.m_nHeuristics = word | SH_KEEPKINGONTHEEDGE;
    data->m_bEdgeInclCorner = 1;
    data->m_bEdgeStrict = data->m_bEdgeAlmostStrict = 0;
    data->m_nWithinEdgeC = 0;
    data->m_bWithinEdgeA = 0;
    node.m_nFlags114 &= uint16_t(~kDeferredEdgeCheck);
    node.m_nSubproblemKey = GetSubproblemKey(node);
    const bool mate = LookForQuickerMate<Budget>(&node);
    node.m_nHeuristics = word;
    node.m_nSubproblemKey = key;
    data->m_bEdgeInclCorner = corner;
    data->m_bEdgeStrict = strict;
    data->m_bEdgeAlmostStrict = almost;
    data->m_nWithinEdgeC = lead;
    data->m_bWithinEdgeA = a;
    node.m_nFlags114 |= deferred;
    return mate ? 1 : 0;
}

// The loss stands: with the black king boxed in and White still armed the
// line goes on marked; otherwise it must keep the king to one flight.
TBranchVerdict JudgeStandingLoss(TChessboard& node, TMove* reply) {
    const uint8_t* n = node.m_aPieceCounts;
    const int wOff = WhiteOfficers(node);
    if (!BlackKingHasFlightSquare(node, node.m_chBlackKingFile, node.m_chBlackKingRank) && wOff >= 1 &&
        (n[CNT_WQ] || n[CNT_WR] || n[CNT_WB] + n[CNT_WN] > 1 || n[CNT_WP] > 1)) {
        MarkLineReply(reply);
        return TBranchVerdict::HandOn;
    }
    uint8_t flights;
    {
        TLiftedPiece king(node, node.BlackKingSquare());
        flights = CountBlackKingFlightSquares(node);
    }
    // Any spare move that keeps its piece holds the line, a repeating one too:
    // the search's own repetition rule judges that move later.
    if (flights > 1 || wOff <= 1 || !TestWhiteKingMoveLines(node, 0xFF, 0)) return TBranchVerdict::Cut;
    MarkLineReply(reply);
    return TBranchVerdict::HandOn;
}

} // namespace

int8_t QuickerMateWithEdgeSetting11(TChessboard& node) {
    return QuickerMateWithEdgeSetting<11>(node);
}

int8_t QuickerMateWithEdgeSetting9(TChessboard& node) {
    return QuickerMateWithEdgeSetting<9>(node);
}

// The man that made the last move, read before it: a pawn that promoted on
// the key line walked no line.
static uint8_t KeyLineMover(const TChessboard& node) {
    const TMove& last = node.m_LastMove;
    return node.m_pPrev ? node.m_pPrev->m_aBoard[last.from] : node.m_aBoard[last.to];
}

TBranchVerdict RunKeyLineBranch(TChessboard& node, TMove*, bool&) {
    if (!node.m_pProblem) return TBranchVerdict::HandOn;
    const int file = node.m_pProblem->m_chKeyLineFile;
    const TMove last = node.m_LastMove;
    if (file < 0 || file > 7 || last.from > 63 || last.to > 63) return TBranchVerdict::HandOn;
    if (FileOf(last.from) == file && FileOf(last.to) == file && (KeyLineMover(node) & ROOK))
        return TBranchVerdict::Cut;
    return TBranchVerdict::HandOn;
}

TBranchVerdict RunKeyDiagonalBranch(TChessboard& node, TMove*, bool&) {
    if (!node.m_pProblem) return TBranchVerdict::HandOn;
    const uint16_t pair = uint16_t(node.m_pProblem->m_shKeyDiagonal);
    const TMove last = node.m_LastMove;
    // Without both squares there is no line to keep Black off.
    if ((pair & 0xC0) || pair > 0x3FFF || last.from > 63 || last.to > 63) return TBranchVerdict::HandOn;
    if (AreOnCommonDiagonal(node, last.from, pair) && AreOnCommonDiagonal(node, last.to, pair) &&
        (KeyLineMover(node) & BISHOP))
        return TBranchVerdict::Cut;
    return TBranchVerdict::HandOn;
}

TBranchVerdict RunQueenCheckTwiceBranch(TChessboard& node, TMove*, bool&) {
    const TMove last = node.m_LastMove;
    if (node.m_chWhiteCheck == -1 || last.to > 63 || node.m_aBoard[last.to] != BQ) return TBranchVerdict::HandOn;
    const TChessboard* parent = node.m_pPrev;
    const TChessboard* grand = parent ? parent->m_pPrev : nullptr;
    const TChessboard* h = grand ? grand->m_pPrev : nullptr;
    // The queen checked the move before as well, from where it has just left.
    if (!h || !(grand->m_chWhiteCheck == 64 || grand->m_chWhiteCheck == int8_t(last.from)))
        return TBranchVerdict::HandOn;
    const int to = last.to;
    const bool edge = to < 9 || to > 54 || FileOf(to) == 0 || FileOf(to) == 7;
    if (edge && KingDistance(last.from, to) <= 1) return TBranchVerdict::HandOn;
    const uint8_t queens = node.m_aPieceCounts[CNT_WQ];
    if (!(queens <= 1 && KingDistance(node.WhiteKingSquare(), node.BlackKingSquare()) > 2)) {
        // Only a third check in a row is looked at more closely.
        const TChessboard* third = h->m_pPrev;
        if (!third || !third->m_pPrev || third->m_chWhiteCheck == -1) return TBranchVerdict::HandOn;
    }
    if (IsQueenPawnSeventhRankPattern(node) && !IsBlackQueenCheckingRepeatedly(node)) return TBranchVerdict::HandOn;
    if (IsLastMovedPieceEnPrise(node)) return TBranchVerdict::HandOn;
    if (queens <= 1) return TBranchVerdict::Cut;
    uint8_t taker;
    return CanWhiteCaptureOnSquare(node, FileOf(to), RankOf(to), taker) ? TBranchVerdict::HandOn
                                                                        : TBranchVerdict::Cut;
}

TBranchVerdict RunDontLoseFiguresBranch(TChessboard& node, TMove* reply, bool&) {
    if (node.m_nFlags114 & kOfficerLostAbove)
        return BlackKingHasFlightSquare(node, node.m_chBlackKingFile, node.m_chBlackKingRank) ? TBranchVerdict::Cut
                                                                                             : TBranchVerdict::HandOn;
    const TChessboard* parent = node.m_pPrev;
    const TMove last = node.m_LastMove;
    if (!parent || last.IsNull() || last.to > 63) return TBranchVerdict::HandOn;
    const int to = last.to;
    // En passant takes the white pawn beside the black one, not a man on the
    // arrival square: that pawn is lost all the same.
    const uint8_t lost = CapturedMan(*parent, last);
    if (!IsWhitePiece(lost)) return TBranchVerdict::HandOn;
    const bool pawn = (lost & KIND_MASK) == PAWN;
    const TSearchData* data = node.m_pSearchData;
    const uint8_t mode = data ? data->m_nDontLoseFiguresMode : 0;
    bool counts;
    if (mode == 0) {
        const int start = node.m_pProblem ? node.m_pProblem->m_aStartMaterial[SM_WHITE_OFFICERS] : 0;
        const int allowed = data ? data->m_nFiguresAllowedToLose : 0;
        counts = !pawn && WhiteOfficers(node) < start - allowed - 1;
    } else if (mode == 1) {
        counts = true;
    } else {
        counts = !pawn || RankOf(to) >= 5;
    }
    if (!counts) return TBranchVerdict::HandOn;
    // An exchange: White had just taken a black officer on that square.
    const TChessboard* grand = parent->m_pPrev;
    if (grand && IsBlackPiece(grand->m_aBoard[to]) && IsLineOfficerCode(grand->m_aBoard[to]))
        return TBranchVerdict::HandOn;
    if (IsMateInOne(node)) return TBranchVerdict::Accept;

    const uint8_t* n = node.m_aPieceCounts;
    const int bOff = BlackOfficers(node);
    int8_t rescue = 0;
    bool tried = false;
    if (pawn) {
        if (n[CNT_WQ] || n[CNT_WR]) {
            if (bOff == 0) return TBranchVerdict::HandOn;
            rescue = QuickerMateWithEdgeSetting11(node);
            tried = true;
        }
    } else if (bOff == 1) {
        int officer = -1;
        for (int s = 0; s < 64 && officer < 0; ++s)
            if (IsBlackPiece(node.m_aBoard[s]) && IsLineOfficerCode(node.m_aBoard[s])) officer = s;
        if (officer >= 0 && CanWhiteTakePieceOn(node, officer)) {
            rescue = QuickerMateWithEdgeSetting9(node);
            tried = true;
        }
    } else if (bOff == 0) {
        rescue = QuickerMateWithEdgeSetting9(node);
        tried = true;
    }
    if (tried && rescue > 0) return TBranchVerdict::Accept;
    if (tried && rescue < 0) return TBranchVerdict::HandOn;
    return JudgeStandingLoss(node, reply);
}
