// The move-makers on hand-made positions: legality, castling rights, en
// passant, slots, one-colour play, the capture records and the black move's
// own rules.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "chess/board/heuristic_bits.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/movegen/bare_board_moves.h"
#include "chess/movegen/make_move.h"
#include "support/board_builder.h"
#include "support/movegen_reference.h"
#include "support/node_checks.h"
#include "support/reference_attacks.h"

namespace chess_movegen_make_move_test {

namespace {

TEST(MakeMove, CastlingNeedsTheCornerUntouchedAlongTheLine) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 9);
    MadeMove a = PlayWhite(root, Mv("h1", "h2"));
    MadeMove b = PlayBlack(*a.node, Mv("a8", "a7"), true);
    MadeMove c = PlayWhite(*b.node, Mv("h2", "h1"));
    MadeMove d = PlayBlack(*c.node, Mv("a7", "a8"), true);
    ASSERT_EQ(a.result + b.result + c.result + d.result, 4);
    EXPECT_EQ(PlayWhite(*d.node, Mv("e1", "g1")).result, 0); // the h1 rook left and came back
    MadeMove longCastle = PlayWhite(*d.node, Mv("e1", "c1"));
    ASSERT_EQ(longCastle.result, 1);
    EXPECT_EQ(longCastle.node->m_aBoard[3], WR);
    EXPECT_EQ(longCastle.node->m_aBoard[0], 0);
    EXPECT_EQ(CompareWithRecount(*longCastle.node), "");
    EXPECT_EQ(PlayBlack(*longCastle.node, Mv("e8", "c8"), true).result, 0);
    MadeMove shortCastle = PlayBlack(*longCastle.node, Mv("e8", "g8"), true);
    ASSERT_EQ(shortCastle.result, 1);
    EXPECT_EQ(shortCastle.node->m_aBoard[61], BR);
    EXPECT_EQ(CompareWithRecount(*shortCastle.node), "");

    // A rook that reached h1 in the line never gives the right.
    SetRootFromFEN(root, "4k3/8/8/8/8/8/7R/4K3 w - - 0 1", 9);
    MadeMove e = PlayWhite(root, Mv("h2", "h1"));
    MadeMove f = PlayBlack(*e.node, Mv("e8", "d8"), true);
    EXPECT_EQ(PlayWhite(*f.node, Mv("e1", "g1")).result, 0);
}

TEST(MakeMove, EnPassantThatOpensTheRankIsRefused) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "8/2p5/8/KP5r/8/8/8/7k b - - 0 1", 10);
    MadeMove d = PlayBlack(root, Mv("c7", "c5"), true);
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(PlayWhite(*d.node, Mv("b5", "c6")).result, 0);

    SetRootFromFEN(root, "8/2p5/8/KP5n/8/8/8/7k b - - 0 1", 10);
    d = PlayBlack(root, Mv("c7", "c5"), true);
    MadeMove ep = PlayWhite(*d.node, Mv("b5", "c6"));
    ASSERT_EQ(ep.result, 1);
    EXPECT_EQ(ep.node->m_LastMove.score, 1);
    EXPECT_EQ(ep.node->m_aBoard[34], 0);
    EXPECT_EQ(ep.node->m_aPieceCounts[CNT_BP], 0);
    EXPECT_EQ(root.m_pSearchData->m_aBlackLossSquares[0], 34);

    // Black's capture: both pawns leave the fourth rank in front of a white rook.
    SetRootFromFEN(root, "8/8/8/8/kp5R/8/2P5/7K w - - 0 1", 9);
    d = PlayWhite(root, Mv("c2", "c4"));
    EXPECT_EQ(PlayBlack(*d.node, Mv("b4", "c3"), true).result, 0);
    SetRootFromFEN(root, "8/8/8/8/kp5N/8/2P4R/7K w - - 0 1", 9);
    d = PlayWhite(root, Mv("c2", "c4"));
    ep = PlayBlack(*d.node, Mv("b4", "c3"), true);
    ASSERT_EQ(ep.result, 1);
    EXPECT_EQ(ep.node->m_aBoard[26], 0);
    EXPECT_EQ(root.m_pSearchData->m_aWhiteLossSquares[0], 26); // the to-square plus 8
    EXPECT_EQ(root.m_pSearchData->m_aWhiteLossCodes[0], WP);
    EXPECT_EQ(CompareWithRecount(*ep.node), "");
}

