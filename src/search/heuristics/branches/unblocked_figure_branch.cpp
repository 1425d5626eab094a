#include "search/heuristics/branches/unblocked_figure_branch.h"
#include "chess/board/officer_counts.h"

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/board/trace.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "chess/predicates/kings/king_zone_patterns.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/mobility/cover_mobility.h"
#include "chess/predicates/mobility/unblock_figures.h"
#include "chess/queries/black_pieces_to_square.h"
#include "chess/queries/board_scans.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_geometry.h"
#include "problems/problem.h"
#include "search/analysers/candidate/analyser_services.h"
#include "search/defence/short_mate.h"
#include "search/forcing/forcing_moves.h"
#include "search/heuristics/kings/king_zone_predicates.h"
#include "search/heuristics/mobility/mobility_after_pass.h"
#include "search/heuristics/mobility/unblock_figure_predicates.h"
// The blocked-figure record of the root comes from the analysers.
#include "search/analysers/kings/blocked_figures.h"
#include "search/heuristics/mobility/unblocked_short_mates.h"
#include "search/heuristics/pawns/promotion_resource.h"
#include "search/ordering/frame_board_tests.h"
#include "search/probes/two_ply_node_tests.h"
// The forced-mate level lies above the search: the analysers and the special heuristics call it.
#include "forcedmate/level/forced_mate_level.h" // Calls up: the branch proves its mate with the forced-mate search.
#include "chess/board/square_tests.h"

