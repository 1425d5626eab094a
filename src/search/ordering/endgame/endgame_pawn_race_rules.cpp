// The pawn-race, lone-queen and black-pawn rules of the endgame pass: the
// black king's walk in one-colour play, a pawn left hanging, the colour of a
// lone black bishop, a black pawn pair, the free white pawn on the seventh
// rank, the lone queen against a runaway pawn or a minor piece, two rooks at
// the edge, and the black pawn closest to promotion. Lower scores are tried
// earlier; the scores wrap as signed bytes.
#include <algorithm>
#include <cstdlib>

#include "search/ordering/endgame/endgame_pawn_race_rules.h"
#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/make_move_filters.h"
#include "chess/queries/square_finders.h"
#include "search/analysers/kings/rook_lines.h"
#include "search/analysers/material/capture_reply_tests.h"
#include "search/analysers/material/small_patterns.h"
#include "search/analysers/pawns/pawn_breakthrough.h"
#include "search/defence/black_promotion_tests.h"
#include "search/heuristics/branches/special_move_tests.h"
#include "search/ordering/endgame/endgame_pass_stages.h"
#include "search/ordering/endgame/endgame_rule_tests.h"
#include "search/ordering/frame_board_tests.h"
#include "search/probes/endgame_board_tests.h"
#include "search/probes/pawn_race_tests.h"
#include "chess/board/officer_counts.h"
#include "search/analysers/kings/king_zone_patterns.h"
#include "search/analysers/pawns/pawn_patterns.h"

