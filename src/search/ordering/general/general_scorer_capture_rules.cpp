#include "search/ordering/general/general_scorer_capture_rules.h"

#include <algorithm>
#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/castling.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move_filters.h"
#include "chess/predicates/captures/heavy_piece_loss.h"
#include "chess/predicates/checks/safe_checks.h"
#include "chess/predicates/mobility/cover_mobility.h"
#include "chess/predicates/mobility/figure_list.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/queries/square_finders.h"
#include "search/analysers/kings/king_zone_patterns.h"
#include "search/analysers/material/capture_reply_tests.h"
#include "search/analysers/material/small_patterns.h"
#include "search/analysers/pawns/pawn_route_tests.h"
#include "search/ordering/general/general_scorer_rules.h"
#include "search/ordering/general/general_scorer_stages.h"
#include "search/seasnake/file_tests.h"

namespace {

uint8_t Plain(uint8_t code) {
    return uint8_t(code & ~BLOCKED_PAWN_MARK);
}

bool IsPawn(uint8_t code) {
    return Plain(code) == WP || Plain(code) == BP;
}

// Every diagonal neighbour of (file, rank) on the board passes `test`.
template <typename Test> bool AllDiagonalNeighbours(const TChessboard& node, int file, int rank, Test test) {
    for (int dx : {-1, 1})
        for (int dy : {-1, 1})
            if (OnBoard(file + dx, rank + dy) && !test(node.m_aBoard[SquareOf(file + dx, rank + dy)]))
                return false;
    return true;
}

uint8_t BishopShutIn(const TChessboard& node, int file, int rank) {
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_BR] == 0 && n[CNT_BQ] == 0) return 0;
    if (file != 0 && file != 7 && rank != 0 && rank != 7) return 0;
    if (!AllDiagonalNeighbours(node, file, rank, IsPawn)) return 0;
    // On the white king's first rank its two neighbours on the second rank
    // are the pawns just tested; a black pawn further along that rank
    // towards the white king closes the way out for good.
    if (rank == 0 && node.m_chWhiteKingRank == 0) {
        const int dir = node.m_chWhiteKingFile > file ? 1 : -1;
        for (int x = file + dir; x >= 0 && x <= 7; x += dir)
            if (Plain(node.m_aBoard[SquareOf(x, 1)]) == BP) return 2;
    }
    return 1;
}

// A black pawn that cannot push and has no white piece to take.
bool IsStuckBlackPawn(const TChessboard& node, int square) {
    const int f = FileOf(square), r = RankOf(square);
    if (r == 0 || node.m_aBoard[square - 8] == EMPTY) return false;
    for (int dx : {-1, 1})
        if (OnBoard(f + dx, r - 1) && IsWhitePiece(node.m_aBoard[SquareOf(f + dx, r - 1)])) return false;
    return true;
}

uint8_t RookShutIn(TChessboard& node, int square) {
    const int f = FileOf(square), r = RankOf(square);
    int neighbours[4];
    int count = 0;
    for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
        if (!OnBoard(f + dx, r + dy)) continue;
        const int s = SquareOf(f + dx, r + dy);
        if (!IsBlackPiece(node.m_aBoard[s])) return 0;
        neighbours[count++] = s;
    }
    // The neighbours are judged with the rook in place (it may be what stops
    // a pawn); only whether Black still guards them is asked without it.
    for (int i = 0; i < count; ++i) {
        const int s = neighbours[i];
        const uint8_t code = Plain(node.m_aBoard[s]);
        const bool stuck =
            code == BP ? IsStuckBlackPawn(node, s)
            : code == BB
                ? AllDiagonalNeighbours(node, FileOf(s), RankOf(s), [](uint8_t c) { return Plain(c) == BP; })
                : false;
        if (!stuck) return 0;
    }
    TRawSquareLift rook(node, square);
    for (int i = 0; i < count; ++i)
        if (!IsSquareAttackedByBlack(node, FileOf(neighbours[i]), RankOf(neighbours[i]))) return 0;
    return 1;
}

// The value of a piece code on the capture scale K5 P1 B2 R3 Q4 N2, where a
// minor piece counts 3 when neither side has a queen or a rook.
int CaptureScaleValue(const TChessboard& node, uint8_t code) {
    int v = 0;
    switch (code & KIND_MASK) {
    case KING: v = 5; break;
    case PAWN: v = 1; break;
    case BISHOP: v = 2; break;
    case ROOK: v = 3; break;
    case QUEEN: v = 4; break;
    case KNIGHT: v = 2; break;
    default: return 0;
    }
    const uint8_t* n = node.m_aPieceCounts;
    if (v == 2 && n[CNT_WQ] + n[CNT_BQ] + n[CNT_WR] + n[CNT_BR] == 0) v = 3;
    return v;
}