namespace {

bool Near(int a, int b) { return KingDistance(a, b) <= 1; }

// Black officers lost less White's since the start, as the 8-bit value the
// score steps read (promotions count).
uint8_t PieceGainOfWhite(const TChessboard& n) {
    int start = 0;
    if (n.m_pProblem) {
        const uint8_t* m = n.m_pProblem->m_aStartMaterial;
        start = int(m[SM_BLACK_OFFICERS]) - int(m[SM_WHITE_OFFICERS]);
    }
    return uint8_t(start + WhiteOfficers(n) - BlackOfficers(n));
}

// The black king's flights with the king lifted, so that a line through his
// square counts as open.
uint8_t Flights(const TChessboard& n) { return FlightsWithKingLifted(n); }

// White's last move (the parent's) took something; a null move took nothing.
// Without a grandparent the capture is absent.
bool WhiteLastMoveTook(const TChessboard* parent, uint8_t mask) {
    if (!parent || !parent->m_pPrev) return false;
    const TMove m = parent->m_LastMove;
    if (m.IsNull() || m.to > 63) return false;
    return (parent->m_pPrev->m_aBoard[m.to] & mask) != 0;
}

struct TMoveFacts {
    int from, to;
    bool tookOfficer;
};

// The corner-rook pattern: the black king in a corner, a white rook backed on
// its line next to him towards the centre, and a white bishop or queen behind
// the rook on the same diagonal.
bool HasCornerRookPattern(const TChessboard& n) {
    const int k = n.BlackKingSquare();
    if (!IsCornerSquare(k)) return false;
    if (n.m_aPieceCounts[CNT_WR] + n.m_aPieceCounts[CNT_WQ] < 2) return false;
    const int df = FileOf(k) == 0 ? 1 : -1, dr = RankOf(k) == 0 ? 1 : -1;
    int f = FileOf(k) + df, r = RankOf(k) + dr;
    const int s = SquareOf(f, r);
    if (n.m_aBoard[s] != WR || !IsSquareOnWhiteMajorLine(n, f, r)) return false;
    for (f += df, r += dr; OnBoard(f, r); f += df, r += dr) {
        const uint8_t c = n.m_aBoard[SquareOf(f, r)];
        if (c) return IsWhiteBishopOrQueen(c);
    }
    return false;
}

// Every figure other than `self` is taken or stands near its listed square.
bool OtherFiguresInPlace(const TChessboard& n, const TSearchData& sd, int self) {
    const int count = sd.m_nUnblockFigures < 8 ? sd.m_nUnblockFigures : 8;
    if (count < 2) return true;
    for (int j = 0; j < count; ++j) {
        if (j == self) continue;
        const uint8_t s = n.m_aFigureSquares[j], listed = sd.m_aUnblockSquares[j];
        if (s == NO_SQUARE) continue;
        if (s > 63 || listed > 63 || !Near(s, listed)) return false;
    }
    return true;
}

enum class TProbeKind { ForcedReply3, MateInTwo3, MateInTwo5 };

// A short mate search of the node on a copy of at most three (five) plies;
// long nodes with the other figures at home ask the two-ply pre-test instead.
// 2: the pre-test's undecided answer; other non-zero: found; 0: not found.
uint8_t Probe(TChessboard& node, const TSearchData& sd, int self, TProbeKind kind) {
    const int cap = kind == TProbeKind::MateInTwo5 ? 5 : 3;
    auto tester = [kind](TChessboard& b) -> uint8_t {
        switch (kind) {
        case TProbeKind::ForcedReply3: return FindForcedReplyMateInTwo(b) ? 1 : 0;
        case TProbeKind::MateInTwo3: return FindMateInTwoCached(b) ? 1 : 0;
        default: return FindMateInTwoOrThreeCached(b) ? 1 : 0;
        }
    };
    if (node.m_nPlies == 0) return 0;
    if (node.m_nPlies == 1) return IsMateInOne(node) ? 1 : 0;
    if (node.m_nPlies <= cap) return tester(node);
    TChessboard& copy = *NextStackRecord(node);
    copy = node; // the copy keeps the node's parent: it stands in the node's place
    copy.m_nPlies = uint16_t(cap);
    if (node.m_nPlies >= 8 && OtherFiguresInPlace(node, sd, self)) {
        // The pre-test of the same move source: White's checks with a single
        // forced reply for the forced-reply search, all of White's moves for
        // the mate in two, and the deep form for the five-ply copy.
        switch (kind) {
        case TProbeKind::ForcedReply3: return TwoPlyNodeTestByChecks(copy);
        case TProbeKind::MateInTwo3: return TwoPlyNodeTest(copy);
        default: return TwoPlyNodeTestDeep(copy);
        }
    }
    return tester(copy);
}

enum class TStep { Next, Accept, Cut, NotFound };

// A probe's result: 2 sets the undecided mark; found accepts unless the mark
// is set (or accepting is not allowed); not found is left to the caller.
TStep ReadProbe(uint8_t result, bool& undecided, bool mayAccept = true) {
    if (result == 2) {
        undecided = true;
        return TStep::Next;
    }
    if (result) return (undecided || !mayAccept) ? TStep::Next : TStep::Accept;
    return TStep::NotFound;
}

// A failed search for a pawn, bishop or knight figure: a figure that guarded
// the king's neighbourhood from a defender's square may leave it when White
// then has a forced mate; otherwise only a quiet mate threat saves the line.
TStep ClosingRule(TChessboard& node, const TMoveFacts& mv, uint8_t flights) {
    TChessboard* parent = node.m_pPrev;
    if (node.m_nPlies >= 7 && parent) {
        const uint8_t root = TraceSquareBackThroughMoves(node, mv.to);
        const uint8_t count = DefenderSquareCount(node);
        const uint8_t* defenders = DefenderSquares(node);
        bool listed = false;
        for (int j = 0; j < count && !listed; ++j) listed = defenders[j] == root;
        if (listed && GetSquareGuardInfo(*parent, mv.from) && !GetSquareGuardInfo(node, mv.to) && flights <= 1 &&
            CountWhiteAttackersOfKingZone(node, false) >= 2 && CountSafeWhiteMoves(node) != 0 &&
            FindForcedMateLevel<ffm_keys::kStandAloneDepth3>(&node, 4) != 0)
            return TStep::Next;
    }
    return FindQuietThreatMate(node) ? TStep::Next : TStep::Cut;
}

TStep AfterSearch(TStep s, TChessboard& node, const TMoveFacts& mv, uint8_t flights) {
    return s == TStep::NotFound ? ClosingRule(node, mv, flights) : s;
}

void MarkFigureReply(TMove* reply) {
    if (reply) reply->promo |= MOVE_MARK_80;
}

int8_t Score(TChessboard& node) {
    const uint8_t g = PieceGainOfWhite(node);
    if (g <= 1) return int8_t(HasWhitePromotionResource(node) ? g + 1 : g);
    return int8_t(g);
}

bool EnPrise(const TChessboard& node, int sq) {
    return CanWhitePawnCaptureOnSquare(node, FileOf(sq), RankOf(sq)) ||
           (IsAttackedByWhite(node, FileOf(sq), RankOf(sq)) && !IsSquareAttackedByBlack(node, FileOf(sq), RankOf(sq)));
}

// A rook or queen figure has moved.
TStep JudgeHeavyFigure(TChessboard& node, TMove* reply, const TSearchData& sd, int i, const TMoveFacts& mv,
                       uint8_t flights, bool& undecided) {
    const uint8_t listed = sd.m_aUnblockSquares[i];
    const int f = FileOf(mv.to), r = RankOf(mv.to);
    if (IsCornerSquare(mv.to) && !mv.tookOfficer) return TStep::Next;
    if (listed < 64 && Near(mv.to, listed)) return TStep::Next;
    if (DefenderSquaresConfirmed(node) && listed < 64) {
        const uint8_t count = DefenderSquareCount(node);
        const uint8_t* defenders = DefenderSquares(node);
        for (int j = 0; j < count; ++j) {
            if (defenders[j] != listed) continue;
            const TChessboard* gp = node.m_pPrev ? node.m_pPrev->m_pPrev : nullptr;
            const uint8_t before = gp ? gp->m_aFigureSquares[i] : NO_SQUARE;
            if (before < 64 && Near(before, listed)) return TStep::Next;
            break;
        }
    }
    if (HasCornerRookPattern(node)) return TStep::Next;
    if (!mv.tookOfficer &&
        (CanWhitePawnCaptureOnSquare(node, f, r) ||
         (IsAttackedByWhite(node, f, r) &&
          (!IsSquareAttackedByBlack(node, f, r) || CanWhiteCaptureOnSquareKeepingPromotion(node, mv.to))))) {
        MarkFigureReply(reply);
        return TStep::Next;
    }
    const int8_t score = Score(node);
    int near = 0;
    bool search = score <= 0;
    if (!search) {
        near = CountBlackOfficersNearKing(node, mv.to);
        if (score == 1) {
            search = flights >= 2;
        } else if (node.m_nHeuristics & SH_SEASNAKE) {
            MarkFigureReply(reply);
            return TStep::Next;
        }
    }
    if (search) {
        if (FindCheckingMateWithSacrifice(node)) return TStep::Next;
        const TStep s = ReadProbe(Probe(node, sd, i, TProbeKind::ForcedReply3), undecided);
        if (s != TStep::NotFound) return s;
        return FindQuietThreatMate(node) ? TStep::Next : TStep::Cut;
    }
    // Material step.
    const bool crowded = near > 0 || CountWhitePiecesNearBlackKing(node, 1) < 2 || CountWhitePiecesNearBlackKing(node, 2) < 3;
    if (!crowded || HasCheckLeavingOneDefence(node)) return TStep::Next;
    const TStep s = ReadProbe(Probe(node, sd, i, TProbeKind::MateInTwo3), undecided);
    if (s != TStep::NotFound) return s;
    if (node.m_nPlies < 5 || node.m_aPieceCounts[CNT_WQ] < 2 || CountWhiteQueensNearBlackKing(node) < 2 ||
        !IsShortMate(node))
        return TStep::Cut;
    return TStep::Next;
}

// The figure stood between the key white figure and the black king as the
// only guard of the blocker's square, and its move keeps the line shut.
bool KeepsKeyLine(TChessboard& node, const TMoveFacts& mv) {
    if (!(node.m_nHeuristics & SH_KEYWHITEFIGURE) || node.m_chWhiteCheck != -1) return false;
    TChessboard* parent = node.m_pPrev;
    if (!parent) return false;
    uint8_t key[2];
    FindKeyWhiteFigure(node, key);
    // The key figure's blocker square is the second square of its set-up.
    const uint8_t k = key[0], b = node.m_pSearchData ? node.m_pSearchData->m_nKeyWhiteFigureSquare2 : uint8_t(NO_SQUARE);
    if (k > 63 || b > 63 || !IsBlackPiece(node.m_aBoard[b])) return false;
    const int bk = node.BlackKingSquare();
    uint8_t guards[16];
    int n = FindBlackPiecesThatCanGoTo(*parent, FileOf(b), RankOf(b), guards);
    const int pbk = parent->BlackKingSquare();
    if (KingDistance(pbk, b) == 1 && !IsAttackedByWhiteWithout(*parent, FileOf(b), RankOf(b), mv.from)) {
        if (n < 16) guards[n] = uint8_t(pbk);
        ++n;
    }
    if (n != 1 || guards[0] != mv.from) return false;
    if (!IsSquareBetween(mv.to, k, bk)) return false;
    const int df = FileOf(bk) - FileOf(b), dr = RankOf(bk) - RankOf(b);
    if (KingDistance(b, bk) <= 1) return false;
    if (df != 0 && dr != 0 && df != dr && df != -dr) return false;
    const int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
    int met = 0;
    bool figureMet = false;
    for (int f = FileOf(b) + sf, r = RankOf(b) + sr; SquareOf(f, r) != bk; f += sf, r += sr) {
        const int s = SquareOf(f, r);
        if (node.m_aBoard[s]) {
            ++met;
            figureMet = figureMet || s == mv.to;
        }
    }
    if (met != 1 || !figureMet) return false;
    return !PieceAttacksSquare(node, k, mv.to);
}

int KingZoneCover(const TChessboard& node) {
    return CountWhitePiecesCoveringKingZone(node) + (KingDistance(node.WhiteKingSquare(), node.BlackKingSquare()) < 4 ? 1 : 0);
}

// A pawn, bishop or knight figure has moved.
TStep JudgeLightFigure(TChessboard& node, TMove* reply, TSearchData& sd, int i, const TMoveFacts& mv,
                       uint8_t flights, bool fewFlights, bool& undecided) {
    TChessboard* parent = node.m_pPrev;
    const uint8_t piece = node.m_aBoard[mv.to];
    if ((piece & KIND_MASK) == PAWN && fewFlights) return TStep::Next;
    if ((node.m_nHeuristics & SH_KEEPKINGONTHEEDGE) && sd.m_bEdgeStrict) {
        if (CountBlackMajorUnblockFigures(node) < node.m_aPieceCounts[CNT_BR] + node.m_aPieceCounts[CNT_BQ] ||
            WhiteLastMoveTook(parent, ROOK))
            return TStep::Next;
    }
    TMove move = node.m_LastMove;
    const bool counted = mv.tookOfficer && !CanWhitePawnBackUpSquare(node, mv.to) &&
                         !(parent && IsForcedBlackMove(*parent, &move));
    if (!counted && IsEdgeSquare(mv.to) && !(node.m_nHeuristics & SH_SWEEPINGWHITEROOK)) return TStep::Next;
    const uint8_t listed = sd.m_aUnblockSquares[i];
    if (listed < 64 && Near(mv.to, listed)) return TStep::Next;
    if (KeepsKeyLine(node, mv)) return TStep::Next;

    const uint8_t gain = PieceGainOfWhite(node);
    if (node.m_aPieceCounts[CNT_WQ] && BlackKingOnEdge(node) && WhiteOfficers(node) >= 2 &&
        CountMobileBlackQueens(node) + CountMobileBlackRooks(node) ==
            node.m_aPieceCounts[CNT_BQ] + node.m_aPieceCounts[CNT_BR] &&
        int8_t(gain) >= 1) {
        const TChessboard* gp = parent ? parent->m_pPrev : nullptr;
        if (gp) {
            const TMove w = parent->m_LastMove;
            if (w.IsNull() || (w.to < 64 && gp->m_aBoard[w.to] == EMPTY)) parent->m_aFigureSquares[i] = NO_SQUARE;
        }
        return TStep::Next;
    }
    const bool p = EnPrise(node, mv.to);
    if (p && !counted) {
        MarkFigureReply(reply);
        return TStep::Next;
    }
    if (node.m_nPlies >= 2 && p && CanWhitePawnMoveToSquareWin(node, mv.to)) return TStep::Next;
    if (HasCornerRookPattern(node)) return TStep::Next;
    const int8_t score = Score(node);
    int near = -1;
    if (score >= 1) {
        near = CountBlackOfficersNearKing(node, mv.to);
        if (score >= 2 && (node.m_nHeuristics & SH_SEASNAKE)) return TStep::Next;
    }
    const bool hasQueen = node.m_aPieceCounts[CNT_WQ] != 0;
    if (near < score && score - near - flights >= 1) {
        if (near == 0 && CountWhitePiecesNearBlackKing(node, 1) >= 2 && CountWhitePiecesNearBlackKing(node, 2) >= 3)
            return TStep::Next;
        const int k = KingZoneCover(node);
        const int e = BlackOfficers(node) - sd.m_nUnblockFigures;
        if (HasCheckLeavingOneDefence(node)) return undecided ? TStep::Next : TStep::Accept;
        const uint8_t result = (k < 4 || e >= 2) ? Probe(node, sd, i, TProbeKind::MateInTwo3)
                                                 : Probe(node, sd, i, TProbeKind::MateInTwo5);
        return AfterSearch(ReadProbe(result, undecided), node, mv, flights);
    }
    if (hasQueen) {
        if (score >= 1 && WhiteOfficers(node) >= 2) {
            const int bk = node.BlackKingSquare();
            const uint8_t king = node.m_aBoard[bk];
            node.m_aBoard[bk] = EMPTY;
            int free = 0;
            for (int df = -1; df <= 1; ++df)
                for (int dr = -1; dr <= 1; ++dr) {
                    const int nf = FileOf(bk) + df, nr = RankOf(bk) + dr;
                    if ((df == 0 && dr == 0) || nf < 1 || nf > 6 || nr < 1 || nr > 6) continue;
                    if (IsBlackPiece(node.m_aBoard[SquareOf(nf, nr)])) continue;
                    if (!IsSquareAttackedByWhite(node, nf, nr)) ++free;
                }
            node.m_aBoard[bk] = king;
            if (free < 2 && (node.m_nPlies < 2 || CountSafeWhiteMoves(node) != 0)) return TStep::Next;
        }
        if (!BlackKingOnEdge(node) || counted) {
            if (HasCheckLeavingOneDefence(node)) return TStep::Next;
            return AfterSearch(ReadProbe(Probe(node, sd, i, TProbeKind::ForcedReply3), undecided), node, mv, flights);
        }
        const int k = KingZoneCover(node);
        const int e = BlackOfficers(node) - sd.m_nUnblockFigures;
        if (HasCheckLeavingOneDefence(node)) return TStep::Next;
        const uint8_t result = (k < 4 || e >= 2) ? Probe(node, sd, i, TProbeKind::MateInTwo3)
                                                 : Probe(node, sd, i, TProbeKind::MateInTwo5);
        return AfterSearch(ReadProbe(result, undecided, false), node, mv, flights);
    }
    if (HasCheckLeavingOneDefence(node)) return TStep::Next;
    if (BlackKingOnEdge(node) && WhiteLastMoveTook(parent, COLOUR_MASK))
        return AfterSearch(ReadProbe(Probe(node, sd, i, TProbeKind::MateInTwo3), undecided), node, mv, flights);
    return AfterSearch(ReadProbe(Probe(node, sd, i, TProbeKind::ForcedReply3), undecided), node, mv, flights);
}

} // namespace

