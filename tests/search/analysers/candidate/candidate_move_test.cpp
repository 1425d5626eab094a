// The candidate-move analyser: refused moves, mates and stalemates, the
// no-win exit, the statistics of the surviving defences, the quick run's full
// rerun with two survivors and the depth it records.
#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/search_data.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"
#include "problems/problem.h"
#include "search/analysers/candidate/candidate_move.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/recording_prompt.h"
#include "support/register_store.h"

namespace search_analysers_candidate_candidate_move_test {

namespace {

// Every field after the pointers agrees, byte for byte.
void ExpectSameRecord(const TMoveAnalysis& a, const TMoveAnalysis& b) {
    TMoveAnalysis x, y;
    std::memcpy(static_cast<void*>(&x), &a, offsetof(TMoveAnalysis, m_pContinuations));
    std::memcpy(static_cast<void*>(&y), &b, offsetof(TMoveAnalysis, m_pContinuations));
    x.m_pChild = y.m_pChild = nullptr;
    EXPECT_EQ(std::memcmp(&x, &y, offsetof(TMoveAnalysis, m_pContinuations)), 0);
    EXPECT_EQ(a.m_bKnownMate, b.m_bKnownMate);
    // The copies must not free what they never owned.
    x.m_pContinuations.release();
    y.m_pContinuations.release();
}

class CandidateMove : public ::testing::Test {
  protected:
    void SetUp() override {
        m_Problem.m_TempRegister.SetCapacity(256);
        m_Problem.m_TempRegister.m_nCapacity = 100000;
    }
    void Root(TStandaloneBoard& root, const char* fen, int plies, int rootPlies) {
        SetRootFromFEN(root, fen, plies);
        root.m_nRootPlies = uint16_t(rootPlies);
        root.m_pProblem = &m_Problem;
        m_Problem.m_nPliesCopy = uint16_t(rootPlies);
    }
    TChessProblem m_Problem;
};

TEST_F(CandidateMove, MateStalemateAndRefusedMove) {
    TStandaloneBoard root;
    Root(root, "7k/5Q2/6K1/8/8/8/8/8 w - - 0 1", 5, 9);
    TMoveAnalysis mate;
    InitMoveAnalysis(mate, Mv("f7", "g7"), 0, -1, 0);
    EXPECT_EQ(AnalyseCandidateMove<TAnalyserInstance::PlainSingle>(&root, mate, false, false, false, true),
              0);
    EXPECT_EQ(mate.m_bMate, 1);
    EXPECT_EQ(mate.m_bCheck, 1);

    TMoveAnalysis stalemate;
    InitMoveAnalysis(stalemate, Mv("g6", "h6"), 0, -1, 0);
    EXPECT_EQ(AnalyseCandidateMove<TAnalyserInstance::PlainList>(&root, stalemate, false, false, false, true),
              0);
    EXPECT_EQ(stalemate.m_bMate, 0);
    EXPECT_EQ(stalemate.m_bCheck, 0);

    TMoveAnalysis refused, fresh;
    InitMoveAnalysis(refused, Mv("g6", "g7"), 0, -1, 0);
    InitMoveAnalysis(fresh, Mv("g6", "g7"), 0, -1, 0);
    EXPECT_EQ(AnalyseCandidateMove<TAnalyserInstance::Root>(&root, refused, true, true, false, false), -1);
    EXPECT_NE(refused.m_pChild, nullptr);
    EXPECT_EQ(refused.m_nMinKingPressure, 0x7FFF);
    EXPECT_EQ(refused.m_nMinRecapturePressure, 0x7FFF);
    ExpectSameRecord(refused, fresh);
}

TEST_F(CandidateMove, PassIsRefusedWhileWhiteIsInCheck) {
    TStandaloneBoard root;
    Root(root, "4r2k/8/8/8/8/8/Q7/4K3 w - - 0 1", 5, 9);
    TMoveAnalysis pass;
    InitMoveAnalysis(pass, Mv("e1", "e1"), 0, -1, 0);
    EXPECT_EQ(AnalyseCandidateMove<TAnalyserInstance::PlainSingle>(&root, pass, false, false, false, true), -1);
    TMoveAnalysis atRoot;
    InitMoveAnalysis(atRoot, Mv("e1", "e1"), 0, -1, 0);
    EXPECT_EQ(AnalyseCandidateMove<TAnalyserInstance::Root>(&root, atRoot, true, true, false, false), -1);
    EXPECT_EQ(atRoot.m_bPawnZugzwang, 0);
}

TEST_F(CandidateMove, ReplyLeavingWhiteNoWinEndsTheAnalysis) {
    TStandaloneBoard root;
    Root(root, "k7/p7/8/8/8/8/8/1R5K w - - 0 1", 5, 9);
    TMoveAnalysis record;
    InitMoveAnalysis(record, Mv("b1", "b8"), 0, -1, 0);
    EXPECT_EQ(AnalyseCandidateMove<TAnalyserInstance::PlainSingle>(&root, record, false, false, false, true),
              96);
    EXPECT_EQ(record.m_bNoWin, 1);
    EXPECT_EQ(record.m_nLegalReplies, 1);
}

TEST_F(CandidateMove, QuickRunWithTwoSurvivorsEqualsTheFullRun) {
    // After Rh2 Black has Ka7 and Kb8, neither mated at once.
    const char* fen = "k7/8/2K5/8/8/8/8/7R w - - 0 1";
    for (TAnalyserInstance kind : {TAnalyserInstance::PlainList, TAnalyserInstance::PlainSingle,
                                   TAnalyserInstance::SweepingRookList, TAnalyserInstance::Root}) {
        TStandaloneBoard a, b;
        Root(a, fen, 7, 15);
        Root(b, fen, 7, 15);
        TMoveAnalysis quick, full;
        InitMoveAnalysis(quick, Mv("h1", "h2"), 0, -1, 7);
        InitMoveAnalysis(full, Mv("h1", "h2"), 0, -1, 0);
        int16_t q = 0, f = 0;
        switch (kind) {
        case TAnalyserInstance::PlainList:
            q = AnalyseCandidateMove<TAnalyserInstance::PlainList>(&a, quick, true, true, false, true);
            f = AnalyseCandidateMove<TAnalyserInstance::PlainSingle>(&b, full, false, true, false, true);
            break;
        case TAnalyserInstance::PlainSingle:
            q = AnalyseCandidateMove<TAnalyserInstance::PlainSingle>(&a, quick, true, true, false, true);
            f = AnalyseCandidateMove<TAnalyserInstance::PlainSingle>(&b, full, false, true, false, true);
            break;
        case TAnalyserInstance::SweepingRookList:
            q = AnalyseCandidateMove<TAnalyserInstance::SweepingRookList>(&a, quick, true, false, false,
                                                                          true);
            f = AnalyseCandidateMove<TAnalyserInstance::SweepingRookSingle>(&b, full, false, false, false,
                                                                            true);
            break;
        default:
            q = AnalyseCandidateMove<TAnalyserInstance::Root>(&a, quick, true, true, false, false);
            f = AnalyseCandidateMove<TAnalyserInstance::Root>(&b, full, false, true, false, false);
            break;
        }
        EXPECT_EQ(q, f);
        EXPECT_EQ(a.m_pSearchData->m_nAnalysisDepth, b.m_pSearchData->m_nAnalysisDepth);
        ExpectSameRecord(quick, full);
        EXPECT_EQ(quick.m_nCallerTag, 0); // the rerun starts from a cleared record
    }
}

TEST_F(CandidateMove, MarkedPawnStoppedWhenNoCaptureRouteIsSafe) {
    // The black king steps next to d8, in front of the marked pawn on d7.
    struct Case {
        const char* fen;
        const char* from;
        const char* to;
        uint8_t stopped;
    } cases[] = {
        // After Ke7 the capture of the knight on c8 lands on a square Black
        // cannot take back, but the bishop on e8 pins the pawn to its king.
        {"2n1b3/3P4/5k2/8/K7/8/PP6/7B w - - 0 1", "h1", "g2", 1},
        // The rook on e1 guards e8 once, the pawn on f7 guards it: the capture
        // of the knight holds.
        {"4n3/1k1P1P2/8/8/8/7K/8/4r3 w - - 0 1", "h3", "h4", 0},
    };
    for (const Case& c : cases) {
        TStandaloneBoard root;
        Root(root, c.fen, 5, 9);
        root.m_nRelaxStage = 2; // no special-heuristics escape ends the reply loop early
        TMoveAnalysis record;
        InitMoveAnalysis(record, Mv(c.from, c.to), 0, int8_t(Sq("d7")), 0);
        AnalyseCandidateMove<TAnalyserInstance::PlainSingle>(&root, record, false, false, false, true);
        EXPECT_EQ(record.m_bNoWin, 0) << c.fen;
        EXPECT_GE(record.m_nKingDefences, 1) << c.fen;
        EXPECT_EQ(record.m_bMarkedPawnStopped, c.stopped) << c.fen;
    }
}

// What the surviving defences are: recaptures (far from the black king or
// by the king itself), captures of a White rook, king moves, and the ordering
// score, which the list instances count per defence and the single-move
// instances only once. White's knight and pawn keep the game winnable after a
// capture, and no reply is mated within three plies.
TEST_F(CandidateMove, SurvivingDefenceStatistics) {
    struct Case {
        const char* fen;
        const char* from;
        const char* to;
        int16_t result;
        uint8_t recaptures, farRecaptures, captureDefences, kingDefences, singleScore, listScore;
    } cases[] = {
        // Ra7-c7: the knight takes the rook (a far recapture that counts in the
        // score) or goes to one of five squares White does not attack; the
        // rook attacks c3 and e7, and neither is covered. The king has g8 only.
        {"7k/R7/8/3n4/8/N6P/8/K7 w - - 0 1", "a7", "c7", 9, 1, 1, 1, 1, 1, 6},
        // Ra7-g7: the king takes the rook standing next to it; g8 and h7 are
        // covered by the rook, so the knight's six safe squares count.
        {"7k/R7/8/3n4/8/N6P/8/K7 w - - 0 1", "a7", "g7", 9, 1, 0, 1, 1, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + c.to);
        for (bool list : {false, true}) {
            TStandaloneBoard root;
            Root(root, c.fen, 5, 9);
            root.m_nRelaxStage = 2; // no special-heuristics escape ends the reply loop early
            TMoveAnalysis R;
            InitMoveAnalysis(R, Mv(c.from, c.to), 0, -1, 0);
            const int16_t result =
                list ? AnalyseCandidateMove<TAnalyserInstance::PlainList>(&root, R, false, false, false, true)
                     : AnalyseCandidateMove<TAnalyserInstance::PlainSingle>(&root, R, false, false, false,
                                                                            true);
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(R.m_nRecaptures, c.recaptures);
            EXPECT_EQ(R.m_nFarRecaptures, c.farRecaptures);
            EXPECT_EQ(R.m_nCaptureDefences, c.captureDefences);
            EXPECT_EQ(R.m_nKingDefences, c.kingDefences);
            EXPECT_EQ(R.m_nScore, list ? c.listScore : c.singleScore) << list;
        }
    }
}

// Ra7-a5: the pawn on b6 takes the rook. Marked as blocked it is still a
// pawn, so its capture is its one pawn defence (unmarked the push is another).
TEST_F(CandidateMove, MarkedPawnTakingIsAPawnDefence) {
    for (const bool marked : {false, true}) {
        TStandaloneBoard root;
        Root(root, "7k/R7/1p6/8/8/N6P/8/K7 w - - 0 1", 5, 9);
        if (marked) root.m_aBoard[Sq("b6")] |= BLOCKED_PAWN_MARK;
        root.m_nRelaxStage = 2; // no special-heuristics escape ends the reply loop early
        TMoveAnalysis R;
        InitMoveAnalysis(R, Mv("a7", "a5"), 0, -1, 0);
        AnalyseCandidateMove<TAnalyserInstance::PlainList>(&root, R, false, false, false, true);
        EXPECT_EQ(R.m_nPawnDefences, marked ? 1 : 2) << marked;
    }
}

TEST_F(CandidateMove, NinePlyModeIsRecordedAsNine) {
    // At a root of 21 plies a quiet move with few replies gets the nine-ply
    // test; a stalemating move keeps it (no reply ends the mode).
    TStandaloneBoard root;
    Root(root, "7k/5Q2/6K1/8/8/8/8/8 w - - 0 1", 21, 21);
    TMoveAnalysis record;
    InitMoveAnalysis(record, Mv("g6", "h6"), 0, -1, 0);
    EXPECT_EQ(AnalyseCandidateMove<TAnalyserInstance::Root>(&root, record, false, false, false, false), 0);
    EXPECT_EQ(root.m_pSearchData->m_nAnalysisDepth, 9);
}


// A register that says "no mate" for every reply ends the analysis with the
// no-win exit, unless the best-defence analysis has the registers left alone.
TEST_F(CandidateMove, GlobalRegisterIsLeftAloneDuringBestDefenceAnalysis) {
    TRegisterFolder folder;
    RecordingPrompt prompt; // the loader warns about data that are not generated
    TGlobalRegister type(2); // king and queen against the king
    WriteBytes(type.GetRegisterFileName(0, false, false),
               PlainRegisterData(type.CountPositionsOfType(), REGISTER_FLAG_PAWNS48, 0));
    TChessboard board = BoardOfIndex(type, PositionIndexFrom(type, 100));
    TGlobalRegister* reg = GetGlobalRegisterForPosType(board);
    ASSERT_NE(reg, nullptr);
    GlobalRegisterList().TouchPosType(reg);

    for (uint8_t bestDefence : {0, 1}) {
        TStandaloneBoard root;
        Root(root, "8/8/8/3k4/8/8/7Q/K7 w - - 0 1", 11, 11);
        root.m_nFlags112 |= F112_GLOBAL_REGISTER;
        m_Problem.m_bUseAnalysedPositions = bestDefence;
        TMoveAnalysis R;
        InitMoveAnalysis(R, Mv("a1", "a2"), 0, -1, 0);
        const int16_t result =
            AnalyseCandidateMove<TAnalyserInstance::PlainSingle>(&root, R, false, false, false, true);
        EXPECT_EQ(R.m_bNoWin, bestDefence ? 0 : 1) << int(bestDefence);
        EXPECT_EQ(result >= 96, bestDefence == 0) << int(bestDefence);
    }
    m_Problem.m_bUseAnalysedPositions = 0;
    ReleaseRegisterPart(reg, true);
}

} // namespace

}  // namespace search_analysers_candidate_candidate_move_test
