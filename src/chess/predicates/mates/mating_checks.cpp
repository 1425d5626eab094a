#include "chess/predicates/mates/mating_checks.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"

namespace {

uint8_t TestMatingCheck(TChessboard& node, TMove move) {
    TChessboard& child = ChildOnNextRecord(node);
    if (!MakeWhiteMove(child, move) || child.m_chBlackCheck < 0) return 0;
    if (!BlackHasLegalMove(child)) return 1;
    if (node.m_nPlies <= 1) return 0;
    int checker = child.m_chBlackCheck;
    if (checker != 64 && IsCheckerCapturable(child, checker & 7, checker >> 3)) return 0;
    return AllBlackRepliesAllowMateInOne(child);
}

} // namespace

uint8_t IsMatingCheck(TChessboard& node, int fromFile, int fromRank, int toFile, int toRank) {
    return TestMatingCheck(node, MakeMove4(fromRank * 8 + fromFile, toRank * 8 + toFile));
}

uint8_t IsMatingCheckSquares(TChessboard& node, int from, int to) {
    return TestMatingCheck(node, MakeMove4(from, to));
}

uint8_t IsMatingCheckPromotion(TChessboard& node, int from, int to, int promotion) {
    return TestMatingCheck(node, MakeMove4(from, to, promotion));
}

uint8_t IsMatingCastlingCheck(TChessboard& node, int target) {
    return TestMatingCheck(node, MakeMove4(4, target));
}

bool IsCheckingMoveWithoutEscape(TChessboard& node, int fromFile, int fromRank, int toFile, int toRank) {
    TMove move = MakeMove4(fromRank * 8 + fromFile, toRank * 8 + toFile);
    if (!TestMatingCheck(node, move)) return false;
    node.m_pSearchData->m_MatingMove = move;
    return true;
}

uint8_t AllBlackRepliesAllowMateInOne(TChessboard& node) {
    TMove replies[248];
    int n = GenerateBlackReplies(node, replies);
    bool played = false;
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        int8_t made = MakeBlackMove(child, replies[i], 0);
        if (made == 0) continue;
        if (made < 0) return 0;
        played = true;
        if (!IsMateInOne(child)) return 0;
    }
    if (played) return 1;
    return node.m_chBlackCheck >= 0 ? 1 : 0;
}

uint8_t IsCheckerCapturable(const TChessboard& node, int file, int rank) {
    int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    if (board_geometry::KingNear(kf, kr, file, rank) && !IsAttackedByWhite(node, file, rank)) return 1;
    uint8_t square = 0;
    return FindBlackCapturer(node, file, rank, square);
}

uint8_t HasMatingCheck(TChessboard& node) {
    return SearchCheckingCandidates<CheckCandidateTest::MatingCheck>(node);
}

uint8_t FindMatingCheck(TChessboard& node) {
    return SearchCheckingCandidates<CheckCandidateTest::MatingCheckRecorded>(node);
}
