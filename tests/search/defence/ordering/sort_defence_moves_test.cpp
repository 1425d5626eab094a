// The frame of the ordering of Black's replies: its results for empty,
// refused and forced lists, the cut and the sort of dropped replies, the
// rook preference after a repeated pass, the thread's in-ordering byte and
// root node, and the narrowed heuristics of the ForcedMate kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chess/board/heuristic_bits.h"
#include "search/defence/ordering/defence_frame.h"
#include "search/defence/ordering/sort_defence_moves.h"
#include "support/search_fixture.h"

namespace search_defence_ordering_sort_defence_moves_test {

namespace {

using Member = int (*)(TChessboard*, int, TMove*);

// Every member of the template, with its name for the trace.
struct NamedMember {
    const char* name;
    Member fn;
};
const std::vector<NamedMember>& AllMembers() {
    static const std::vector<NamedMember> members = {
        {"FindMate large", SortDefenceMoves<EDefenceKind::FindMate, false, false>},
        {"FindMate large log", SortDefenceMoves<EDefenceKind::FindMate, false, true>},
        {"ForcedMate large", SortDefenceMoves<EDefenceKind::ForcedMate, false, false>},
        {"ForcedMate large log", SortDefenceMoves<EDefenceKind::ForcedMate, false, true>},
        {"BestDefence large log", SortDefenceMoves<EDefenceKind::BestDefence, false, true>},
        {"BestDefence large", SortDefenceMoves<EDefenceKind::BestDefence, false, false>},
        {"FindMate small", SortDefenceMoves<EDefenceKind::FindMate, true, false>},
        {"FindMate small log", SortDefenceMoves<EDefenceKind::FindMate, true, true>},
        {"ForcedMate small", SortDefenceMoves<EDefenceKind::ForcedMate, true, false>},
    };
    return members;
}

std::vector<TMove> Moves(const std::vector<std::string>& uci) {
    std::vector<TMove> moves;
    for (const std::string& u : uci)
        moves.push_back(MoveFromUci(u));
    return moves;
}

// Black to move: the king on c6 next to White's only piece, the rook on d5.
// Kxd5 leaves White without mating material; Kd6 and Kc5 stand on the
// rook's lines.
TChessboard& LoneRookNode(TSearchFixture& f, uint16_t plies = 9, uint8_t relaxStage = 1) {
    TChessboard& root = f.SetRoot("8/8/2k5/8/8/8/3R4/7K w - - 0 1", plies, relaxStage);
    return f.Play(root, "d2d5");
}

TEST(SortDefenceMovesFrame, EmptyListAnswersZeroAndGivesTheInOrderingByteBack) {
    for (const NamedMember& m : AllMembers()) {
        SCOPED_TRACE(m.name);
        for (uint8_t entry : {uint8_t(0), uint8_t(1)}) {
            TSearchFixture f;
            TChessboard& node = LoneRookNode(f);
            f.data->m_bInDefenceOrdering = entry;
            TMove none[1] = {};
            EXPECT_EQ(m.fn(&node, 0, none), 0);
            EXPECT_EQ(m.fn(&node, -3, none), 0);
            EXPECT_EQ(f.data->m_bInDefenceOrdering, entry);
        }
    }
}

TEST(SortDefenceMovesFrame, EveryReplyRefusedIsDroppedWithScore127) {
    for (const NamedMember& m : AllMembers()) {
        SCOPED_TRACE(m.name);
        TSearchFixture f;
        TChessboard& node = LoneRookNode(f);
        // Both steps walk into the rook's lines.
        std::vector<TMove> moves = Moves({"c6d6", "c6c5"});
        EXPECT_EQ(m.fn(&node, int(moves.size()), moves.data()), 0);
        for (const TMove& mv : moves)
            EXPECT_EQ(mv.SignedScore(), 127);
        EXPECT_EQ(f.data->m_bInDefenceOrdering, 0);
    }
}

TEST(SortDefenceMovesFrame, ReplyAfterWhichWhiteCannotWinIsCopiedToTheFront) {
    for (const NamedMember& m : AllMembers()) {
        SCOPED_TRACE(m.name);
        TSearchFixture f;
        TChessboard& node = LoneRookNode(f, 9, 2);
        std::vector<TMove> moves = Moves({"c6c7", "c6b7", "c6d5", "c6b6", "c6d6"});
        for (TMove& mv : moves)
            mv.SetScore(55);
        EXPECT_EQ(m.fn(&node, 5, moves.data()), 1);
        EXPECT_EQ(TSearchFixture::MoveText(moves[0]), "c6d5");
        // The record stays where it was; the replies after it are not looked at.
        EXPECT_EQ(TSearchFixture::MoveText(moves[2]), "c6d5");
        // c6b7 was scored (the king-move stage weighs its step towards the edge).
        EXPECT_NE(moves[1].SignedScore(), 55);
        EXPECT_EQ(moves[3].SignedScore(), 55);
        EXPECT_EQ(moves[4].SignedScore(), 55);
        EXPECT_EQ(f.data->m_bInDefenceOrdering, 0);
    }
}

// Legal replies come before the dropped ones and the result counts them,
// whichever sort the node chooses: the quicksort (White's only officer a
// knight under SH_KEEPKINGONTHEEDGE) or the introsort.
TEST(SortDefenceMovesFrame, DroppedRepliesAreSortedBehindAndCut) {
    struct Case {
        const char* fen;
        const char* whiteMove;
        uint32_t heuristics;
    } cases[] = {
        {"8/8/2k5/8/8/8/3R4/7K w - - 0 1", "d2d5", 0},
        {"8/8/2k5/8/8/8/3R4/7K w - - 0 1", "d2d5", SH_KEEPKINGONTHEEDGE},
        {"8/8/2k5/8/8/8/3N4/7K w - - 0 1", "d2e4", SH_KEEPKINGONTHEEDGE},
        {"8/8/2k5/8/8/8/3N4/7K w - - 0 1", "d2e4", 0},
    };
    for (const Case& c : cases) {
        for (const NamedMember& m : AllMembers()) {
            SCOPED_TRACE(std::string(m.name) + " " + c.fen + " " + std::to_string(c.heuristics));
            TSearchFixture f;
            TChessboard& root = f.SetRoot(c.fen, 9, 2, c.heuristics);
            TChessboard& node = f.Play(root, c.whiteMove);
            // Rd5 and Ne4 both guard d6.
            std::vector<TMove> moves = Moves({"c6d6", "c6b7", "c6d6", "c6c7", "c6b6"});
            EXPECT_EQ(m.fn(&node, int(moves.size()), moves.data()), 3);
            for (int i = 0; i < 3; ++i)
                EXPECT_LT(moves[i].SignedScore(), 127) << i;
            EXPECT_EQ(moves[3].SignedScore(), 127);
            EXPECT_EQ(moves[4].SignedScore(), 127);
        }
    }
}

// All replies by one black rook that stands away from its king: the pass
// runs again, and on a node with 12 plies or more the rook's replies that
// land next to the white king are brought forward. The knight f3 guards d2
// (a rook the king could simply take would be sent back by the rook stage).
TEST(SortDefenceMovesFrame, RookRepliesNextToTheWhiteKingComeFirstFromTwelvePlies) {
    for (uint16_t plies : {uint16_t(13), uint16_t(11)}) {
        SCOPED_TRACE(plies);
        TSearchFixture f;
        TChessboard& root = f.SetRoot("7k/8/8/8/8/5n2/P6r/3K4 w - - 0 1", plies);
        TChessboard& node = f.Play(root, "a2a3");
        std::vector<TMove> moves = Moves({"h2h3", "h2g2", "h2d2", "h2h1"});
        const int k = SortDefenceMoves<EDefenceKind::FindMate, false, false>(&node, 4, moves.data());
        if (plies == 13) {
            EXPECT_LT(moves[0].SignedScore(), 0);
            EXPECT_EQ(TSearchFixture::MoveText(moves[0]), "h2d2");
        } else {
            // Below twelve plies the rook next to the king is not preferred:
            // it scores no lower than the other check, h2h1.
            int d2 = 0, h1 = 0;
            for (int i = 0; i < k; ++i) {
                if (TSearchFixture::MoveText(moves[i]) == "h2d2") d2 = moves[i].SignedScore();
                if (TSearchFixture::MoveText(moves[i]) == "h2h1") h1 = moves[i].SignedScore();
            }
            EXPECT_GE(d2, h1);
        }
    }
}

// Every reply by one black rook: when the rook stands away from its king
// (or next to it on a square White attacks) the pass runs a second time, in
// which a check is worth a coarse -15 at once; a rook beside its king on a
// square White leaves alone keeps the first pass's check terms.
TEST(SortDefenceMovesFrame, SecondPassBringsEveryCheckForward) {
    struct Case {
        const char* fen;
        std::vector<std::string> replies;
        const char* check;
        bool secondPass;
    } cases[] = {
        {"7k/8/8/8/8/8/P5r1/3K4 w - - 0 1", {"g2g3", "g2g1", "g2h2"}, "g2g1", true},
        {"7k/6r1/8/8/8/8/P7/3K4 w - - 0 1", {"g7g6", "g7g1", "g7g8"}, "g7g1", false},
        {"7k/6r1/4N3/8/8/8/P7/3K4 w - - 0 1", {"g7g6", "g7g1", "g7g8"}, "g7g1", true}, // Ne6 attacks g7
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TSearchFixture f;
        // The pass without heuristics: no test of the special heuristics
        // judges White's thin material first.
        TChessboard& root = f.SetRoot(c.fen, 7, 2);
        TChessboard& node = f.Play(root, "a2a3");
        std::vector<TMove> moves = Moves(c.replies);
        const int k = SortDefenceMoves<EDefenceKind::FindMate, false, false>(&node, int(moves.size()), moves.data());
        int score = 127;
        for (int i = 0; i < k; ++i)
            if (TSearchFixture::MoveText(moves[i]) == c.check) score = moves[i].SignedScore();
        if (c.secondPass)
            EXPECT_LE(score, -60);
        else
            EXPECT_GT(score, -60);
    }
}

TEST(SortDefenceMovesFrame, OutermostCallRecordsItsNodeAndNestedCallsLeaveIt) {
    TSearchFixture f;
    TChessboard& node = LoneRookNode(f);
    std::vector<TMove> moves = Moves({"c6c7"});
    f.data->m_pDefenceOrderingNode = nullptr;
    SortDefenceMoves<EDefenceKind::FindMate, false, false>(&node, 1, moves.data());
    EXPECT_EQ(f.data->m_pDefenceOrderingNode, &node);
    EXPECT_EQ(f.data->m_bInDefenceOrdering, 0);

    TChessboard outer = node;
    f.data->m_pDefenceOrderingNode = &outer;
    f.data->m_bInDefenceOrdering = 1;
    SortDefenceMoves<EDefenceKind::FindMate, true, false>(&node, 1, moves.data());
    EXPECT_EQ(f.data->m_pDefenceOrderingNode, &outer);
    EXPECT_EQ(f.data->m_bInDefenceOrdering, 1);
}

TEST(DefenceReplyScore, ComposedScoreIsClampedToTheScoredRange) {
    struct Case {
        int16_t coarse, fine;
        int expected;
    } cases[] = {
        {40, 10, 126}, {-40, -10, -128}, {31, 2, 126}, {31, 3, 126}, {31, 1, 125},
        {-32, 0, -128}, {-32, -1, -128}, {-31, -3, -127}, {0, 0, 0}, {-2, -2, -10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComposeReplyScore(c.coarse, c.fine), c.expected) << c.coarse << " " << c.fine;
}

// The ForcedMate kind orders a node under SH_FINDFORCEDMATE as if that were
// its only heuristic: the children are made from the narrowed node, whose
// key is the register key of that word; the node gets its own word and key
// back whatever the call answers.
TEST(SortDefenceMovesForcedMate, NodeIsNarrowedForTheCallAndRestoredAfterEveryResult) {
    const uint32_t word = SH_FINDFORCEDMATE | SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED;
    struct Case {
        std::vector<std::string> replies;
        int expected;
    } cases[] = {
        {{}, 0},
        {{"c6d6"}, 0},
        {{"c6c7", "c6d6", "c6b7"}, 2},
        {{"c6c7", "c6d5"}, 1},
    };
    for (Member fn : {Member(SortDefenceMoves<EDefenceKind::ForcedMate, false, false>),
                      Member(SortDefenceMoves<EDefenceKind::ForcedMate, true, false>),
                      Member(SortDefenceMoves<EDefenceKind::ForcedMate, false, true>)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.expected);
            TSearchFixture f;
            TChessboard& root = f.SetRoot("8/8/2k5/8/8/8/3R4/7K w - - 0 1", 9, 1, word);
            TSearchData& sd = *f.data;
            sd.m_bApplyDLFUDynamically = 1;
            sd.m_nFFMMode = 3;
            sd.m_nVerifyHeuristics = 0;
            sd.m_bFFMCustom = 0;
            sd.m_bFFMPreliminary = 0;
            TChessboard& node = f.Play(root, "d2d5");
            node.m_nHeuristics = word;
            node.m_nSubproblemKey = 0x12345;
            std::vector<TMove> moves = Moves(c.replies);
            EXPECT_EQ(fn(&node, int(moves.size()), moves.data()), c.expected);
            EXPECT_EQ(node.m_nHeuristics, word);
            EXPECT_EQ(node.m_nSubproblemKey, 0x12345u);
            if (!moves.empty()) {
                const TChessboard& child = *NextStackRecord(node);
                EXPECT_EQ(child.m_nHeuristics, uint32_t(SH_FINDFORCEDMATE));
                // b = 1, mode 3, VerifyHeuristics 0, neither custom nor preliminary.
                EXPECT_EQ(child.m_nSubproblemKey, 2u * (8u * (8u + 3u)) - 28u);
            }
        }
    }
}

TEST(SortDefenceMovesForcedMate, ReducedKeyOfThePartialVerification) {
    struct Case {
        uint8_t b, mode;
        int8_t verify;
        uint8_t custom, preliminary;
        uint32_t key;
    } cases[] = {
        {1, 3, -1, 0, 0, 146},
        {1, 3, -1, 0, 1, 147},
        {0, 3, -1, 0, 0, 2 * (24 - 1) - 28},
        {1, 3, -1, 1, 0, 2 * 88 - 18},
        {0, 0, 1, 0, 0, 2 * 1 - 28u},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("8/8/2k5/8/8/8/3R4/7K w - - 0 1", 9, 1, SH_FINDFORCEDMATE);
        f.data->m_bApplyDLFUDynamically = c.b;
        f.data->m_nFFMMode = c.mode;
        f.data->m_nVerifyHeuristics = c.verify;
        f.data->m_bFFMCustom = c.custom;
        f.data->m_bFFMPreliminary = c.preliminary;
        TChessboard& node = f.Play(root, "d2d5");
        node.m_nHeuristics = SH_FINDFORCEDMATE;
        node.m_nSubproblemKey = 7;
        std::vector<TMove> moves = Moves({"c6c7"});
        SortDefenceMoves<EDefenceKind::ForcedMate, false, false>(&node, 1, moves.data());
        EXPECT_EQ(NextStackRecord(node)->m_nSubproblemKey, c.key);
        EXPECT_EQ(node.m_nSubproblemKey, 7u);
    }
}

// Without SH_FINDFORCEDMATE the ForcedMate kind keeps the node's word and key.
TEST(SortDefenceMovesForcedMate, NodeWithoutTheForcedMateBitKeepsItsWord) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("8/8/2k5/8/8/8/3R4/7K w - - 0 1", 9, 1, SH_KEEPKINGONTHEEDGE);
    TChessboard& node = f.Play(root, "d2d5");
    node.m_nHeuristics = SH_KEEPKINGONTHEEDGE;
    node.m_nSubproblemKey = 99;
    std::vector<TMove> moves = Moves({"c6c7"});
    SortDefenceMoves<EDefenceKind::ForcedMate, true, false>(&node, 1, moves.data());
    EXPECT_EQ(NextStackRecord(node)->m_nHeuristics, uint32_t(SH_KEEPKINGONTHEEDGE));
    EXPECT_EQ(NextStackRecord(node)->m_nSubproblemKey, 99u);
    EXPECT_EQ(node.m_nHeuristics, uint32_t(SH_KEEPKINGONTHEEDGE));
}

} // namespace