TEST(MakeMove, CaptureDownToABareKingAgainstBishopsOfOneColour) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/8/8/8/B7/1n6/2B1K3 w - - 0 1", 9);
    EXPECT_EQ(PlayWhite(root, Mv("c1", "b2")).result, 0);
    MadeMove replay = PlayWhite(root, Mv("c1", "b2"), false);
    ASSERT_EQ(replay.result, 1);
    EXPECT_TRUE(replay.node->m_nFlags112 & F112_BARE_BLACK_KING);
    EXPECT_EQ(CompareWithRecount(*replay.node), "");
    // Bishops of both colours can mate: the search form makes the capture too.
    SetRootFromFEN(root, "7k/8/8/8/8/8/1n6/2B1KB2 w - - 0 1", 9);
    MadeMove search = PlayWhite(root, Mv("c1", "b2"));
    ASSERT_EQ(search.result, 1);
    EXPECT_TRUE(search.node->m_nFlags112 & F112_BARE_BLACK_KING);
}

TEST(MakeMove, PromotionToASecondBishopKeepsTheSlotRule) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/4P3/8/8/8/8/8/2B1K3 w - - 0 1", 9); // c1 dark, e8 light
    MadeMove other = PlayWhite(root, Mv("e7", "e8", PROMO_BISHOP));
    ASSERT_EQ(other.result, 1);
    EXPECT_EQ(other.node->m_bSlotsComplete, 1);
    EXPECT_EQ(other.node->m_aWhitePieceSquares[SLOT_B1], 60);
    EXPECT_EQ(CompareWithRecount(*other.node), "");
    SetRootFromFEN(root, "7k/4P3/8/8/8/8/8/3BK3 w - - 0 1", 9); // d1 light as well
    MadeMove same = PlayWhite(root, Mv("e7", "e8", PROMO_BISHOP));
    ASSERT_EQ(same.result, 1);
    EXPECT_EQ(same.node->m_bSlotsComplete, 0);
    EXPECT_EQ(CompareWithRecount(*same.node), "");
}

TEST(MakeMove, OneColourPlayKeepsWhiteOnLightSquares) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 9);
    root.m_nColorPlay |= 1;
    EXPECT_EQ(PlayWhite(root, Mv("b1", "c3")).result, 0); // dark
    EXPECT_EQ(PlayWhite(root, Mv("g1", "f3")).result, 1);
    EXPECT_EQ(PlayWhite(root, Mv("e2", "e4")).result, 0); // light, but a double step
    EXPECT_EQ(PlayWhite(root, Mv("e2", "e3")).result, 0);
    EXPECT_EQ(PlayWhite(root, Mv("d2", "d3"), false).result, 1);
}

TEST(MakeMove, CaptureRecordsStopAfterThree) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/8/p7/R3K3 w - - 0 1", 9);
    TSearchData* sd = root.m_pSearchData;
    std::memset(sd->m_aBlackLossCodes, 0, 4);
    root.m_nColorPlay = uint8_t((root.m_nColorPlay & ~0x30) | 0x20);
    MadeMove third = PlayWhite(root, Mv("a1", "a2"));
    ASSERT_EQ(third.result, 1);
    EXPECT_EQ(sd->m_aBlackLossCodes[2], BP);
    EXPECT_EQ(sd->m_aBlackLossSquares[2], 8);
    EXPECT_EQ(third.node->m_nColorPlay & 0x30, 0x30);
    sd->m_aBlackLossCodes[2] = 0;
    root.m_nColorPlay |= 0x30;
    MadeMove fourth = PlayWhite(root, Mv("a1", "a2"));
    ASSERT_EQ(fourth.result, 1);
    EXPECT_EQ(sd->m_aBlackLossCodes[2], 0);
    EXPECT_EQ(fourth.node->m_nColorPlay & 0x30, 0x30);
}

TEST(MakeMove, BlackNullMoveChangesOnlyThePlyFields) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/8/8/R3K3 b - - 0 1", 8);
    root.m_pSearchData->m_aDepthMark[7] = 5;
    TChessboard& child = ChildOnNextRecord(root);
    TChessboard expected = child;
    TMove pass = MakeMove4(60, 60);
    ASSERT_EQ(MakeBlackMove(child, pass, 0), 1);
    expected.m_nPlies = 7;
    expected.m_LastMove = pass;
    expected.m_chWhiteCheck = -1;
    EXPECT_EQ(std::memcmp(&expected, &child, sizeof child), 0);
    EXPECT_EQ(root.m_pSearchData->m_aDepthMark[7], 0);
}

