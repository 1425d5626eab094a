#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "online/tablebase_cache.h"
#include "online/tablebase_reply.h"
#include "problems/problem.h"
#include "solver/root/preanalysis.h"
#include "solver/root/root_order.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/temp_dir.h"
#include "chess/board/fen.h"
#include "platform/files.h"
#include "services/options.h"

namespace solver_root_root_order_test {

namespace {

struct RootOrder : ::testing::Test {
    TChessProblem problem;
    TChessboard* root = problem.m_pBoard;
    TScoreBuckets buckets;
    TCheckMap checks;
    THintSet hints;
    int keyCount = -7;

    void Position(const std::string& pieces, int plies) {
        PlacePieces(*root, pieces);
        root->m_nPlies = root->m_nRootPlies = uint16_t(plies);
        root->m_pProblem = &problem;
        root->m_nFlags112 = 0;
        root->m_nHeuristics = 0;
    }
    std::vector<TMove> LegalMoves() {
        TMove list[256];
        int n = GenerateMovesOfSideToMove(*root, list);
        n = FilterLegalWhiteMoves(*root, list, uint8_t(n));
        return {list, list + n};
    }
    TRootOrderStage Stage(std::vector<TMove>& moves) {
        TRootOrderStage s;
        s.m_pNode = root;
        s.m_pMoves = moves.data();
        s.m_nCount = int(moves.size());
        s.m_pKeyCount = &keyCount;
        s.m_pBuckets = &buckets;
        s.m_pChecks = &checks;
        s.m_pHints = &hints;
        return s;
    }
    static bool Same(const std::vector<TMove>& a, const std::vector<TMove>& b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](const TMove& x, const TMove& y) {
                   return IsSameMove(x, y) && x.score == y.score && x.promo == y.promo;
               });
    }
};

// Two rooks against a knight: three officers, six men, no check from the first moves.
constexpr const char* kThreeOfficers = "Kg1 Rd1 Re1 Pa2 Pb2 Pc2 kh8 nh7";

std::vector<TMove> QuietMoves(std::vector<TMove> all, size_t n) {
    std::vector<TMove> quiet;
    for (const TMove& m : all)
        if (m.to / 8 < 6 && quiet.size() < n) quiet.push_back(m); // nothing reaches the eighth rank
    return quiet;
}

TEST_F(RootOrder, FlatOwnOrderFallsBackToTheListAsItCame) {
    Position(kThreeOfficers, 13);
    for (int run : {12, 11}) {
        SCOPED_TRACE(run);
        buckets.clear();
        std::vector<TMove> moves = QuietMoves(LegalMoves(), 17);
        ASSERT_EQ(moves.size(), 17u);
        // Sixteen keyed moves, the longest run of equal keys `run` long; one
        // move without a score (key -1) that the own order never writes.
        for (int i = 0; i < 16; ++i)
            buckets[i < run ? 5 : 6].push_back(moves[i]);
        buckets[-1].push_back(moves[16]);
        std::reverse(moves.begin(), moves.end());
        const std::vector<TMove> input = moves;
        ASSERT_EQ(ChooseRootOrderKind(Stage(moves)), TRootOrderKind::Own);
        const int count = PutRootMovesInFinalOrder(Stage(moves));
        moves.resize(size_t(count));
        if (run == 12) {
            // The general ordering gets the whole list back, the unscored move
            // included; it writes its own scores and marks.
            ASSERT_EQ(count, 17);
            std::vector<TMove> a = moves, b = input;
            auto less = TMoveKeyLess{};
            std::sort(a.begin(), a.end(), less);
            std::sort(b.begin(), b.end(), less);
            EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end(), IsSameMove));
            EXPECT_EQ(keyCount, 0);
        } else {
            ASSERT_EQ(count, 16);
            for (int i = 0; i < 16; ++i)
                EXPECT_EQ(moves[i].score, i < run ? 5 : 6) << i;
            EXPECT_FALSE(std::any_of(moves.begin(), moves.end(),
                                     [&](const TMove& m) { return IsSameMove(m, input[0]); }));
        }
    }
}

