// The first scoring terms of a black reply: a piece joining a mating net
// around a white king on the edge, the replies of a node with a black pawn
// about to promote, and a black officer escaping from en prise.
#include <gtest/gtest.h>

#include <string>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "search/defence/ordering/defence_scoring.h"
#include "search/defence/ordering/scoring_start.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_defence_ordering_scoring_start_test {

namespace {

// A defender node (Black to move) reached by White's `whiteMove` from the
// FEN, and one black reply made on its child record with the facts the
// stages read.
struct TReplySetup {
    TSearchFixture fx;
    TChessboard* node = nullptr;
    TDefenceFrame frame;
    TDefenceNodeFacts facts;
    TDefenceReplyInfo reply;

    TReplySetup(const std::string& fen, const std::string& whiteMove, const std::string& blackReply,
                uint32_t heuristics = 0, uint16_t plies = 21) {
        TChessboard& root = fx.SetRoot(fen, plies, 0, heuristics);
        node = &fx.Play(root, whiteMove);
        frame.m_pNode = node;
        frame.m_pSearchData = node->m_pSearchData;
        Make(blackReply);
    }
    // Makes another reply of the same node (the frame's loop state kept).
    void Make(const std::string& uci) {
        frame.m_shCoarse = frame.m_shFine = 0;
        TChessboard& child = ChildOnNextRecord(*node);
        TMove move = MoveFromUci(uci);
        reply = TDefenceReplyInfo{};
        reply.m_Move = move;
        reply.m_pChild = &child;
        reply.m_chMovedPiece = node->m_aBoard[move.from];
        reply.m_chFromFile = uint8_t(move.from & 7);
        reply.m_chFromRank = uint8_t(move.from >> 3);
        reply.m_chToFile = uint8_t(move.to & 7);
        reply.m_chToRank = uint8_t(move.to >> 3);
        ASSERT_GT(MakeBlackMove(child, move, 0), 0) << uci;
    }
};

// ---------------------------------------------------------------- en prise

TEST(ScoringStart, BlackPieceEnPrise) {
    struct Case {
        const char* label;
        const char* fen; // White to move
        const char* whiteMove;
        const char* square;
        uint32_t heuristics;
        bool enPrise;
    } cases[] = {
        // The rook on d5 against a white queen.
        {"rook, queen attacks, undefended", "7k/8/8/3r4/8/8/3Q4/K7 w - - 0 1", "a1b1", "d5", 0, true},
        {"rook, defended by a knight", "7k/8/5n2/3r4/8/8/3Q4/K7 w - - 0 1", "a1b1", "d5", 0, false},
        {"rook, only its king next to it", "8/8/3k4/3r4/8/8/3Q4/K7 w - - 0 1", "a1b1", "d5", 0, false},
        {"rook, king next to it, two attackers", "8/8/3k4/3r4/8/8/3Q4/K2R4 w - - 0 1", "a1b1", "d5", 0, true},
        // A cheaper attacker wins the piece even when it is defended.
        {"rook, pawn attacks, defended", "7k/8/5n2/3r4/4P3/8/8/K7 w - - 0 1", "a1b1", "d5", 0, true},
        // Only white rooks count under the sweeping-rook heuristic.
        {"bishop attacker, sweeping rook", "7k/8/8/3n4/8/1B6/8/K7 w - - 0 1", "a1b1", "d5",
         SH_SWEEPINGWHITEROOK, false},
        {"bishop attacker, plain", "7k/8/8/3n4/8/1B6/8/K7 w - - 0 1", "a1b1", "d5", 0, true},
        {"rook attacker, sweeping rook", "7k/8/8/3n4/8/8/3R4/K7 w - - 0 1", "a1b1", "d5",
         SH_SWEEPINGWHITEROOK, true},
        {"no attacker", "7k/8/8/3r4/8/8/8/K7 w - - 0 1", "a1b1", "d5", 0, false},
    };
    for (const Case& c : cases) {
        TSearchFixture fx;
        TChessboard& root = fx.SetRoot(c.fen, 9, 0, c.heuristics);
        TChessboard& node = fx.Play(root, c.whiteMove);
        EXPECT_EQ(IsBlackPieceEnPrise(node, Sq(c.square)), c.enPrise) << c.label;
    }
}

// ---------------------------------------------------------------- escape

TEST(ScoringStart, EscapeFromEnPrise) {
    struct Case {
        const char* label;
        const char* fen;
        const char* whiteMove;
        const char* reply;
        uint32_t heuristics;
        int fine;
        bool enPrise;
    } cases[] = {
        // The bishop on d5, attacked by the e4 pawn, goes to an unattacked square.
        {"bishop escapes, queens on the board", "7k/8/7q/3b4/4P3/8/8/K6Q w - - 0 1", "a1b1", "d5b7", 0, -2, true},
        {"bishop escapes, no queen or rook", "7k/8/8/3b4/4P3/8/8/K7 w - - 0 1", "a1b1", "d5b7", 0, -3, true},
        {"bishop to a square the queen takes", "7k/8/8/3b4/4P3/8/8/K1Q5 w - - 0 1", "a1b1", "d5c4", 0, 0, true},
        {"bishop not en prise", "7k/8/4p3/3b4/8/8/8/K7 w - - 0 1", "a1b1", "d5b7", 0, 0, false},
        // The rook on d5 stood en prise to the bishop on b3; on d6 only the
        // queen attacks it and the e7 pawn defends it: fine -3 (rook weight).
        {"rook to a square only the queen attacks", "7k/4p3/8/3r4/8/1B6/8/K2Q4 w - - 0 1", "a1b1", "d5d6", 0, -3,
         true},
        // On d4 the knight on e2 takes it: a knight is worth less than a rook.
        {"rook to a square a knight attacks", "7k/4p3/8/3r4/8/1B6/4N3/K7 w - - 0 1", "a1b1", "d5d4", 0, 0, true},
        {"surrounded-king heuristic", "7k/8/8/3b4/4P3/8/8/K7 w - - 0 1", "a1b1", "d5b7",
         SH_ASSERTBLACKKINGSURROUNDED, 0, true},
        // The bishop leaves with a discovered check by the rook on d8.
        {"discovered check", "3r3k/8/8/3b4/4P3/8/8/3K4 w - - 0 1", "d1d2", "d5b7", 0, 0, true},
    };
    for (const Case& c : cases) {
        TReplySetup s(c.fen, c.whiteMove, c.reply, c.heuristics);
        EXPECT_EQ(RunEscapeStage(s.frame, s.facts, s.reply), c.enPrise) << c.label;
        EXPECT_EQ(s.frame.m_bCachedPieceLost != 0, c.enPrise) << c.label;
        EXPECT_EQ(s.frame.m_shFine, c.fine) << c.label;
        EXPECT_EQ(s.frame.m_shCoarse, 0) << c.label;
    }
}

TEST(ScoringStart, EscapeOnTheSecondPassAndWithTheCache) {
    TReplySetup s("7k/8/8/3b4/4P3/8/8/K7 w - - 0 1", "a1b1", "d5b7");
    s.frame.m_bSecondPass = 1;
    EXPECT_TRUE(RunEscapeStage(s.frame, s.facts, s.reply));
    EXPECT_EQ(s.frame.m_shFine, 0);
    s.frame.m_bSecondPass = 0;
    // The answer for the from-square is kept for the piece's next reply.
    EXPECT_EQ(s.frame.m_chCachedFromSquare, MoveFromUci("d5a1").from);
    s.Make("d5a8");
    s.frame.m_bCachedPieceLost = 0; // a held answer is taken as it stands
    EXPECT_FALSE(RunEscapeStage(s.frame, s.facts, s.reply));
    EXPECT_EQ(s.frame.m_shFine, 0);
    // King and pawn replies are not looked at.
    s.Make("h8g8");
    EXPECT_FALSE(RunEscapeStage(s.frame, s.facts, s.reply));
}

// A pawn marked as blocked is a pawn: its capture out of danger earns no
// officer's escape term, exactly as the same capture by a plain pawn.
TEST(ScoringStart, MarkedPawnTakesNoEscapeTerm) {
    for (const bool marked : {false, true}) {
        TReplySetup s("7k/8/8/3p4/4P3/8/8/KR6 w - - 0 1", "a1a2", "h8g8");
        if (marked) s.node->m_aBoard[MoveFromUci("d5d4").from] = BP | BLOCKED_PAWN_MARK;
        s.Make("d5e4");
        EXPECT_FALSE(RunEscapeStage(s.frame, s.facts, s.reply)) << marked;
        EXPECT_EQ(s.frame.m_shFine, 0) << marked;
    }
}

// ---------------------------------------------------------------- promoting pawn

TEST(ScoringStart, BlockedPromotionSquare) {
    // A black knight steps onto the square in front of the promoting pawn:
    // coarse +1 only when the pawn has no capture to promote. White knights
    // stand beside the square, where they cannot take the pawn.
    struct Case {
        const char* label;
        const char* fen;
        const char* whiteMove;
        const char* pawn;
        const char* reply;
        int coarse;
    } cases[] = {
        {"b2, a1 and c1 empty", "4k3/8/8/8/8/2n5/1p6/7K w - - 0 1", "h1h2", "b2", "c3b1", 1},
        {"b2, white rook on a1", "4k3/8/8/8/8/2n5/1p6/R6K w - - 0 1", "h1h2", "b2", "c3b1", 0},
        {"b2, white knight on c1", "4k3/8/8/8/8/2n5/1p6/2N4K w - - 0 1", "h1h2", "b2", "c3b1", 0},
        {"a2, white knight on b1", "4k3/8/8/8/8/1n6/p7/1N5K w - - 0 1", "h1h2", "a2", "b3a1", 0},
        {"a2, b1 empty", "4k3/8/8/8/8/1n6/p7/7K w - - 0 1", "h1h2", "a2", "b3a1", 1},
        {"h2, white knight on g1", "4k3/8/8/8/8/6n1/7p/K5N1 w - - 0 1", "a1b1", "h2", "g3h1", 0},
        // a2 is the square after h1 in board order, not beside h1.
        {"h2, white knight on a2", "4k3/8/8/8/8/6n1/N6p/K7 w - - 0 1", "a1b1", "h2", "g3h1", 1},
    };
    for (const Case& c : cases) {
        TReplySetup s(c.fen, c.whiteMove, c.reply);
        s.facts.m_bLightAnalysis = true; // no king-lines probe
        s.facts.m_chPromotingBlackPawn = uint8_t(Sq(c.pawn));
        ScorePromotingPawn(s.frame, s.facts, s.reply);
        EXPECT_EQ(s.frame.m_shCoarse, c.coarse) << c.label;
        EXPECT_EQ(s.frame.m_shFine, 0) << c.label;
    }
}

TEST(ScoringStart, CaptureOfThePromotingPawn) {
    struct Case {
        const char* label;
        const char* fen;
        const char* whiteMove;
        const char* pawn;
        const char* reply;
        int coarse;
    } cases[] = {
        // The black pawn on c2; the white rook on c8 can take it.
        {"undefended", "2R5/7k/8/8/8/8/2p5/K7 w - - 0 1", "a1a2", "c2", "h7g7", 4},
        // Defended by the knight on e3 and no white pawn to take it: +1.
        {"defended", "2R5/7k/8/8/8/4n3/2p5/K7 w - - 0 1", "a1a2", "c2", "h7g7", 1},
        // A white pawn can take it, defended or not: +4.
        {"defended, a pawn takes", "7k/8/8/8/4n3/2p5/1P6/K7 w - - 0 1", "a1b1", "c3", "h8g8", 4},
        {"out of White's reach", "7k/8/8/8/8/8/2p5/K7 w - - 0 1", "a1a2", "c2", "h8g7", 0},
        // The reply moves the pawn itself: none of the terms.
        {"the pawn moves", "2R5/7k/8/8/8/8/2p5/K7 w - - 0 1", "a1a2", "c2", "c2c1q", 0},
        // The reply checks from b8; only the white king on b2 may take the
        // pawn, when c2 is not covered.
        {"check, king takes the free pawn", "6rk/8/8/8/8/1K6/2p5/8 w - - 0 1", "b3b2", "c2", "g8b8", 4},
        {"check, pawn covered", "6rk/8/8/8/8/1K2n3/2p5/8 w - - 0 1", "b3b2", "c2", "g8b8", 0},
    };
    for (const Case& c : cases) {
        TReplySetup s(c.fen, c.whiteMove, c.reply);
        s.facts.m_bLightAnalysis = true;
        s.facts.m_chPromotingBlackPawn = uint8_t(Sq(c.pawn));
        ScorePromotingPawn(s.frame, s.facts, s.reply);
        EXPECT_EQ(s.frame.m_shCoarse, c.coarse) << c.label;
    }
}

TEST(ScoringStart, WhiteKingLinesProbe) {
    // White has only a king and a blocked pawn: no spare move. With two black
    // king flights: coarse -1 and the frame's escape probe is skipped.
    TReplySetup s("7k/8/8/8/8/p7/P3p3/K7 w - - 0 1", "a1b1", "h8g8");
    s.facts.m_chPromotingBlackPawn = uint8_t(Sq("e2"));
    s.facts.m_nBlackKingFlights = 2;
    ScorePromotingPawn(s.frame, s.facts, s.reply);
    EXPECT_EQ(s.frame.m_shCoarse, -1);
    EXPECT_EQ(s.frame.m_bKingLinePenaltyGiven, 1);
    for (const bool light : {false, true}) {
        s.Make("h8h7");
        s.frame.m_bKingLinePenaltyGiven = 0;
        s.facts.m_nBlackKingFlights = light ? 2 : 1;
        s.facts.m_bLightAnalysis = light;
        ScorePromotingPawn(s.frame, s.facts, s.reply);
        EXPECT_EQ(s.frame.m_shCoarse, 0) << light;
        EXPECT_EQ(s.frame.m_bKingLinePenaltyGiven, 0) << light;
    }
    // A white piece with a safe move: no term.
    TReplySetup free("7k/8/8/8/8/p7/P3p3/K6N w - - 0 1", "a1b1", "h8g8");
    free.facts.m_chPromotingBlackPawn = uint8_t(Sq("e2"));
    free.facts.m_nBlackKingFlights = 2;
    ScorePromotingPawn(free.frame, free.facts, free.reply);
    EXPECT_EQ(free.frame.m_shCoarse, 0);
}

// ---------------------------------------------------------------- moved-piece safety

TEST(ScoringStart, MovedPieceSafety) {
    struct Case {
        const char* label;
        const char* fen;
        const char* reply;
        int fine;
    } cases[] = {
        // Re1+ next to the king on h1 (pawns g2, h2): the bishop can only
        // interpose on f1, which the rook still covers.
        {"rook checks, no safe white move", "4r2k/8/8/8/8/3B4/6PP/7K w - - 0 1", "e8e1", -1},
        // The bishop on d2 takes the rook on e1.
        {"White takes the rook", "4r2k/8/8/8/8/8/3B2PP/7K w - - 0 1", "e8e1", 0},
        // Re2 without check: Black has Re1+ in hand, and White has no safe
        // check but the knight's quiet steps are safe.
        {"a safe quiet white move", "4r2k/8/8/8/8/8/6PP/N6K w - - 0 1", "e8e2", 0},
    };
    for (const Case& c : cases) {
        TReplySetup s(c.fen, "g2g3", c.reply);
        ScoreMovedPieceSafety(s.frame, s.facts, s.reply);
        EXPECT_EQ(s.frame.m_shFine, c.fine) << c.label;
        // The same node in light analysis: no term.
        TReplySetup light(c.fen, "g2g3", c.reply);
        light.facts.m_bLightAnalysis = true;
        ScoreMovedPieceSafety(light.frame, light.facts, light.reply);
        EXPECT_EQ(light.frame.m_shFine, 0) << c.label;
    }
}

// ---------------------------------------------------------------- the hook

TEST(ScoringStart, HookSkipsMinimalNodesAndSmallMembers) {
    const char* fen = "7k/8/8/3b4/4P3/8/8/K7 w - - 0 1";
    TReplySetup s(fen, "a1b1", "d5b7");
    EXPECT_EQ((RunDefenceScoringStages<EDefenceKind::FindMate, false>(s.frame, s.facts, s.reply, s.reply.m_Move)),
              EReplyStep::GoOn);
    EXPECT_EQ(s.frame.m_shFine, -3);
    for (int variant = 0; variant < 2; ++variant) {
        TReplySetup t(fen, "a1b1", "d5b7");
        if (variant == 0) {
            t.facts.m_bMinimalAnalysis = true;
            RunDefenceScoringStages<EDefenceKind::BestDefence, false>(t.frame, t.facts, t.reply, t.reply.m_Move);
        } else {
            RunDefenceScoringStages<EDefenceKind::FindMate, true>(t.frame, t.facts, t.reply, t.reply.m_Move);
        }
        EXPECT_EQ(t.frame.m_shFine, 0) << variant;
        EXPECT_EQ(t.frame.m_shCoarse, 0) << variant;
    }
    // Not even the promoting-pawn terms run in a node of minimal analysis.
    for (const bool minimal : {false, true}) {
        TReplySetup b("4k3/8/8/8/8/2n5/1p6/7K w - - 0 1", "h1h2", "c3b1");
        b.facts.m_bLightAnalysis = true;
        b.facts.m_bMinimalAnalysis = minimal;
        b.facts.m_chPromotingBlackPawn = uint8_t(Sq("b2"));
        RunDefenceScoringStages<EDefenceKind::ForcedMate, false>(b.frame, b.facts, b.reply, b.reply.m_Move);
        EXPECT_EQ(b.frame.m_shCoarse, minimal ? 0 : 1) << minimal;
    }
}

} // namespace

}  // namespace search_defence_ordering_scoring_start_test
