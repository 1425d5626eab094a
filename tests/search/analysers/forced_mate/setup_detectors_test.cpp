// The small predicates of the set-up of a pass: material and placement tests,
// the black king's surroundings and the utilities, each left the node as it was.
#include <gtest/gtest.h>

#include "chess/board/fen.h"
#include "chess/board/search_data.h"
#include "search/analysers/forced_mate/setup_detectors.h"
#include "support/board_builder.h"
#include "support/node_snapshot.h"

namespace search_analysers_forced_mate_setup_detectors_test {

namespace {

TChessboard& FromFen(TStandaloneBoard& b, const char* fen) {
    bool castling = false, enPassant = false;
    EXPECT_TRUE(SetFromFEN(b, fen, castling, enPassant)) << fen;
    b.m_nPlies = 21;
    return b;
}

TEST(GetNearCornerParameter, FromTheBlackKingsEdgeDistances) {
    struct Case {
        const char* fen;
        int expected;
    } cases[] = {
        {"8/1k6/8/8/8/8/p7/B3K3 w - - 0 1", 3},  // sum 2
        {"8/2k5/8/8/8/8/p7/B3K3 w - - 0 1", 3},  // c7: sum 3
        {"8/8/2k5/8/8/8/p7/B3K3 w - - 0 1", 5},  // c6: sum 4
        {"8/8/8/3k4/8/8/p7/B3K3 w - - 0 1", 7},  // d5: sum 6
        {"k7/8/8/8/8/8/p7/B3K3 w - - 0 1", 1},   // a8: in the corner
        {"8/1k6/8/8/8/8/p7/B2NK3 w - - 0 1", 0}, // a knight spoils the drawn material
        {"8/1k6/8/8/8/8/p6p/B3K3 w - - 0 1", 0}, // pawns on two files
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        FromFen(b, c.fen);
        const TNodeSnapshot snapshot(b);
        EXPECT_EQ(GetNearCornerParameter(b), c.expected) << c.fen;
        EXPECT_EQ(snapshot.Differences(b), "") << c.fen;
    }
}

TEST(IsCornerXSquareFree, KingNearACornerWithAFreeXSquare) {
    struct Case {
        const char* pieces;
        bool expected;
    } cases[] = {
        {"Kh8 kb1", true},      // b2 empty and unguarded
        {"Kh8 kc1", true},      // c1: two files from the a-file
        {"Kh8 kd1", false},     // d1: three from every edge file
        {"Ka1 ke8", false},     // e8 likewise
        {"Kh8 kg7", false},     // off the edge
        {"Kh8 Bd4 kb1", false}, // the bishop guards b2
        {"Kh8 kb1 nb2", false}, // b2 occupied
        {"Ka1 kh6", true},      // h6: g7 is the X-square of its quadrant
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        EXPECT_EQ(IsCornerXSquareFree(b), c.expected) << c.pieces;
    }
}

// The flag was meant for the lone bishop: the caller counts White's officers
// (the king left out), so a count of 1 can set it.
TEST(SetWrongBishopFlag, LoneBishopOfTheWrongColourForTheRookPawns) {
    struct Case {
        const char* pieces;
        int officers;
        bool expected;
    } cases[] = {
        {"Ke1 Ba1 Pa4 kh8", 1, true},      // a8 is light, the bishop dark
        {"Ke1 Bb1 Pa4 kh8", 1, false},     // light bishop controls a8
        {"Ke1 Bb1 Ph4 kh8", 1, true},      // h8 is dark, the bishop light
        {"Ke1 Ba1 Ph4 kh8", 1, false},     // dark bishop controls h8
        {"Ke1 Ba1 Pa4 Pa3 kh8", 1, true},  // several pawns on the a-file
        {"Ke1 Ba1 Pa4 Pb3 kh8", 1, false}, // not all on one rook file
        {"Ke1 Ba1 Pa4 kh8", 2, false},     // the king counted: never set
        {"Ke1 Ba1 Nb1 Pa4 kh8", 2, false}, // a second white officer
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        b.m_nFlags114 |= F114_WRONG_BISHOP; // a stale bit must be cleared
        if (!c.expected) {
            SetWrongBishopFlag(b, uint8_t(c.officers));
            EXPECT_EQ(b.m_nFlags114 & F114_WRONG_BISHOP, 0) << c.pieces;
            continue;
        }
        b.m_nFlags114 &= uint16_t(~F114_WRONG_BISHOP);
        const uint16_t others = b.m_nFlags114;
        SetWrongBishopFlag(b, uint8_t(c.officers));
        EXPECT_EQ(b.m_nFlags114, others | F114_WRONG_BISHOP) << c.pieces;
    }
}

TEST(IsBlackKingWalledIn, FrozenNeighboursOnThreeSidesButNotAll) {
    TStandaloneBoard b;
    // Five frozen neighbours: the d-file, e6 and e4; the f-file is open.
    PlacePieces(b, "Ka1 ke5 nd4 nd5 nd6 ne6 ne4");
    TSearchData& sd = *b.m_pSearchData;
    const int frozen[] = {Sq("d4"), Sq("d5"), Sq("d6"), Sq("e6"), Sq("e4")};
    sd.m_nBlockedFigures = 0;
    for (int s : frozen)
        sd.m_aBlockedFigureSquare[sd.m_nBlockedFigures++] = uint8_t(s);
    EXPECT_TRUE(IsBlackKingWalledIn(b));

    // All eight frozen: no side holds 8 - 8 = 0 frozen squares.
    PlacePieces(b, "Ka1 ke5 nd4 nd5 nd6 ne6 ne4 nf4 nf5 nf6");
    const int all[] = {Sq("d4"), Sq("d5"), Sq("d6"), Sq("e6"), Sq("e4"), Sq("f4"), Sq("f5"), Sq("f6")};
    sd.m_nBlockedFigures = 0;
    for (int s : all)
        sd.m_aBlockedFigureSquare[sd.m_nBlockedFigures++] = uint8_t(s);
    EXPECT_FALSE(IsBlackKingWalledIn(b));

    // On the edge never.
    PlacePieces(b, "Ka1 ke8 nd8 nd7 ne7 nf7 nf8");
    EXPECT_FALSE(IsBlackKingWalledIn(b));
}

TEST(IsBlackPieceFrozen, ColumnsOfBlackPawnsDownToTheKingOrABlockedFigure) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 ke3 pe4 pe5 nh5 ph6");
    b.m_pSearchData->m_nBlockedFigures = 0;
    EXPECT_TRUE(IsBlackPieceFrozen(b, Sq("e5")));  // e5 on e4 on the king
    EXPECT_FALSE(IsBlackPieceFrozen(b, Sq("h6"))); // the knight below is not blocked
    EXPECT_FALSE(IsBlackPieceFrozen(b, Sq("a1"))); // a white piece
    EXPECT_FALSE(IsBlackPieceFrozen(b, 200));      // no square
    b.m_pSearchData->m_aBlockedFigureSquare[0] = uint8_t(Sq("h5"));
    b.m_pSearchData->m_nBlockedFigures = 1;
    EXPECT_TRUE(IsBlackPieceFrozen(b, Sq("h6")));
    PlacePieces(b, "Ka1 Nd3 ke3 pe4 pe5");
    EXPECT_FALSE(IsBlackPieceFrozen(b, Sq("e5"))); // e4 may take on d3
}

TEST(IsBlackKingUncrowded, NeighboursAllowedByPlace) {
    struct Case {
        const char* pieces;
        bool expected;
    } cases[] = {
        {"Ka1 kh8", true},
        {"Ka1 kh8 pg7", false}, // cornered with one black piece beside
        {"Ka1 ke8 pd7", true},
        {"Ka1 ke8 pd7 pf7", false},
        {"Ka1 ke5 pd4 pe4 pf4", true},
        {"Ka1 ke5 pd4 pe4 pf4 pd6", false},
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        EXPECT_EQ(IsBlackKingUncrowded(b), c.expected) << c.pieces;
    }
}

// Mode 0 is the set-ups' threshold test: an officer White attacks, or one
// beside the white king that Black leaves unguarded or another piece takes.
// Mode 1 asks for more white attackers than real defenders.
TEST(IsBlackOfficerAttacked, AttackedOfficerAndOutnumberedDefence) {
    struct Case {
        const char* pieces;
        uint8_t mode;
        bool expected;
    } cases[] = {
        {"Kh1 Rd1 kb8 rd5 pe6", 0, true},  // attacked, though the pawn guards it
        {"Kh1 kb8 rd5 pe6", 0, false},     // nothing attacks it
        {"Kd4 kb8 rd5", 0, true},          // beside the white king, unguarded
        {"Kd4 kb8 rd5 pe6", 0, false},     // beside the king and guarded
        {"Kd4 Nb4 kb8 rd5 pe6", 0, true},  // guarded, but the knight takes too
        // Guarded; the pawn b4 is pinned by the rook a4, the knight d3 takes.
        {"Kd4 Pb4 Nd3 kh8 nc5 pb6 ra4", 0, true},
        {"Kh1 Rd1 Bf3 kb8 rd5 pe6", 1, false},     // a free pawn guards it
        {"Kh1 Rd1 Re1 Bf3 ke8 rd5 pe6", 1, true},  // the guarding pawn is pinned
        {"Kh1 Rd1 Re1 ke8 rd5 pe6", 1, false},     // pinned guard, one attacker only
        {"Kh1 Rd1 kc6 rd5", 1, false},             // the king guards against one attacker
        {"Kh1 Rd1 Bf3 kc6 rd5", 1, true},          // two attackers beat the king
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        const TNodeSnapshot snapshot(b);
        EXPECT_EQ(IsBlackOfficerAttacked(b, c.mode), c.expected) << c.pieces << " mode " << int(c.mode);
        EXPECT_EQ(snapshot.Differences(b), "") << c.pieces;
    }
}

// The strict form of the extended-edge heuristic: a queen and three more
// officers against a king one step from the edge with at most two flights.
TEST(IsBlackKingNearEdgeWithFewFlights, QueenForceAgainstAHemmedKing) {
    struct Case {
        const char* pieces;
        bool expected;
    } cases[] = {
        {"Ka1 Qa2 Ra3 Bb1 Nc1 kg7 pf6 pg6 ph6 pf7 ph7 nf8 ng8", true}, // h8 the one flight
        {"Ka1 Ra2 Ra3 Bb1 Nc1 kg7 pf6 pg6 ph6 pf7 ph7 nf8 ng8", false}, // no queen
        {"Ka1 Qa2 Ra3 Bb1 kg7 pf6 pg6 ph6 pf7 ph7 nf8 ng8", false},     // three officers
        {"Ka1 Qa2 Ra3 Bb1 Nc1 kg7", false},                             // six flights
        {"Ka1 Qa2 Ra3 Bb1 Nc1 kh8 pg7 ph7 ng8", false},                 // on the edge
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        EXPECT_EQ(IsBlackKingNearEdgeWithFewFlights(b), c.expected) << c.pieces;
    }
}

TEST(SuitsReductionToGlobalRegister, QueenAgainstRookPawnsAndAMinorPiece) {
    struct Case {
        const char* pieces;
        int plies;
        int expected;
    } cases[] = {
        {"Ka1 Qd1 kh8 rg8 bf8 pa7", 21, 1},     {"Ka1 Qd1 kg7 rg8 bf8 pa7", 21, 0}, // king off the edge
        {"Ka1 Qd1 Pb2 kh8 rg8 bf8 pa7", 21, 0},                                     // White has a pawn
        {"Ka1 Qd1 kh8 rg8 ng7 nf8 pa7", 51, 1},                                 // two knights, long enough
        {"Ka1 Qd1 kh8 rg8 ng7 nf8 pa7", 49, 0}, {"Ka1 Qd1 kh8 bf8 pa7", 21, 0}, // no rook
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        b.m_nPlies = uint16_t(c.plies);
        EXPECT_EQ(SuitsReductionToGlobalRegister(b), c.expected) << c.pieces;
    }
}

TEST(LiftWhiteQueen, LiftsAndNamesTheSquare) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Qd4 kh8");
    EXPECT_EQ(LiftWhiteQueen(b, 0), Sq("d4"));
    EXPECT_EQ(b.m_aBoard[Sq("d4")], EMPTY);
    EXPECT_EQ(b.m_aPieceCounts[CNT_WQ], 0);
    PlacePieces(b, "Ka1 kh8");
    const TNodeSnapshot snapshot(b);
    EXPECT_EQ(LiftWhiteQueen(b, 0), NO_SQUARE);
    EXPECT_EQ(snapshot.Differences(b), "");
    PlacePieces(b, "Ka1 Qd4 Qb7 kh8");
    EXPECT_EQ(LiftWhiteQueen(b, 0), Sq("d4")); // the first in square order
}