TEST_F(RootOrder, FlatTestNeedsAQuietFirstMoveAndFewOfficers) {
    Position(kThreeOfficers, 13);
    std::vector<TMove> moves = QuietMoves(LegalMoves(), 16);
    for (TMove& m : moves)
        m.score = 5;
    EXPECT_TRUE(IsOwnOrderTooFlat(root, moves.data(), 16));
    EXPECT_FALSE(IsOwnOrderTooFlat(root, moves.data(), 15));
    TMove check = MakeMove4(3, 59, 0, 5); // Rd1-d8+
    moves[0] = check;
    EXPECT_FALSE(IsOwnOrderTooFlat(root, moves.data(), 16));
    root->m_nPlies = 11;
    moves = QuietMoves(LegalMoves(), 16);
    for (TMove& m : moves)
        m.score = 5;
    EXPECT_FALSE(IsOwnOrderTooFlat(root, moves.data(), 16));
}

TEST_F(RootOrder, FewMenAtThirteenPliesTakeTheGeneralOrdering) {
    Position("Kc1 Qd1 Rb2 ka8", 13);
    std::vector<TMove> moves = LegalMoves();
    EXPECT_EQ(ChooseRootOrderKind(Stage(moves)), TRootOrderKind::Fallback);
    Position("Kc1 Qd1 Rb2 Pa2 Pb3 ka8 pa7", 13);
    root->m_nPlies = 11;
    EXPECT_EQ(ChooseRootOrderKind(Stage(moves)), TRootOrderKind::Own);
    Position("Kc1 Qd1 Rb2 ka8", 11); // below 13 plies the own order whatever the material
    EXPECT_EQ(ChooseRootOrderKind(Stage(moves)), TRootOrderKind::Own);
}

// Stuck white knights behind rammed pawns do not lock the position while the
// black king keeps three free squares: the own order stays.
TEST_F(RootOrder, StuckWhiteFiguresAloneDoNotLockThePosition) {
    Position("Ke1 Na1 Nh1 Pb3 Pc2 Pf2 Pg3 kh8 pb4 pc3 pf3 pg4", 15);
    std::vector<TMove> moves = LegalMoves();
    EXPECT_EQ(ChooseRootOrderKind(Stage(moves)), TRootOrderKind::Own);
}

TEST_F(RootOrder, PawnEndingWithoutAPromotionFallsBack) {
    // The black king has no flight square, so only the pawns decide.
    Position("Kf7 Pa4 Pb3 Pc4 Pd3 kh8 ph7", 15);
    std::vector<TMove> moves = LegalMoves();
    EXPECT_EQ(ChooseRootOrderKind(Stage(moves)), TRootOrderKind::Fallback);
    TRootOrderStage stage = Stage(moves);
    stage.m_bPromotionFlag = true;
    EXPECT_EQ(ChooseRootOrderKind(stage), TRootOrderKind::Own);
}

TEST_F(RootOrder, OwnOrderKeysMarksAndIndications) {
    Position(kThreeOfficers, 9);
    std::vector<TMove> all = QuietMoves(LegalMoves(), 5);
    std::vector<TMove> moves = all;
    buckets[0].push_back(all[3]);
    buckets[3].push_back(all[0]);
    TMove interference = all[4];
    interference.promo |= 0x40;
    buckets[3].push_back(interference);
    buckets[7].push_back(all[1]);
    buckets[-1].push_back(all[2]);
    int count = PutRootMovesInFinalOrder(Stage(moves));
    ASSERT_EQ(count, 4);
    EXPECT_TRUE(IsSameMove(moves[0], all[4])); // the interference move goes first, as it came
    EXPECT_EQ(moves[0].promo & 0xC0, 0x40);
    EXPECT_TRUE(IsSameMove(moves[1], all[3]));
    EXPECT_EQ(moves[1].score, 0);
    EXPECT_EQ(moves[1].promo & 0x80, 0x80);
    EXPECT_TRUE(IsSameMove(moves[2], all[0]));
    EXPECT_EQ(moves[2].score, 3);
    EXPECT_EQ(moves[2].promo & 0x80, 0);
    EXPECT_TRUE(IsSameMove(moves[3], all[1]));

    // A plain indication puts its only move first, a '~' indication last.
    for (uint8_t worst : {0, 1}) {
        SCOPED_TRACE(int(worst));
        TSortIndication hint{0, 255, all[3].to, 255, 0, 0, 1, worst, 0};
        problem.m_mapMainVariantSortIndications.Clear();
        problem.m_mapMainVariantSortIndications.Make()[1].push_back(hint);
        buckets.clear();
        buckets[1] = {all[0], all[1]};
        buckets[2] = {all[3]};
        buckets[4] = {all[2], all[4]};
        moves = all;
        TRootOrderStage stage = Stage(moves);
        stage.m_bSortIndicationsApply = true;
        count = PutRootMovesInFinalOrder(stage);
        ASSERT_EQ(count, 5);
        EXPECT_TRUE(IsSameMove(moves[worst ? 4 : 0], all[3]));
    }
}

