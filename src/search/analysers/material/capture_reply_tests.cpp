#include "search/analysers/material/capture_reply_tests.h"

#include "chess/board/attacks.h"
#include "chess/board/captured_man.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/checks/move_direction.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "chess/predicates/heuristic_tests/cut_rule_predicates.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mobility/mobility_predicates.h"
#include "chess/predicates/pawns/promotion_gain.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "chess/queries/covering_finders.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"
#include "search/analysers/candidate/analyser_services.h"
#include "search/analysers/searches/quick_mate.h"
#include "search/forcing/short_forcing_searches.h"
#include "search/probes/pawn_race_tests.h"

namespace {

int NearerEdge(int square) {
    const int a = g_aEdgeDistance[FileOf(square)], b = g_aEdgeDistance[RankOf(square)];
    return a < b ? a : b;
}

// White's least valuable direct attacker of the square (x-ray and pinned
// entries left out; under the sweeping-rook heuristic only rooks), 255 none;
// `attackers` gets how many direct attackers there are.
int LeastWhiteAttacker(const TChessboard& node, int square, int& attackers) {
    uint8_t list[32];
    const uint8_t n = ListWhiteAttackersOfSquare2(node, FileOf(square), RankOf(square), list);
    const bool rooksOnly = (node.m_nHeuristics & SH_SWEEPINGWHITEROOK) != 0;
    int best = -1;
    attackers = 0;
    for (uint8_t i = 0; i < n; ++i) {
        if (list[i] >= 64) continue;
        const uint8_t code = node.m_aBoard[list[i]];
        if (rooksOnly && code != WR) continue;
        ++attackers;
        if (best < 0 || PieceValue(code) < PieceValue(node.m_aBoard[best])) best = list[i];
    }
    return best < 0 ? 255 : best;
}

// White's least attacker takes the black piece on `square` safely by the
// value rule; the capture must leave Black without a capture of an officer.
bool TakesWithGain(TChessboard& node, int square) {
    int attackers = 0;
    const int from = LeastWhiteAttacker(node, square, attackers);
    if (from == 255) return false;
    const int f = FileOf(square), r = RankOf(square);
    bool gain = PieceValue(node.m_aBoard[from]) < PieceValue(node.m_aBoard[square]);
    if (!gain) {
        uint8_t taker;
        gain = !FindBlackCapturer(node, f, r, taker) &&
               (attackers > 1 || KingDistance(square, node.BlackKingSquare()) > 1);
    }
    if (!gain) return false;
    // Only legal captures count: one that leaves White in check is none.
    TChessboard& child = ChildOnNextRecord(node);
    TMove capture = MakeMove4(from, square, node.m_aBoard[from] == WP && square >= 56 ? PROMO_QUEEN : 0);
    if (!MakeWhiteMove<false>(child, capture)) return false;
    return !CanBlackWinPieceAfterWhiteMove(node, from, square);
}

bool IsDefended(const TChessboard& node, int square, int blackAttackers) {
    uint8_t defenders[32];
    const uint8_t n = FindWhiteAttackersOfSquare(node, FileOf(square), RankOf(square), defenders);
    if (n == 0) return false;
    if (n == 1 && (defenders[0] & 63) == node.WhiteKingSquare() && blackAttackers >= 2) return false;
    return true;
}

} // namespace

bool HasUnanswerableCheck(TChessboard& node) {
    const TSearchData& sd = *node.m_pSearchData;
    const TMove* moves = sd.m_pHandOverMoves;
    const int count = moves ? sd.m_nHandOverCount : 0;
    const int wk = node.WhiteKingSquare(), bk = node.BlackKingSquare();
    for (int i = 0; i < count; ++i) {
        const TMove m = moves[i];
        if (m.from == wk && KingDistance(m.from, m.to) == 1) {
            const int df = FileOf(bk) - FileOf(wk), dr = RankOf(bk) - RankOf(wk);
            if (!(df == 0 || dr == 0 || df == dr || df == -dr)) continue;
            const int sf = board_geometry::Sign(df), sr = board_geometry::Sign(dr);
            bool clear = true;
            for (int x = FileOf(wk) + sf, y = RankOf(wk) + sr; x != FileOf(bk) || y != RankOf(bk);
                 x += sf, y += sr)
                if (node.At(x, y)) clear = false;
            if (!clear || IsMoveOnLine(m, sf, sr)) continue;
            const int behind = board_geometry::FirstPieceOnRay(node.m_aBoard, wk, -sf, -sr);
            if (behind < 0) continue;
            const uint8_t code = node.m_aBoard[behind];
            const bool straight = sf == 0 || sr == 0;
            if (!(straight ? IsWhiteRookOrQueen(code) : IsWhiteBishopOrQueen(code)) || !IsWhitePiece(code))
                continue;
        }
        TChessboard& child = ChildOnNextRecord(node);
        TMove played = m;
        if (!MakeWhiteMove(child, played) || child.m_chBlackCheck == -1) continue;
        const int check = child.m_chBlackCheck;
        if (check == m.to) {
            if (!CanBlackTakeOnSquare(child, FileOf(check), RankOf(check))) return true;
        } else {
            if (KingDistance(m.to, child.BlackKingSquare()) > 1) return true;
            TLiftedPiece king(child, child.BlackKingSquare());
            if (IsSquareAttackedByWhite(child, FileOf(m.to), RankOf(m.to))) return true;
        }
    }
    return false;
}