TEST(IsSquareStrictlyInsideBox, EitherOrderOfTheCorners) {
    EXPECT_TRUE(IsSquareStrictlyInsideBox(3, 3, 1, 1, 5, 5));
    EXPECT_TRUE(IsSquareStrictlyInsideBox(3, 3, 5, 5, 1, 1));
    EXPECT_FALSE(IsSquareStrictlyInsideBox(1, 3, 1, 1, 5, 5)); // on the border
    EXPECT_FALSE(IsSquareStrictlyInsideBox(3, 5, 5, 5, 1, 1));
    EXPECT_FALSE(IsSquareStrictlyInsideBox(6, 3, 1, 1, 5, 5));
    // A black man between its king and a white bishop on a long diagonal.
    struct Case {
        const char *s, *k, *b;
        bool expected;
    };
    const Case cases[] = {
        {"e5", "h8", "a1", true}, {"g7", "h8", "a1", true}, {"b2", "h8", "a1", true},
        {"a1", "h8", "a1", false}, // not strictly between
        {"h8", "h8", "a1", false}, {"e5", "a1", "h8", true}, {"d5", "a8", "h1", true},
        {"a5", "h8", "a1", false}, // between in ranks only
        {"c6", "h8", "a1", true},  // the test looks at files and ranks alone
    };
    auto f = [](const char* q) { return uint8_t(Sq(q) & 7); };
    auto r = [](const char* q) { return uint8_t(Sq(q) >> 3); };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, IsSquareStrictlyInsideBox(f(c.s), r(c.s), f(c.k), r(c.k), f(c.b), r(c.b)))
            << c.s << " " << c.k << " " << c.b;
}