TEST_F(RootOrder, PreanalysisGivesUpOnBishopsOfOneColour) {
    Position("Kc1 Bc3 Be3 ka8", 15);
    std::vector<TMove> moves = LegalMoves();
    const std::vector<TMove> before = moves;
    TChessboard& scratch = *NextStackRecord(*root);
    std::memset(&scratch, 0x5A, sizeof scratch);
    int known = -1;
    EXPECT_EQ(PreanalyseRootMoves(root, uint8_t(moves.size()), moves.data(), &known), 0);
    EXPECT_EQ(known, 0);
    EXPECT_TRUE(Same(moves, before));
    for (size_t i = 0; i < sizeof scratch; ++i)
        ASSERT_EQ(reinterpret_cast<const uint8_t*>(&scratch)[i], 0x5A) << "a move was analysed";

    Position("Kc1 Bc3 Bd3 ka8", 15); // bishops on both colours go on
    moves = LegalMoves();
    EXPECT_EQ(PreanalyseRootMoves(root, uint8_t(moves.size()), moves.data(), &known), int(moves.size()));
}

// The root's cached answer is read when the setting or the problem's own
// levels are 1 or more; a problem's 0 does not switch off the setting's 1.
TEST_F(RootOrder, RootLookupsRunWhenTheSettingOrTheProblemAllowsThem) {
    struct TCase {
        int16_t setting, problemLevels;
        bool read;
    } cases[] = {{1, 0, true},  {1, -1, true},  {0, 1, true},  {-1, 2, true},
                 {0, 0, false}, {0, -1, false}, {-1, 0, false}};
    const int16_t saved = LichessLevels.load();
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.setting) + " / " + std::to_string(c.problemLevels));
        LichessLevels = c.setting;
        problem.m_shLichessLevels = c.problemLevels;
        EXPECT_EQ(AreRootOnlineLookupsEnabled(&problem), c.read);
    }
    LichessLevels = 1;
    EXPECT_TRUE(AreRootOnlineLookupsEnabled(nullptr));
    LichessLevels = 0;
    EXPECT_FALSE(AreRootOnlineLookupsEnabled(nullptr));
    LichessLevels = saved;
}