namespace {

// A verdict 3 copies the depth mark of the node's plies one entry up; on the
// top record of the stack there is no entry above, and nothing beyond the
// table is written.
TEST(DefenceVerdict, RepetitionVerdictCopiesTheDepthMarkOnlyInsideTheTable) {
    TSearchFixture f;
    TSearchData& sd = *f.data;
    TChessboard node = *f.root;
    TDefenceFrame frame;
    frame.m_pNode = &node;
    frame.m_pSearchData = &sd;

    node.m_nPlies = 20;
    sd.m_aDepthMark[20] = 31;
    sd.m_aDepthMark[21] = 5;
    EXPECT_EQ(VerdictResult(frame, 3), -3);
    EXPECT_EQ(sd.m_aDepthMark[21], 31);
    sd.m_aDepthMark[21] = 5;
    EXPECT_EQ(VerdictResult(frame, 1), -1);
    EXPECT_EQ(VerdictResult(frame, 2), -2);
    EXPECT_EQ(sd.m_aDepthMark[21], 5);

    // The two bytes that follow the table would take a copy one past its end.
    node.m_nPlies = kStackRecords - 1;
    sd.m_aDepthMark[kStackRecords - 1] = 0x1234;
    sd.m_bLetRelaxHeuristics = 0x5A;
    sd.m_bHeuristicFallback = 0xA5;
    EXPECT_EQ(VerdictResult(frame, 3), -3);
    EXPECT_EQ(sd.m_bLetRelaxHeuristics, 0x5A);
    EXPECT_EQ(sd.m_bHeuristicFallback, 0xA5);
}

TEST(DefenceVerdict, RepetitionDepthMarkIsOnlyRaised) {
    TSearchFixture f;
    TSearchData& sd = *f.data;
    sd.m_aDepthMark[12] = 20;
    RaiseRepetitionDepth(sd, 12, 15);
    EXPECT_EQ(sd.m_aDepthMark[12], 20);
    RaiseRepetitionDepth(sd, 12, 25);
    EXPECT_EQ(sd.m_aDepthMark[12], 25);
    sd.m_bLetRelaxHeuristics = 0x5A;
    sd.m_bHeuristicFallback = 0xA5;
    RaiseRepetitionDepth(sd, kStackRecords, 0x4040);
    EXPECT_EQ(sd.m_bLetRelaxHeuristics, 0x5A);
    EXPECT_EQ(sd.m_bHeuristicFallback, 0xA5);
}

} // namespace