TEST(TraceSeparatedBlackBishop, BishopBehindAPawnChain) {
    TStandaloneBoard b;
    // The black bishop on a8 shut in by its own pawn on b7, which a white pawn blocks.
    PlacePieces(b, "Kh1 kh8 ba8 pb7 Pb6");
    uint8_t path[64] = {};
    SquareList23 pawns{};
    pawns.Clear();
    SquareList64 visited{};
    visited.Clear();
    EXPECT_TRUE(TraceSeparatedBlackBishop(b, 0, 7, path, 0, pawns, visited));
    EXPECT_EQ(pawns.Count(), 1);
    EXPECT_TRUE(pawns.Contains(uint8_t(Sq("b7"))));
    // A white piece in the way fails the trace.
    PlacePieces(b, "Kh1 kh8 ba8 Nb7");
    visited.Clear();
    pawns.Clear();
    EXPECT_FALSE(TraceSeparatedBlackBishop(b, 0, 7, path, 0, pawns, visited));
}

// An empty square of the region needs both its neighbours on the rank empty;
// the board's edge beside it is no empty square (above and below it is).
TEST(TraceSeparatedBlackBishop, AnEmptySquareOnTheEdgeFileFailsTheTrace) {
    struct Case {
        const char* pieces;
        const char* bishop;
    } cases[] = {
        {"Kh1 kh8 bb8 pb6 Pb5 pc7 Pc6", "b8"}, // a7 has no left neighbour
        {"Ka1 ka8 bg8 pg6 Pg5 pf7 Pf6", "g8"}, // h7 has no right neighbour
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        uint8_t path[64] = {};
        SquareList23 pawns{};
        pawns.Clear();
        SquareList64 visited{};
        visited.Clear();
        const int s = Sq(c.bishop);
        EXPECT_FALSE(TraceSeparatedBlackBishop(b, FileOf(s), RankOf(s), path, 0, pawns, visited)) << c.pieces;
    }
}