TEST_F(RootOrder, CachedTablebaseAnswerLeavesOnlyTheWinningRootMoves) {
    // With 11 plies the pre-analysis keeps its own order, so no later ordering
    // reads the answer in its place. The setting at 1 enables the lookup even
    // with the problem's own levels at 0.
    Position("Kc6 Rh1 ka8", 11);
    const int16_t saved = LichessLevels.load();
    LichessLevels = 1;
    problem.m_shLichessLevels = 0;
    std::string fen = GetFENString(*root, false);
    for (char& c : fen)
        if (c == ' ') c = '_';
    // Two moves mate within the plies, one draws, one mates too late.
    TLiChessResult answer;
    ParseTablebaseReply("{\"wdl\":1,\"dtm\":9,\"moves\":["
                        "{\"uci\":\"h1h8\",\"wdl\":-1,\"dtm\":-4},"
                        "{\"uci\":\"c6c7\",\"wdl\":-1,\"dtm\":-10},"
                        "{\"uci\":\"c6d6\",\"wdl\":0,\"dtm\":0},"
                        "{\"uci\":\"h1h2\",\"wdl\":-1,\"dtm\":-40}]}",
                        answer);
    ASSERT_EQ(answer.m_nMoveCount, 4);
    TempDir dir;
    platform::WriteFileAtomically(dir.File("c.lichess"), EncodeLiChessCacheRecord(fen, answer));
    ClearLiChessCache();
    ASSERT_TRUE(ReadLiChessCacheFile(dir.File("c.lichess"), true));
    std::vector<TMove> moves = LegalMoves();
    int known = -1;
    const int count = PreanalyseRootMoves(root, uint8_t(moves.size()), moves.data(), &known);
    ClearLiChessCache();
    LichessLevels = saved;
    ASSERT_EQ(count, 2);
    std::vector<uint8_t> targets{moves[0].to, moves[1].to};
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets, (std::vector<uint8_t>{50, 63}));
}

// The keys of the rook moves weigh the rook's mobility only when the start
// position had 13 pieces besides the pawns (kings included); pawns do not
// count towards the 13.
TEST(RootOrderMobility, RookMobilityCountsWithThirteenPiecesBesidesPawns) {
    auto rookKeys = [](uint8_t officers, uint8_t men) {
        TChessProblem problem;
        TChessboard* root = problem.m_pBoard;
        PlacePieces(*root, kThreeOfficers);
        root->m_nPlies = root->m_nRootPlies = 11;
        root->m_pProblem = &problem;
        root->m_nFlags112 = 0;
        root->m_nHeuristics = 0;
        problem.m_aStartMaterial[SM_OFFICERS] = officers;
        problem.m_aStartMaterial[SM_PIECES] = men;
        TMove list[256];
        int n = GenerateMovesOfSideToMove(*root, list);
        n = FilterLegalWhiteMoves(*root, list, uint8_t(n));
        int known = -1;
        n = PreanalyseRootMoves(root, uint8_t(n), list, &known);
        std::map<int, int> keys; // from * 64 + to of each rook move -> its key byte
        for (int i = 0; i < n; ++i)
            if (root->m_aBoard[list[i].from] == WR) keys[list[i].from * 64 + list[i].to] = list[i].score;
        return keys;
    };
    const std::map<int, int> weighed = rookKeys(13, 13), plain = rookKeys(12, 20);
    ASSERT_EQ(weighed.size(), plain.size());
    ASSERT_FALSE(weighed.empty());
    int changed = 0;
    for (const auto& [move, key] : weighed) {
        ASSERT_TRUE(plain.count(move));
        changed += key != plain.at(move);
    }
    EXPECT_GT(changed, 0) << "a rook move that opens lines is weighed with 13 pieces";
}

TEST_F(RootOrder, PreanalysisOrdersEveryMoveOnce) {
    Position(kThreeOfficers, 9);
    std::vector<TMove> moves = LegalMoves();
    const std::vector<TMove> before = moves;
    int known = -1;
    const int count = PreanalyseRootMoves(root, uint8_t(moves.size()), moves.data(), &known);
    EXPECT_EQ(known, 0);
    EXPECT_EQ(count, int(before.size()));
    moves.resize(size_t(count));
    for (const TMove& m : before)
        EXPECT_EQ(std::count_if(moves.begin(), moves.end(), [&](const TMove& x) { return IsSameMove(x, m); }),
                  1);
    // The own order: ascending keys in byte 3.
    for (int i = 1; i < count; ++i)
        EXPECT_LE(moves[i - 1].score, moves[i].score) << i;
    EXPECT_EQ(problem.m_nRootWhiteMaterial, 13);
    EXPECT_EQ(problem.m_nRootBlackMaterial, 3);
}

} // namespace

}  // namespace solver_root_root_order_test
