#include "search/forcing/short_forcing_searches.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "chess/predicates/mates/control_requests.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "search/defence/move_list_scoring.h"
#include "search/defence/black_reply_tests.h"
#include "search/forcing/queen_rook_search.h"

#include "search/analysers/kings/small_tests.h"
#include "search/analysers/material/material_search.h"
#include "search/analysers/searches/queen_manoeuvre.h"
#include "search/heuristics/branches/position_test.h"
#include "search/ordering/sort_white_moves.h"
#include "chess/board/square_tests.h"

namespace {

// ---- The queen traps

enum class TrapLevel { Reach, Find, Best };

// Black's replies to the white move on `child` all lose within `budget`
// moves of the White level; mate counts, stalemate does not. The marked
// search keeps its own scorer, refutation test and White level throughout.
template <bool Marked> bool RepliesLoseToTrap(TChessboard& child, int n, int budget) {
    return AllBlackRepliesLoseTo<Marked>(child, n, [&](TChessboard& after) {
        return Marked ? CanReachQueenTrap2(after, budget) : CanReachQueenTrap(after, budget);
    });
}

template <TrapLevel L, bool Marked = false> bool QueenTrap(TChessboard& node, int n) {
    TSearchData* sd = node.m_pSearchData;
    if (sd->m_nMarkedSquare > 63 || ControlRequestForThread(node)) return false;
    if (node.m_nPlies < 1) return false;
    TMove moves[248];
    int count = GenerateWhiteSearchMoves(node, moves);
    if (n > 3) count = ClassifyAndSortWhiteMoves(node, moves, count);
    bool remembered = false;
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        if (IsWhiteQueenTrapPattern(child) || DoAllRepliesFailAfterMarkedMove(child)) {
            if constexpr (L != TrapLevel::Reach) sd->m_TrapMove = moves[i];
            return true;
        }
        if (n < 2 || child.m_nPlies < 1) continue;
        const bool zugzwang = L == TrapLevel::Best && TestQueenAgainstRookMarkedSquare(child);
        if (!RepliesLoseToTrap<Marked>(child, n, zugzwang ? n + 2 : n - 1)) continue;
        if constexpr (L != TrapLevel::Reach) sd->m_TrapMove = moves[i];
        if (!zugzwang) return true;
        remembered = true;
    }
    return remembered;
}

// ---- The queen manoeuvre

int FirstSquareOfPiece(const TChessboard& node, uint8_t code) {
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == code) return s;
    return -1;
}

// A black reply the manoeuvre does not have to answer.
bool ReplyPassedOver(const TChessboard& node, const TMove& reply) {
    const uint8_t* a = node.m_aBoard;
    if (reply.from >= 56 && a[reply.from - 8] == WP) return true;
    if ((a[reply.from] & ~BLOCKED_PAWN_MARK) == BP && node.m_chBlackCheck == -1) {
        const int king = node.BlackKingSquare();
        return KingDistance(reply.from, king) > 2 && KingDistance(reply.to, king) > 2;
    }
    return false;
}

bool BlackLevelOfManoeuvre(TChessboard& node, int plies, TMoveVector& entries, const uint8_t* target,
                           bool forced) {
    if (plies == 0 || node.m_nPlies == 0) return false;
    TMove replies[248];
    const uint8_t n = FilterLegalBlackMoves(node, replies, uint8_t(GenerateBlackReplies(node, replies)));
    const bool forcedNext = forced && n == 1;
    if (n == 0) return true;
    for (uint8_t i = 0; i < n; ++i) {
        if (ReplyPassedOver(node, replies[i])) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = replies[i];
        const int8_t made = MakeBlackMove(child, reply, 0);
        if (made == 0) continue;
        if (made < 0 || TestSpecialHeuristics(child, nullptr) != 0) return false;
        if (IsMateInOne(child)) continue;
        if (plies > 3 && FindMateWithinThreePlies(child)) continue;
        TMoveVector& answers = AddMoveEntry(entries, replies[i]);
        if (!SearchQueenManoeuvre(child, plies - 1, answers, target, forcedNext)) {
            RemoveMoveEntry(entries, replies[i]);
            return false;
        }
    }
    return true;
}