int16_t Clip0(int v) {
    return int16_t(v < 0 ? 0 : v);
}

} // namespace

uint8_t IsBlackPieceShutIn(TChessboard& node, int square) {
    if (square < 0 || square > 63) return 0;
    const uint8_t code = node.m_aBoard[square];
    if (code == BB) return BishopShutIn(node, FileOf(square), RankOf(square));
    if (code == BR) return RookShutIn(node, square);
    return 0;
}

bool IsEdgeSquareOnlyKnightGuarded(const TChessboard& node, int square) {
    if (square < 0 || square > 63) return false;
    const int f = FileOf(square), r = RankOf(square);
    if (f != 0 && f != 7 && r != 0 && r != 7) return false;
    uint8_t attackers[32];
    const int n = FindBlackAttackersOfSquare(node, f, r, attackers);
    int knights = 0;
    for (int i = 0; i < n; ++i) {
        const uint8_t code = node.m_aBoard[attackers[i] & FOUND_SQUARE_MASK];
        if (code == BN)
            ++knights;
        else if (code != BK)
            return false;
    }
    if (knights == 0) return false;
    return KingDistance(square, node.BlackKingSquare()) > 1 || IsAttackedByWhite(node, f, r);
}

bool IsLineOpenToBlackSlider(const TChessboard& node, const TMove& move, int square) {
    const int to = move.to;
    if (to > 63 || square < 0 || square > 63 || to == square) return false;
    const int df = FileOf(square) - FileOf(to), dr = RankOf(square) - RankOf(to);
    const bool straight = df == 0 || dr == 0;
    if (!straight && std::abs(df) != std::abs(dr)) return false;
    const int sx = (df > 0) - (df < 0), sy = (dr > 0) - (dr < 0);
    int x = FileOf(to) + sx, y = RankOf(to) + sy;
    for (; SquareOf(x, y) != square; x += sx, y += sy)
        if (node.m_aBoard[SquareOf(x, y)] != EMPTY) return false;
    for (x += sx, y += sy; OnBoard(x, y); x += sx, y += sy) {
        const uint8_t code = node.m_aBoard[SquareOf(x, y)];
        if (code == EMPTY) continue;
        return straight ? code == BR || code == BQ : code == BB || code == BQ;
    }
    return false;
}