// A pass writes the mover's king square twice and changes only the plies,
// the ply word and the other king's state (the parent's); a black pass out
// of check is refused and leaves the copy as it was.
TEST(MakeMove, NullMovesOfBothSides) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 9);
    root.m_LastMove = MakeMove4(51, 35);
    root.m_LastMove.score = 1;
    root.m_pSearchData->m_aDepthMark[8] = 5;
    TChessboard& white = ChildOnNextRecord(root);
    TChessboard expected = white;
    ASSERT_EQ(MakeWhiteNullMove(white), 1);
    expected.m_nPlies = 8;
    expected.m_LastMove = MakeMove4(4, 4);
    expected.m_LastMove.score = 1; // byte 3 stays the parent's
    EXPECT_EQ(std::memcmp(&expected, &white, sizeof white), 0);
    EXPECT_EQ(root.m_pSearchData->m_aDepthMark[8], 0);

    TChessboard& black = ChildOnNextRecord(white);
    expected = black;
    ASSERT_EQ(MakeBlackNullMove(black), 1);
    expected.m_nPlies = 7;
    expected.m_LastMove = MakeMove4(60, 60);
    expected.m_LastMove.score = 1;
    EXPECT_EQ(std::memcmp(&expected, &black, sizeof black), 0);

    SetRootFromFEN(root, "4k3/8/8/8/8/8/8/4R1K1 b - - 0 1", 8);
    ASSERT_EQ(root.m_chBlackCheck, 4);
    TChessboard& checked = ChildOnNextRecord(root);
    expected = checked;
    EXPECT_EQ(MakeBlackNullMove(checked), 0);
    EXPECT_EQ(std::memcmp(&expected, &checked, sizeof checked), 0);
}

TEST(MakeMove, BlockedPawnsAndTheBlockedPawnLevel) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/3p4/4N3/8/R3K3 b - - 0 1", 8);
    root.m_aBoard[27] = BP | BLOCKED_PAWN_MARK;
    EXPECT_EQ(PlayBlack(root, Mv("d4", "d3")).result, 0);
    EXPECT_EQ(PlayBlack(root, Mv("d4", "e3")).result, 1);

    SetRootFromFEN(root, "4k3/8/8/8/3p4/4N3/8/R3K3 b - - 0 1", 8);
    root.m_nHeuristics |= SH_USEBLOCKBLACKPAWNSLEVEL;
    root.m_pSearchData->m_shTempoPlies = 8;
    EXPECT_EQ(PlayBlack(root, Mv("d4", "d3")).result, 0);
    EXPECT_EQ(PlayBlack(root, Mv("d4", "e3")).result, 0);
    EXPECT_EQ(PlayBlack(root, Mv("e8", "d8")).result, 1);
    root.m_pSearchData->m_shTempoPlies = 6;
    EXPECT_EQ(PlayBlack(root, Mv("d4", "d3")).result, 1);
}

TEST(MakeMove, LegalityVouchedForByTheCaller) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/8/8/3RK3 b - - 0 1", 8);
    EXPECT_EQ(PlayBlack(root, Mv("e8", "d8"), true, 1).result, 1);
    EXPECT_EQ(PlayBlack(root, Mv("e8", "d8"), true, 0).result, 0);
    EXPECT_EQ(PlayBlack(root, Mv("e8", "d8"), false).result, 0); // the replay form always tests
}

// A probe may play a black reply after White's last ply: the line is over,
// the move is still made, and no depth mark is written past the stack.
TEST(MakeMove, BlackReplyAfterTheLastPlyWritesNoDepthMark) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/8/8/3RK3 b - - 0 1", 0);
    const MadeMove made = PlayBlack(root, Mv("e8", "f7"));
    EXPECT_EQ(made.result, 1);
    EXPECT_EQ(made.node->m_aBoard[Sq("f7")], BK);
}

TEST(MakeMove, BlackPromotionCountSaturates) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/8/p7/4K3 b - - 0 1", 8);
    root.m_pSearchData->m_bRecapture = 1;
    root.m_nFlags114 |= 3;
    MadeMove third = PlayBlack(root, Mv("a2", "a1", PROMO_QUEEN));
    ASSERT_EQ(third.result, 1);
    EXPECT_EQ(third.node->m_nFlags114 & 3, 3);
    EXPECT_EQ(root.m_pSearchData->m_bRecapture, 0);
    root.m_nFlags114 = uint16_t((root.m_nFlags114 & ~3) | 1);
    EXPECT_EQ(PlayBlack(root, Mv("a2", "a1", PROMO_KNIGHT)).node->m_nFlags114 & 3, 2);
    EXPECT_EQ(CompareWithRecount(*third.node), "");
}

