#include "search/heuristics/pawns/promotion_race.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/nullmove.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/mobility/unblock_figures.h"
#include "chess/predicates/move_lists/move_list_services.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"
#include "search/analysers/searches/reply_mate_tests.h"

namespace {

// A black pawn on the file from `fromRank` up to the seventh rank; with
// `plainOnly` only the plain pawn code counts, not a pawn marked as blocked.
bool HasBlackPawnOnFile(const TChessboard& node, int file, int fromRank, bool plainOnly = false) {
    if (file < 0 || file > 7) return false;
    for (int r = fromRank; r <= 6; ++r) {
        const uint8_t code = node.At(file, r);
        if (plainOnly ? code == BP : IsBlackPawnCode(code)) return true;
    }
    return false;
}

// With the white pawn on `pawn` lifted, the square is safe for a new piece:
// Black does not attack it, or only its king does and White defends it.
bool IsPromotionSquareSafe(TChessboard& node, int pawn, int square) {
    TLiftedPiece lifted(node, pawn);
    const int f = FileOf(square), r = RankOf(square);
    if (!IsSquareAttackedByBlack(node, f, r)) return true;
    return KingDistance(square, node.BlackKingSquare()) == 1 && IsSquareAttackedByWhite(node, f, r);
}

// Black can take the piece on the square at once (the check state decides
// which of Black's men may).
bool BlackCanTake(TChessboard& node, int square) {
    const int f = FileOf(square), r = RankOf(square);
    const int check = node.m_chBlackCheck;
    const bool kingNext = KingDistance(square, node.BlackKingSquare()) == 1;
    if (check != -1 && check != square) {
        if (!kingNext) return false;
        TLiftedPiece king(node, node.BlackKingSquare());
        return !IsSquareAttackedByWhite(node, f, r);
    }
    if (kingNext && !IsAttackedByWhite(node, f, r)) return true;
    uint8_t capturer;
    return FindBlackCapturer(node, f, r, capturer) != 0;
}

// The pawn may walk up its file: each square to the eighth rank free of black
// men and of black attacks (the black king's attack counts only where White
// does not defend the square).
bool IsPawnFileFree(const TChessboard& node, int file, int rank) {
    for (int r = rank + 1; r <= 7; ++r) {
        if (IsBlackPiece(node.At(file, r))) return false;
        const bool attacked = IsSquareAttackedByWhite(node, file, r) ? IsSquareAttackedByBlack2(node, file, r)
                                                                     : IsSquareAttackedByBlack(node, file, r);
        if (attacked) return false;
    }
    return true;
}

// Black's answer to a capture on the square: none.
bool IsCaptureSquareSafe(TChessboard& node, int square) {
    const int f = FileOf(square), r = RankOf(square);
    const int check = node.m_chBlackCheck;
    const bool kingNext = KingDistance(square, node.BlackKingSquare()) == 1;
    if (check == -1 || check == square) {
        if (kingNext && !IsAttackedByWhite(node, f, r)) return false;
        uint8_t capturer;
        return FindBlackCapturer(node, f, r, capturer) == 0;
    }
    if (!kingNext) return true;
    TLiftedPiece king(node, node.BlackKingSquare());
    return IsSquareAttackedByWhite(node, f, r) != 0;
}

uint8_t ScanWhitePawns(TChessboard& node, bool allowCaptures) {
    uint8_t best = 0xFF;
    const uint8_t* n = node.m_aPieceCounts;
    const bool unblock = (node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) != 0;
    const int keptQueens = unblock ? CountMobileBlackQueens(node) : 0;
    const int keptRooks = unblock ? CountMobileBlackRooks(node) : 0;
    const int keptBishops = unblock ? CountMobileBlackBishops(node) : 0;
    const int check = node.m_chWhiteCheck;
    for (int s = 32; s < 64; ++s) {
        if (node.m_aBoard[s] != WP) continue;
        const int f = FileOf(s), r = RankOf(s);
        if (r == 6) {
            if (check == -1 && node.m_aBoard[s + 8] == EMPTY && IsPromotionSquareSafe(node, s, s + 8)) return 1;
            for (int df = -1; df <= 1; df += 2) {
                if (f + df < 0 || f + df > 7) continue;
                const int t = s + 8 + df;
                if (IsBlackPiece(node.m_aBoard[t]) && (check == -1 || check == t) && IsPromotionSquareSafe(node, s, t))
                    return 1;
            }
        }
        bool walk = n[CNT_BQ] == keptQueens && n[CNT_BR] == keptRooks;
        if (walk && n[CNT_BB] != keptBishops) walk = r == 5 && !CanBlackStopSixthRankPawn(node, s);
        if (walk && IsPawnFileFree(node, f, r)) {
            best = uint8_t(std::min<int>(best, 7 - r));
            continue;
        }
        if (!allowCaptures) continue;
        for (int df = -1; df <= 1; df += 2) {
            if (f + df < 0 || f + df > 7) continue;
            const int t = s + 8 + df;
            if (!IsBlackPiece(node.m_aBoard[t]) || node.m_aBoard[t] == BK) continue;
            if (check != -1 && check != t) continue;
            if (!IsCaptureSquareSafe(node, t)) continue;
            if (r == 6) {
                best = 1;
                continue;
            }
            TChessboard& child = ChildOnNextRecord(node);
            TMove move = MakeMove4(s, t);
            if (MakeWhiteMove(child, move) && GetSafePromotionDistance(child, false) != 0xFF)
                best = uint8_t(std::min<int>(best, 7 - r));
        }
    }
    return best;
}

} // namespace

