#include "search/probes/two_ply_node_tests.h"

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/checks/white_checks.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mates/short_search_register.h"
#include "chess/predicates/mobility/unblock_escape.h"

namespace {

constexpr int kListRoom = 256;

enum class Form : uint8_t { All, ByChecks, Deep };

// The register may be asked: a long solve, and three plies or a quicker-mate
// search that added moves.
bool MayProbe(const TChessboard& node) {
    const TSearchData& sd = *node.m_pSearchData;
    return node.m_nRootPlies > 9 &&
           (node.m_nPlies > 2 || (sd.m_nQuickerMateNesting != 0 && sd.m_shAdditionalMoves > 0)) &&
           IsRegisterSafeNode(node);
}

// A known mate within `plies` answers 1; a known absence of mate within
// `plies` or more answers 0 when `noMateAnswers`; otherwise -1.
int ProbeRegister(TChessboard& node, uint16_t plies, bool noMateAnswers) {
    if (!MayProbe(node)) return -1;
    TShortResult known;
    if (!LookUpShortResult(node, known)) return -1;
    if (known.m_nMate >= 1 && known.m_nMate <= plies) return 1;
    if (noMateAnswers && known.m_nNoMate >= plies) return 0;
    return -1;
}

void StoreResult(TChessboard& node, bool mate) {
    if (node.m_nRootPlies > 9 && node.m_nPlies > 2 && MayStoreShortResult(node) && IsRegisterSafeNode(node))
        StoreShortResult(node, 3, mate);
}

// The reply made on `grandchild` (not mated at once) leaves the moved figure held:
// it took nothing and the figure is not free.
bool QuietAndHeld(TChessboard& child, TChessboard& grandchild) {
    const TMove& reply = grandchild.m_LastMove;
    if (!reply.IsNull() && child.m_aBoard[reply.to]) return false;
    return !IsUnblockFigureFree(grandchild, grandchild.m_pSearchData->m_nMovedFigure);
}

// Black's replies on the child as the form takes them; -1 when the White move
// is passed over at once, -2 when Black is mated.
template <Form F> int Replies(TChessboard& child, TMove* replies) {
    int count = GenerateBlackReplies(child, replies);
    if constexpr (F != Form::ByChecks) {
        return count;
    } else {
        count = FilterLegalBlackMoves(child, replies, uint8_t(count));
        if (count == 0) return -2;
        if (count > 1) return -1;
        const TMove& only = replies[0];
        if (!only.IsNull() && child.m_aBoard[only.to]) return -1;
        if (child.m_aBoard[only.from] == BK && !only.IsNull()) {
            const int f = FileOf(only.to), r = RankOf(only.to);
            if (!((f == 0 || f == 7) && (r == 0 || r == 7))) return -1;
        }
        return 1;
    }
}

template <Form F> uint8_t RunTwoPlyTest(TChessboard& node) {
    if (ProbeRegister(node, F == Form::Deep ? 5 : 3, false) == 1) return 1;
    TMove moves[kListRoom];
    const int count = F == Form::ByChecks ? GenerateWhiteChecks(node, moves) : GenerateWhiteSearchMoves(node, moves);
    bool anyHeld = false;
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeWhiteMove(child, moves[i])) continue;
        TMove replies[kListRoom];
        const int n = Replies<F>(child, replies);
        if (n == -2 && child.m_chBlackCheck != -1) return 1;
        if (n < 0) continue;
        bool held = false, played = false, failed = false;
        for (int k = 0; k < n && !failed; ++k) {
            TChessboard& grandchild = ChildOnNextRecord(child);
            const int8_t made = MakeBlackMove(grandchild, replies[k], 0);
            if (made == 0) continue;
            if (made != 1) {
                failed = true;
                break;
            }
            played = true;
            if (IsMateInOne(grandchild)) continue;
            if constexpr (F == Form::Deep) {
                if (grandchild.m_nPlies >= 2 && IsMetByCheckingContinuation(grandchild)) continue;
            }
            if (QuietAndHeld(child, grandchild))
                held = true;
            else
                failed = true;
        }
        if (failed) continue;
        if (held) {
            anyHeld = true;
            continue;
        }
        if (played || child.m_chBlackCheck != -1) return 1;
    }
    if (anyHeld) return 2;
    if constexpr (F != Form::ByChecks) StoreResult(node, false);
    return 0;
}

