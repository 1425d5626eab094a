#include "search/analysers/pawns/pawn_promotion_wins.h"

#include <cstring>

#include "chess/board/captured_man.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "chess/queries/black_pieces_to_square.h"
#include "chess/queries/reach_lines.h"
#include "chess/queries/white_attack_analysis.h"
#include "search/analysers/kings/small_tests.h"
#include "search/analysers/material/material_search.h"
#include "search/defence/king_zone_tests.h"
#include "search/forcing/short_forcing_searches.h"

namespace {

// The lead White must reach against a Black side reduced to king and pawns.
constexpr int kGoal = 4;
constexpr int kRoom = kPawnPromotionCandidateRoom;

bool IsBlackPieceless(const TChessboard& b) {
    const uint8_t* c = b.m_aPieceCounts;
    return c[CNT_BQ] + c[CNT_BR] + c[CNT_BB] + c[CNT_BN] == 0;
}
int PromotionCredit(const TMove& m) {
    return m.Kind() ? PieceValue(m.Kind()) - 1 : 0;
}

// The short material search is asked only where the missing lead d can
// plausibly be won from the black officers that are left.
bool MaterialShortcut(TChessboard& node, int d) {
    const uint8_t* c = node.m_aPieceCounts;
    const int q = c[CNT_BQ], r = c[CNT_BR], total = q + r + c[CNT_BB] + c[CNT_BN];
    bool ask;
    if (d >= 10) ask = false;
    else if (d <= 0) ask = true;
    else if (d == 1) ask = total == 1 || (total == 0 && c[CNT_BP] != 0);
    else if (d <= 3) ask = total == 1;
    else if (d <= 5) ask = total == 1 && q + r == 1;
    else ask = total == 1 && q == 1;
    return ask && CanWhiteWinMaterialLeavingBlackBare(node, 3, int16_t(d), 0);
}

struct Candidates {
    TMove moves[kRoom];
    int count = 0;
    void Add(const TMove& m) {
        if (count < kRoom) moves[count++] = m;
    }
    void AddAll(const TMove* list, int n) {
        for (int i = 0; i < n; ++i) Add(list[i]);
    }
};

// White's legal moves onto the square; when there are none, the moves that
// bring a white piece to bear on it.
void AddMovesOnto(TChessboard& node, int square, Candidates& out) {
    TMove buf[256];
    int n = ListWhiteMovesToSquare(&node, square, buf);
    if (n == 0) n = FindWhiteMovesOntoSquare(node, FileOf(square), RankOf(square), buf);
    out.AddAll(buf, n);
}

void GatherPromotionCandidates(TChessboard& node, Candidates& out) {
    TMove buf[256];
    for (int p = 48; p < 56; ++p) {
        if (node.m_aBoard[p] != WP) continue;
        const int s = p + 8;
        // A piece behind another on the line counts as a guard of its own:
        // it takes back on the promotion square.
        uint8_t found[16];
        const int guards = FindBlackPiecesThatCanGoTo(node, FileOf(s), RankOf(s), found);
        if (guards >= 2) continue;
        if (guards == 1) AddMovesOnto(node, found[0] & 63, out);
        const uint8_t on = node.m_aBoard[s];
        if (IsWhitePiece(on)) {
            out.AddAll(buf, GenerateWhitePieceMoves(node, s, buf));
        } else if (IsBlackPiece(on)) {
            AddMovesOnto(node, s, out);
        }
    }
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackPiece(code)) continue;
        const uint8_t kind = code & KIND_MASK;
        if (kind == KING || kind == PAWN) continue;
        uint8_t takers[64];
        const int n = FindWhiteCapturesOnSquare(node, FileOf(s), RankOf(s), takers);
        for (int i = 0; i < n; ++i) {
            const int from = takers[i] & 63;
            if (node.m_aBoard[from] == WP && from >= 48 && from < 56) {
                for (const int kindOf : {PROMO_QUEEN, PROMO_ROOK, PROMO_BISHOP, PROMO_KNIGHT})
                    out.Add(MakeMove4(from, s, kindOf));
            } else {
                out.Add(MakeMove4(from, s));
            }
        }
    }
}

