#include "search/analysers/searches/threat_moves.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/nullmove.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/captures/capture_tests.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "chess/predicates/mates/mating_checks.h"
#include "chess/predicates/mates/next_record_probes.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "search/analysers/pawns/threat_test_choice.h"
#include "search/analysers/searches/approach_tests.h"
#include "search/seasnake/generator/pendulum_approach.h"

namespace {

bool ThreatensMate(TChessboard& node, TChessboard& child, const TMove& m) {
    return IsJudgedByGainTest(node, child, m) ? PassAndTestMateInTwo(child) : PassAndTestMateInOneIfStuck(child);
}

// Puts a white rook on `a` in place of the pawn there and lifts White's first
// rook, for the lifetime of the record.
class TRookOnSquare {
  public:
    TRookOnSquare(TChessboard& node, int a) : m_Node(node), m_nSquare(uint8_t(a)), m_nPawn(node.m_aBoard[a]) {
        m_nSlot = 255;
        for (const int slot : {SLOT_R0, SLOT_R1}) {
            const uint8_t s = node.m_aWhitePieceSquares[slot];
            if (s < 64 && node.m_aBoard[s] == WR) {
                m_nSlot = uint8_t(slot);
                m_nRookSquare = s;
                break;
            }
        }
        if (m_nSlot == 255) {
            for (int s = 0; s < 64; ++s)
                if (node.m_aBoard[s] == WR) {
                    m_nRookSquare = uint8_t(s);
                    break;
                }
        } else {
            node.m_aWhitePieceSquares[m_nSlot] = m_nSquare;
        }
        if (m_nRookSquare < 64) node.m_aBoard[m_nRookSquare] = 0;
        node.m_aBoard[a] = WR;
    }
    ~TRookOnSquare() {
        m_Node.m_aBoard[m_nSquare] = m_nPawn;
        if (m_nRookSquare < 64) m_Node.m_aBoard[m_nRookSquare] = WR;
        if (m_nSlot != 255) m_Node.m_aWhitePieceSquares[m_nSlot] = m_nRookSquare;
    }
    TRookOnSquare(const TRookOnSquare&) = delete;
    TRookOnSquare& operator=(const TRookOnSquare&) = delete;

  private:
    TChessboard& m_Node;
    uint8_t m_nSquare;
    uint8_t m_nPawn;
    uint8_t m_nSlot;
    uint8_t m_nRookSquare = 255;
};

bool RookChecksFrom(const TChessboard& node, int a) {
    const int bk = node.BlackKingSquare();
    const int df = FileOf(bk) - FileOf(a), dr = RankOf(bk) - RankOf(a);
    if (df != 0 && dr != 0) return false;
    const int step = ((dr > 0) - (dr < 0)) * 8 + ((df > 0) - (df < 0));
    for (int q = a + step; q != bk; q += step)
        if (node.m_aBoard[q]) return false;
    return true;
}

// The rook placed on a: its check leaves Black no move, or some threat after
// it mates whatever Black does.
bool RookPlacementMates(TChessboard& node, int a) {
    if (RookChecksFrom(node, a)) {
        TChessboard& copy = ChildOnNextRecord(node);
        if (node.WhiteToMove()) MakeWhiteNullMove(copy);
        copy.m_chBlackCheck = int8_t(a);
        return !BlackHasLegalMove(copy);
    }
    TChessboard* white = &node;
    if (!node.WhiteToMove()) {
        white = &ChildOnNextRecord(node);
        if (!MakeBlackNullMove(*white)) return false;
    }
    TMove threats[256];
    const int n = ListThreateningWhiteMoves(*white, threats);
    for (int i = 0; i < n; ++i) {
        const int t = threats[i].to;
        if (CanBlackReachSquareWithoutMateInOne(*white, FileOf(t), RankOf(t))) continue;
        TChessboard& child = ChildOnNextRecord(*white);
        TMove m = threats[i];
        if (!MakeWhiteMove(child, m)) continue;
        if (!AllBlackRepliesAllowMateInOne(child) || CanBlackAvoidMateInOne(child, t)) continue;
        if (child.m_chBlackCheck != -1) {
            // No mate-in-one search ran here, so there is no mating square to guard.
            if (AllBlackRepliesAllowMateInOne(child)) return true;
            continue;
        }
        if (!PassAndFindMateInOneMove(child)) continue;
        const int mateSquare = child.m_pSearchData->m_MatingMove.to;
        if (!CanBlackReplyGuardSquare(child, mateSquare, t)) return true;
    }
    return false;
}

} // namespace

int ListThreateningWhiteMoves(TChessboard& node, TMove* out) {
    TMove moves[256];
    const int count = GenerateWhiteSearchMoves(node, moves);
    int n = 0;
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove m = moves[i];
        if (!MakeWhiteMove(child, m)) continue;
        bool listed = child.m_chBlackCheck == -1 && ThreatensMate(node, child, moves[i]);
        if (!listed)
            listed = BoxesInBlackKing(child, moves[i], moves[i].IsNull() ? 0 : node.m_aBoard[moves[i].to],
                                      TBoxInAllowance::Officer);
        if (listed) out[n++] = moves[i];
    }
    return n;
}