int FigureValue(const TChessboard& node, int i) {
    const TSearchData& sd = *node.m_pSearchData;
    const uint8_t s = node.m_aFigureSquares[i];
    if (s != NO_SQUARE) return PieceValue(node.m_aBoard[s]);
    const TChessboard* root = sd.m_pRootBoard;
    return root ? PieceValue(root->m_aBoard[sd.m_aUnblockSquares[i]]) : 0;
}

bool HasFreedFigure(TChessboard& node, int i, bool moreValuable) {
    const TSearchData& sd = *node.m_pSearchData;
    if (sd.m_nUnblockFigures <= 1) return false;
    const int v = FigureValue(node, i);
    const uint8_t s = node.m_aFigureSquares[i], listed = sd.m_aUnblockSquares[i];
    for (int j = 0; j < sd.m_nUnblockFigures && j < 8; ++j) {
        const uint8_t sj = node.m_aFigureSquares[j];
        if (j == i || sj == NO_SQUARE) continue;
        const int vj = PieceValue(node.m_aBoard[sj]);
        if (moreValuable ? vj <= v : vj < v) continue;
        if (!((s != NO_SQUARE && KingDistance(s, sj) <= 2) || KingDistance(listed, sj) <= 2)) continue;
        if (CanUnblockFigureEscape(node, j, i)) return true;
    }
    return false;
}

} // namespace

uint8_t TwoPlyNodeTest(TChessboard& node) {
    return RunTwoPlyTest<Form::All>(node);
}

uint8_t TwoPlyNodeTestByChecks(TChessboard& node) {
    return RunTwoPlyTest<Form::ByChecks>(node);
}

uint8_t TwoPlyNodeTestDeep(TChessboard& node) {
    return RunTwoPlyTest<Form::Deep>(node);
}

bool IsMateInTwoBySelectedMoves(TChessboard& node) {
    const int known = ProbeRegister(node, 3, true);
    if (known >= 0) return known == 1;
    TMove moves[kListRoom];
    const int count = GenerateSelectiveFirstMoves(node, moves);
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeWhiteMove(child, moves[i])) continue;
        TMove replies[kListRoom];
        const int n = GenerateBlackReplies(child, replies);
        bool played = false, failed = false;
        for (int k = 0; k < n && !failed; ++k) {
            TChessboard& grandchild = ChildOnNextRecord(child);
            const int8_t made = MakeBlackMove(grandchild, replies[k], 0);
            if (made == 0) continue;
            played = true;
            failed = made != 1 || !IsMateInOne(grandchild);
        }
        if (!failed && (played || child.m_chBlackCheck != -1)) {
            StoreResult(node, true);
            return true;
        }
    }
    return false;
}

bool IsUnblockFigureFree(TChessboard& node, int i) {
    const TSearchData& sd = *node.m_pSearchData;
    const uint8_t s = node.m_aFigureSquares[i], listed = sd.m_aUnblockSquares[i];
    if (s == NO_SQUARE) return HasFreedMoreValuableFigure(node, i);
    const TMove& last = node.m_LastMove;
    const bool quiet = last.IsNull() || (node.m_pPrev && !node.m_pPrev->m_aBoard[last.to]);
    if (KingDistance(s, listed) <= 1 && quiet)
        return node.m_chWhiteCheck != -1 && HasFreedFigureOfEqualValue(node, i);
    if (!CanWhiteCaptureOn(node, FileOf(s), RankOf(s))) return true;
    return HasFreedFigureOfEqualValue(node, i);
}

bool HasFreedMoreValuableFigure(TChessboard& node, int i) {
    return HasFreedFigure(node, i, true);
}

bool HasFreedFigureOfEqualValue(TChessboard& node, int i) {
    return HasFreedFigure(node, i, false);
}
