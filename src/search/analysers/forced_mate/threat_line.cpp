#include "search/analysers/forced_mate/threat_line.h"

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/kings/counts.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/move_lists/piece_lists.h"
#include "chess/queries/covering_finders.h"
#include "chess/queries/square_finders.h"
#include "search/analysers/candidate/safe_white_move.h"
#include "search/analysers/kings/piece_blocking.h"

namespace {

uint8_t ThreatFlightsKingLifted(TChessboard& b) {
    TRawSquareLift lift(b, b.BlackKingSquare());
    return CountBlackKingFlightSquares(b);
}

// The white king may take on `m`: next to it, and Black does not guard the
// square once the king has left its own.
bool KingCanTake(TChessboard& node, int m) {
    const int wk = node.WhiteKingSquare();
    return KingDistance(wk, m) == 1 && !IsSquareAttackedByBlackWithout(node, FileOf(m), RankOf(m), wk);
}

// A legal en-passant capture of the black pawn on `m` (just double-stepped):
// the capturing pawn's square, or -1.
int EnPassantCapturer(TChessboard& node, int m) {
    if ((node.m_aBoard[m] & ~BLOCKED_PAWN_MARK) != BP || RankOf(m) != 4) return -1;
    const TMove& last = node.m_LastMove;
    if (!node.m_pPrev || last.to != m || last.from != m + 16) return -1;
    for (int df = -1; df <= 1; df += 2) {
        const int f = FileOf(m) + df;
        if (!OnBoard(f, 4) || node.m_aBoard[SquareOf(f, 4)] != WP) continue;
        TMove moves[8];
        uint8_t n = GenerateWhitePieceMoves(node, SquareOf(f, 4), moves);
        n = FilterLegalWhiteMoves(node, moves, n);
        for (uint8_t i = 0; i < n; ++i)
            if (moves[i].to == m + 8) return SquareOf(f, 4);
    }
    return -1;
}

} // namespace

int FindLoneBlackWinningCapture(TChessboard& node, int& attacker) {
    SquareList64 targets{};
    ListFreeWhitePieces(node, targets);
    int square = -1;
    for (int i = 0; i < targets.Count(); ++i) {
        const int s = targets[i];
        uint8_t black[kMaxMenPerSide];
        const uint8_t n = FindBlackAttackersOfSquare(node, FileOf(s), RankOf(s), black);
        // Every listed black piece counts, the king, a pinned piece and one
        // behind another on the same line too: a square that two pieces win
        // is no forced answer, and a pinned winner's capture is refused when
        // it is played.
        SquareList23 winning{};
        winning.Clear();
        for (uint8_t k = 0; k < n; ++k) {
            const int a = black[k] & FOUND_SQUARE_MASK;
            // Lifted, so that a white line through its own square still
            // covers the target (the king above all).
            TLiftedPiece lifted(node, a);
            uint8_t cover = 0;
            if (!FindWhitePieceCoveringSquare(node, FileOf(s), RankOf(s), cover)) winning.Add(uint8_t(a));
        }
        if (winning.Count() != 1) continue;
        if (square >= 0) return -1;
        square = s;
        attacker = winning[0];
    }
    return square;
}

namespace {

TChessboard* SearchThreatLine(TChessboard& node, uint32_t savedHeuristics) {
    SquareList64 free{};
    ListStuckBlackPieces(node, free);
    if (free.Count() != 1) return nullptr;
    const int m = free[0];
    const int mf = FileOf(m), mr = RankOf(m);
    if (!ReachesBlackKingZone(node, mf, mr)) return nullptr;

    const int wk = node.WhiteKingSquare();
    int capturers = 0, capturer = -1, target = m;
    if (node.m_chWhiteCheck < 0 || node.m_chWhiteCheck == m) {
        uint8_t reach[kMaxMenPerSide];
        const uint8_t n = FindPiecesReachingSquare(node, mf, mr, reach);
        for (uint8_t i = 0; i < n; ++i) {
            ++capturers;
            capturer = reach[i] & FOUND_SQUARE_MASK;
        }
        const int ep = EnPassantCapturer(node, m);
        if (ep >= 0) {
            ++capturers;
            capturer = ep;
            target = m + 8;
        }
    }
    if (KingCanTake(node, m)) {
        ++capturers;
        capturer = wk;
        target = m;
    }
    if (capturers != 1) return nullptr;

    // The officer beside its king still stands: while it shuts a white line
    // the square behind it is a flight.
    const int bk = node.BlackKingSquare();
    if (KingDistance(m, bk) == 1 && ThreatFlightsKingLifted(node) == 0) return nullptr;
    const TSearchData& sd = *node.m_pSearchData;
    if ((savedHeuristics & SH_KEYWHITEFIGURE) && capturer == sd.m_nKeyWhiteFigureSquare) return nullptr;
    if (node.m_aBoard[capturer] == WP && RankOf(capturer) == 6) return nullptr;

    SquareList64 whiteFree{};
    ListFreeWhitePieces(node, whiteFree);
    if (!whiteFree.Count() || PieceValue(node.m_aBoard[whiteFree[0]]) >= PieceValue(node.m_aBoard[m])) return nullptr;

    const uint8_t flightsBefore = ThreatFlightsKingLifted(node);
    const bool nearBefore = capturer != wk && IsPieceNearBlackKing(node, FileOf(capturer), RankOf(capturer));
    const bool kingsTwoApart = KingDistance(wk, bk) == 2;

    TChessboard& child = ChildOnNextRecord(node);
    TMove capture = MakeMove4(capturer, target);
    if (!MakeWhiteMove(child, capture)) return nullptr;
    if (ThreatFlightsKingLifted(child) > flightsBefore) return nullptr;
    if (nearBefore && !IsPieceNearBlackKing(child, FileOf(target), RankOf(target))) return nullptr;
    if (capturer == wk && kingsTwoApart && KingDistance(target, child.BlackKingSquare()) >= 3) return nullptr;

    int attacker = -1;
    const int square = FindLoneBlackWinningCapture(child, attacker);
    if (square < 0) return nullptr;

    TChessboard& reply = ChildOnNextRecord(child);
    const bool promotes = (child.m_aBoard[attacker] & ~BLOCKED_PAWN_MARK) == BP && RankOf(square) == 0;
    TMove win = MakeMove4(attacker, square, promotes ? QUEEN : 0);
    if (MakeBlackMove(reply, win, 0) != 1) return nullptr;
    if (flightsBefore < ThreatFlightsKingLifted(reply)) return nullptr;
    return &reply;
}

} // namespace

TChessboard* FindThreatLine(TChessboard& node) {
    if (node.m_nPlies == 1 || !SideOfficers(node, false) || !SideOfficers(node, true)) return nullptr;
    if (HasSafeUnrepeatedWhiteMove(node, 255, 0)) return nullptr;
    const uint32_t heuristics = node.m_nHeuristics, key = node.m_nSubproblemKey;
    node.m_nHeuristics = 0;
    node.m_nSubproblemKey = GetSubproblemKey(node);
    TChessboard* line = SearchThreatLine(node, heuristics);
    node.m_nHeuristics = heuristics;
    node.m_nSubproblemKey = key;
    return line;
}

uint8_t CountFlightsAfterThreatLine(TChessboard& node) {
    TChessboard* line = FindThreatLine(node);
    return line ? ThreatFlightsKingLifted(*line) : 255;
}