bool WhiteLevelOfManoeuvre(TChessboard& node, int plies, TMoveVector& entries, const uint8_t* target,
                           bool forced) {
    if (std::memcmp(node.m_aBoard, target, 64) == 0) return true;
    const int queen = FirstSquareOfPiece(node, WQ);
    if (queen < 0 || node.m_nPlies == 0) return false;
    if (forced && node.m_chWhiteCheck == -1 && !CanBlackTakeLandedWhitePiece(node, queen)) {
        TChessboard& pass = ChildOnNextRecord(node);
        if (PlayWhitePass(pass)) {
            const TMove none{};
            TMoveVector& answers = AddMoveEntry(entries, none);
            if (FindMateWithMoveVector(pass, plies - 1, answers, node.m_aBoard, false)) return true;
            RemoveMoveEntry(entries, none);
        }
    }
    TMove moves[32];
    int count = GenerateWhitePieceMoves(node, queen, moves);
    if (plies > 10) {
        int answerCount = 0;
        uint8_t hints = 0;
        count = SortWhiteMoves(&node, count, moves, answerCount, hints);
        if (answerCount) return true;
    }
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        const bool takesQueen = node.m_aBoard[move.to] == BQ;
        if (!MakeWhiteMove(child, move)) continue;
        if (takesQueen && !CanBlackTakeLandedWhitePiece(child, move.to)) return true;
        if (plies == 1 && child.m_chBlackCheck != -1) {
            TMove replies[248];
            const uint8_t n =
                FilterLegalBlackMoves(child, replies, uint8_t(GenerateBlackReplies(child, replies)));
            if (n == 1) {
                TChessboard& reply = ChildOnNextRecord(child);
                // A reply after which White can no longer win brings back no
                // position worth reaching, even one equal to the target.
                if (MakeBlackMove(reply, replies[0], 0) > 0 && std::memcmp(reply.m_aBoard, target, 64) == 0)
                    return true;
            }
        }
        TMoveVector& answers = AddMoveEntry(entries, moves[i]);
        if (SearchQueenManoeuvre(child, plies - 1, answers, target, forced)) return true;
        RemoveMoveEntry(entries, moves[i]);
    }
    return false;
}

// ---- The material gains

// The value of the man a move of the side to move takes (en passant a pawn).
int TakenValue(const TChessboard& node, const TMove& move) {
    const uint8_t code = node.m_aBoard[move.to];
    if (code) return PieceValue(code);
    const uint8_t mover = node.m_aBoard[move.from];
    const bool pawn = (mover & KIND_MASK) == PAWN;
    return pawn && FileOf(move.from) != FileOf(move.to) ? 1 : 0;
}

bool BlackHasOfficers(const TChessboard& node) {
    const uint8_t* c = node.m_aPieceCounts;
    return (c[CNT_BQ] | c[CNT_BR] | c[CNT_BB] | c[CNT_BN]) != 0;
}

int BestBlackGain(TChessboard& child) {
    return std::max(GetBestBlackPromotionGain(child), GetBestBlackCaptureValue(child));
}

// Black's level of the material search; `next` answers for the position
// after a reply, with the gain left.
template <class Next> bool BlackLevelOfGain(TChessboard& node, int gain, Next next) {
    TMove replies[248];
    const int count = GenerateBlackReplies(node, replies);
    if (count == 0) return node.m_chBlackCheck != -1;
    int made = 0;
    for (int i = 0; i < count; ++i) {
        const TMove& m = replies[i];
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = m;
        const int8_t result = MakeBlackMove(child, reply, 0);
        if (result == 0) continue;
        if (result < 0) return false;
        ++made;
        int lost = TakenValue(node, m);
        if (m.Kind()) lost += PieceValue(uint8_t(BLACK | m.Kind())) - 1;
        if (!next(child, gain - lost)) return false;
    }
    return made > 0 || node.m_chBlackCheck != -1;
}

} // namespace