namespace {

// The surrounded-king cut of the ForcedMate kind: a black king in the open
// with many flights before and after the reply, and no quick white mate, ends
// the node as doubtful when VerifyHeuristics is "partially" in stage 0 or 1
// of a search that is not custom; the node's word and key come back.
TEST(SortDefenceMovesForcedMate, SurroundedKingCutEndsTheNodeOnlyWhereItApplies) {
    const uint32_t word = SH_FINDFORCEDMATE | SH_ASSERTBLACKKINGSURROUNDED;
    struct Case {
        const char* label;
        uint8_t relaxStage;
        int8_t verify;
        uint8_t custom;
        uint32_t heuristics;
        int expected;
    } cases[] = {
        {"partially", 1, -1, 0, word, -1},
        {"stage 0", 0, -1, 0, word, -1},
        {"verification no", 1, 0, 0, word, 2},
        {"custom", 1, -1, 1, word, 2},
        {"stage 2", 2, -1, 0, word, 2},
        {"no surround heuristic", 1, -1, 0, SH_FINDFORCEDMATE, 2},
    };
    for (Member fn : {Member(SortDefenceMoves<EDefenceKind::ForcedMate, false, false>),
                      Member(SortDefenceMoves<EDefenceKind::ForcedMate, true, false>)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.label);
            TSearchFixture f;
            TChessboard& root = f.SetRoot("8/8/8/4k3/8/8/8/R6K w - - 0 1", 9, c.relaxStage, c.heuristics);
            f.data->m_nVerifyHeuristics = c.verify;
            f.data->m_bFFMCustom = c.custom;
            TChessboard& node = f.Play(root, "h1g1");
            node.m_nHeuristics = c.heuristics;
            node.m_nSubproblemKey = 4321;
            std::vector<TMove> moves = Moves({"e5e6", "e5d5"});
            EXPECT_EQ(fn(&node, 2, moves.data()), c.expected);
            EXPECT_EQ(node.m_nHeuristics, c.heuristics);
            EXPECT_EQ(node.m_nSubproblemKey, 4321u);
        }
    }
}

} // namespace

