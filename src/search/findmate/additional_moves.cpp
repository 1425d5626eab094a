#include "search/findmate/additional_moves.h"
#include "search/findmate/additional_moves_impl.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "search/forcing/forcing_moves.h"
#include "search/forcing/remote_king_pattern.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/mobility/cover_mobility.h"
#include "chess/predicates/move_lists/special_generators.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "search/findmate/level_support.h"
#include "search/findmate/quicker_mate.h"
#include "search/ordering/frame_board_tests.h"
#include "search/heuristics/mobility/piece_freedom.h"
#include "search/probes/endgame_board_tests.h"
#include "search/probes/root_move_tests.h"
#include "chess/board/square_tests.h"

namespace {

struct TMaterial {
    int whiteOfficers, whiteQueens, blackOfficers, men;
};

TMaterial MaterialOf(const TChessboard& b) {
    const uint8_t* n = b.m_aPieceCounts;
    TMaterial m;
    m.whiteOfficers = n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN];
    m.whiteQueens = n[CNT_WQ];
    m.blackOfficers = n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN];
    m.men = 2;
    for (int k = 0; k < 10; ++k)
        m.men += n[k];
    return m;
}

// The black king is hemmed in by its own men: off the edge by more than
// three of them (three when White has pawns), on the edge by more than one,
// or in a corner.
bool BlackKingHemmedIn(const TChessboard& b) {
    const int king = b.BlackKingSquare(), kf = FileOf(king), kr = RankOf(king);
    int own = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr)
            if ((df || dr) && OnBoard(kf + df, kr + dr) && IsBlackPiece(b.At(kf + df, kr + dr))) ++own;
    if (SquareEdgeDistance(king) > 0) return own > 3 || (own == 3 && b.m_aPieceCounts[CNT_WP] > 0);
    return own > 1 || IsCornerSquare(king);
}

// Black's legal replies in the child (evasions in check, else every move).
int LegalBlackReplies(TChessboard& child, TMove* replies) {
    const int n = GenerateMovesOfSideToMove(child, replies);
    return FilterLegalBlackMoves(child, replies, uint8_t(n));
}

// Stage 2.1: a queen promotion after which every Black reply is mated soon.
bool TryQueenPromotions(TChessboard& node) {
    for (int s = 48; s < 56; ++s) {
        if (node.m_aBoard[s] != WP) continue;
        TMove promotions[4];
        const uint8_t n = GenerateWhitePawnQueenPromotions(node, promotions, s);
        for (uint8_t k = 0; k < n; ++k)
            if (AllBlackRepliesPass(node, promotions[k])) return true;
    }
    return false;
}

// The queen ending with the kings two squares apart in which the opposition
// moves are worth trying.
bool OppositionMayWin(TChessboard& node, const TMaterial& m) {
    if (KingDistance(node.WhiteKingSquare(), node.BlackKingSquare()) != 2 || node.m_chWhiteCheck != -1 ||
        m.whiteOfficers != 1 || m.whiteQueens != 1)
        return false;
    const uint8_t* n = node.m_aPieceCounts;
    if (m.blackOfficers == 0 || (m.blackOfficers == 1 && (n[CNT_BB] == 1 || n[CNT_BN] == 1)))
        return !BlackKingHemmedIn(node);
    const TSearchData& sd = *node.m_pSearchData;
    const bool allowance = sd.m_nBlackQueenAllowance != 0 || sd.m_nBlackRookAllowance != 0 ||
                           sd.m_nBlackBishopAllowance != 0 || sd.m_nBlackKnightAllowance != 0;
    return allowance && CountMobileBlackPieces(node, 0) <= 1 && FindAdvancedBlackPawn(node) != NO_SQUARE;
}

// After the queen's check from the square between the kings every legal
// reply lets the white king step into the opposition with mate to follow.
bool CheckThenOpposition(TChessboard& node, const TMove& move, const TMove* replies, int count) {
    TChessboard& child = ChildOnNextRecord(node);
    TMove played = move;
    if (!MakeWhiteMove(child, played) || child.m_chBlackCheck == -1) return false;
    for (int k = 0; k < count; ++k) {
        TChessboard& after = ChildOnNextRecord(child);
        TMove reply = replies[k];
        const int8_t r = MakeBlackMove(after, reply, 0);
        if (r == 0) continue;
        if (r < 0 || !HasOppositionKingMove(after)) return false;
    }
    return true;
}

