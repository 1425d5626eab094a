// Moves read from text: the long-form parser, the short form and its
// disambiguation, the move player, the move-list player and the plausibility
// test of stored variant moves.
#include <gtest/gtest.h>

#include <string>

#include "chess/board/fen.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/notation/move_text.h"
#include "support/movegen_reference.h"
#include "support/node_checks.h"
#include "support/perft_positions.h"

namespace chess_notation_move_text_test {

namespace {

// The message ParseMoveText throws, or "" when it returns.
std::string ParseError(TChessboard& node, const std::string& text) {
    TMove move{};
    try {
        ParseMoveText(node, move, text);
    } catch (const ChessException& e) {
        return e.m_strMessage;
    }
    return "";
}

std::string PositionOf(const TChessboard& node) {
    return GetFENString(node, true);
}

// A move text and what it should come to.
struct TextCase {
    const char* text;
    const char* expected;
};

TEST(ParseMoveText, RefusesWithTheUsersMessage) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "r3k2r/1P6/8/8/8/8/4P3/R3K1BR w KQkq - 0 1", 9);
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "Empty string"},
        {"   ", "Empty string"},
        {"Nf3", "Short notation not supported."},
        {"Bxf3", "Short notation not supported."},
        {"e4", "Short notation not supported."},
        {":e2-e4", "Improper move description"},
        {"0-0", "Improper move description"}, // castling texts are not read here
        {"0-0-0", "Improper move description"},
        {"Ng1-f3", "Improper move description"}, // a bishop stands on g1
        {"Ra1-e1", "Improper move description"}, // onto the own king
        {"e2xe4", "Illegal move"},               // a capture mark on a push
        {"e2-e5", "Illegal move"},
        {"e2:d3", "Illegal move"},              // no pawn to take en passant
        {"a1-a3", "Improper move description"}, // a text without a letter names a pawn
        {"Ra1-b3", "Illegal move"},
        {"b7-b8", "Illegal move"},  // a promotion names its piece
        {"b7-b8K", "Illegal move"}, // a second king
        {"b7-b8P", "Illegal move"},
        {"e2-e3Q", "Illegal move"},
        {"j9-k0", "Improper full description of move"},
        {"a1-a9", "Improper full description of move"},
        {"i2-i4", "Improper full description of move"},
        {"Ng1--f3", "Improper string length"},
        {"e2-e4X", "Unknown figure letter: X"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseError(root, c.text), c.message) << c.text;
    TMove move{};
    EXPECT_EQ(ParseMoveText(root, move, " b7-b8q ").Kind(), PROMO_QUEEN);
    EXPECT_TRUE(IsSameMove(move, Mv("b7", "b8", PROMO_QUEEN)));
    EXPECT_TRUE(IsSameMove(ParseMoveText(root, move, "b7:a8N"), Mv("b7", "a8", PROMO_KNIGHT)));
    EXPECT_TRUE(IsSameMove(ParseMoveText(root, move, "Bg1-a7"), Mv("g1", "a7")));
    EXPECT_TRUE(IsSameMove(ParseMoveText(root, move, "e2-e4"), Mv("e2", "e4")));
}

TEST(ParseMoveText, EnPassantOnlyRightAfterTheDoubleStep) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", 10);
    MadeMove step = PlayBlack(root, Mv("d7", "d5"));
    ASSERT_EQ(step.result, 1);
    TMove move{};
    EXPECT_TRUE(IsSameMove(ParseMoveText(*step.node, move, "e5:d6"), Mv("e5", "d6")));
    // The capture was played on the next stack record.
    EXPECT_EQ(PositionOf(*NextStackRecord(*step.node)), "4k3/8/3P4/8/8/8/8/4K3");

    MadeMove a = PlayWhite(*step.node, Mv("e1", "e2"));
    MadeMove b = PlayBlack(*a.node, Mv("e8", "e7"));
    ASSERT_EQ(a.result + b.result, 2);
    EXPECT_EQ(ParseError(*b.node, "e5-d6"), "Illegal move");
}