uint8_t PassAndFindMateInOneMove(TChessboard& node) {
    if (node.m_nPlies == 0) return 0;
    TChessboard& copy = ChildOnNextRecord(node);
    if (!node.WhiteToMove()) {
        if (node.m_chBlackCheck != -1 || !MakeBlackNullMove(copy)) return 0;
    }
    return FindMateInOneMove(copy) ? 1 : 0;
}

bool CanBlackReplyGuardSquare(TChessboard& node, int mateSquare, int kingSquare) {
    if (mateSquare < 0 || mateSquare > 63) return false;
    TMove replies[256];
    const int count = GenerateBlackReplies(node, replies);
    for (int i = 0; i < count; ++i) {
        if (replies[i].to == kingSquare) return false;
        TChessboard& child = ChildOnNextRecord(node);
        TMove m = replies[i];
        const int8_t made = MakeBlackMove(child, m, 0);
        if (made == 0) continue;
        if (made < 0) return true;
        uint8_t taker;
        if (FindBlackCapturer(child, FileOf(mateSquare), RankOf(mateSquare), taker)) return true;
        TChessboard& passed = ChildOnNextRecord(child);
        MakeWhiteNullMove(passed);
        TMove toward[kTowardMovesRoom];
        if (GenerateBlackMovesTowardSquare(passed, replies[i].to, mateSquare, toward)) return true;
    }
    return false;
}

int CollectBlackMovesTowardSquare(TChessboard& node, int file, int rank, TMove* out, int excluded) {
    if (!OnBoard(file, rank)) return 0;
    const int target = rank * 8 + file, bk = node.BlackKingSquare();
    const int kf = FileOf(bk);
    int n = 0;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackPiece(code) || s == excluded || s == target) continue;
        if (s != bk && IsPinnedAgainstBlackKing(node, FileOf(s), RankOf(s))) {
            bool excused = false;
            if (IsBlackPawnCode(code)) {
                if (FileOf(s) == kf) {
                    excused = s >= 8 && node.m_aBoard[s - 8] == 0;
                } else if (RankOf(s) + 1 == RankOf(bk) && (FileOf(s) + 1 == kf || FileOf(s) == kf + 1)) {
                    // The capture away from the king: onto a white piece, or
                    // none at all for a pawn on the edge file.
                    const int side = FileOf(s) < kf ? -1 : 1;
                    const int ff = FileOf(s) + side, fr = RankOf(s) - 1;
                    excused = !OnBoard(ff, 0) || (fr >= 0 && IsWhitePiece(node.At(ff, fr)));
                }
            }
            if (!excused) continue;
        }
        n += GenerateBlackMovesTowardSquare(node, s, target, out + n);
    }
    return n;
}

uint8_t FindMatingRookCaptureOnFile(TChessboard& node, int square) {
    if (square < 0 || square > 63) return 0;
    int a = -1;
    for (int q = square + 8; q <= 55; q += 8)
        if (node.m_aBoard[q]) {
            a = q;
            break;
        }
    if (a < 0 || !IsBlackPawnCode(node.m_aBoard[a]) || node.m_aPieceCounts[CNT_WR] == 0 ||
        IsSquareAttackedByBlack(node, FileOf(a), RankOf(a)))
        return 0;
    bool finalTest = false;
    int p2 = -1;
    for (int q = 0; q < 64; ++q)
        if (q != a && IsBlackPawnCode(node.m_aBoard[q])) {
            p2 = q;
            break;
        }
    if (p2 >= 0 && RankOf(p2) <= 1) finalTest = true;
    const int f = FileOf(a);
    for (const int g : {f - 1, f + 1}) {
        if (finalTest || g < 0 || g > 7) continue;
        if (!IsBlackPawnCode(node.m_aBoard[16 + g]) || IsWhitePiece(node.m_aBoard[8 + g])) continue;
        if (IsSquareAttackedByBlack(node, g, 2)) finalTest = true;
        for (int q = p2 + 1; p2 >= 0 && q < 24 && !finalTest; ++q)
            if (q != a && IsBlackPawnCode(node.m_aBoard[q])) finalTest = true;
    }
    if (!finalTest) {
        const int kf = node.m_chBlackKingFile;
        if (f == kf) return uint8_t(a);
        const int step = kf > f ? 1 : -1;
        int pieces = 0, only = -1;
        for (int x = f + step; x != kf; x += step) {
            const int q = RankOf(a) * 8 + x;
            if (node.m_aBoard[q]) {
                ++pieces;
                only = q;
            }
        }
        if (pieces == 0) return uint8_t(a);
        if (pieces == 1 && IsBlackPiece(node.m_aBoard[only]) &&
            !IsSquareAttackedByBlack(node, FileOf(only), RankOf(only)))
            return uint8_t(a);
        if (!CanBlackPawnBeTakenNearPromotion(node, f)) return uint8_t(a);
    }
    if (!node.WhiteToMove() && node.m_chBlackCheck != -1) return uint8_t(a);
    if (node.m_chWhiteCheck != -1) return 0;
    TRookOnSquare placed(node, a);
    return RookPlacementMates(node, a) ? uint8_t(a) : 0;
}