// Stage 2.3: queen moves into the opposition and moves that leave the black
// king only steps towards the edge or no more room.
bool TryOppositionMoves(TChessboard& node, uint16_t P) {
    const uint8_t between = GetSquareBetweenKings(node);
    const uint8_t room = BlackKingRoom(node);
    const int edge = BlackKingEdgeDistance(node);
    TMove moves[248];
    const int count = GenerateWhiteSearchMoves(node, moves);
    for (int i = 0; i < count; ++i) {
        const TMove move = moves[i];
        TChessboard& child = ChildOnNextRecord(node);
        TMove played = move;
        if (!MakeWhiteMove(child, played)) continue;
        TMove replies[248];
        const int n = LegalBlackReplies(child, replies);
        const bool opposition = between != 0 && node.m_aBoard[move.from] == WQ && move.to == between;
        if (!opposition && n > 0) {
            const int king = child.BlackKingSquare();
            bool kingOnly = true, towardsEdge = true, noMoreRoom = true;
            for (int k = 0; k < n && kingOnly; ++k) {
                if (replies[k].from != king) {
                    kingOnly = false;
                    break;
                }
                if (SquareEdgeDistance(replies[k].to) >= edge) towardsEdge = false;
                if (noMoreRoom && BlackKingRoomAfterMove(child, replies[k].from, replies[k].to) > room)
                    noMoreRoom = false;
            }
            if (!kingOnly || !(towardsEdge || noMoreRoom)) continue;
        }
        if (AllBlackRepliesPass(node, move)) return true;
        if (opposition && P >= 18 && CheckThenOpposition(node, move, replies, n)) return true;
    }
    return false;
}

// One of White's last three moves took a black queen.
bool WhiteTookQueenLately(const TChessboard& node) {
    const TChessboard* w = node.m_pPrev;
    for (int k = 0; k < 3 && w && w->m_pPrev; ++k) {
        const TMove& m = w->m_LastMove;
        if (m.from != m.to && m.to < 64 && w->m_pPrev->m_aBoard[m.to] == BQ) return true;
        w = w->m_pPrev->m_pPrev;
    }
    return false;
}

// Black takes on (or would reach) the square of the capturing man: the king
// from next to it where White does not guard it, or a black piece.
bool BlackRecaptures(const TChessboard& child, int square) {
    const int f = FileOf(square), r = RankOf(square);
    if (KingDistance(square, child.BlackKingSquare()) == 1 && !IsAttackedByWhite(child, f, r)) return true;
    uint8_t capturer = 0;
    return FindBlackCapturer(child, f, r, capturer) != 0;
}

// The capture on `to` has been possible since the root: both men stand on
// their root squares and no move of the line ended on either square.
bool CaptureStoodSinceRoot(const TChessboard& node, const TMove& capture) {
    const TChessboard* root = node.m_pSearchData->m_pRootBoard;
    if (!root || root->m_aBoard[capture.from] != node.m_aBoard[capture.from] ||
        root->m_aBoard[capture.to] != node.m_aBoard[capture.to])
        return false;
    for (const TChessboard* n = &node; n && n->m_pPrev && n->m_nPlies < n->m_nRootPlies; n = n->m_pPrev)
        if (n->m_LastMove.to == capture.from || n->m_LastMove.to == capture.to) return false;
    return true;
}

// In the root position Black could already have taken the capturing man (an
// en-passant capture of a white pawn that has just made its double step
// counts when no pin forbids it). The test asks the capturing man's square,
// not the captured man's: there, in the root position, stands Black's own man,
// which Black cannot take, and only the capturing man can be a white pawn
// that has just made its double step.
bool BlackCouldTakeAtRoot(const TChessboard& node, int square) {
    const TChessboard& root = *node.m_pSearchData->m_pRootBoard;
    if (BlackRecaptures(root, square)) return true;
    const TMove& last = root.m_LastMove;
    if (root.m_aBoard[square] != WP || last.to != square || last.from + 16 != square || RankOf(square) != 3)
        return false;
    for (int side = -1; side <= 1; side += 2) {
        const int f = FileOf(square) + side;
        // A pawn marked as blocked may take en passant too.
        if (f < 0 || f > 7 || !IsBlackPawnCode(root.m_aBoard[square + side])) continue;
        if (!TestBlackMovePin(root, MakeMove4(square + side, square - 8))) return true;
    }
    return false;
}

// The capture is answered by taking back the capturing officer.
bool CaptureTakenBack(TChessboard& child, const TMove& capture, uint8_t piece) {
    const int kind = piece & KIND_MASK;
    if (kind != BISHOP && kind != ROOK && kind != QUEEN && kind != KNIGHT) return false;
    const int to = capture.to, f = FileOf(to), r = RankOf(to);
    const int king = child.BlackKingSquare();
    const int check = child.m_chBlackCheck;
    if (check != -1 && check != to) {
        if (KingDistance(king, to) != 1) return false;
        TLiftedPiece lifted(child, king);
        return IsSquareAttackedByWhite(child, f, r) == 0;
    }
    return BlackRecaptures(child, to);
}