TBranchVerdict RunUnblockedFigureBranch(TChessboard& node, TMove* reply, bool& undecided) {
    TSearchData* psd = node.m_pSearchData;
    if (!psd) return TBranchVerdict::HandOn;
    TSearchData& sd = *psd;
    // The flights are counted when a rule first reads them: most calls find no figure moved.
    constexpr uint8_t kNotCounted = 0xFF;
    uint8_t flights = kNotCounted;
    if (sd.m_bBlackPawnBlockade && BlackOfficers(node) < 2) {
        flights = Flights(node);
        if (flights <= 1) return TBranchVerdict::HandOn;
    }

    if (WhiteOfficers(node) == 0) {
        const int s = int8_t(FindLastWhitePawnSquare(node));
        if (s < 40 && (s < 32 || HasMobileBlackPiece(node) > 0)) return TBranchVerdict::Cut;
    }

    const TChessboard* parent = node.m_pPrev;
    TMoveFacts mv{node.m_LastMove.from, node.m_LastMove.to, false};
    if (mv.from > 63 || mv.to > 63) return TBranchVerdict::HandOn;
    mv.tookOfficer = parent && (parent->m_aBoard[mv.to] & KIND_MASK) >= 4;
    const int count = sd.m_nUnblockFigures < 8 ? sd.m_nUnblockFigures : 8;

    if (!sd.m_bUnblockEff) {
        for (int i = 0; i < count; ++i) {
            const uint8_t listed = sd.m_aUnblockSquares[i];
            if (listed & 0x80 || listed != mv.from) continue;
            bool first = true;
            for (const TChessboard* a = parent; a && a->m_pPrev && first; a = a->m_pPrev)
                first = a->m_LastMove.to != listed;
            if (!first) continue;
            if (FindMateBySafeMoves(node, 7)) return TBranchVerdict::Accept;
            if (!mv.tookOfficer && !IsSquareAttackedByBlack(node, FileOf(mv.to), RankOf(mv.to)) &&
                IsAttackedByWhite(node, FileOf(mv.to), RankOf(mv.to)))
                continue;
            return TBranchVerdict::Cut;
        }
        return TBranchVerdict::HandOn;
    }

    for (int i = 0; i < count; ++i) {
        const uint8_t s = node.m_aFigureSquares[i];
        if (s == NO_SQUARE || s != mv.to) continue;
        sd.m_nMovedFigure = uint8_t(i);
        if (flights == kNotCounted) flights = Flights(node);
        const bool fewFlights = sd.m_bBlackPawnBlockade && node.m_aPieceCounts[CNT_BP] < 5 && flights <= 1;
        const TStep step = (node.m_aBoard[mv.to] & ROOK)
                               ? JudgeHeavyFigure(node, reply, sd, i, mv, flights, undecided)
                               : JudgeLightFigure(node, reply, sd, i, mv, flights, fewFlights, undecided);
        if (step == TStep::Cut) return TBranchVerdict::Cut;
        if (step == TStep::Accept) return TBranchVerdict::Accept;
    }
    return TBranchVerdict::HandOn;
}