TEST(IsLightWhiteForce, ByTheWhiteOfficers) {
    struct Case {
        const char* pieces;
        bool expected;
    } cases[] = {
        {"Ka1 Qd1 Pa2 kh8 pa7", true},      {"Ka1 Bc1 Bf1 Pa2 kh8 pa7", true},
        {"Ka1 Rd1 Bf1 kh8", true}, // two officers, no pawns
        {"Ka1 Rd1 Bf1 Pa2 kh8 pa7", false}, {"Ka1 Rd1 Re1 Qf1 kh8", false},
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        EXPECT_EQ(IsLightWhiteForce(b), c.expected) << c.pieces;
    }
}

// The four detectors the root choice asks for the key rook's sweep, the
// bishop's blockade of the black pawns, the white pawn net by the king and
// the queen or bishop aimed at him.
TEST(IsWhiteDiagonalPieceAimedAtBlackKing, AQueenOrBishopOnHisDiagonalWhateverStandsBetween) {
    struct Case {
        const char* pieces;
        bool expected;
    } cases[] = {
        {"Kh1 Bb2 kh8", true},     // a1-h8
        {"Kh1 Bb2 Nd4 kh8", true}, // a man between does not matter
        {"Kh1 Qc3 kh8", true},     {"Kh1 Bc2 kh8", false},
        {"Kh1 Rb2 kh8", false}, // a rook is no diagonal piece
        {"Kh1 Qh2 kh8", false}, // the queen's file, not a diagonal
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        EXPECT_EQ(IsWhiteDiagonalPieceAimedAtBlackKing(b), c.expected) << c.pieces;
    }
}