bool HasSafeWhiteWinningCapture(TChessboard& node) {
    if (node.m_nColorPlay & 3) return false;
    const int check = node.m_chWhiteCheck;
    if (check != -1) {
        const int wk = node.WhiteKingSquare();
        for (int df = -1; df <= 1; ++df)
            for (int dr = -1; dr <= 1; ++dr) {
                const int x = FileOf(wk) + df, y = RankOf(wk) + dr;
                if ((!df && !dr) || !OnBoard(x, y) || !IsBlackOfficer(node.At(x, y))) continue;
                bool guarded;
                {
                    TLiftedPiece king(node, wk);
                    guarded = IsSquareAttackedByBlack(node, x, y) != 0;
                }
                if (!guarded && !CanBlackWinPieceAfterWhiteMove(node, wk, y * 8 + x)) return true;
            }
        if (check == 64) return false;
        if (TakesWithGain(node, check)) return true;
    }
    for (int s = 0; s < 64; ++s) {
        if (!IsBlackOfficer(node.m_aBoard[s])) continue;
        if (TakesWithGain(node, s)) return true;
    }
    return false;
}

bool HasSafeForcingCapture(TChessboard& node) {
    TMove moves[256];
    const int n = GenerateWhiteSearchMoves(node, moves);
    for (int i = 0; i < n; ++i) {
        if (!IsBlackOfficer(node.m_aBoard[moves[i].to])) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove m = moves[i];
        if (!MakeWhiteMove(child, m)) continue;
        const int t = m.to, check = child.m_chBlackCheck;
        bool survives;
        if (check == -1 || check == t) {
            survives = !CanBlackTakeOnSquare(child, FileOf(t), RankOf(t));
        } else if (KingDistance(t, child.BlackKingSquare()) == 1) {
            TLiftedPiece king(child, child.BlackKingSquare());
            survives = IsSquareAttackedByWhite(child, FileOf(t), RankOf(t)) != 0;
        } else {
            survives = true;
        }
        if (!survives) continue;
        if (child.m_chBlackCheck != -1 || PassAndTestMateInOne(child)) return true;
    }
    return false;
}

bool CanWhiteWinBlackPiece(TChessboard& node) {
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackOfficer(code)) continue;
        const int f = FileOf(s), r = RankOf(s);
        if (IsSquareAttackedByBlack(node, f, r)) {
            if (CanWhitePawnCaptureOnSquare(node, f, r)) return true;
            if (code == BQ) {
                uint8_t list[32];
                const uint8_t n = ListWhiteAttackersOfSquare2(node, f, r, list);
                for (uint8_t i = 0; i < n; ++i)
                    if (list[i] < 64 && PieceValue(node.m_aBoard[list[i]]) < 6) return true;
            }
        } else {
            uint8_t piece;
            if (FindWhitePieceCoveringSquare(node, f, r, piece)) return true;
        }
    }
    return false;
}

bool CanWhiteCaptureBlackPiece(TChessboard& node) {
    const uint8_t mode = node.m_nColorPlay & 3;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackPiece(code) || code == BK) continue;
        if ((mode == 1 && SquareColour(s) != 1) || (mode == 2 && SquareColour(s) != 0)) continue;
        if (CanWhiteCaptureOn(node, FileOf(s), RankOf(s))) return true;
    }
    return false;
}

uint8_t RateCapturableListedSquares(TChessboard& node, const SquareList23& squares) {
    uint8_t answer = 0;
    for (int i = 0; i < squares.Count(); ++i) {
        const int s = squares[i];
        if (s > 63 || !CanWhiteCaptureOn(node, FileOf(s), RankOf(s))) continue;
        const int f = FileOf(s), r = RankOf(s);
        if (f >= 1 && f <= 6 && r >= 1 && r <= 6)
            answer = 1;
        else
            return 2;
    }
    return answer;
}

uint8_t FindAttackedWhitePiece(TChessboard& node) {
    const auto lostHeavy = [&](int s, uint8_t sameKind) {
        uint8_t attackers[32];
        const uint8_t n = FindBlackAttackersOfSquare(node, FileOf(s), RankOf(s), attackers);
        int legal = 0;
        for (uint8_t i = 0; i < n; ++i)
            if (attackers[i] < 64) ++legal;
        for (uint8_t i = 0; i < n; ++i) {
            if (attackers[i] >= 64) continue;
            const uint8_t by = node.m_aBoard[attackers[i]];
            if (by == BK) {
                if (!IsAttackedByWhite(node, FileOf(s), RankOf(s))) return true;
            } else if (by == BQ || by == sameKind) {
                if (!IsDefended(node, s, legal)) return true;
            } else {
                return true;
            }
        }
        return false;
    };
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == WQ && lostHeavy(s, BQ)) return uint8_t(s);
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == WR && lostHeavy(s, BR)) return uint8_t(s);
    return NO_SQUARE;
}