TScoreOutcome ApplyCapturePieceLineRules(TChessboard& node, const WhiteMoveSortFacts& facts,
                                         const TGeneralScorerFacts& g, TGeneralScoredMove& m, uint8_t& byte3) {
    (void)byte3; // no rule of this stage ends a move
    const TMove& move = m.move;
    if (move.from > 63 || move.to > 63 || !m.pChild) return TScoreOutcome::Continue;
    TChessboard& child = *m.pChild;
    const TGeneralScorerTerms& t = m.t;
    const int to = move.to, toFile = FileOf(to), toRank = RankOf(to);
    const uint8_t mover = node.m_aBoard[move.from];
    const bool whiteInCheck = node.m_chWhiteCheck != -1;
    const bool givesCheck = child.m_chBlackCheck != -1;
    const bool unblockOn = (node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) != 0;
    int16_t& score = m.nScore;

    // Remote-king mode: a check next to a listed figure, the move that decides
    // the route, and a capture once the route is decided.
    if (facts.bRemoteKingMode) {
        if (unblockOn && child.m_chBlackCheck == to && toRank < 6 && Plain(node.m_aBoard[to + 8]) == BP &&
            !CanBlackCaptureOn(child, to) && IsNextToListedFigure(child, to + 8))
            score = int16_t(3 * score / 4);
        if (facts.chRouteSquare == -1) {
            if (move.from == facts.chRouteMoveFrom && move.to == facts.chRouteMoveTo) score = int16_t(score / 2);
            if (m.nCaptureValue != 0 && !t.bFixed && FindWhiteKingRouteStepWithPromotions(child) != NO_SQUARE) {
                score = int16_t(score / 2);
                m.nSub = 0;
            }
        }
    }

    // Growth under check.
    if (t.bGrow && whiteInCheck) score = int16_t(score + score / 2 + 1);

    // Captures, by what is taken and whether it could get away.
    const int cap = m.nCaptureValue;
    bool canFlee = true;
    int shutIn = -1; // asked once, when first needed
    auto shutInOnNode = [&] {
        if (shutIn < 0) shutIn = IsBlackPieceShutIn(node, to);
        return shutIn;
    };
    if (cap > 0) {
        canFlee = cap < 2 || CanPieceOnSquareMove(static_cast<const TChessboard&>(node), toFile, toRank) != 0;
        if (m.nSub >= 1) {
            const int shut = shutInOnNode();
            if (shut == 0) {
                score = Clip0(score - (canFlee ? std::min(cap, 3) : 1));
                if (cap >= 2) {
                    // A piece that keeps its king company and could still
                    // move is worth taking early.
                    if (KingDistance(to, node.BlackKingSquare()) <= 1 && CanBlackPieceMove(node, toFile, toRank) &&
                        CountBlackPiecesNearBlackKing(node) < 2) {
                        score = int16_t(score / cap);
                        if (mover == WP && toRank >= 5 && !IsFileAheadAttackedByBlack(child, toFile, toRank))
                            score = int16_t(score / 2);
                    }
                    if (facts.nBlackPieces == 1 && (node.m_aPieceCounts[CNT_BP] == 0 || g.chFirstBlackPawnRank >= 2))
                        score = int16_t(score / 4);
                }
            } else if (shut >= 2) {
                score = int16_t(score + 1);
            }
        }
    }

    // Captures of a piece that could get away, under SH_DONTLETFIGUREUNBLOCK.
    const TSearchData* sd = node.m_pSearchData;
    if (cap >= 2 && !t.bMateSoon && unblockOn && !(sd && sd->m_bUnblockRelaxed) && canFlee &&
        shutInOnNode() == 0) {
        bool figureHeld = false;
        if (mover == WQ && !givesCheck && std::find(node.m_aFigureSquares, node.m_aFigureSquares + 8, to) !=
                                              node.m_aFigureSquares + 8) {
            figureHeld = RootNodeOf(node)->m_aBoard[to] == node.m_aBoard[to] && !ChainMoveEndedOn(node, to) &&
                         IsSpareBlackRookBesideKing(node);
        }
        if (!figureHeld) {
            if (givesCheck) {
                score = 1;
            } else if (score >= 3 && !(!whiteInCheck && (t.nAdjustFrom || t.nLateAdd))) {
                if (whiteInCheck) {
                    score = 2;
                } else {
                    // The capture test plays its tries on the child's record:
                    // the child is put back as the move left it.
                    const TChessboard saved = child;
                    if (!HasSafeWhiteCaptureFor(node, to)) score = 2;
                    child = saved;
                }
            }
        }
    }

    // The white king under the switched-on unblock list waits less; a pawn
    // capture comes well forward while the black king stands on the key square.
    if (facts.bUnblockSwitchedOn && mover == WK) {
        score = int16_t(score - 1);
    } else if (mover == WP && (node.m_nHeuristics & SH_KEYSQUARE) && sd &&
               sd->m_chKeySquare == node.BlackKingSquare() && FileOf(move.from) != toFile) {
        score = Clip0(score - 6);
    }

    // Loss of material.
    const bool promotion = move.Kind() != PROMO_NONE;
    if (t.bQuarterScore) {
        score = int16_t(t.bLosesMaterial ? (score + 5 * m.nMoverValue) / 4 : score / 4);
    } else if (t.bLosesMaterial) {
        if (score != 1 || (facts.nWhitePieces < 4 && uint8_t(score) >= cap)) {
            static constexpr uint8_t kScaled[10] = {0, 1, 2, 2, 3, 3, 3, 3, 4, 4};
            const int loss = std::min<int>(GetLossOfSoleHeavyPiece(child), 9);
            const int piece = promotion ? 4 : CaptureScaleValue(node, mover);
            const bool covered = cap >= std::max<int>(kScaled[loss], piece) ||
                                 (m.bMarked && IsEdgeSquareOnlyKnightGuarded(child, to));
            if (!covered) score = int16_t(score + 4 * std::max<int>(loss, promotion ? 9 : m.nMoverValue));
        }
        if (cap == 0 && t.nZoneAfter < g.nKingZoneAttack - 6) score = int16_t(2 * score);
    }

    // Black took White's marked piece: a move that does not open a line
    // from Black's capturer to a black slider waits.
    if (g.bLastMoveTookMarked && !IsLineOpenToBlackSlider(node, move, node.m_LastMove.to))
        score = int16_t(score + 16);

    // Promotions, the key figure, king moves and colour play, marked
    // discovered checks.
    score = ApplyPromotionRule(child, move, score);
    score = ApplyKeyFigureMoveRule(move, facts.chKeyFigureSquare, facts.bKeyFigureAttacked, t.bFixed, score);
    score = ApplyKingAndColourPlayRule(node, move, score);
    score = ApplyMarkedDiscoveredCheckRule(node, move, t.bDiscoveredCheck, score);
    return TScoreOutcome::Continue;
}
