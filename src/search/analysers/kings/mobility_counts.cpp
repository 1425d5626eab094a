#include "search/analysers/kings/mobility_counts.h"

#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/heuristic_tests/cut_rule_predicates.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "chess/queries/square_finders.h"
#include "chess/board/finders.h"
#include "chess/board/node_queries.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/captures/capture_predicates.h"
#include "chess/predicates/mobility/black_step_tests.h"
#include "chess/predicates/mobility/mobility_predicates.h"
#include "chess/queries/reach_tests.h"
#include "search/heuristics/relaxation_predicates.h"
#include "search/heuristics/mobility/safe_black_moves.h"

namespace {

constexpr int kBlackListCount = 23;
constexpr int kWhiteListCount = 64;

void AddToList(uint8_t* list, int capacity, int square) {
    if (!list) return;
    uint8_t& count = list[capacity];
    for (int i = 0; i < count; ++i)
        if (list[i] == square) return;
    if (count < capacity) list[count++] = uint8_t(square);
}

enum class TBlackTest : uint8_t { LegalCaptures, LegalAll, Useful, UsefulAllowingLoss, Good };

bool PassesBlackTest(TChessboard& p, int s, TBlackTest test) {
    const bool pawn = IsBlackPawnCode(p.m_aBoard[s]);
    switch (test) {
    case TBlackTest::Useful:
        // A move that checks, exposes the queen, hangs the man or allows a mate
        // in one is no useful move outright, whatever White can answer; a pawn
        // is judged by its captures only.
        return HasSafeBlackPieceMove(p, s, pawn);
    case TBlackTest::UsefulAllowingLoss:
        // The same test without the hanging-man clause and with pawn pushes
        // tried, so this count never counts fewer pieces than the useful one.
        return HasSafeBlackPieceMove2(p, s, false);
    case TBlackTest::Good:
        // A check, an exposed queen or a hanging man counts against a move
        // only when White then has a strong answer; a pawn by its captures.
        return HasGoodBlackMoveFromSquare(p, s, pawn);
    default: {
        TMove moves[32];
        uint8_t n = GenerateBlackPieceMoves(p, s, moves);
        if (pawn && test == TBlackTest::LegalCaptures) {
            uint8_t kept = 0;
            for (uint8_t i = 0; i < n; ++i)
                if (p.m_aBoard[moves[i].to] != EMPTY || FileOf(moves[i].from) != FileOf(moves[i].to))
                    moves[kept++] = moves[i];
            n = kept;
        }
        return n && FilterLegalBlackMoves(p, moves, n) != 0;
    }
    }
}

// The Black-to-move position to count on: the node itself, or a White pass on
// its next record; null when a pass would need search data the node lacks.
TChessboard* BlackToMovePosition(TChessboard& node) {
    if (!node.WhiteToMove()) return &node;
    if (!node.m_pSearchData) return nullptr;
    TChessboard& child = ChildOnNextRecord(node);
    MakeWhiteNullMove(child);
    return &child;
}

uint8_t CountBlack(TChessboard& node, uint8_t* list, TBlackTest test, TBlackTest otherTest) {
    TChessboard* pos = BlackToMovePosition(node);
    if (!pos) return 0;
    TChessboard& p = *pos;
    const int giver = CheckBeforePass(p, true);
    uint8_t count = 0;
    for (int s = 0; s < 64; ++s) {
        if (!IsBlackPiece(p.m_aBoard[s])) continue;
        const bool mobile = s == giver || PassesBlackTest(p, s, giver >= 0 ? otherTest : test);
        if (!mobile) continue;
        ++count;
        AddToList(list, kBlackListCount, s);
    }
    return count;
}

// A black pawn on (pf, pr) that is not held by a pin against its king.
bool IsFreeBlackPawn(const TChessboard& b, int pf, int pr) {
    const int df = pf - b.m_chBlackKingFile, dr = pr - b.m_chBlackKingRank;
    if (dr != 0 && df != 0 && (df < 0 ? -df : df) != (dr < 0 ? -dr : dr)) return true;
    const bool edgeFile = pf == 0 || pf == 7, edgeRank = pr == 0 || pr == 7;
    if (edgeFile || edgeRank) {
        if ((b.m_nFlags114 & F114_EDGE_MASK) != 0) return true;
        if (edgeFile && pf != b.m_chBlackKingFile) return true;
        if (edgeRank && pr != b.m_chBlackKingRank) return true;
        return false;
    }
    if (df == -dr) return true;
    return !IsDiscoveredCheckLine(b, pf, pr);
}

// A white pawn that has moved to (f, r) against a black pawn on (f, r+1):
// the move stays when it can lead somewhere.
bool BlockedPawnMoveStays(const TChessboard& c, int f, int r) {
    auto black = [&](int ff, int rr) { return OnBoard(ff, rr) && IsBlackPiece(c.At(ff, rr)); };
    auto blackPawn = [&](int ff, int rr) { return OnBoard(ff, rr) && IsBlackPawnCode(c.At(ff, rr)); };
    const bool captureReady = black(f - 1, r + 1) || black(f + 1, r + 1);
    if (c.m_aPieceCounts[CNT_BP] && r + 1 < 6) {
        for (int side = -1; side <= 1; side += 2)
            if (blackPawn(f + side, r + 2) && IsFreeBlackPawn(c, f + side, r + 2)) return captureReady;
    }
    if (!IsBlackBishopDiagonallyAdjacent(c, f, r + 1) && IsAttackedByWhite(c, f, r + 1)) return true;
    return captureReady;
}

// The White-to-move position to count on, or null (Black in check cannot pass).
TChessboard* WhiteToMovePosition(TChessboard& node) {
    if (node.WhiteToMove()) return &node;
    if (node.m_chBlackCheck != -1 || !node.m_pSearchData) return nullptr;
    TChessboard& child = ChildOnNextRecord(node);
    if (!MakeBlackNullMove(child)) return nullptr;
    return &child;
}

// Whether the white figure on s has a move that keeps it (the count's own
// rule, not the probes' HasSafeWhiteMove over White's threat list).
bool FigureHasSafeMove(TChessboard& w, int s, bool flightBefore, bool fullRules) {
    const TSearchData* sd = w.m_pSearchData;
    if (fullRules && s < 48 && IsBlackPawnCode(w.m_aBoard[s + 8]) && sd && sd->m_nUnblockFigures != 0 &&
        IsSquareNextToUnblockFigure(w, s + 8))
        return false;
    TMove moves[32];
    const uint8_t n = GenerateWhitePieceMoves(w, s, moves);
    if (fullRules && n == 1 && (w.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK)) {
        const int t = moves[0].to;
        bool figure = false;
        for (uint8_t fs : w.m_aFigureSquares) figure |= fs == t;
        if (figure && !CanBlackPieceMove(w, FileOf(t), RankOf(t)) && IsSquareAttackedByBlack2(w, FileOf(t), RankOf(t)))
            return false;
    }
    const bool pawn = w.m_aBoard[s] == WP;
    for (uint8_t i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(w);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        const int tf = FileOf(moves[i].to), tr = RankOf(moves[i].to);
        if (fullRules && pawn && tr < 7 && IsBlackPawnCode(child.At(tf, tr + 1)) && !BlockedPawnMoveStays(child, tf, tr))
            continue;
        if (!flightBefore && BlackKingHasFlightSquare(child, child.m_chBlackKingFile, child.m_chBlackKingRank)) continue;
        if (IsMovedWhitePieceEnPrise(child)) continue;
        if (fullRules && pawn && IsEnPassantReplyPossible(child)) continue;
        return true;
    }
    return false;
}

uint8_t CountWhiteOn(TChessboard& w, uint8_t* list, bool figuresOnly) {
    const bool flightBefore = BlackKingHasFlightSquare(w, w.m_chBlackKingFile, w.m_chBlackKingRank) != 0;
    const int giver = CheckBeforePass(w, false);
    uint8_t count = 0;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = w.m_aBoard[s];
        if (!IsWhitePiece(code) || (figuresOnly && code == WP)) continue;
        if (s != giver && !FigureHasSafeMove(w, s, flightBefore, !figuresOnly)) continue;
        ++count;
        AddToList(list, kWhiteListCount, s);
    }
    return count;
}

} // namespace