bool HasSeventhRankPawn(const TChessboard& node) {
    for (int p = 48; p < 56; ++p)
        if (node.m_aBoard[p] == WP) return true;
    return false;
}

int BlackPly(TChessboard& node, int depth, int16_t balance);

int WhitePly(TChessboard& node, int depth, TMove* list, int16_t balance) {
    if (!list && node.m_nPlies > 1) {
        if (balance >= kGoal && IsBlackPieceless(node)) return 1;
        if (MaterialShortcut(node, kGoal - balance)) return 1;
    }
    Candidates cand;
    if (node.m_chWhiteCheck != -1) {
        if (depth == 1 || !HasSeventhRankPawn(node)) return 0;
        cand.count = GenerateWhiteEvasions(node, cand.moves);
    } else {
        if (CanWhitePawnPromoteNow(node)) return list ? 0 : 1;
        if (!list && balance >= kGoal && IsBlackPieceless(node)) return 1;
        if (depth == 1) return 0;
        GatherPromotionCandidates(node, cand);
    }
    int found = 0;
    for (int i = 0; i < cand.count; ++i) {
        TMove m = cand.moves[i];
        const uint8_t taken = CapturedMan(node, m);
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeWhiteMove(child, m)) continue;
        const int credit = (cand.moves[i].IsNull() ? 0 : PieceValue(taken)) + PromotionCredit(cand.moves[i]);
        if (!BlackPly(child, depth - 1, int16_t(balance + credit))) continue;
        if (!list) return 1;
        list[found++] = cand.moves[i];
    }
    return list ? found : 0;
}

// A check that needs no answer: nothing taken, no black queen or rook, the
// white king keeps room, and the checker threatens no seventh-rank pawn.
bool IsHarmlessCheck(TChessboard& child, const TMove& reply, uint8_t taken) {
    if (child.m_chWhiteCheck == -1 || taken != 0) return false;
    if (child.m_aPieceCounts[CNT_BQ] + child.m_aPieceCounts[CNT_BR] != 0) return false;
    if (CountWhiteKingFlights(child) < 4) return false;
    return !CanBlackPieceTakeSeventhRankPawn(child, reply.to) && !CanBlackPieceBlockPromotion(child, reply.to);
}

int BlackPly(TChessboard& node, int depth, int16_t balance) {
    TMove replies[256];
    const int count = GenerateBlackReplies(node, replies);
    if (count == 0) return 1;
    for (int i = 0; i < count; ++i) {
        TMove m = replies[i];
        const TMove reply = replies[i];
        const uint8_t taken = CapturedMan(node, reply);
        TChessboard& child = ChildOnNextRecord(node);
        const int8_t made = MakeBlackMove(child, m, 0);
        if (made == 0) continue;
        if (made < 0) return 0;
        const int16_t e = int16_t(balance - PieceValue(taken) - PromotionCredit(reply));
        const uint8_t kind = taken & KIND_MASK;
        const bool tookOfficer = IsWhitePiece(taken) && kind != PAWN && kind != KING;
        if (tookOfficer && !(e >= kGoal && IsBlackPieceless(child))) {
            const bool met = (depth > 2 && MaterialShortcut(child, kGoal - e)) || IsMateInOne(child) != 0;
            if (!met) return 0;
            continue;
        }
        if (IsHarmlessCheck(child, reply, taken)) continue;
        if (!WhitePly(child, depth - 1, nullptr, e)) return 0;
    }
    return 1;
}

} // namespace

int FindPawnPromotionWinningMoves(TChessboard& node, int depth, TMove* list, int16_t balance) {
    if (depth <= 0) return 0;
    if (depth & 1) return WhitePly(node, depth, list, balance);
    return BlackPly(node, depth, balance);
}