TEST(MakeMove, BlackCaptureRefillsIncompleteSlots) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/8/r7/RR2K2R b - - 0 1", 8);
    ASSERT_EQ(root.m_bSlotsComplete, 0);
    MadeMove take = PlayBlack(root, Mv("a2", "a1"));
    ASSERT_EQ(take.result, 1);
    EXPECT_EQ(take.node->m_bSlotsComplete, 1);
    EXPECT_EQ(CompareWithRecount(*take.node), "");
    // Two bishops on one colour keep the slots incomplete.
    SetRootFromFEN(root, "4k3/8/8/8/8/B7/r7/RRB1K2R b - - 0 1", 8);
    take = PlayBlack(root, Mv("a2", "a1"));
    ASSERT_EQ(take.result, 1);
    EXPECT_EQ(take.node->m_bSlotsComplete, 0);
    EXPECT_EQ(CompareWithRecount(*take.node), "");
}

// The state of the king that did not move, from the move alone.
struct CheckCase {
    const char* name;
    const char* fen;
    int plies;
    const char* setup[2]; // an optional move played first (by the side to move)
    const char* move[2];
    int promo;
    int expected;
};

TEST(MakeMove, CheckStateAfterTheMove) {
    const CheckCase cases[] = {
        {"castling rook", "5k2/8/8/8/8/8/8/4K2R w K - 0 1", 9, {}, {"e1", "g1"}, 0, 5},
        {"knight promotion", "8/4P3/3k4/8/8/8/8/K7 w - - 0 1", 9, {}, {"e7", "e8"}, PROMO_KNIGHT, 60},
        {"queen promotion and bishop",
         "2B1r3/3P4/4k3/8/8/8/8/K7 w - - 0 1",
         9,
         {},
         {"d7", "e8"},
         PROMO_QUEEN,
         64},
        {"en passant opens the rank",
         "8/3p4/8/R3P2k/8/8/8/K7 b - - 0 1",
         10,
         {"d7", "d5"},
         {"e5", "d6"},
         0,
         32},
        {"en passant checks twice",
         "8/3pk3/8/4P3/8/8/8/K3R3 b - - 0 1",
         10,
         {"d7", "d5"},
         {"e5", "d6"},
         0,
         64},
        {"along the line", "4k3/8/8/8/4P3/8/8/K3R3 w - - 0 1", 9, {}, {"e4", "e5"}, 0, -1},
        {"rook along the line", "4k3/8/8/8/4R3/8/8/K3R3 w - - 0 1", 9, {}, {"e4", "e6"}, 0, 44},
        {"black discovered check", "7k/8/8/8/8/8/8/K1nr4 b - - 0 1", 8, {}, {"c1", "e2"}, 0, 3},
        {"black double check", "3k4/8/8/8/8/8/8/K1nr4 b - - 0 1", 8, {}, {"c1", "b3"}, 0, 64},
    };
    for (const CheckCase& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, c.plies);
        TChessboard* node = &root;
        if (c.setup[0]) {
            MadeMove first = root.WhiteToMove() ? PlayWhite(root, Mv(c.setup[0], c.setup[1]))
                                                : PlayBlack(root, Mv(c.setup[0], c.setup[1]));
            ASSERT_EQ(first.result, 1) << c.name;
            node = first.node;
        }
        TMove m = Mv(c.move[0], c.move[1], c.promo);
        MadeMove made = node->WhiteToMove() ? PlayWhite(*node, m, false) : PlayBlack(*node, m, false);
        ASSERT_EQ(made.result, 1) << c.name;
        int state = node->WhiteToMove() ? made.node->m_chBlackCheck : made.node->m_chWhiteCheck;
        EXPECT_EQ(state, c.expected) << c.name;
        EXPECT_EQ(CompareWithRecount(*made.node), "") << c.name;
    }
}