namespace {

constexpr uint16_t F112_OPPOSITE_BISHOPS = 0x10;  // a lone black bishop: play on its colour
constexpr uint16_t F112_BLACK_PASSER_PAIR = 0x40; // two free black pawns side by side
constexpr uint8_t kSquareMask = 0x3F;


bool IsKind(uint8_t code, uint8_t kind) {
    return (code & KIND_MASK) == kind;
}
bool IsBlackChecked(const TChessboard& b) {
    return b.m_chBlackCheck != -1;
}
bool Attacked(const TChessboard& b, int s) {
    return IsAttackedByWhite(b, FileOf(s), RankOf(s)) != 0;
}
bool BlackAttacks(const TChessboard& b, int s) {
    return IsSquareAttackedByBlack(b, FileOf(s), RankOf(s)) != 0;
}
bool BlackPiecesAttack(const TChessboard& b, int s) {
    return IsSquareAttackedByBlack2(b, FileOf(s), RankOf(s)) != 0;
}
// The two squares share a rank, file or diagonal.
bool OnOneLine(int a, int b) {
    if (a == b) return false;
    const int df = std::abs(FileOf(a) - FileOf(b)), dr = std::abs(RankOf(a) - RankOf(b));
    return df == 0 || dr == 0 || df == dr;
}
// On one line with nothing between them on `board`.
bool OnClearLine(const uint8_t* board, int a, int b) {
    return OnOneLine(a, b) && board_geometry::LineIsClear(board, a, b);
}

// Rule 1: in one-colour play the black king's walk against the white king's.
void ApplyColourPlayWalk(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                         const TEndgamePassFacts& p, TEndgameMoveScore& m) {
    if ((node.m_nColorPlay & 3) == 0 || IsKind(m.chMovingPiece, KING) || !p.bColourTechnique ||
        p.bColourPlayTest || m.nGain != 0)
        return;
    const int w = WalkDifference(m.nBlackKingWalk, p.nKingWalk);
    const bool racing = facts.nPawnCatchMode != 0 && e.chAdvancedBlackPawn >= 0 &&
                        e.aBlackPawnsFailing.Count() >= 2 && !e.aBlackPawnsFailing.Contains(m.move.to);
    if (!racing) AddCoarse(m, w);
    AddFine(m, 2 * w);
}

// Rule 2: a pawn that may be lost, when taking it lets another pawn through.
void ApplyHangingPawn(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePassFacts& p,
                      TEndgameMoveScore& m) {
    const uint8_t* c = node.m_aPieceCounts;
    if (!IsKind(m.chMovingPiece, PAWN) || m.nLoss < 1 || c[CNT_WP] < 2 || p.bPromotionRace) return;
    const bool fewPieces = facts.nWhitePieces == 0 || (facts.nWhitePieces == 1 && c[CNT_WB] + c[CNT_WN] == 1);
    if (fewPieces && IsBreakthroughAfterCapture(*m.pChild, m.move.to)) AddCoarse(m, -(m.nLoss + 2));
}

// Rule 3: against a lone black bishop, squares of its colour come first.
void ApplyBishopColour(TChessboard& node, TEndgameMoveScore& m) {
    if (!(node.m_nFlags112 & F112_OPPOSITE_BISHOPS)) return;
    int bishop = -1;
    for (int s = 0; s < 64 && bishop < 0; ++s)
        if (node.m_aBoard[s] == BB) bishop = s;
    if (bishop < 0) return;
    const int to = m.move.to;
    if (SquareColour(to) != SquareColour(bishop)) {
        if (!IsKind(m.chMovingPiece, BISHOP)) AddCoarse(m, -2);
        return;
    }
    AddCoarse(m, 1);
    if (IsKind(m.chMovingPiece, PAWN) && m.move.Kind() == 0 && to + 8 < 64 && node.m_aBoard[to + 8] != EMPTY)
        AddCoarse(m, 3);
}

// A black pawn on `file` on some rank from `rank` to 6.
bool BlackPawnOnFileFrom(const TChessboard& b, int file, int rank) {
    for (int r = std::max(rank, 1); r <= 6; ++r)
        if (IsBlackPawnCode(b.m_aBoard[SquareOf(file, r)])) return true;
    return false;
}

// Rule 4: stepping in front of the watched pair of black pawns.
void ApplyPawnPair(TChessboard& node, TEndgameMoveScore& m) {
    if (!(node.m_nFlags112 & F112_BLACK_PASSER_PAIR) || node.m_pSearchData == nullptr) return;
    const int f = node.m_pSearchData->m_chBlackPasserFile;
    if (f < 0 || f > 6) return;
    const int tf = m.chToFile, tr = m.chToRank, ff = m.chFromFile, fr = m.chFromRank;
    if ((tf != f && tf != f + 1) || tr >= 7) return;
    auto pairAbove = [&](int rank) {
        return BlackPawnOnFileFrom(node, f, rank) && BlackPawnOnFileFrom(node, f + 1, rank);
    };
    if (!pairAbove(tr == 6 ? 6 : tr + 1)) return;
    if ((ff == f || ff == f + 1) && pairAbove(fr == 7 ? 7 : fr + 1)) return;
    AddFine(m, -22);
}

// Rule 5: the free white pawn on the seventh rank.
void ApplyFreePawnOnSeventh(const TEndgamePathFacts& e, const TEndgamePassFacts& p, TEndgameMoveScore& m) {
    if (p.chFreePawnRank != 6 || p.chFreePawnFile < 0 || p.chFreePawnFile > 7) return;
    TChessboard& child = *m.pChild;
    const int pawn = SquareOf(p.chFreePawnFile, 6), promotion = pawn + 8, front = promotion;
    const int from = m.move.from, to = m.move.to;
    auto netLossTerm = [&] {
        if (m.nNetLoss >= 1) AddCoarse(m, -std::max<int>(5, m.nNetLoss));
    };
    if (p.bPromotionSquareContested) {
        // Read on the child with the pawn in place: taking it off the node
        // beforehand would change nothing on the child.
        const bool a = Attacked(child, promotion);
        if (a && !p.bPromotionSquareGuarded) AddCoarse(m, -1);
        if (!a && p.bPromotionSquareGuarded) AddCoarse(m, 1);
        if (!p.bFreePawnAttacked && from != e.chFreeWhitePawn && child.m_aBoard[pawn] == WP) {
            TLiftedPiece lifted(child, pawn);
            if (!BlackAttacks(child, promotion) && (to == p.chPromotionSquareAttacker || Attacked(child, to)))
                AddCoarse(m, -2);
        }
        if (p.bFreePawnBlocked && IsBlackChecked(child) && from == front) {
            AddCoarse(m, -1);
            netLossTerm();
        }
    } else if (p.bFreePawnBlocked && from == front) {
        AddCoarse(m, -1);
        if (IsBlackChecked(child)) {
            AddCoarse(m, -1);
            netLossTerm();
        }
    }
}

// Rule 6: the only white pawn, attacked and not guarded, against a lone king.
void ApplyLoneFreePawn(TChessboard& node, const TEndgamePathFacts& e, const TEndgamePassFacts& p,
                       TEndgameMoveScore& m) {
    if (node.m_aPieceCounts[CNT_WP] != 1 || !p.bBlackKingLonely || !p.bFreePawnAttacked || p.bFreePawnGuarded)
        return;
    if (e.chFreeWhitePawn > 63) return;
    const TChessboard& child = *m.pChild;
    if (m.move.from == e.chFreeWhitePawn) {
        if (Attacked(child, m.move.to)) AddCoarse(m, -3);
        if (!BlackAttacks(child, m.move.to)) AddCoarse(m, -4);
    } else {
        if (Attacked(child, e.chFreeWhitePawn)) AddCoarse(m, -3);
        if (!BlackAttacks(child, e.chFreeWhitePawn)) AddCoarse(m, -1);
    }
}

// Rule 7.1: the lone queen against the runaway black pawn in front of b.
void ApplyRunawayPawnRules(TChessboard& node, const TEndgamePathFacts& e, TEndgameMoveScore& m) {
    const int b = e.chBlockSquare;
    if (b > 55 || m.chMovingPiece != WQ) return;
    const int a = b + 8;
    TChessboard& child = *m.pChild;
    const int from = m.move.from, to = m.move.to;
    const int bk = node.BlackKingSquare();
    if (from == b && to != a) {
        AddCoarse(m, 1);
    } else if (to == a) {
        if (e.bRunnerUndefended && (KingDistance(bk, a) != 1 || Attacked(child, a)) &&
            !BlackPiecesAttack(child, a))
            AddCoarse(m, -5);
    } else if (!e.bRunnerWinnable && e.bRunnerUndefended) {
        const bool kingHolds = KingDistance(bk, a) == 1 && !Attacked(child, a);
        if (!kingHolds && child.m_chBlackCheck == to && OnClearLine(node.m_aBoard, to, a) &&
            !BlackPiecesAttack(child, a) && !BlackPiecesAttack(child, to) &&
            (KingDistance(to, bk) != 1 || Attacked(child, to)) &&
            !CanBlackSavePiece(child, FileOf(a), RankOf(a))) {
            AddCoarse(m, -4);
            if (e.aBlackPawnsFailing.Count() >= 3) AddCoarse(m, -2);
        }
    }
    if (from == b) return;
    if (to == b) {
        AddCoarse(m, -3);
    } else if (to != a && OnClearLine(node.m_aBoard, to, b) &&
               !WouldBlockStalemateBy(child, FileOf(a), RankOf(a), to)) {
        AddCoarse(m, -2);
    }
}

// Rule 7.2: the lone queen against the first black knight or bishop.
void ApplyBlackMinorRules(TChessboard& node, const TEndgamePathFacts& e, const TEndgamePassFacts& p,
                          TEndgameMoveScore& m) {
    const int minor = e.chBlackMinorSquare;
    if (minor < 0 || minor > 63) return;
    TChessboard& child = *m.pChild;
    const int to = m.move.to;
    if (e.bBlackMinorUndefended) {
        if (to == minor) {
            AddCoarse(m, -7);
        } else {
            const int q = child.m_aWhitePieceSquares[SLOT_Q];
            if (q < 64 && child.m_aBoard[q] == WQ) {
                const bool queenChecks = child.m_chBlackCheck == q && OnOneLine(minor, q);
                const bool checkAndAttack = IsBlackChecked(child) && Attacked(child, minor);
                const bool pins = IsLinePiece(child.m_aBoard[q]) && PinsBlackPieceFully(child, q);
                if (queenChecks || checkAndAttack || pins) {
                    bool safe;
                    if (!IsBlackChecked(child) || child.m_chBlackCheck == q) {
                        safe = !CanBlackCaptureOn(child, q);
                    } else {
                        const int bk = child.BlackKingSquare();
                        safe = KingDistance(q, bk) != 1 ||
                               IsAttackedByWhiteWithout(child, FileOf(q), RankOf(q), bk);
                    }
                    if (safe && !CanBlackSavePiece(child, FileOf(minor), RankOf(minor))) AddCoarse(m, -5);
                }
            }
        }
    }
    const bool bishop = node.m_aBoard[minor] == BB;
    if (bishop && KingDistance(child.WhiteKingSquare(), child.BlackKingSquare()) < 4 && node.m_nPlies >= 19 &&
        AreKingEscapesMatedQuickly(child))
        AddFine(m, -2);
    if (node.m_nPlies >= 17 && p.nBlackKingToBishop >= 8 && to != minor && bishop &&
        m.nBlackKingToBishopSteps < 5 && (!p.bColourTechnique || m.nBlackKingWalk >= p.nKingWalk))
        AddFine(m, 18);
}

// Rule 7.3: the room the black king keeps.
void ApplyRoomRule(TChessboard& node, const TEndgamePassFacts& p, TEndgameMoveScore& m) {
    if (node.m_nPlies < 17 || p.nKingWalk >= 32) return;
    const uint8_t taken = node.m_aBoard[m.move.to];
    if (taken != EMPTY && !IsKind(taken, PAWN)) return;
    TChessboard& child = *m.pChild;
    if (IsKind(m.chMovingPiece, PAWN) && KingDistance(m.move.to, child.BlackKingSquare()) > 2) return;
    const int d = int(BlackKingRoom(child)) - int(p.nBlackKingRoom);
    if (p.bColourTechnique || p.bWhiteWinsPiece || p.bLoneQueenRules ||
        (d < 0 && m.nBlackKingToBishopSteps < p.nBlackKingToBishop))
        AddFine(m, d);
    else
        AddCoarse(m, d);
}

// The node's two rook slots share a file or a rank.
int RooksShareLine(const TChessboard& b) {
    const int r0 = b.m_aWhitePieceSquares[SLOT_R0], r1 = b.m_aWhitePieceSquares[SLOT_R1];
    if (r0 > 63 || r1 > 63) return 0;
    return FileOf(r0) == FileOf(r1) || RankOf(r0) == RankOf(r1) ? 1 : 0;
}

// Rule 8: two rooks keeping the black king within the next edge.
void ApplyTwoRooks(TChessboard& node, TEndgameMoveScore& m) {
    const uint8_t* c = node.m_aPieceCounts;
    if (!(node.m_nHeuristics & SH_KEEPKINGWITHINEXTEDGE) || c[CNT_WR] != 2 || c[CNT_WQ] != 0 ||
        !IsKind(m.chMovingPiece, ROOK))
        return;
    const uint8_t a = IsSquareAwayFromKingAlongEdge(node, m.move.from);
    const uint8_t b = IsSquareFarFromKingAlongEdge(*m.pChild, m.move.to);
    if (a == 255 || b == 255) return;
    const int s0 = RooksShareLine(node), s1 = RooksShareLine(*m.pChild);
    const int a0 = a == 0 ? 1 : 0, b0 = b == 0 ? 1 : 0;
    if (s1 + a0 == s0 + b0) return;
    AddCoarse(m, s1 - b0 + a0 - s0 < 1 ? 4 : -4);
}

// Rule 9.1.1: the danger of the advanced pawn's next step.
void ApplyPawnStepDanger(TChessboard& node, const TEndgamePathFacts& e, TEndgameMoveScore& m, int f, int r) {
    TChessboard& child = *m.pChild;
    const int pawn = SquareOf(f, r), s = pawn - 8;
    int d = 0;
    if (!IsBlackPawnCapturePinned(child, pawn, s)) {
        auto takes = [&](int tf) {
            if (tf < 0 || tf > 7) return false;
            const int t = SquareOf(tf, r - 1);
            return IsWhitePiece(child.m_aBoard[t]) && !IsBlackPawnCapturePinned(child, pawn, t);
        };
        if (takes(f - 1)) {
            if (IsBlackPawnPathClear(child, f - 1, r - 1) &&
                !DoesWhiteAttackRegionWithout(child, f - 1, f - 1, r - 1, pawn))
                d = r < 2 ? 4 : 3;
        } else if (takes(f + 1)) {
            if (IsBlackPawnPathClear(child, f + 1, r - 1) &&
                !DoesWhiteAttackRegionWithout(child, f + 1, f + 1, r - 1, pawn))
                d = r <= 1 ? 3 : 2;
        } else if (child.m_aBoard[s] == EMPTY) {
            if (IsBlackPawnPathClear(child, f, r - 1) &&
                !DoesWhiteControlRegionSquareWithout(child, f, f, r - 1, pawn))
                d = r <= 1 ? 3 : 2;
        }
    }
    if (d == 0) return;
    if (d >= 3 && !IsBlackChecked(child) && pawn < 16) {
        AddFine(m, 2);
        if (m.move.Kind() == QUEEN && HasSafePromotionSquare(node)) {
            if (TestBlackPromotionSquare(node, f, uint8_t(r)) >= 1) d += 3;
            // The promotion test plays White's answers on the node's next
            // record, the child being scored: the move is played there again
            // so that the later rules read the position after it.
            TChessboard& fresh = ChildOnNextRecord(node);
            TMove again = m.move;
            MakeWhiteMove(fresh, again);
        }
    }
    if (IsBlackChecked(child) && !BlackAttacks(child, pawn) && Attacked(child, pawn) &&
        !HasOtherBlackManLegalMove(child, pawn))
        return;
    if (r < 3)
        AddCoarse(m, d);
    else
        AddFine(m, 2 * d);
}

// Rule 9.1.3: the advanced pawn on the second rank. Returns true when the
// pass must restart.
bool ApplySecondRankPawn(const TEndgamePathFacts& e, TEndgamePassFacts& p, const WhiteMoveSortFacts& facts,
                         TEndgameMoveScore& m, int f, int r) {
    TChessboard& child = *m.pChild;
    const int pawn = SquareOf(f, r), s = pawn - 8;
    uint8_t attackers[32];
    int n;
    {
        TLiftedPiece lifted(child, pawn);
        n = FindWhiteAttackersOfSquare(child, FileOf(s), RankOf(s), attackers);
    }
    for (int i = 0; i < n; ++i)
        attackers[i] &= kSquareMask;
    int y;
    if (child.m_aBoard[s] != EMPTY || IsBlackPawnCapturePinned(child, pawn, s)) {
        y = 1;
    } else if (n == 0 || (n == 1 && attackers[0] == child.WhiteKingSquare() &&
                          IsSquareAttackedByBlackWithout(child, FileOf(s), RankOf(s), pawn))) {
        y = 0;
    } else {
        y = 1;
        if (WouldBlockStalemate(child, f, r, attackers, n)) {
            if (!p.bRescore) return true;
            y = 0;
        }
    }

    const int ev = y - (e.bAdvancedPawnStoppable ? 1 : 0);
    const bool pawnFalls = IsBlackChecked(child) && !BlackAttacks(child, pawn) && Attacked(child, pawn) &&
                           !HasOtherBlackManLegalMove(child, pawn);
    if (!(ev < 0 && pawnFalls)) {
        AddCoarse(m, -ev);
        if (!HasBlackOfficer(child) && (facts.nWhitePieces >= 2 || e.chFreeWhitePawn < 64))
            AddFine(m, -6 * ev);
    }

    if (e.bAdvancedPawnStoppable && !e.bAdvancedPawnAttacked) {
        bool otherPawnNear = false;
        for (int q = pawn + 1; q < 24 && !otherPawnNear; ++q)
            otherPawnNear = IsBlackPawnCode(child.m_aBoard[q]);
        if (!otherPawnNear && Attacked(child, pawn) && KingDistance(child.BlackKingSquare(), pawn) >= 3 &&
            !BlackPiecesAttack(child, pawn) && !HasOtherBlackManLegalMove(child, pawn))
            AddCoarse(m, -2);
    }
    return false;
}

// Rule 9.1.4: the white king's way to the black pawns that fail to run.
void ApplyKingToFailingPawns(TChessboard& node, const TEndgamePathFacts& e, TEndgameMoveScore& m) {
    const TChessboard& child = *m.pChild;
    const int k0 = node.WhiteKingSquare(), k1 = child.WhiteKingSquare();
    for (int i = 0; i < e.aBlackPawnsFailing.Count(); ++i) {
        const int q = e.aBlackPawnsFailing[i];
        if (q > 63) continue;
        const int m0 = ManhattanDistance(k0, q), m1 = ManhattanDistance(k1, q);
        bool defended = false;
        if (q < 48 && child.m_aPieceCounts[CNT_BP] != 0) {
            for (int df : {-1, 1}) {
                const int pf = FileOf(q) + df;
                if (pf < 0 || pf > 7) continue;
                const int above = SquareOf(pf, RankOf(q) + 1);
                if (IsBlackPawnCode(child.m_aBoard[above]) && !IsBlackPawnCapturePinned(child, above, q))
                    defended = true;
            }
        }
        AddFine(m, defended ? (m1 - m0) / 2 : m1 - m0);
    }
}

// Rule 9.2: a check while the unstoppable pawn stands on the second rank.
void ApplyCheckAgainstRunner(TChessboard& node, TEndgameMoveScore& m, int f, int r) {
    TChessboard& child = *m.pChild;
    const int pawn = SquareOf(f, r), s = pawn - 8;
    int checker;
    if (child.m_chBlackCheck == 64) {
        AddFine(m, -1);
        checker = FindCheckingWhitePiece(child);
    } else {
        checker = child.m_chBlackCheck;
        if (checker < 0 || checker > 63 || CanBlackCaptureOn(child, checker)) return;
        AddFine(m, -1);
    }
    if (checker > 63) return;
    const uint8_t code = child.m_aBoard[checker];
    bool covers = false, lineNeeded = false;
    if (code == WB) {
        covers = lineNeeded =
            checker != s && std::abs(FileOf(checker) - f) == std::abs(RankOf(checker) - RankOf(s));
    } else if (code == WR || code == WQ) {
        covers = FileOf(checker) == f || RankOf(checker) == r + 1;
        lineNeeded = true;
    } else if (code == WN) {
        const int df = std::abs(FileOf(checker) - f), dr = std::abs(RankOf(checker) - RankOf(s));
        covers = (df == 1 && dr == 2) || (df == 2 && dr == 1);
    }
    if (!covers) return;
    if (lineNeeded) {
        // The way to s as it stood before the move, seen past the pawn and
        // the black king.
        if (!OnOneLine(checker, s)) return;
        TRawSquareLift pawnLift(node, pawn);
        TRawSquareLift kingLift(node, node.BlackKingSquare());
        if (!board_geometry::LineIsClear(node.m_aBoard, checker, s)) return;
    }
    AddCoarse(m, -2);
    if (!HasBlackOfficer(child)) AddCoarse(m, -2);
}

// Rule 9: the advanced black pawn. Returns the flow of the rules after it.
EEndgameRuleFlow ApplyAdvancedBlackPawn(TChessboard& node, const WhiteMoveSortFacts& facts,
                                        const TEndgamePathFacts& e, TEndgamePassFacts& p,
                                        TEndgameMoveScore& m) {
    if (facts.nLockedPosition != 0) return EEndgameRuleFlow::Continue;
    const int pawn = e.chAdvancedBlackPawn;
    const bool hasPawn = pawn >= 8 && pawn < 64;
    if (!hasPawn && e.aBlackPawnsPassing.Count() == 0 && e.aBlackPawnsFailing.Count() == 0)
        return EEndgameRuleFlow::FromBlackReplyRule;
    TChessboard& child = *m.pChild;
    const int f = FileOf(pawn), r = RankOf(pawn);
    if ((!IsBlackChecked(child) || facts.nPawnCatchMode != 0) && m.move.to != pawn) {
        // Without an advanced pawn only the king's way to the failing pawns counts.
        if (hasPawn && IsBlackPawnCode(child.m_aBoard[pawn])) {
            ApplyPawnStepDanger(node, e, m, f, r);
            if (e.bBlackPawnUnstoppable) {
                const int s = pawn - 8;
                const bool whiteTakes = (f > 0 && IsWhitePiece(node.m_aBoard[s - 1])) ||
                                        (f < 7 && IsWhitePiece(node.m_aBoard[s + 1]));
                if (KingDistance(child.WhiteKingSquare(), s) == 1 && !BlackAttacks(child, s) && !whiteTakes)
                    AddCoarse(m, -3);
            }
            if (pawn < 16 && ApplySecondRankPawn(e, p, facts, m, f, r)) return EEndgameRuleFlow::Restart;
        }
        ApplyKingToFailingPawns(node, e, m);
    } else if (hasPawn && IsBlackChecked(child) && facts.nPawnCatchMode == 0 && e.bBlackPawnUnstoppable &&
               pawn < 16) {
        ApplyCheckAgainstRunner(node, m, f, r);
    }
    return EEndgameRuleFlow::Continue;
}

} // namespace

EEndgameRuleFlow ApplyEndgamePawnRaceRules(TChessboard& node, const WhiteMoveSortFacts& facts,
                                           const TEndgamePathFacts& e, TEndgamePassFacts& p,
                                           TEndgameMoveScore& m) {
    if (m.pChild == nullptr) return EEndgameRuleFlow::Continue;
    ApplyColourPlayWalk(node, facts, e, p, m);
    ApplyHangingPawn(node, facts, p, m);
    ApplyBishopColour(node, m);
    ApplyPawnPair(node, m);
    ApplyFreePawnOnSeventh(e, p, m);
    ApplyLoneFreePawn(node, e, p, m);
    if (facts.nLoneQueenMode != 0) {
        ApplyRunawayPawnRules(node, e, m);
        ApplyBlackMinorRules(node, e, p, m);
        ApplyRoomRule(node, p, m);
    }
    ApplyTwoRooks(node, m);
    return ApplyAdvancedBlackPawn(node, facts, e, p, m);
}