uint8_t FindEnPriseWhitePiece(TChessboard& node) {
    const uint8_t heavy = FindAttackedWhitePiece(node);
    if (heavy != NO_SQUARE) return heavy;
    const uint8_t* c = node.m_aPieceCounts;
    if (!c[CNT_WB] && !c[CNT_WN]) return NO_SQUARE;
    const bool queenException = c[CNT_BQ] == 1 && !node.WhiteToMove() && IsBlackQueenAttackedByLastMove(node);
    // The bishops first, then the knights, each in square order.
    for (int k = 0; k < 128; ++k) {
        const int s = k & 63;
        if (node.m_aBoard[s] != (k < 64 ? WB : WN)) continue;
        uint8_t attackers[32];
        const uint8_t n = FindBlackAttackersOfSquare(node, FileOf(s), RankOf(s), attackers);
        int legal = 0;
        for (uint8_t i = 0; i < n; ++i)
            if (attackers[i] < 64) ++legal;
        const bool defended = IsDefended(node, s, legal);
        for (uint8_t i = 0; i < n; ++i) {
            if (attackers[i] >= 64) continue;
            const uint8_t by = node.m_aBoard[attackers[i]];
            bool lost = false, excepted = queenException;
            if ((by == BK && !defended) || IsBlackPawnCode(by)) {
                lost = true;
            } else if (!defended) {
                lost = true;
                excepted = queenException && by != BQ;
            }
            if (lost && !excepted) return uint8_t(s);
        }
    }
    return NO_SQUARE;
}

bool DoesEveryReplyLoseMaterialOrRace(TChessboard& node) {
    TMove replies[256];
    const int count = GenerateBlackReplies(node, replies);
    if (count == 0) return node.m_chBlackCheck != -1;
    const TChessboard* parent = node.m_pPrev;
    const TMove last = node.m_LastMove;
    int legal = 0;
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = replies[i];
        const uint8_t taken = node.m_aBoard[reply.to];
        const int8_t made = MakeBlackMove(child, reply, 0);
        if (made == 0) continue;
        ++legal;
        if (made < 0 || IsWhiteOfficer(taken)) return false;
        const uint8_t mover = child.m_aBoard[reply.to];
        if (IsBlackOfficer(mover) && IsMovedBlackPieceEnPrise(child)) continue;
        if (CanWhitePawnPromoteInTime(child)) continue;
        // The pawn race opened by White's last capture.
        // An en-passant capture took a pawn too, from beside its arrival square.
        if (child.m_nPlies < 3 || !parent || last.IsNull() || !IsBlackPawnCode(CapturedMan(*parent, last)))
            return false;
        int pawn = -1;
        for (int y = RankOf(reply.to) - 1; y >= 1; --y) {
            const uint8_t code = node.At(FileOf(reply.to), y);
            if (!code) continue;
            if (code == WP) pawn = y * 8 + FileOf(reply.to);
            break;
        }
        if (pawn < 0 || board_geometry::Abs(FileOf(last.to) - node.m_chBlackKingFile) < 2) return false;
        TMove cutOffs[64];
        const uint8_t k = FindWhiteCuttingOffMoves(child, FileOf(last.to), cutOffs);
        for (uint8_t j = 0; j < k; ++j) {
            TMovedPiece placed(child, cutOffs[j].from, cutOffs[j].to, 0);
            if (IsUnstoppablePassedPawn(child, FileOf(pawn), RankOf(pawn))) return true;
        }
    }
    // Without a legal reply: mate counts, stalemate does not.
    return legal || node.m_chBlackCheck != -1;
}

bool AreKingEscapesMatedQuickly(TChessboard& node) {
    const int check = node.m_chBlackCheck;
    if (check == -1) return false;
    if (check != 64 && CanBlackTakeOnSquare(node, FileOf(check), RankOf(check))) return false;
    TMove evasions[256];
    uint8_t n = GenerateBlackEvasions(node, evasions);
    n = FilterLegalBlackMoves(node, evasions, n);
    const int bk = node.BlackKingSquare();
    for (uint8_t i = 0; i < n; ++i)
        if (evasions[i].from != bk) return false;
    for (uint8_t i = 0; i < n; ++i) {
        if (NearerEdge(evasions[i].to) < NearerEdge(bk)) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove m = evasions[i];
        const int8_t made = MakeBlackMove(child, m, 0);
        if (made == 0) continue;
        if (made < 0 || !FindQuickMateDeep(child)) return false;
    }
    return true;
}

bool AreAllRepliesMatedShortly(TChessboard& node) {
    TMove replies[256];
    const int count = GenerateBlackReplies(node, replies);
    int legal = 0;
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = replies[i];
        const int8_t made = MakeBlackMove(child, reply, 0);
        if (made == 0) continue;
        ++legal;
        if (made < 0 || child.m_nPlies == 0) return false;
        if (IsMateInOne(child)) continue;
        if (child.m_nPlies > 1 && (FindMateWithinThreePlies(child) || FindQuickMate(child))) continue;
        return false;
    }
    return legal || node.m_chBlackCheck != -1;
}
