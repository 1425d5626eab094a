#include "chess/predicates/mates/register_probes.h"

#include "chess/board/attacks.h"
#include "chess/board/castling.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/make_move_probe.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/captures/capture_predicates.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mates/short_search_register.h"

// Calls up: the global register's mate look-up.
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"
// Calls up: the problem's temporary register.
#include "problems/problem.h"
#include "registers/aggregated_register.h"
#include "search/analysers/searches/quick_mate.h" // Calls up: the analysers' quick mate search.
#include "search/probes/mate_in_four.h" // Calls up: the mate-in-four probe.

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

enum class TReplyVerdict : uint8_t { Mated, Unproven, NotMated };

// The temporary register's verdict on a reply node, or Unproven when it may
// not be asked or knows nothing.
TReplyVerdict LookUpReply(TChessboard& k, uint16_t plies) {
    const TSearchData* sd = k.m_pSearchData;
    const bool extraPlies = sd && sd->m_nQuickerMateNesting && sd->m_shAdditionalMoves > 0;
    if (k.m_nRootPlies <= 9 || !(k.m_nPlies > 2 || extraPlies) || !k.m_pProblem || !IsRegisterSafeNode(k))
        return TReplyVerdict::Unproven;
    uint8_t answer;
    {
        TOneColourMarker marker(k);
        answer = k.m_pProblem->m_TempRegister.Find(plies == 0xFFFF ? k.m_nPlies : plies, k.m_aBoard,
                                                   k.m_nHeuristics, k.m_nSubproblemKey);
    }
    if (answer == REG_MATE) return TReplyVerdict::Mated;
    return answer == REG_UNKNOWN ? TReplyVerdict::Unproven : TReplyVerdict::NotMated;
}

// The global register's verdict on a reply node; its use is always given back.
TReplyVerdict AskGlobalRegister(TChessboard& k, uint16_t plies) {
    TGlobalRegister* reg = nullptr;
    if (k.m_nFlags112 & F112_GLOBAL_REGISTER) {
        reg = GetGlobalRegisterForSearch(k);
    } else {
        const uint8_t* n = k.m_aPieceCounts;
        int men = 2;
        for (int i = 0; i < 10; ++i)
            men += n[i];
        const TSearchData* sd = k.m_pSearchData;
        if (men <= 6 && sd && sd->m_bInDefenceOrdering && sd->m_pDefenceOrderingNode &&
            sd->m_pDefenceOrderingNode->m_nPlies >= 16)
            reg = GetGlobalRegisterForPosition(k);
    }
    if (!reg) return TReplyVerdict::Unproven;
    TReplyVerdict verdict = TReplyVerdict::Unproven;
    if (HasNoCastlingOrEnPassant(k)) {
        const uint16_t v = reg->IsMateByIndex(k);
        if (v == 0xFFFF)
            verdict = TReplyVerdict::Unproven;
        else if (v != 0 && v <= plies)
            verdict = TReplyVerdict::Mated;
        else
            verdict = TReplyVerdict::NotMated;
    }
    ReleaseGlobalRegisterRef(&reg);
    return verdict;
}

// Plays the move on `record` (a copy of its parent, linked to it): a pass or
// a real move of the side to move.
bool Replay(TChessboard& record, TMove move) {
    if (record.m_pPrev->WhiteToMove())
        return move.IsNull() ? MakeWhiteNullMove(record) != 0 : MakeWhiteMove(record, move) != 0;
    return MakeBlackMove(record, move, 0) != 0;
}

} // namespace

uint8_t AreAllRepliesMatedInRegisters(TChessboard& node, uint16_t budget) {
    const uint16_t plies = budget == 0 ? uint16_t(node.m_nPlies - 1) : budget;
    if (node.m_nPlies == 0) return 255;
    TMove replies[256];
    const int n = GenerateBlackReplies(node, replies);
    bool legal = false, undecided = false;
    for (int i = 0; i < n; ++i) {
        TChessboard& k = ChildOnNextRecord(node);
        const int8_t made = MakeBlackMove(k, replies[i], 0);
        if (made == 0) continue;
        if (made < 0) return 0;
        legal = true;
        TReplyVerdict verdict = LookUpReply(k, plies);
        if (verdict == TReplyVerdict::NotMated) return 0;
        if (verdict == TReplyVerdict::Mated) continue;
        if (plies >= 3 && FindMateWithinThreePlies(k)) continue;
        verdict = AskGlobalRegister(k, plies);
        if (verdict == TReplyVerdict::NotMated) return 0;
        if (verdict == TReplyVerdict::Unproven) undecided = true;
    }
    if (!legal) return node.m_chBlackCheck >= 0 ? 1 : 0;
    return undecided ? 255 : 1;
}