bool FindQueenTrapMove(TChessboard& node, int n) {
    return QueenTrap<TrapLevel::Find>(node, n);
}

bool FindQueenTrapMove2(TChessboard& node, int n) {
    return QueenTrap<TrapLevel::Find, true>(node, n);
}

bool FindBestQueenTrapMove(TChessboard& node, int n) {
    return QueenTrap<TrapLevel::Best>(node, n);
}

bool CanReachQueenTrap(TChessboard& node, int n) {
    return QueenTrap<TrapLevel::Reach>(node, n);
}

bool CanReachQueenTrap2(TChessboard& node, int n) {
    return QueenTrap<TrapLevel::Reach, true>(node, n);
}

bool SearchQueenManoeuvre(TChessboard& node, int plies, TMoveVector& entries, const uint8_t* target,
                          bool forced) {
    if (plies % 2 == 0) return BlackLevelOfManoeuvre(node, plies, entries, target, forced);
    return WhiteLevelOfManoeuvre(node, plies, entries, target, forced);
}

bool CanWhiteWinMaterialLeavingBlackBare(TChessboard& node, int plies, int16_t threshold, int16_t gain) {
    if (node.m_nPlies == 0 || plies <= 0) return false;
    if (!node.WhiteToMove())
        return BlackLevelOfGain(node, gain, [&](TChessboard& child, int left) {
            return CanWhiteWinMaterialLeavingBlackBare(child, plies - 1, threshold, int16_t(left));
        });
    TMove moves[248];
    const int count = GenerateWhiteSearchMoves(node, moves);
    return FirstMadeWhiteMove(node, moves, count, [&](TChessboard& child, const TMove& move) {
               const int promotion = move.Kind() ? PieceValue(uint8_t(WHITE | move.Kind())) - 1 : 0;
               const int total = gain + TakenValue(node, move) + promotion;
               if (total >= threshold && total - BestBlackGain(child) >= threshold &&
                   !BlackHasOfficers(child))
                   return true;
               return plies > 1 &&
                      CanWhiteWinMaterialLeavingBlackBare(child, plies - 1, threshold, int16_t(total));
           }) >= 0;
}

uint8_t FindWhiteCuttingOffMoves(TChessboard& node, int file, TMove* out) {
    const int kingFile = node.m_chBlackKingFile;
    const uint8_t* c = node.m_aPieceCounts;
    if (std::abs(kingFile - file) <= 1 || (!c[CNT_WR] && !c[CNT_WQ])) return 0;
    int pieces[16];
    int count = 0;
    if (node.m_bSlotsComplete) {
        if (c[CNT_WQ]) pieces[count++] = node.m_aWhitePieceSquares[SLOT_Q];
        for (int i = 0; i < c[CNT_WR] && i < 2; ++i)
            pieces[count++] = node.m_aWhitePieceSquares[SLOT_R0 + i];
    } else {
        for (uint8_t code : {WQ, WR})
            for (int s = 0; s < 64 && count < 16; ++s)
                if (node.m_aBoard[s] == code) pieces[count++] = s;
    }
    const int low = std::min(file, kingFile), high = std::max(file, kingFile);
    uint8_t written = 0;
    for (int k = 0; k < count; ++k) {
        TMove moves[32];
        const uint8_t n = FilterLegalWhiteMoves(node, moves, GenerateWhitePieceMoves(node, pieces[k], moves));
        for (uint8_t i = 0; i < n; ++i) {
            const int tf = FileOf(moves[i].to);
            if (tf <= low || tf >= high) continue;
            if (!CanBlackCaptureOnSquare(node, tf, RankOf(moves[i].to), moves[i].from))
                out[written++] = moves[i];
        }
    }
    return written;
}