// The forms of each side's maker: the search form, the replay form, the
// window's, and for White the mate-in-one tests' and the bare board's.
enum class Form { Search, Replay, Window, Restricted, BareBoard };
int MakeIn(Form form, bool white, TChessboard& child, TMove move, uint8_t legalityKnown = 0) {
    if (white) {
        switch (form) {
        case Form::Search: return MakeWhiteMove<true>(child, move);
        case Form::Replay: return MakeWhiteMove<false>(child, move);
        case Form::Window: return MakeWindowWhiteMove(child, move);
        case Form::Restricted: return MakeMoveWithRestrictions(child, move);
        case Form::BareBoard: return MakeMoveWhite(child, move);
        }
    }
    switch (form) {
    case Form::Search: return MakeBlackMove<true>(child, move, legalityKnown);
    case Form::Replay: return MakeBlackMove<false>(child, move);
    default: return MakeWindowBlackMove(child, move);
    }
}

// What the random-position tests saw of the moves they made.
struct ReplayTally {
    int made = 0, refused = 0, cut = 0, kingSteps = 0, castlings = 0, enPassant = 0, checks = 0;
};

// Every pseudo-legal move of the node (the side to move out of the other
// king's check) is made by every form of the maker and held against a plain
// replay. The move is made exactly when it leaves the own king unattacked (a
// form with material cuts may also refuse a legal capture; the replay form
// never does), the child has the replay's squares and a recount's derived
// fields (check states among them), and a black move vouched for by the
// caller gives the very child of the tested one (the king's step, its
// captures and the lines it opens take their own lane in the makers).
void CheckEveryMoveAgainstReplay(TChessboard& b, const std::string& position, ReplayTally& tally) {
    const bool white = b.WhiteToMove();
    for (const TMove& m : PseudoLegalMoves(b)) {
        const std::string name = MoveName(m) + " in position " + position;
        const bool legal = ReferenceIsLegal(b, m);
        uint8_t replayed[64];
        std::memcpy(replayed, PlayReference(b, m).m_aBoard, 64);
        const uint8_t mover = b.m_aBoard[m.from] & KIND_MASK;
        const bool kingStep = mover == KING && std::abs((m.to & 7) - (m.from & 7)) <= 1;
        tally.kingSteps += kingStep && legal;
        tally.castlings += mover == KING && !kingStep && legal;
        tally.enPassant += mover == PAWN && !b.m_aBoard[m.to] && ((m.from ^ m.to) & 7) != 0 && legal;
        for (Form form : {Form::Search, Form::Replay, Form::Window, Form::Restricted, Form::BareBoard}) {
            if (!white && (form == Form::Restricted || form == Form::BareBoard)) continue;
            const std::string named = name + " (form " + std::to_string(int(form)) + ")";
            TChessboard& child = ChildOnNextRecord(b);
            const int result = MakeIn(form, white, child, m);
            if (form != Form::Replay && legal && result == 0) {
                ++tally.cut;
                continue;
            }
            ASSERT_EQ(result != 0, legal) << named;
            if (!legal) {
                ++tally.refused;
                continue;
            }
            ++tally.made;
            const TChessboard tested = child;
            tally.checks += (white ? tested.m_chBlackCheck : tested.m_chWhiteCheck) >= 0;
            EXPECT_EQ(std::memcmp(tested.m_aBoard, replayed, 64), 0) << named;
            EXPECT_EQ(CompareWithRecount(tested), "") << named;
            EXPECT_EQ(tested.m_nPlies, b.m_nPlies - 1) << named;
            EXPECT_EQ(tested.m_LastMove.from, m.from) << named;
            EXPECT_EQ(tested.m_LastMove.to, m.to) << named;
            if (white || form != Form::Search) continue;
            TChessboard& vouched = ChildOnNextRecord(b);
            EXPECT_EQ(MakeIn(form, white, vouched, m, 1), result) << named;
            EXPECT_EQ(std::memcmp(&vouched, &tested, sizeof tested), 0) << named << " (vouched)";
        }
    }
}

// Random positions, either side to move, in check or not, with slots complete
// or not, every move checked against the plain replay.
TEST(MakeMove, RandomPositionsAgreeWithAPlainReplay) {
    std::mt19937 rng(23);
    ReplayTally tally;
    int inCheck = 0;
    for (int n = 0; n < 2500; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 3 + n % 11, 3 + n % 9);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        if (!UpdateCheckStates(b)) continue;
        const bool white = n % 2 == 0;
        if ((white ? b.m_chBlackCheck : b.m_chWhiteCheck) >= 0) continue;
        b.m_nPlies = b.m_nRootPlies = white ? 9 : 8;
        inCheck += (white ? b.m_chWhiteCheck : b.m_chBlackCheck) >= 0;
        CheckEveryMoveAgainstReplay(b, std::to_string(n), tally);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(tally.made, 100000);
    EXPECT_GT(tally.refused, 5000);
    EXPECT_GT(tally.kingSteps, 5000);
    EXPECT_GT(inCheck, 100);
    EXPECT_LT(tally.cut, tally.made / 100);
}