// Stage 2.4: White's checks, threats and captures of the black queen or of
// a freshly promoted piece.
bool TryThreatsAndCaptures(TChessboard& node, uint16_t P, const TMaterial& m) {
    TMove candidates[256];
    uint8_t count = CollectThreateningWhiteMoves(node, candidates);
    const uint8_t* n = node.m_aPieceCounts;
    const bool blackJustPromoted = node.m_pPrev && (node.m_LastMove.promo & PROMO_KIND_MASK) != 0;
    if (P >= 22) {
        int target = -1;
        if (n[CNT_BQ] == 1) {
            for (int s = 0; s < 64 && target < 0; ++s)
                if (node.m_aBoard[s] == BQ) target = s;
        } else if (n[CNT_BQ] == 0 && blackJustPromoted) {
            target = node.m_LastMove.to;
        }
        if (target >= 0 && target < 64)
            count = AddMateThreatCapturesOfSquare(node, target, count, candidates);
    }
    const bool queenTaken = WhiteTookQueenLately(node);
    const bool fewOfficers =
        (queenTaken && m.whiteOfficers <= 2) ||
        (m.whiteOfficers == 3 &&
         3 - int(CountImmobileWhitePieces(node)) - int(HasBlackPawnPairOnSecondRank(node) ? 1 : 0) <= 2);
    const int king = node.BlackKingSquare();
    const bool cornered =
        m.blackOfficers == 0 && IsCornerSquare(king) && !BlackKingHasFlightSquare(node, FileOf(king), RankOf(king));

    for (uint8_t i = 0; i < count; ++i) {
        const TMove candidate = candidates[i];
        // A move that leaves Black a single reply, met by a quicker mate.
        if (fewOfficers && P >= 24 && !cornered) {
            TChessboard& child = ChildOnNextRecord(node);
            TMove played = candidate;
            if (MakeWhiteMove(child, played)) {
                TMove replies[248];
                if (LegalBlackReplies(child, replies) == 1) {
                    TChessboard& after = ChildOnNextRecord(child);
                    if (MakeBlackMove(after, replies[0], 1) > 0 && LookForQuickerMate<15>(&after))
                        return true;
                }
            }
        }
        // A capture proved by a mate after every Black reply: a move onto an
        // occupied square, so an en-passant capture is none of them.
        if (candidate.to >= 64 || node.m_aBoard[candidate.to] == EMPTY) continue;
        const uint8_t piece = node.m_aBoard[candidate.from], taken = node.m_aBoard[candidate.to];
        TChessboard& child = ChildOnNextRecord(node);
        TMove played = candidate;
        if (!MakeWhiteMove(child, played)) continue;
        if (CaptureTakenBack(child, candidate, piece)) continue;
        if (CaptureStoodSinceRoot(node, candidate) && !BlackCouldTakeAtRoot(node, candidate.from)) continue;
        bool deep = false;
        if (P >= 22 && m.whiteOfficers <= 3) {
            const bool special = queenTaken || (taken == BQ && n[CNT_BQ] == 1) ||
                                 (blackJustPromoted && candidate.to == node.m_LastMove.to);
            TLiftedPiece lifted(child, child.BlackKingSquare());
            deep = CountBlackKingFlightSquares(child) <= (special ? 1 : 0);
        }
        TMove replies[248];
        const int r = GenerateBlackReplies(child, replies);
        int made = 0;
        const bool all = EveryMadeBlackMove(
            child, replies, r,
            [deep](TChessboard& after, const TMove&) {
                return deep ? LookForQuickerMateWithAdditionalMoves(&after) : LookForQuickerMate<13>(&after);
            },
            &made);
        if (!all) continue;
        if (made > 0 || child.m_chBlackCheck != -1) return true;
    }
    return false;
}

} // namespace

bool TAdditionalMoveStages::Budgeted(TChessboard& node, int* budget) {
    return LookForQuickerMateWithinBudgetRule<>(&node, budget);
}

namespace {
// The stage past its test of the plies, out of line: the test alone stays
// in the frame, which asks it at every searched reply.
[[gnu::noinline]] bool QueenPromotionsWithPlies(TChessboard& b) {
    const TMaterial m = MaterialOf(b);
    bool pawnOnSeventh = false;
    for (int s = 48; s < 56; ++s)
        pawnOnSeventh |= b.m_aBoard[s] == WP;
    return m.whiteOfficers <= 2 && m.men >= 8 && pawnOnSeventh && TryQueenPromotions(b);
}
} // namespace

bool TAdditionalMoveStages::QueenPromotions(TChessboard& b) {
    return b.m_nPlies >= 23 && QueenPromotionsWithPlies(b);
}

bool TAdditionalMoveStages::Opposition(TChessboard& b) {
    const TMaterial m = MaterialOf(b);
    return OppositionMayWin(b, m) && TryOppositionMoves(b, b.m_nPlies);
}

bool TAdditionalMoveStages::ThreatsAndCaptures(TChessboard& b) {
    return TryThreatsAndCaptures(b, b.m_nPlies, MaterialOf(b));
}

bool additional_moves_detail::SearchWithAdditionalMoves(TChessboard* node) {
    return LookForQuickerMateWithAdditionalMovesWith<TAdditionalMoveStages>(node);
}