// Ka8xb7 leaves White the a-pawn and a bishop that does not control a8: the
// move-maker answers that White can no longer win, but the move is legal and
// the user may play it.
TEST(ParseMoveText, AMoveAfterWhichWhiteCannotWinIsStillPlayed) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/1N6/8/8/P7/2K5/8/2B5 b - - 0 1", 10);
    TMove move{};
    EXPECT_EQ(ParseError(root, "Ka8:b7"), "");
    EXPECT_TRUE(IsSameMove(ParseMoveText(root, move, "Ka8:b7"), Mv("a8", "b7")));
    ASSERT_TRUE(PlayMoveIfValid(root, Mv("a8", "b7")));
    EXPECT_EQ(PositionOf(*NextStackRecord(root)), "8/1k6/8/8/P7/2K5/8/2B5");
}

TEST(ParseMoveText, ReadsBackTheLongFormOfEveryMove) {
    int checked = 0;
    for (const PerftPosition& p : PublishedPerftPositions()) {
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 7);
        auto walk = [&](auto& self, TChessboard& node, int depth) -> void {
            for (TMove m : PseudoLegalMoves(node)) {
                if (!ReferenceIsLegal(node, m)) continue;
                uint8_t piece = node.m_aBoard[m.from];
                bool castling = (piece & KIND_MASK) == KING && std::abs((m.to & 7) - (m.from & 7)) == 2;
                if (!castling) {
                    bool capture =
                        node.m_aBoard[m.to] || ((piece & KIND_MASK) == PAWN && (m.from & 7) != (m.to & 7));
                    std::string text = MoveToString(m, piece, capture);
                    TMove parsed{};
                    std::string error = ParseError(node, text);
                    EXPECT_EQ(error, "") << p.name << ": " << text;
                    if (error.empty()) {
                        EXPECT_TRUE(IsSameMove(ParseMoveText(node, parsed, text), m)) << text;
                    }
                    ++checked;
                }
                if (depth > 1) {
                    TChessboard& child = ChildOnNextRecord(node);
                    int made = node.WhiteToMove() ? MakeWhiteMove<false>(child, m)
                                                  : MakeBlackMove<false>(child, m, 0);
                    if (made == 1) self(self, child, depth - 1);
                }
            }
        };
        walk(walk, root, 2);
    }
    EXPECT_GT(checked, 3000);
}

TEST(FindPosFrom, CandidatesAndDisambiguation) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/5N2/4P3/1N2K3 w - - 0 1", 9);
    EXPECT_EQ(FindPosFrom(root, KNIGHT, String2Square("d2"), 'b'), String2Square("b1"));
    EXPECT_EQ(FindPosFrom(root, KNIGHT, String2Square("d2"), '3'), String2Square("f3"));
    EXPECT_EQ(FindPosFrom(root, WN, String2Square("h4"), ' '), String2Square("f3"));
    EXPECT_EQ(FindPosFrom(root, PAWN, String2Square("e4"), ' '), String2Square("e2"));
    EXPECT_EQ(FindPosFrom(root, KING, String2Square("d1"), ' '), String2Square("e1"));
    auto throwsText = [&](uint8_t piece, const char* to, char d) {
        try {
            FindPosFrom(root, piece, String2Square(to), d);
        } catch (const NotationError& e) {
            return e.m_strMessage;
        }
        return std::string();
    };
    EXPECT_EQ(throwsText(KNIGHT, "d2", ' '), "Error in FindPosFrom()");
    EXPECT_EQ(throwsText(KNIGHT, "d2", 'c'), "Error in FindPosFrom()");
    EXPECT_EQ(throwsText(KNIGHT, "a8", ' '), "Error in FindPosFrom()");
    EXPECT_EQ(throwsText(17, "d2", ' '), "Error in FindPosFrom()");

    TStandaloneBoard blocked;
    SetRootFromFEN(blocked, "4k3/8/8/8/8/4N3/4P3/4K3 w - - 0 1", 9);
    EXPECT_THROW(FindPosFrom(blocked, PAWN, String2Square("e4"), ' '),
                 NotationError); // cannot pass the knight
}

