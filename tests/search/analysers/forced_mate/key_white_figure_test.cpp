// The key white figure: a rook or bishop aimed at the black king behind a
// single black piece that cannot run along the line.
#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "search/analysers/forced_mate/key_white_figure.h"
#include "support/board_builder.h"

namespace search_analysers_forced_mate_key_white_figure_test {

namespace {

struct KeyCase {
    const char* pieces;
    int key;     // expected key square, -1 none
    int blocker; // expected blocker square
};

TEST(DetectKeyWhiteFigure, TakesTheFirstQualifyingLinePiece) {
    const KeyCase cases[] = {
        {"Ka1 Re1 ne5 ke8", Sq("e1"), Sq("e5")},           // rook behind a knight
        {"Ka1 Re1 ke8", -1, -1},                            // nothing between
        {"Kh1 Ba1 bd4 kg7", -1, -1},                        // a bishop cannot block a bishop line
        {"Kh1 Ba1 nd4 kg7", Sq("a1"), Sq("d4")},            // bishop behind a knight
        {"Kh8 Qh7 Re1 ne5 ke8", -1, -1},                    // a white queen and no safe black pawn
        {"Ka1 Re1 Ne2 Ne3 ne5 ke8", -1, -1},                // two white knights on the line
        {"Ka1 Re1 ne5 ne6 ke8", -1, -1},                    // a piece behind the blocker
        {"Kh8 Ra1 bd1 pc2 pe2 Ba8 ne4 kh1", Sq("a8"), Sq("e4")}, // the flanked bishop makes the rook a fallback
        {"Kh8 Ra1 bd1 pc2 pe2 kh1", Sq("a1"), Sq("d1")},    // ... taken when nothing else qualifies
        {"Kh8 Ra1 bc1 pb2 pd2 kh1", -1, -1},                // the pawn on b2 takes the rook
    };
    for (const KeyCase& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        b.m_nPlies = 21;
        TSearchData& sd = *b.m_pSearchData;
        sd.m_nUnblockFigures = 0;
        const bool found = DetectKeyWhiteFigure(b);
        EXPECT_EQ(found, c.key >= 0) << c.pieces;
        EXPECT_EQ((b.m_nHeuristics & SH_KEYWHITEFIGURE) != 0, c.key >= 0) << c.pieces;
        if (!found || c.key < 0) continue;
        EXPECT_EQ(sd.m_nKeyWhiteFigureSquare, c.key) << c.pieces;
        EXPECT_EQ(sd.m_nKeyWhiteFigureSquare2, c.blocker) << c.pieces;
        EXPECT_EQ(sd.m_bKeyFigureOnLine, b.m_aBoard[c.key] == WR ? 1 : 0) << c.pieces;
    }
}

TEST(ConfirmKeyWhiteFigure, RefusedWhenBlackTakesThePieceSafely) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Re1 ne5 ke8 rh1");
    b.m_nPlies = 21;
    EXPECT_FALSE(ConfirmKeyWhiteFigure(b, Sq("e1"), Sq("e5")));
    PlacePieces(b, "Ka1 Re1 ne5 ke8");
    b.m_nPlies = 21;
    EXPECT_TRUE(ConfirmKeyWhiteFigure(b, Sq("e1"), Sq("e5")));
}

TEST(CountHeavyPiecesForSquare, QueensAndRooksWithAClearRoute) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Qh2 Rd1 ke8");
    EXPECT_TRUE(CountHeavyPiecesForSquare(b, 3, 6));  // d7: the rook on its file
    PlacePieces(b, "Ka1 Qh2 Rc2 ke8");
    EXPECT_TRUE(CountHeavyPiecesForSquare(b, 3, 6));  // via the corner c7 or d2
    PlacePieces(b, "Ka1 Qh2 Rc2 Pd2 Pc4 ke8 rh7");
    EXPECT_FALSE(CountHeavyPiecesForSquare(b, 3, 6)); // d2 taken by White, c7 guarded by the black rook
    PlacePieces(b, "Ka1 Rd1 ke8");
    EXPECT_FALSE(CountHeavyPiecesForSquare(b, 3, 6)); // one rook alone is not two
}

} // namespace

}  // namespace search_analysers_forced_mate_key_white_figure_test
