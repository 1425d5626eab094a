#include "search/analysers/forced_mate/forced_mate_entry.h"

#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "search/forcing/remote_king_pattern.h"
#include "chess/predicates/checks/heavy_piece_patterns.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/kings/king_area.h"
#include "chess/predicates/mobility/shut_in_pieces.h"
#include "problems/solving_control.h"
#include "search/analysers/candidate/analyser_services.h"
#include "search/analysers/candidate/line_repetition.h"
#include "search/analysers/kings/piece_blocking.h"
#include "search/findmate/quicker_mate.h"
#include "search/ordering/sort_white_moves.h"
#include "chess/board/piece_kinds.h"

namespace {

bool HasNeighbour(const TChessboard& b, int s, bool (*test)(uint8_t)) {
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = FileOf(s) + df, r = RankOf(s) + dr;
            if ((df || dr) && OnBoard(f, r) && test(b.m_aBoard[SquareOf(f, r)])) return true;
        }
    return false;
}

// The probe's node budget and its stop: a probe cut short by either found
// nothing, whatever it had seen so far.
struct TOrderedProbeBudget {
    uint32_t nodesLeft;
    bool cut = false;

    // Called once per position made. Each costs milliseconds (the quicker-mate
    // test and the full ordering), so the stop is polled every time.
    bool Spend(const TChessboard& node) {
        if (cut) return false;
        if (nodesLeft == 0 || IsStopHeard(node)) cut = true;
        else --nodesLeft;
        return !cut;
    }
};

uint8_t OrderedProbeLevel(TChessboard& node, uint16_t moves, TOrderedProbeBudget& budget);

// The white move on the child succeeds: every legal black reply leads to a
// mate within `moves` - 1 further moves, or Black is mated at once.
bool WhiteMoveMates(TChessboard& child, uint16_t moves, TOrderedProbeBudget& budget) {
    TMove replies[256];
    const int count = GenerateBlackReplies(child, replies);
    int legal = 0;
    for (int i = 0; i < count; ++i) {
        if (!budget.Spend(child)) return false;
        TChessboard& reply = ChildOnNextRecord(child);
        const int8_t made = MakeBlackMove(reply, replies[i], 0);
        if (made == 0) continue;
        if (made < 0) return false;
        ++legal;
        // A repetition of the line's positions needs both sides' castling rights alike.
        if (RepeatsEarlierPosition(reply, ECastlingCompared::BothSides)) return false;
        if (!OrderedProbeLevel(reply, uint16_t(moves - 1), budget)) return false;
    }
    return !budget.cut && (legal > 0 || child.m_chBlackCheck >= 0);
}

uint8_t SearchOrderedMoves(TChessboard& node, uint16_t moves, TOrderedProbeBudget& budget) {
    TMove list[256];
    const uint8_t generated = node.m_chWhiteCheck < 0 ? GenerateAllWhiteMoves(node, list)
                                                      : GenerateWhiteEvasions(node, list);
    int answers = 0;
    uint8_t hints = 0;
    const int count = SortWhiteMoves(&node, generated, list, answers, hints);
    if (node.m_nHeuristics & SH_KEYSQUARE) return 1;
    if (moves == 0) return 0;
    for (int i = 0; i < count; ++i) {
        if (!budget.Spend(node)) return 0;
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeWhiteMove(child, list[i])) continue;
        if (WhiteMoveMates(child, moves, budget)) return 1;
    }
    return 0;
}

uint8_t OrderedProbeLevel(TChessboard& node, uint16_t moves, TOrderedProbeBudget& budget) {
    if (LookForQuickerMate<7>(&node)) return 1;
    return SearchOrderedMoves(node, moves, budget);
}

} // namespace

bool SuitsForcedMateThreatMode(TChessboard& node, uint16_t whiteMaterial, uint16_t blackMaterial,
                               uint8_t flightCount) {
    if ((node.m_nFlags114 & F114_EDGE_MASK) == 0 || flightCount > 3 || blackMaterial < whiteMaterial) return false;
    const uint8_t* n = node.m_aPieceCounts;
    const int officers = n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN];
    if (officers - CountBlockedWhitePieces(node) > 2) return false;
    if (flightCount > 1) {
        int shut = 0;
        for (int s = 0; s < 64; ++s) {
            const uint8_t code = node.m_aBoard[s];
            if ((code == WB && IsWhiteBishopShutIn(node, s)) || (code == WR && IsWhiteRookShutInByBlackPawns(node, s)) ||
                (code == WN && AllKnightSquaresHeldByBlackPawns(node, s)))
                ++shut;
        }
        const int close = KingDistance(node.WhiteKingSquare(), node.BlackKingSquare()) < 3 ? 1 : 0;
        if (close + officers - shut < 2) return false;
    }
    return officers > 1 || CountWhitePawnsNearBlackKing(node) != 0;
}

bool IsBlackRookHemmedIn(TChessboard& node, int square) {
    if (unsigned(square) > 63) return false;
    if (!HasNeighbour(node, square, IsBlackOfficer)) return false;
    if (CountBlackRookEscapeDirections(node, square) != 1) return false;
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_BR] + n[CNT_BQ] < 3) return true;
    if (HasNeighbour(node, square, [](uint8_t c) { return c == BR || c == BQ; })) return true;
    int mobile = 0;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (code == BR && CountBlackRookEscapeDirections(node, s) > 1) ++mobile;
        if (code == BQ && CountBlackQueenEscapeDirections(node, s) > 1) ++mobile;
    }
    return mobile < 2;
}

bool HasHemmedInBlackHeavyPiece(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if (!n[CNT_BQ] && !n[CNT_BR]) return false;
    for (int s = 0; s < 64; ++s) {
        if (node.m_aBoard[s] != BQ || CountBlackQueenEscapeDirections(node, s) != 1) continue;
        int whiteQueen = -1;
        for (int df = -1; df <= 1 && whiteQueen < 0; ++df)
            for (int dr = -1; dr <= 1 && whiteQueen < 0; ++dr) {
                const int f = FileOf(s) + df, r = RankOf(s) + dr;
                if ((df || dr) && OnBoard(f, r) && node.m_aBoard[SquareOf(f, r)] == WQ) whiteQueen = SquareOf(f, r);
            }
        if (whiteQueen < 0) return true;
        uint8_t capturers[kMaxMenPerSide];
        if (ListBlackCapturersOfSquare(node, FileOf(whiteQueen), RankOf(whiteQueen), capturers) < 2) return true;
    }
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == BR && IsBlackRookHemmedIn(node, s)) return true;
    return false;
}

uint8_t FindMateWithOrderedMoves(TChessboard& node, uint16_t moves, uint8_t topLevel) {
    TOrderedProbeBudget budget{kOrderedProbeNodeBudget};
    if (!topLevel) return OrderedProbeLevel(node, moves, budget);
    if (IsMateInOne(node)) return 1;
    TSearchData& sd = *node.m_pSearchData;
    const TChessboard saved = node;
    // The probe's orderings may switch SH_DONTLETFIGUREUNBLOCK on by themselves
    // and mark that in the search data; the mark is the probe's, not the solve's.
    const uint8_t dynamicUnblock = sd.m_bUnblockSwitchedDynamically;
    node.m_nHeuristics |= SH_ASSERTBLACKKINGSURROUNDED;
    node.m_nSubproblemKey = GetSubproblemKey(node);
    const uint8_t result = SearchOrderedMoves(node, moves, budget);
    node = saved;
    sd.m_bUnblockSwitchedDynamically = dynamicUnblock;
    return result;
}