namespace {

// A knight out and back with the black king stepping back to h8: the reply
// repeats the root position four plies up. In quick mode the node answers -3
// with the depth mark of its plies raised to the root's, and the ForcedMate
// members still give the node its own heuristics word and key back.
TEST(SortDefenceMovesForcedMate, RepetitionAnswerRestoresTheNodesWordAndKey) {
    const uint32_t word = SH_FINDFORCEDMATE | SH_KEEPKINGONTHEEDGE;
    for (Member fn : {Member(SortDefenceMoves<EDefenceKind::ForcedMate, false, false>),
                      Member(SortDefenceMoves<EDefenceKind::ForcedMate, true, false>),
                      Member(SortDefenceMoves<EDefenceKind::ForcedMate, false, true>)}) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("7k/8/8/8/8/8/8/1N5K w - - 0 1", 9, 1, word);
        f.problem.m_nPliesCopy = 11; // the solve started above the line
        TChessboard& a = f.Play(root, "b1c3");
        TChessboard& b = f.Play(a, "h8g8");
        TChessboard& node = f.Play(b, "c3b1");
        node.m_nHeuristics = word;
        node.m_nSubproblemKey = 777;
        f.data->m_aDepthMark[node.m_nPlies] = 0;
        std::vector<TMove> moves = Moves({"g8f8", "g8h8"});
        EXPECT_EQ(fn(&node, 2, moves.data()), -3);
        EXPECT_EQ(f.data->m_aDepthMark[node.m_nPlies], root.m_nPlies);
        EXPECT_EQ(node.m_nHeuristics, word);
        EXPECT_EQ(node.m_nSubproblemKey, 777u);
        EXPECT_EQ(f.data->m_bInDefenceOrdering, 0);
    }
}