uint16_t GetWhitePromotionDistance(const TChessboard& node) {
    uint16_t best = 0xFFFF;
    for (int s = 0; s < 64; ++s) {
        if (node.m_aBoard[s] != WP) continue;
        const int f = FileOf(s), r = RankOf(s);
        int d = 7 - r;
        const int from = std::min(r + 1, 6);
        // The blocker on the pawn's own file is the plain pawn code; on the
        // neighbouring files any black pawn gets past it.
        if (HasBlackPawnOnFile(node, f, from, true) && !HasBlackPawnOnFile(node, f - 1, from) &&
            !HasBlackPawnOnFile(node, f + 1, from))
            d += 2;
        best = std::min<uint16_t>(best, uint16_t(d));
    }
    return best;
}

bool CanWhiteCaptureIntoKnownMate(TChessboard& node, int) {
    if (node.m_nPlies <= 1 || !node.WhiteToMove()) return false;
    const uint8_t* n = node.m_aPieceCounts;
    const int black = n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] + n[CNT_BP];
    const int white = n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN] + n[CNT_WP];
    if (black + 1 + white + 1 > 7) return false;
    TMove captures[32];
    const uint8_t count = ListWhiteCapturesOnSquare(node, node.m_LastMove.to, captures);
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = captures[i];
        if (MakeWhiteMove(child, move) && AreAllBlackRepliesKnownMates(child) > 0) return true;
    }
    return false;
}

uint8_t GetSafePromotionDistance(TChessboard& node, bool allowCaptures) {
    if (!node.m_aPieceCounts[CNT_WP]) return 0xFF;
    if (node.WhiteToMove()) return ScanWhitePawns(node, allowCaptures);
    if (node.m_nPlies == 0) return 0xFF;
    if (node.m_chBlackCheck == -1) {
        TChessboard& child = ChildOnNextRecord(node);
        MakeBlackNullMove(child);
        child.m_chWhiteCheck = -1;
        return ScanWhitePawns(child, allowCaptures);
    }
    TMove evasions[64];
    const uint8_t n = GenerateBlackEvasions(node, evasions);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = evasions[i];
        const int8_t result = MakeBlackMove(child, move, 0);
        if (result == 0) continue;
        if (result < 0) return 0xFF;
        return GetSafePromotionDistance(child, allowCaptures);
    }
    return 1;
}

uint8_t GetPromotionDistanceAfterKingRecapture(TChessboard& node, int square) {
    if (square < 0 || square >= 64 || !node.WhiteToMove()) return 0xFF;
    const uint8_t* n = node.m_aPieceCounts;
    const int officers = n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN];
    // The one officer must stand on the square; a pawn marked as blocked is no officer.
    if (officers > 1 || (officers == 1 && !IsBlackOfficer(node.m_aBoard[square]))) return 0xFF;
    if (KingDistance(square, node.WhiteKingSquare()) != 1) return 0xFF;
    {
        TLiftedPiece king(node, node.WhiteKingSquare());
        if (IsSquareAttackedByBlack(node, FileOf(square), RankOf(square))) return 0xFF;
    }
    TChessboard& child = ChildOnNextRecord(node);
    TMove move = MakeMove4(node.WhiteKingSquare(), square);
    if (!MakeWhiteMove(child, move)) return 0xFF;
    return GetSafePromotionDistance(child, true);
}

bool CanBlackStopSixthRankPawn(TChessboard& node, int pawn) {
    if (!node.WhiteToMove() || node.m_nPlies == 0) return true;
    const int f = FileOf(pawn);
    const int check = node.m_chWhiteCheck;
    auto stopsAfter = [&](int to) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = MakeMove4(pawn, to);
        return !MakeWhiteMove(child, move) || CanBlackStopPawnOnSeventh(child, to) != 0;
    };
    if (check == -1 && node.m_aBoard[pawn + 8] == EMPTY && !MoveExposesWhiteKing(node, f, 5, f, 6) &&
        !stopsAfter(pawn + 8))
        return false;
    if (f > 0 && IsBlackPiece(node.m_aBoard[pawn + 7]) && (check == -1 || check == pawn + 7) && !stopsAfter(pawn + 7))
        return false;
    if (f == 7) return true;
    if (IsBlackPiece(node.m_aBoard[pawn + 9]) && (check == -1 || check == pawn + 9) && !stopsAfter(pawn + 9))
        return false;
    return true;
}