// The moves that change more than two squares, on random boards around them:
// castlings (kings and rooks at home, the squares between empty or not) and
// en-passant captures (the double step played first by the other side), so
// that the rook's check after castling, the lines the taken pawn opens and
// the king exposed through both squares are read from the board as the move
// left it.
TEST(MakeMove, RandomCastlingsAndEnPassantAgreeWithAPlainReplay) {
    std::mt19937 rng(41);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    ReplayTally tally;
    for (int n = 0; n < 3000; ++n) {
        const bool white = n % 2 == 0;
        uint8_t s[64];
        RandomSquares(rng, s, 2 + n % 9, 2 + n % 8);
        for (uint8_t& code : s)
            if ((code & KIND_MASK) == KING) code = 0;
        const bool castling = n % 4 < 2;
        int doubleFrom = -1, doubleTo = -1;
        if (castling) {
            // The mover's king and rooks at home, the other king anywhere
            // (on the file a castled rook checks along, now and then).
            const int home = white ? 4 : 60;
            s[home] = white ? WK : BK;
            for (int corner : {home - 4, home + 3})
                if (pick(0, 3)) s[corner] = white ? WR : BR;
            for (int between : {1, 2, 3, 5, 6})
                if (pick(0, 2)) s[home - 4 + between] = 0;
            int other;
            do other = pick(0, 5) == 0 ? (white ? 56 : 0) + (pick(0, 1) ? 3 : 5) + 8 * pick(0, 2) * (white ? -1 : 1)
                                        : pick(0, 63);
            while (s[other] || (std::abs((other & 7) - 4) <= 1 && std::abs((other >> 3) - (home >> 3)) <= 1));
            s[other] = white ? BK : WK;
        } else {
            // The mover's pawn on its fifth rank, the other side's pawn two
            // squares ahead of a neighbour file, free to step twice.
            const int file = pick(0, 7), side = file == 0 ? 1 : file == 7 ? -1 : (pick(0, 1) ? 1 : -1);
            const int pawn = (white ? 32 : 24) + file, start = (white ? 48 : 8) + file + side;
            doubleFrom = start;
            doubleTo = start + (white ? -16 : 16);
            s[pawn] = white ? WP : BP;
            s[start] = white ? BP : WP;
            const int passed = (start + doubleTo) / 2;
            int wk, bk;
            do wk = pick(0, 63), bk = pick(0, 63);
            while (s[wk] || s[bk] || wk == passed || bk == passed || wk == doubleTo || bk == doubleTo ||
                   (std::abs((wk & 7) - (bk & 7)) <= 1 && std::abs((wk >> 3) - (bk >> 3)) <= 1));
            s[passed] = s[doubleTo] = 0;
            s[wk] = WK;
            s[bk] = BK;
        }
        TStandaloneBoard b;
        PlaceSquares(b, s);
        if (!UpdateCheckStates(b)) continue;
        TChessboard* node = &b;
        if (castling) {
            if ((white ? b.m_chBlackCheck : b.m_chWhiteCheck) >= 0) continue;
            b.m_nPlies = b.m_nRootPlies = white ? 9 : 8;
        } else {
            // The double step is the other side's move from the root.
            if ((white ? b.m_chWhiteCheck : b.m_chBlackCheck) >= 0) continue;
            b.m_nPlies = b.m_nRootPlies = white ? 10 : 9;
            const TMove step = MakeMove4(doubleFrom, doubleTo);
            if (!ReferenceIsLegal(b, step)) continue;
            MadeMove first = white ? PlayBlack(b, step, false) : PlayWhite(b, step, false);
            ASSERT_EQ(first.result, 1) << n;
            node = first.node;
        }
        CheckEveryMoveAgainstReplay(*node, std::to_string(n), tally);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(tally.castlings, 500);
    EXPECT_GT(tally.enPassant, 500);
    EXPECT_GT(tally.checks, 2000);
    EXPECT_LT(tally.cut, tally.made / 100);
}

} // namespace

}  // namespace chess_movegen_make_move_test