uint8_t CountBlackPiecesWithUsefulMove(TChessboard& node, uint8_t* list) {
    return CountBlack(node, list, TBlackTest::Useful, TBlackTest::LegalCaptures);
}

uint8_t CountBlackPiecesWithAnyUsefulMove(TChessboard& node, uint8_t* list) {
    return CountBlack(node, list, TBlackTest::UsefulAllowingLoss, TBlackTest::LegalAll);
}

uint8_t CountBlackPiecesWithGoodMove(TChessboard& node, uint8_t* list) {
    return CountBlack(node, list, TBlackTest::Good, TBlackTest::Good);
}

uint8_t ListBlackPiecesWithLegalMove(TChessboard& node, uint8_t* list) {
    return CountBlack(node, list, TBlackTest::LegalCaptures, TBlackTest::LegalCaptures);
}

uint8_t CountBlackPiecesWithLegalMove(TChessboard& node) {
    return CountBlack(node, nullptr, TBlackTest::LegalCaptures, TBlackTest::LegalCaptures);
}

uint8_t CountWhitePiecesWithSafeMove(TChessboard& node, uint8_t* list) {
    TChessboard* w = WhiteToMovePosition(node);
    return w ? CountWhiteOn(*w, list, false) : 0;
}

uint8_t CountWhiteFiguresWithSafeMove(TChessboard& node, uint8_t* list) {
    TChessboard* pos = WhiteToMovePosition(node);
    if (!pos) return 0;
    TChessboard& w = *pos;
    if (w.m_chWhiteCheck != -1 && w.m_pSearchData) {
        const int king = w.WhiteKingSquare();
        TMove moves[32];
        uint8_t n = GenerateWhitePieceMoves(w, king, moves);
        n = FilterLegalWhiteMoves(w, moves, n);
        if (n == 0) return 0;
        for (uint8_t i = 0; i < n; ++i) {
            TChessboard& child = ChildOnNextRecord(w);
            TMove move = moves[i];
            if (!MakeWhiteMove(child, move)) continue;
            SquareList64 found;
            if (list) std::memcpy(&found, list, sizeof found);
            const uint8_t count = ListMobileWhitePieces(child, list ? &found : nullptr);
            if (list) {
                std::memcpy(list, &found, sizeof found);
                uint8_t& listed = list[kWhiteListCount];
                bool fromListed = false;
                for (int k = 0; k < listed; ++k) fromListed |= list[k] == king;
                for (int k = 0; k < listed; ++k)
                    if (list[k] == moves[i].to) {
                        if (fromListed) {
                            for (int j = k + 1; j < listed; ++j) list[j - 1] = list[j];
                            --listed;
                        } else {
                            list[k] = uint8_t(king);
                        }
                        break;
                    }
            }
            return count;
        }
    }
    return CountWhiteOn(w, list, true);
}