uint8_t CanBlackStopPawnOnSeventh(TChessboard& node, int pawn) {
    const int promotion = pawn + 8;
    const int f = FileOf(pawn);
    if (node.m_aBoard[promotion] != EMPTY) return 1;
    const int check = node.m_chBlackCheck;
    if ((check == -1 || check == pawn) && BlackCanTake(node, pawn)) return 1;
    if (f > 0 && f < 7 && node.m_aBoard[pawn - 1] == WP && node.m_aBoard[pawn + 1] == WP) return 0;
    uint8_t list[32];
    const uint8_t attackers = ListBlackAttackersOfSquare2(node, FileOf(promotion), 7, list);
    if (attackers) {
        if (!CanWhitePawnCaptureOnSquare(node, FileOf(promotion), 7) || attackers > 1) return 1;
        for (int df = -1; df <= 1; df += 2) {
            if (f + df < 0 || f + df > 7 || node.m_aBoard[pawn + df] != WP) continue;
            if (BlackCanTake(node, pawn + df)) return 1;
        }
    }
    if (check != -1) return 0;
    if (!CanWhitePawnCaptureOnSquare(node, FileOf(promotion), 7)) {
        bool keeps;
        {
            TLiftedPiece lifted(node, pawn);
            keeps = HasLegalMoveFromSquare(node, FileOf(promotion), 7) ||
                    CanBlackKeepSquareAgainstAllWhiteMoves(node, promotion);
        }
        return keeps ? 1 : 0;
    }
    const int defender = f > 0 && node.m_aBoard[pawn - 1] == WP ? pawn - 1 : pawn + 1;
    bool stillAttacked;
    {
        TLiftedPiece lifted(node, defender);
        uint8_t attacker;
        stillAttacked = FindWhiteAttacker(node, FileOf(promotion), 7, attacker) != 0;
    }
    uint8_t capturers[32];
    const uint8_t n = ListBlackCapturersOfSquare(node, FileOf(defender), RankOf(defender), capturers);
    bool bishopOrQueen = false;
    for (int i = 0; i < n; ++i) bishopOrQueen |= (node.m_aBoard[capturers[i] & FOUND_SQUARE_MASK] & 0x84) == 0x84;
    if (stillAttacked) {
        if (bishopOrQueen) return 1;
    } else {
        if (bishopOrQueen) return 1;
        if (KingDistance(defender, node.BlackKingSquare()) == 1 &&
            !IsAttackedByWhite(node, FileOf(defender), RankOf(defender)))
            return 1;
    }
    if (node.m_nPlies <= 2) return 0;
    TMove moves[256];
    const uint8_t count = GenerateAllBlackMoves(node, moves);
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        const int8_t result = MakeBlackMove(child, move, 0);
        if (result == 0) continue;
        if (result < 0 || DoAllWhiteMovesLetBlackStopPawn(child, defender)) return 1;
    }
    return 0;
}

bool CanBlackKeepSquareAgainstAllWhiteMoves(TChessboard& node, int square) {
    if (node.m_nPlies <= 2) return false;
    TMove moves[256];
    const uint8_t count = GenerateAllBlackMoves(node, moves);
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        const int8_t result = MakeBlackMove(child, move, 0);
        if (result == 0) continue;
        if (result < 0) return true;
        if (child.m_nPlies <= 1) return true;
        TMove answers[256];
        const int n = GenerateWhiteSearchMoves(child, answers);
        bool keeps = true;
        for (int k = 0; k < n && keeps; ++k) {
            TChessboard& grandchild = ChildOnNextRecord(child);
            TMove answer = answers[k];
            if (!MakeWhiteMove(grandchild, answer)) continue;
            uint8_t list[32];
            keeps = FindBlackAttackersOfSquare(grandchild, FileOf(square), RankOf(square), list) != 0 ||
                    HasLegalMoveFromSquare(grandchild, FileOf(square), RankOf(square));
        }
        if (keeps) return true;
    }
    return false;
}

bool DoAllWhiteMovesLetBlackStopPawn(TChessboard& node, int square) {
    if (node.m_nPlies <= 1 || !node.WhiteToMove()) return false;
    TMove moves[256];
    const int n = GenerateWhiteSearchMoves(node, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        const int check = child.m_chBlackCheck;
        const int f = FileOf(square), r = RankOf(square);
        bool answered = false;
        if (check == -1 || check == square) {
            uint8_t capturer;
            answered = (KingDistance(square, child.BlackKingSquare()) == 1 && child.m_aBoard[square] != EMPTY &&
                        !IsAttackedByWhite(child, f, r)) ||
                       (child.m_aBoard[square] != EMPTY && FindBlackCapturer(child, f, r, capturer));
            const TMove& last = child.m_LastMove;
            if (!answered && child.m_aBoard[square] == WP && r == 3 && last.to == square && last.from == square - 16) {
                for (int df = -1; df <= 1 && !answered; df += 2)
                    if (f + df >= 0 && f + df < 8 && IsBlackPawnCode(child.At(f + df, 3)) &&
                        !TestBlackMovePin(child, MakeMove4(square + df, square - 8)))
                        answered = true;
            }
        } else if (KingDistance(square, child.BlackKingSquare()) == 1 && child.m_aBoard[square] != EMPTY) {
            TLiftedPiece king(child, child.BlackKingSquare());
            answered = !IsSquareAttackedByWhite(child, f, r);
        }
        if (!answered) return false;
    }
    return true;
}