// Black in check from a pawn that its own pawn blocks at once: White has no
// further check and no spare move, so Black escapes after every king step.
// From 17 plies left on the ordering brings every such reply forward by
// five; with 16 plies left, or with Black out of check, it leaves them as
// they are.
TEST(SortDefenceMovesFrame, EscapeProbeBringsEscapingRepliesForwardFromSeventeenPlies) {
    struct Case {
        const char* whiteMove;
        bool check;
    } cases[] = {{"e4e5", true}, {"h1g1", false}};
    const std::vector<std::string> steps = {"f6f5", "f6g5", "f6g6", "f6g7", "f6f7", "f6e7"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.whiteMove);
        std::vector<int> scores[2];
        const uint16_t rootPlies[2] = {17, 19};
        for (int deep = 0; deep < 2; ++deep) {
            TSearchFixture f;
            TChessboard& root = f.SetRoot("8/8/4pk2/8/4P3/8/8/7K w - - 0 1", rootPlies[deep]);
            TChessboard& node = f.Play(root, c.whiteMove);
            std::vector<TMove> moves = Moves(steps);
            const int k = SortDefenceMoves<EDefenceKind::FindMate, false, false>(&node, int(moves.size()), moves.data());
            ASSERT_GT(k, 0);
            // The list comes back sorted: read the scores in the order given.
            for (const std::string& uci : steps)
                for (const TMove& mv : moves)
                    if (TSearchFixture::MoveText(mv) == uci) scores[deep].push_back(mv.SignedScore());
        }
        ASSERT_EQ(scores[0].size(), steps.size());
        ASSERT_EQ(scores[1].size(), steps.size());
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_EQ(scores[1][i], scores[0][i] - (c.check ? 5 : 0)) << steps[i];
    }
}