uint8_t GetLeastBlackMobilityAfterQuietMove(TChessboard& node) {
    const uint8_t* c = node.m_aPieceCounts;
    uint8_t result = uint8_t(c[CNT_BQ] + c[CNT_BR] + c[CNT_BB] + c[CNT_BN] + 1);
    if (!node.WhiteToMove() || !node.m_pSearchData) return result;
    TMove moves[256];
    int n = 0;
    if (node.m_chWhiteCheck != -1) {
        n = GenerateWhiteEvasions(node, moves);
    } else {
        for (int s = 0; s < 64 && n < 224; ++s)
            if (IsWhitePiece(node.m_aBoard[s])) n += GenerateWhitePieceMoves(node, s, moves + n);
    }
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move) || child.m_chBlackCheck != -1) continue;
        // The black men with a good move: a check, an exposed queen or a
        // hanging man that White cannot exploit is forgiven.
        const uint8_t a = CountBlackPiecesWithGoodMove(child, nullptr);
        if (a == 0) {
            // A move that leaves Black no legal move at all stalemates: not
            // counted. Under one-colour play the king's pass is a move.
            TMove replies[256];
            const int k = GenerateBlackReplies(child, replies);
            if (FilterLegalBlackMoves(child, replies, uint8_t(k)) == 0) continue;
        }
        if (a < result) result = a;
    }
    return result;
}