uint8_t IsMateAfterBlackPassAtAncestor(TChessboard& descendant, TChessboard& ancestor) {
    if (ancestor.m_chBlackCheck >= 0 || ancestor.m_nPlies == 0) return 0;
    TMove line[256];
    int count = 0;
    for (const TChessboard* n = &descendant; n != &ancestor; n = n->m_pPrev) {
        if (!n || count == 256) return 0;
        line[count++] = n->m_LastMove;
    }
    TChessboard& passed = ChildOnNextRecord(ancestor);
    MakeBlackNullMove(passed);
    uint8_t answer = IsMateInOne(passed);
    if (!answer && passed.m_nPlies > 1) answer = FindMateWithinThreePlies(passed) || FindQuickMate(passed);
    // Rebuild the line's records, which the probes above overwrote.
    TChessboard* parent = &ancestor;
    for (int i = count - 1; i >= 0; --i) {
        TChessboard& record = ChildOnNextRecord(*parent);
        Replay(record, line[i]);
        parent = &record;
    }
    return answer;
}

int CountMovesPassingTest(TChessboard* node, int count, const TMove* moves) {
    int passing = 0;
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(*node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        if (child.m_chBlackCheck >= 0 || PassAndTestMateInOneIfStuck(child) || PassAndTestMateInTwo(child))
            ++passing;
    }
    return passing;
}

bool HasSafeBlackPieceMove3(TChessboard& node, int square, bool capturesOnly) {
    if (node.m_nPlies == 0) return false; // no move is left to play in this line
    TMove list[32];
    const uint8_t n = GenerateBlackPieceMoves(node, square, list);
    for (uint8_t i = 0; i < n; ++i) {
        TMove move = list[i];
        const bool capture = node.m_aBoard[move.to] ||
                             ((node.m_aBoard[square] & KIND_MASK) == PAWN && ((move.from ^ move.to) & 7));
        if (capturesOnly && !capture) continue;
        TChessboard& child = ChildOnNextRecord(node);
        const int8_t made = MakeBlackMove(child, move, 0);
        if (made == 0) continue;
        if (made < 0) return true;
        // A move that checks is not harmless: White must answer it first.
        if (child.m_chWhiteCheck >= 0) continue;
        if (!CanWhiteCaptureBlackQueen(child) && !IsMateInOne(child)) return true;
    }
    return false;
}

bool IsMateInFourAfterBlackPass(TChessboard& node) {
    // Black in check cannot pass, and without the pass the copy would not be
    // a White-to-move node (and would be its own child record).
    if (node.m_chBlackCheck >= 0 || node.m_nPlies == 0) return false;
    TChessboard& passed = ChildOnNextRecord(node);
    MakeBlackNullMove(passed);
    return IsMateInFour(passed);
}

bool IsOnOpenApproachToBlackKing(const TChessboard& node, int file, int rank) {
    const int df = Abs(file - node.m_chBlackKingFile), dr = Abs(rank - node.m_chBlackKingRank);
    if (df > 1 && dr > 1) return false;
    return (df > dr ? df : dr) < 4 || CountObstaclesToBlackKingZone(node, file, rank) < 3;
}

uint8_t CountObstaclesToBlackKingZone(const TChessboard& node, int file, int rank) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    const int df = Abs(file - kf), dr = Abs(rank - kr);
    if ((df > dr ? df : dr) <= 2) return 0;
    if (df <= 1) return CountPathObstacles(node, file, kr + 2 * Sign(rank - kr), file, rank);
    return CountPathObstacles(node, kf + 2 * Sign(file - kf), rank, file, rank);
}

uint8_t CountPathObstacles(const TChessboard& node, int fromFile, int fromRank, int toFile, int toRank) {
    const uint8_t* a = node.m_aBoard;
    const int sf = Sign(toFile - fromFile), sr = Sign(toRank - fromRank);
    int points = 0;
    for (int f = fromFile + sf, r = fromRank + sr; (f != toFile || r != toRank) && OnBoard(f, r);
         f += sf, r += sr) {
        const int s = r * 8 + f;
        const uint8_t code = a[s];
        if (!code) continue;
        if (IsBlackPiece(code) && IsSquareAttackedByBlack(node, f, r)) {
            points += 8;
        } else if (code == WP && r < 7 && IsBlackPiece(a[s + 8]) && !(f > 0 && IsBlackPiece(a[s + 7])) &&
                   !(f < 7 && IsBlackPiece(a[s + 9]))) {
            points += 8;
        } else {
            points += 1;
        }
    }
    return uint8_t(points > 255 ? 255 : points);
}