TEST(ShortToLongMoveText, RewritesShortForms) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/3p4/8/4P3/2p5/1P3N2/4P3/1N2K3 b - - 0 1", 10);
    MadeMove step = PlayBlack(root, Mv("d7", "d5"));
    ASSERT_EQ(step.result, 1);
    TChessboard& node = *step.node;
    const struct {
        const char* text;
        const char* expected; // null: none
    } cases[] = {
        {"Nbd2", "Nb1-d2"},  {"N1d2", "Nb1-d2"}, {"Nfd2+", "Nf3-d2"}, {"e4", "e2-e4"},
        {"bxc4", "b3-c4"},   {"ed", "e5-d6"},    {" Nh4#", "Nf3-h4"}, {"e2-e4", nullptr},
        {"Ng1:f3", nullptr}, {"Nj9", nullptr},   {"N~d", nullptr},    {"Nd0", nullptr},
    };
    for (const auto& c : cases) {
        std::optional<std::string> result = ShortToLongMoveText(node, c.text);
        if (c.expected) {
            ASSERT_TRUE(result.has_value()) << c.text;
            EXPECT_EQ(*result, c.expected) << c.text;
        } else {
            EXPECT_FALSE(result.has_value()) << c.text << " -> " << result.value_or("");
        }
    }
}

// A capture written with 'x' names its piece's file or rank before the mark,
// as pasted games write it when two men can take.
TEST(ShortToLongMoveText, CaptureMarkKeepsTheDisambiguation) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/3p4/2P1P3/5N2/3p4/1N2K3 w - - 0 1", 9);
    const TextCase cases[] = {
        {"exd5", "e4-d5"}, {"cxd5", "c4-d5"}, {"Nbxd2", "Nb1-d2"}, {"Nfxd2+", "Nf3-d2"}, {"N1xd2", "Nb1-d2"},
    };
    for (const auto& c : cases) {
        std::optional<std::string> result;
        EXPECT_NO_THROW(result = ShortToLongMoveText(root, c.text)) << c.text;
        EXPECT_EQ(result.value_or("none"), c.expected) << c.text;
    }
    EXPECT_THROW(ShortToLongMoveText(root, "Nxd2"), NotationError); // two knights, neither named
}

int g_nCallbacks = 0;
TMove g_CallbackMove{};
void RecordCallback(const TMove& move, int value) {
    ++g_nCallbacks;
    g_CallbackMove = move;
    EXPECT_EQ(value, -1);
}

TEST(MakeMoveFromText, LongShortAndCastlingTexts) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "r3k2r/8/8/8/8/8/4P3/RN2K2R w KQkq - 0 1", 9);
    g_nCallbacks = 0;
    TChessboard* child = MakeMove(&root, "Nc3", RecordCallback);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(PositionOf(*child), "r3k2r/8/8/8/8/2N5/4P3/R3K2R");
    EXPECT_EQ(g_nCallbacks, 1);
    EXPECT_TRUE(IsSameMove(g_CallbackMove, Mv("b1", "c3")));

    TChessboard* castled = MakeMove(child, "  0-0-0", nullptr);
    ASSERT_NE(castled, nullptr);
    EXPECT_EQ(PositionOf(*castled), "2kr3r/8/8/8/8/2N5/4P3/R3K2R");
    EXPECT_TRUE(IsSameMove(castled->m_LastMove, Mv("e8", "c8")));

    for (const char* bad :
         {"e2-e5", "Ke1-e3", "Bb1-c3", "e2-e4Q", "0-0-0", "0x", "Nj9", "Nb1-j9", "Q", "", "Na1-c2"}) {
        EXPECT_EQ(MakeMove(&root, bad, RecordCallback), nullptr) << bad;
    }
    EXPECT_EQ(g_nCallbacks, 1);

    TStandaloneBoard done;
    SetRootFromFEN(done, "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 1);
    done.m_nPlies = 0;
    EXPECT_EQ(MakeMove(&done, "e2-e4", nullptr), nullptr);
}

// The castling texts the program itself writes ("0-0", "0-0-0") are played
// in every spelling a pasted list or a stored variant carries.
TEST(MakeMoveFromText, CastlingTextsInEveryForm) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 9);
    const TextCase white[] = {
        {"0-0", "r3k2r/8/8/8/8/8/8/R4RK1"},    {" 0-0", "r3k2r/8/8/8/8/8/8/R4RK1"},
        {"0-0+", "r3k2r/8/8/8/8/8/8/R4RK1"},   {"0-0-0", "r3k2r/8/8/8/8/8/8/2KR3R"},
        {"0-0-0#", "r3k2r/8/8/8/8/8/8/2KR3R"},
    };
    for (const auto& c : white) {
        TChessboard* child = MakeMove(&root, c.text, nullptr);
        ASSERT_NE(child, nullptr) << c.text;
        EXPECT_EQ(PositionOf(*child), c.expected) << c.text;
    }
    // A castling text is long form already: nothing to rewrite, nothing thrown.
    EXPECT_FALSE(ShortToLongMoveText(root, "0-0").has_value());
    EXPECT_FALSE(ShortToLongMoveText(root, "0-0+").has_value());

    TChessboard* last = PlayMoveList(&root, "1. 0-0 0-0-0 ");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(PositionOf(*last), "2kr3r/8/8/8/8/8/8/R4RK1");
    last = PlayMoveList(&root, "1. 0-0-0 0-0 2. Rd1-d7");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(PositionOf(*last), "r4rk1/3R4/8/8/8/8/8/2K4R");
}