// All replies by one black bishop standing next to its king: when White
// attacks the bishop the pass runs again, and on that pass a checking reply
// gets the repeated pass's -60; when nothing attacks the bishop there is one
// pass, and the check keeps its first-pass terms.
TEST(SortDefenceMovesFrame, RepliesOfAnAttackedPieceNextToTheKingAreScoredTwice) {
    struct Case {
        const char* fen;
        bool attacked;
    } cases[] = {
        {"7k/6b1/8/8/8/8/P7/4K1R1 w - - 0 1", true},
        {"7k/6b1/8/8/8/8/P7/1R2K3 w - - 0 1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 9);
        TChessboard& node = f.Play(root, "a2a3");
        std::vector<TMove> moves = Moves({"g7f6", "g7e5", "g7d4", "g7c3", "g7h6", "g7f8"});
        const int k = SortDefenceMoves<EDefenceKind::FindMate, false, false>(&node, 6, moves.data());
        int check = 1000;
        for (int i = 0; i < k; ++i)
            if (TSearchFixture::MoveText(moves[i]) == "g7c3") check = moves[i].SignedScore();
        if (c.attacked)
            EXPECT_LE(check, -50);
        else
            EXPECT_GT(check, -50);
    }
}

} // namespace

}  // namespace search_defence_ordering_sort_defence_moves_test