TEST(HasProtectedWhitePawnNextToBlackKing, APawnByTheKingWithAPawnBehindIt) {
    struct Case {
        const char* pieces;
        bool expected;
    } cases[] = {
        {"Ka1 Pd5 Pc4 ke6", true},  // c4 guards d5
        {"Ka1 Pd5 Pe4 ke6", true},  // so does e4
        {"Ka1 Pd5 ke6", false},     // alone
        {"Ka1 Pd5 Pd4 ke6", false}, // in front of it, not diagonally behind
        {"Ka1 Pd4 Pc3 ke6", false}, // d4 is not next to the king
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        EXPECT_EQ(HasProtectedWhitePawnNextToBlackKing(b), c.expected) << c.pieces;
    }
}

TEST(IsSweepingRookPreferred, RookOrKingAboveTheFirstRankFlightsOrAPawnOffBothFiles) {
    struct Case {
        const char* pieces;
        bool expected;
    } cases[] = {
        {"Kg3 Rc2 kh1", true},      // the rook stands above the first rank
        {"Kg3 Ra1 kh1 pb4", true},  // no flight, but a pawn off both files
        {"Kg3 Ra1 kh1 ph3", false}, // the pawn is on the king's file
        {"Kg3 Ra1 kh1", false},     // no pawn at all
        {"Kf3 Ra1 kh1", true},      // h2 is a flight
        {"Kg3 Bb1 kh1 pb4", false}, // no rook
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        b.m_nPlies = 21;
        const TNodeSnapshot snapshot(b);
        EXPECT_EQ(IsSweepingRookPreferred(b), c.expected) << c.pieces;
        EXPECT_EQ(snapshot.Differences(b), "") << c.pieces;
    }
}

TEST(CanBishopBlockadeBlackPawns, EveryOpenPawnPinnedOrHeldByABishop) {
    // The black king on d5 with three pawns whose squares in front are empty:
    // c5 pinned along the fifth rank by the rook, e6 and e4 along the
    // diagonals by the bishops; none can move, all three pass.
    const char* held = "Kh8 Ra5 Bg8 Bh1 kd5 pc5 pe6 pe4";
    struct Case {
        const char* pieces;
        int plies;
        bool expected;
    } cases[] = {
        {held, 21, true},
        {held, 15, false},                                  // too short
        {"Kh8 Ra5 Bh1 kd5 pc5 pe6 pe4", 21, false},         // e6 can push to e5
        {"Kh8 Ra5 Bg8 Bh1 Nd3 kd5 pc5 pe6 pe4", 21, false}, // a white man diagonally in front of e4
        // h6 may push, but only into the bishop's capture on h5: no black man
        // has a move that does not lose at once, and the bishop holds h5.
        {"Kh8 Ra5 Be8 Bh1 kd5 pc5 pe4 ph6", 21, true},
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        b.m_nPlies = uint16_t(c.plies);
        const TNodeSnapshot snapshot(b);
        EXPECT_EQ(CanBishopBlockadeBlackPawns(b), c.expected) << c.pieces << " " << c.plies;
        EXPECT_EQ(snapshot.Differences(b), "") << c.pieces;
    }
}

} // namespace

} // namespace search_analysers_forced_mate_setup_detectors_test