TEST(MakeMoveFromText, PromotionNeedsItsLetter) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", 9);
    EXPECT_EQ(MakeMove(&root, "b7-b8", nullptr), nullptr);
    EXPECT_EQ(MakeMove(&root, "b7-b8K", nullptr), nullptr);
    TChessboard* child = MakeMove(&root, "b8N", nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(PositionOf(*child), "1N2k3/8/8/8/8/8/8/4K3");
}

// A pasted list or a stored variant may hold a legal move after which White
// can no longer win: it is played like any other.
TEST(MakeMoveFromText, MoveAfterWhichWhiteCannotWinIsPlayed) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/1N6/8/8/P7/2K5/8/2B5 b - - 0 1", 10);
    g_nCallbacks = 0;
    TChessboard* child = MakeMove(&root, "Ka8xb7", RecordCallback);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(PositionOf(*child), "8/1k6/8/8/P7/2K5/8/2B5");
    EXPECT_EQ(g_nCallbacks, 1);
    TChessboard* last = PlayMoveList(&root, "Kxb7 2. a5 Kb8");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(PositionOf(*last), "1k6/8/8/P7/8/2K5/8/2B5");
}

TEST(PlayMoveList, PlaysANumberedList) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 21);
    TChessboard* last = PlayMoveList(&root, " 1. e4 e5\t2.Nf3 Nb8-c6 3. Bb5 a6");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(PositionOf(*last), "r1bqkbnr/1ppp1ppp/p1n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R");
    EXPECT_EQ(last->m_nPlies, 15);
    EXPECT_EQ(PlayMoveList(&root, "1. e4 e5 2. Ke3"), nullptr);
    EXPECT_EQ(PlayMoveList(&root, "1. e4 Nb8-c6abcdefghijk"), nullptr);
    EXPECT_EQ(PlayMoveList(&root, "   "), nullptr);

    // With the window's redo hooks installed, the lists are saved once per
    // played list and each move played reaches the redo list.
    static int saved = 0, consumed = 0;
    SetRedoListHooks([] { ++saved; }, [](const TMove&, int value) { consumed += value == -1; });
    ASSERT_NE(PlayMoveList(&root, "1. e4 e5 2. Nf3"), nullptr);
    SetRedoListHooks(nullptr, nullptr);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(consumed, 3);
}

TEST(IsPlausibleVariantMove, PieceLettersPinsAndPaths) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/8/2r1B2K/2Q5 w - - 0 1", 9);
    auto plausible = [&](const char* from, const char* to, const char* text) {
        return IsPlausibleVariantMove(root, Mv(from, to), text);
    };
    EXPECT_TRUE(plausible("c1", "f4", "Bc1-f4")); // a bishop letter for the queen
    EXPECT_TRUE(plausible("c1", "c2", "Qc1:c2"));
    EXPECT_FALSE(plausible("c1", "c4", "Qc1-c4")); // the rook stands in the way
    EXPECT_FALSE(plausible("c1", "c4", "Nc1-c4"));
    EXPECT_FALSE(plausible("e2", "d3", "Be2-d3")); // pinned along the second rank
    EXPECT_FALSE(plausible("c1", "d3", "Qc1-d3")); // no line at all
    EXPECT_TRUE(plausible("h2", "g3", "Kh2-g3"));
    EXPECT_FALSE(plausible("c2", "c1", "Rc2:c1")); // Black is not to move
    EXPECT_FALSE(plausible("c1", "f4", "Xc1-f4"));
    EXPECT_FALSE(IsPlausibleVariantMove(root, MakeMove4(70, 4), "Qc1-e1"));
}

} // namespace

}  // namespace chess_notation_move_text_test
