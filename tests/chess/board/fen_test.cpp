#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "chess/board/fen.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/board/texts.h"
#include "support/shared_data.h"

namespace chess_board_fen_test {

namespace {

std::string Placement(const std::string& fen) {
    return fen.substr(0, fen.find(' '));
}

std::string FieldsAfterPlacement(const std::string& fen) {
    return fen.substr(fen.find(' ') + 1);
}

struct Parsed {
    bool ok;
    bool castlingDiffers;
    bool enPassantGiven;
};

Parsed Read(TChessboard& b, const std::string& text) {
    Parsed p{};
    p.ok = SetFromFEN(b, text, p.castlingDiffers, p.enPassantGiven);
    return p;
}

TEST(Fen, RefusedPlacementsLeaveTheBoardUnchanged) {
    const char* refused[] = {
        "rnbqkbnr/pppppppp/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",  // seven ranks
        "rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1", // nine ranks
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPPP/RNBQKBNR w - - 0 1",  // a rank of nine files
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPP/RNBQKBNR w - - 0 1",    // a rank of seven files
        "rnbqkbnr/pppppppp/8/8/8/0/PPPPPPPP/RNBQKBNR w - - 0 1",   // '0'
        "rnbqkbnr/pppppppp/8/8/8/9/PPPPPPPP/RNBQKBNR w - - 0 1",   // '9'
        "rnbqkbnr/pppppppp/8/8/8/x7/PPPPPPPP/RNBQKBNR w - - 0 1",  // 'x' names no piece
        "rnbqkbnr/pppppppp/8/8/8/7?/PPPPPPPP/RNBQKBNR w - - 0 1",
        "rnbqkbnr{pppppppp}",
        "8",
        "",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/",
    };
    TStandaloneBoard b;
    ASSERT_TRUE(Read(b, "4k3/8/8/8/8/8/8/4K2R w K - 0 1").ok);
    TChessboard before = b;
    for (const char* text : refused) {
        EXPECT_FALSE(Read(b, text).ok) << text;
        EXPECT_EQ(0, std::memcmp(&before, static_cast<TChessboard*>(&b), sizeof before)) << text;
        EXPECT_FALSE(IsValidFEN(text)) << text;
    }
    // A failed set-up check loses nothing either.
    EXPECT_FALSE(Read(b, "4k3/8/8/8/8/8/8/2K1K3 w - - 0 1").ok);
    EXPECT_FALSE(IsValidFEN("4k3/8/8/8/8/8/8/2K1K3 w - - 0 1"));
    EXPECT_EQ(0, std::memcmp(&before, static_cast<TChessboard*>(&b), sizeof before));
}

// A placement that cannot be read names its fault, in the user's language.
TEST(Fen, RefusedPlacementsSayWhatIsWrong) {
    struct Case {
        const char* text;
        const char* fault;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/PPPPPPPP/RNBQKBNR", "the placement has 7 ranks instead of eight"},
        {"rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR", "the placement has more than eight ranks"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/", "the placement has more than eight ranks"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPPP/RNBQKBNR", "rank 2 has more than eight squares"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR1", "rank 1 has more than eight squares"}, // 65 squares
        {"rnbqkbnr/pppppppp/8/8/54/8/PPPPPPPP/RNBQKBNR", "rank 4 has more than eight squares"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPP/RNBQKBNR", "rank 2 has 7 squares instead of eight"},
        {"rnbqkbnr/pppppppp/8/8/8/0/PPPPPPPP/RNBQKBNR", "'0' is no number of empty squares (1 to 8)"},
        {"rnbqkbnr/pppppppp/8/8/8/9/PPPPPPPP/RNBQKBNR", "'9' is no number of empty squares (1 to 8)"},
        {"rnbqkbnr/pppppppp/8/8/8/X7/PPPPPPPP/RNBQKBNR", "Unknown figure letter: X"},
        {"rnbqkbnr/pppppppp/8/8/8/7?/PPPPPPPP/RNBQKBNR", "the character '?' has no place in a placement"},
        {"rnbqkbnr/pppppppp/8/8/8/7\x01/PPPPPPPP/RNBQKBNR",
         "the character '\\x01' has no place in a placement"},
        {"8", "the placement has no '/' between its ranks"},
        {"4k3/8/8/8/8/8/8/2K1K3", "Illegal number of kings."},
    };
    TStandaloneBoard b;
    for (const Case& c : cases) {
        bool castlingDiffers, enPassantGiven;
        std::string fault;
        EXPECT_FALSE(SetFromFEN(b, c.text, castlingDiffers, enPassantGiven, &fault)) << c.text;
        EXPECT_EQ(fault, c.fault) << c.text;
    }
    // Without a fault asked for, a letter of no piece throws as before.
    uint8_t squares[64];
    EXPECT_THROW(ReadPlacement("rnbqkbnr/pppppppp/8/8/8/X7/PPPPPPPP/RNBQKBNR", squares), NotationError);
    const int language = LanguageId();
    std::string fault;
    SetLanguageId(0);
    ReadPlacement("8/8/8/8/8/8/8", squares, &fault);
    EXPECT_EQ(fault, "liczba rz\u0119d\u00f3w w ustawieniu: 7 zamiast o\u015bmiu");
    SetLanguageId(2);
    ReadPlacement("8/8/8/8/8/8/8/9", squares, &fault);
    EXPECT_EQ(fault, "'9' \u043d\u0435 \u0454 \u043a\u0456\u043b\u044c\u043a\u0456\u0441\u0442\u044e "
                     "\u043f\u043e\u0440\u043e\u0436\u043d\u0456\u0445 \u043f\u043e\u043b\u0456\u0432 "
                     "(\u0432\u0456\u0434 1 \u0434\u043e 8)");
    SetLanguageId(language);
}

TEST(Fen, PolishLettersAndPlacementOnly) {
    TStandaloneBoard b;
    // W a white rook, s a black knight, G/H a bishop and a queen.
    Parsed p = Read(b, "  4k1s1/8/8/8/8/8/8/W2HKG2  ");
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(b.m_aBoard[0], WR);
    EXPECT_EQ(b.m_aBoard[3], WQ);
    EXPECT_EQ(b.m_aBoard[5], WB);
    EXPECT_EQ(b.m_aBoard[62], BN);
    EXPECT_FALSE(p.castlingDiffers); // a placement alone grants every letter
    b.m_nPlies = b.m_nRootPlies = 3;
    EXPECT_EQ(GetFENString(b, false), "4k1n1/8/8/8/8/8/8/R2QKB2 w Q - 0 1");
    EXPECT_EQ(GetFENString(b, true), "4k1n1/8/8/8/8/8/8/R2QKB2");
}

TEST(Fen, CastlingAndEnPassantFlags) {
    TStandaloneBoard b;
    Parsed p = Read(b, "4k3/8/8/8/8/8/8/4K2R w - - 0 1");
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(p.castlingDiffers);
    EXPECT_FALSE(p.enPassantGiven);
    p = Read(b, "4k3/8/8/8/8/8/8/4K2R w Kq e3 0 1"); // q names a castling the board lacks: ignored
    EXPECT_FALSE(p.castlingDiffers);
    EXPECT_TRUE(p.enPassantGiven);
    p = Read(b, "r3k3/8/8/8/8/8/8/4K2R w K - 0 1");
    EXPECT_TRUE(p.castlingDiffers);
    p = Read(b, "r3k3/8/8/8/8/8/8/4K2R   w   Kq   -   0 1");
    EXPECT_FALSE(p.castlingDiffers);
    EXPECT_FALSE(p.enPassantGiven);
}

// After e2-e4 from the initial position, built by hand on the next stack record.
TEST(Fen, EnPassantOnlyOnAChildNode) {
    TStandaloneBoard root;
    SetupStartPosition(root);
    root.m_nPlies = root.m_nRootPlies = 9;
    CheckPosition(root, true);
    EXPECT_EQ(FieldsAfterPlacement(GetFENString(root, false)), "w KQkq - 0 1");
    TChessboard& child = ChildOnNextRecord(root);
    {
        TMovedPiece pawn(child, 12, 28, 0);
        (void)pawn;
    }
    child.m_aBoard[12] = 0;
    child.m_aBoard[28] = WP;
    child.m_LastMove = MakeMove4(12, 28);
    child.m_nPlies = uint16_t(root.m_nPlies - 1);
    EXPECT_EQ(GetFENString(child, false), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    // The same board as a root node has no en-passant square.
    TStandaloneBoard alone;
    alone.AssignPosition(child);
    alone.m_pPrev = nullptr;
    EXPECT_EQ(FieldsAfterPlacement(GetFENString(alone, false)), "b KQkq - 0 1");
    char buffer[kFenBufferSize];
    EXPECT_STREQ(ToFEN(child, buffer, false, 12),
                 "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 12");
}

// FEN to board to FEN on the published problems: the placement always comes
// back, the whole text when its castling field is what the pieces allow.
TEST(Fen, RoundTripOnPublishedProblems) {
    std::vector<std::string> fens;
    for (const PublishedProblem& p : ReadPublishedDirectmates())
        fens.push_back(p.fen);
    ASSERT_GE(fens.size(), 100u) << "tests/data/directmates.tsv not found";
    // Castling pieces on and off their squares, pawns on the seventh rank.
    fens.push_back("r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1");
    fens.push_back("r3k2r/1P6/8/8/8/8/6p1/R3K2R b KQkq - 0 1");
    fens.push_back("1r2k1r1/8/8/8/8/8/8/1R2K1R1 w - - 0 1");
    fens.push_back("4k2r/8/8/8/8/8/8/R3K3 w Qk - 0 1");
    fens.push_back("r3k3/P7/8/8/8/8/7p/4K2R b Kq - 0 1");
    fens.push_back("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    fens.push_back("r3k3/8/8/8/8/8/8/4K2R w - - 0 1"); // the pieces allow Kq
    int whole = 0, differing = 0;
    for (const std::string& fen : fens) {
        TStandaloneBoard b;
        Parsed p = Read(b, fen);
        ASSERT_TRUE(p.ok) << fen;
        std::istringstream fields(fen);
        std::string placement, side, castling, ep, half, full;
        fields >> placement >> side >> castling >> ep >> half >> full;
        b.m_nPlies = b.m_nRootPlies = side == "w" ? 7 : 8;
        std::string back = GetFENString(b, false);
        EXPECT_EQ(Placement(back), placement);
        std::istringstream got(back);
        std::string gp, gs, gc;
        got >> gp >> gs >> gc;
        EXPECT_EQ(gs, side);
        if (gc == castling && ep == "-" && half == "0" && full == "1") {
            EXPECT_EQ(back, fen);
            ++whole;
        }
        // Differs: the board allows a castling whose letter the text lacks.
        bool differs = gc != "-" && gc.find_first_not_of(castling) != std::string::npos;
        EXPECT_EQ(p.castlingDiffers, differs) << fen;
        differing += differs;
    }
    EXPECT_GE(fens.size(), 20u);
    EXPECT_GE(whole, 20);
    EXPECT_GE(differing, 1);
}

TEST(Fen, CountPlacementPieces) {
    EXPECT_EQ(CountPlacementPieces("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"), 32);
    EXPECT_EQ(CountPlacementPieces("8/8/8/8/8/8/8/8"), 0);
}

} // namespace

}  // namespace chess_board_fen_test
