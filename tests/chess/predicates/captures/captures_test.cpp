#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "chess/board/fen.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/setup.h"
#include "chess/predicates/captures/captures.h"
#include "chess/queries/square_finders.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"
#include "support/reference_attacks.h"
#include "support/shared_data.h"

namespace chess_predicates_captures_captures_test {

namespace {

// The published problems as boards, White to move, derived fields built.
std::vector<std::vector<uint8_t>> PublishedPositions() {
    std::vector<std::vector<uint8_t>> out;
    for (const PublishedProblem& p : ReadPublishedDirectmates()) {
        TStandaloneBoard b;
        bool castling = false, enPassant = false;
        if (SetFromFEN(b, p.fen, castling, enPassant)) out.emplace_back(b.m_aBoard, b.m_aBoard + 64);
    }
    return out;
}

// The position with its fields built from the squares (slots complete where they can be).
void Load(TChessboard& b, const std::vector<uint8_t>& squares, uint16_t plies) {
    PlaceSquares(b, squares.data());
    UpdateCheckStates(b);
    b.m_nPlies = plies;
}

int KingSquare(const uint8_t* s, uint8_t king) {
    return int(std::find(s, s + 64, king) - s);
}

// The piece on `from` can take on `to` without leaving its own king attacked.
bool NaiveLegalCapture(const uint8_t* squares, int from, int to) {
    uint8_t copy[64];
    std::memcpy(copy, squares, 64);
    bool white = IsWhitePiece(copy[from]);
    copy[to] = copy[from];
    copy[from] = 0;
    int king = KingSquare(copy, white ? WK : BK);
    return NaiveAttackers(copy, king, !white, true).empty();
}

// ---------------------------------------------------------------- capture moves

TEST(WhiteCapturesOnSquare, PawnPromotionsComeQueenKnightRookBishop) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Pc7 Nf7 rd8 kh5");
    TMove list[64];
    const std::vector<MoveTuple> expected = {M("c7", "d8", 12), M("c7", "d8", 16), M("c7", "d8", 8),
                                             M("c7", "d8", 4), M("f7", "d8")};
    EXPECT_EQ(Tuples(list, GenerateWhiteCapturesOnSquare(b, list, Sq("d8"))), expected);
    ASSERT_TRUE(b.m_bSlotsComplete);
    EXPECT_EQ(Tuples(list, GenerateWhiteCapturesOnSquareBySlots(b, list, Sq("d8"))), expected);
}

TEST(WhiteCapturesOnSquare, ScanAndSlotFormsDifferInOrder) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Qd1 Bh4 rd8 kh8");
    TMove list[64];
    EXPECT_EQ(Tuples(list, GenerateWhiteCapturesOnSquare(b, list, Sq("d8"))),
              (std::vector<MoveTuple>{M("h4", "d8"), M("d1", "d8")}));
    EXPECT_EQ(Tuples(list, GenerateWhiteCapturesOnSquareBySlots(b, list, Sq("d8"))),
              (std::vector<MoveTuple>{M("d1", "d8"), M("h4", "d8")}));
}

TEST(WhiteCapturesOnSquare, EnPassantAfterTheOrdinaryPawnCaptures) {
    TStandaloneBoard parent;
    PlacePieces(parent, "Ka1 Pd4 Pf4 Pd5 Pf5 pe7 kh8");
    TChessboard child = parent;
    child.m_aBoard[Sq("e7")] = 0;
    child.m_aBoard[Sq("e5")] = BP;
    child.m_pPrev = &parent;
    child.m_LastMove = MakeMove4(Sq("e7"), Sq("e5"));
    TMove list[64];
    for (TMove& m : list)
        m.score = 0x5A;
    const std::vector<MoveTuple> expected = {M("d4", "e5"), M("f4", "e5"), M("d5", "e6"), M("f5", "e6")};
    int n = GenerateWhiteCapturesOnSquare(child, list, Sq("e5"));
    EXPECT_EQ(Tuples(list, n), expected);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(list[i].score, 0x5A); // byte 3 is the caller's
    EXPECT_EQ(Tuples(list, GenerateWhiteCapturesOnSquareBySlots(child, list, Sq("e5"))), expected);
    // Without a parent (or after another last move) there is no en passant.
    child.m_pPrev = nullptr;
    EXPECT_EQ(GenerateWhiteCapturesOnSquare(child, list, Sq("e5")), 2);
}

TEST(WhiteCapturesOnSquare, NoPawnMovesOntoTheFirstTwoRanks) {
    TStandaloneBoard b;
    // Pawns diagonally below squares of the first two ranks cannot exist; written anyway, they are not asked.
    WriteSquares(b, "Ka8 Pa1 Pc1 nb2 kh8");
    b.m_aPieceCounts[CNT_WP] = 2;
    TMove list[64];
    EXPECT_EQ(GenerateWhiteCapturesOnSquare(b, list, Sq("b2")), 0);
}

TEST(WhiteCapturesOnSquare, MatchesAScanOfEveryWhitePiece) {
    int compared = 0;
    for (const auto& squares : PublishedPositions()) {
        TStandaloneBoard b;
        Load(b, squares, 3);
        for (int s = 0; s < 64; ++s) {
            if (!IsBlackPiece(b.m_aBoard[s]) || b.m_aBoard[s] == BK) continue;
            std::vector<MoveTuple> expected;
            for (int from = 0; from < 64; ++from) {
                uint8_t code = b.m_aBoard[from];
                if (!IsWhitePiece(code) || !NaiveReaches(b.m_aBoard, from, s)) continue;
                if (code == WP && s >= 56)
                    for (int kind : {12, 16, 8, 4})
                        expected.emplace_back(from, s, kind);
                else
                    expected.emplace_back(from, s, 0);
            }
            std::sort(expected.begin(), expected.end());
            TMove list[64];
            auto scan = Tuples(list, GenerateWhiteCapturesOnSquare(b, list, s));
            std::sort(scan.begin(), scan.end());
            EXPECT_EQ(scan, expected) << "square " << s;
            if (b.m_bSlotsComplete) {
                auto slots = Tuples(list, GenerateWhiteCapturesOnSquareBySlots(b, list, s));
                std::sort(slots.begin(), slots.end());
                EXPECT_EQ(slots, expected) << "square " << s;
            }
            ++compared;
        }
    }
    EXPECT_GT(compared, 500);
}

// ---------------------------------------------------------------- finders

TEST(SquareFinders, PiecesReachingSquareMatchLegalCaptures) {
    int compared = 0;
    for (const auto& squares : PublishedPositions()) {
        TStandaloneBoard b;
        Load(b, squares, 3);
        if (b.m_chWhiteCheck != -1) continue;
        for (int s = 0; s < 64; ++s) {
            if (IsWhitePiece(b.m_aBoard[s]) || b.m_aBoard[s] == BK) continue;
            std::vector<int> expected;
            for (int from = 0; from < 64; ++from)
                if (IsWhitePiece(b.m_aBoard[from]) && b.m_aBoard[from] != WK &&
                    NaiveReaches(b.m_aBoard, from, s) && NaiveLegalCapture(b.m_aBoard, from, s))
                    expected.push_back(from);
            uint8_t out[24];
            std::vector<int> found(out, out + FindPiecesReachingSquare(b, s & 7, s >> 3, out));
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, expected) << "square " << s;
            ++compared;
        }
    }
    EXPECT_GT(compared, 2000);
}

TEST(SquareFinders, WhiteCapturersStopAtTheKing) {
    TStandaloneBoard b;
    PlacePieces(b, "Ke3 Nc3 Rd8 pd4 kh8");
    uint8_t out[24];
    ASSERT_EQ(FindWhiteCapturersOfSquare(b, 3, 3, out), 1);
    EXPECT_EQ(out[0], Sq("e3"));
    EXPECT_EQ(FindPiecesReachingSquare(b, 3, 3, out), 1); // the rook; the knight does not reach d4
    PlacePieces(b, "Kh1 Nc2 Rd8 pd4 ka8");
    EXPECT_EQ(FindWhiteCapturersOfSquare(b, 3, 3, out), 2);
}

TEST(SquareFinders, PinnedBlackPiece) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 Rh8 Bb2 Qe1 ka8 nd8 pd5 qe4");
    EXPECT_EQ(FindBlackPiecePinnedBy(b, Sq("h8")), Sq("d8"));
    PlacePieces(b, "Kh1 Rh8 ka8 rd8");
    EXPECT_EQ(FindBlackPiecePinnedBy(b, Sq("h8")), 0); // a rook moves along the rank
    PlacePieces(b, "Kh1 Bh8 ka1 qe5");
    EXPECT_EQ(FindBlackPiecePinnedBy(b, Sq("h8")), 0); // a queen moves along the diagonal
    PlacePieces(b, "Kh1 Rh8 ka1 ne5");
    EXPECT_EQ(FindBlackPiecePinnedBy(b, Sq("h8")), 0); // no line to the king
    PlacePieces(b, "Kh1 Bh8 ka1 ne5 pc3");
    EXPECT_EQ(FindBlackPiecePinnedBy(b, Sq("h8")), 0); // two pieces between
    PlacePieces(b, "Kh1 Ne5 ka1");
    EXPECT_EQ(FindBlackPiecePinnedBy(b, Sq("e5")), 0); // not a line piece
    PlacePieces(b, "Kh1 Qh8 ka1 pe5 Pc3");
    EXPECT_EQ(FindBlackPiecePinnedBy(b, Sq("h8")), 0); // a white piece between
    // On a file, as the mate kind asks it.
    PlacePieces(b, "Kh1 Re1 ke8 ne5");
    EXPECT_EQ(FindBlackPiecePinnedBy(b, Sq("e1")), 36);
    PlacePieces(b, "Kh1 Re1 ke8 re5");
    EXPECT_EQ(FindBlackPiecePinnedBy(b, Sq("e1")), 0);
    PlacePieces(b, "Kh1 Ba1 kh8 qd4");
    EXPECT_EQ(FindBlackPiecePinnedBy(b, Sq("a1")), 0); // a queen moves along the diagonal
}

TEST(SquareFinders, FullyPinnedBlackPiece) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 Re1 ke8 re5");
    EXPECT_EQ(FindFullyPinnedBlackPiece(b, Sq("e1")), 0); // the rook slides along the file
    EXPECT_FALSE(PinsBlackPieceFully(b, Sq("e1")));
    PlacePieces(b, "Kh1 Re1 ke8 ne5");
    EXPECT_EQ(FindFullyPinnedBlackPiece(b, Sq("e1")), Sq("e5"));
    EXPECT_TRUE(PinsBlackPieceFully(b, Sq("e1")));
    PlacePieces(b, "Kh1 Re1 ke8 pe5");
    EXPECT_EQ(FindFullyPinnedBlackPiece(b, Sq("e1")), 0); // a pawn can still push
    PlacePieces(b, "Kh1 Ba1 kh8 pd4");
    EXPECT_EQ(FindFullyPinnedBlackPiece(b, Sq("a1")), 0);
    PlacePieces(b, "Kh1 Ba1 kh8 rd4");
    EXPECT_EQ(FindFullyPinnedBlackPiece(b, Sq("a1")), Sq("d4"));
}

// ---------------------------------------------------------------- Black's captures

TEST(CaptureTests, CapturableByBlackMatchesLegalCaptures) {
    int compared = 0;
    for (const auto& squares : PublishedPositions()) {
        TStandaloneBoard b;
        Load(b, squares, 2); // Black to move
        if (b.m_chWhiteCheck != -1 || b.m_chBlackCheck != -1) continue;
        const TChessboard before = b;
        for (int s = 0; s < 64; ++s) {
            uint8_t code = b.m_aBoard[s];
            if (!IsWhitePiece(code) || code == WK) continue;
            bool expected = false;
            for (int from = 0; from < 64 && !expected; ++from)
                expected = IsBlackPiece(b.m_aBoard[from]) && NaiveReaches(b.m_aBoard, from, s) &&
                           NaiveLegalCapture(b.m_aBoard, from, s);
            EXPECT_EQ(CanBlackTakeOnSquare(b, FileOf(s), RankOf(s)), expected) << "square " << s;
            ++compared;
        }
        EXPECT_EQ(0, std::memcmp(&before, &b, sizeof before));
    }
    EXPECT_GT(compared, 500);
}

TEST(CaptureTests, KingCapturesAndDoubleCheck) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Qg7 Bb2 kh8");
    b.m_nPlies = 2;
    UpdateCheckStates(b);
    EXPECT_FALSE(CanBlackTakeOnSquare(b, FileOf(Sq("g7")), RankOf(Sq("g7")))); // guarded by the bishop
    PlacePieces(b, "Ka1 Qg7 kh8");
    b.m_nPlies = 2;
    UpdateCheckStates(b);
    EXPECT_TRUE(CanBlackTakeOnSquare(b, FileOf(Sq("g7")), RankOf(Sq("g7")))); // the king takes
    // Double check: the rook on d8 may not take the knight; the king may take the rook on g8.
    PlacePieces(b, "Ka1 Ng6 Rh1 Rg8 kh8 rd8 pg7");
    b.m_nPlies = 2;
    UpdateCheckStates(b);
    ASSERT_EQ(b.m_chBlackCheck, 64);
    EXPECT_FALSE(CanBlackTakeOnSquare(b, FileOf(Sq("g6")), RankOf(Sq("g6"))));
    EXPECT_TRUE(CanBlackTakeOnSquare(b, FileOf(Sq("g8")), RankOf(Sq("g8"))));
    // Single check from elsewhere: only the king's capture counts.
    PlacePieces(b, "Ka1 Rh1 Ng8 kh7 rd8");
    b.m_nPlies = 2;
    UpdateCheckStates(b);
    EXPECT_TRUE(CanBlackTakeOnSquare(b, FileOf(Sq("g8")), RankOf(Sq("g8"))));
    PlacePieces(b, "Ka1 Rh1 Bc4 Ng8 kh7 rd8");
    b.m_nPlies = 2;
    UpdateCheckStates(b);
    EXPECT_FALSE(CanBlackTakeOnSquare(
        b, FileOf(Sq("g8")), RankOf(Sq("g8")))); // the rook could, but the king must answer the check
}

TEST(CaptureTests, EnPassantUnlessItExposesTheBlackKing) {
    TStandaloneBoard parent;
    PlacePieces(parent, "Ka1 Pc2 pb4 kh8");
    TChessboard child = parent;
    child.m_aBoard[Sq("c2")] = 0;
    child.m_aBoard[Sq("c4")] = WP;
    child.m_pPrev = &parent;
    child.m_LastMove = MakeMove4(Sq("c2"), Sq("c4"));
    child.m_nPlies = 2;
    EXPECT_TRUE(CanBlackTakeOnSquare(child, FileOf(Sq("c4")), RankOf(Sq("c4"))));
    // King a4, rook h4: both pawns leave the fourth rank.
    PlacePieces(parent, "Ka1 Pc2 Rh4 pb4 ka4");
    child = parent;
    child.m_aBoard[Sq("c2")] = 0;
    child.m_aBoard[Sq("c4")] = WP;
    child.m_pPrev = &parent;
    child.m_LastMove = MakeMove4(Sq("c2"), Sq("c4"));
    child.m_nPlies = 2;
    EXPECT_FALSE(CanBlackTakeOnSquare(child, FileOf(Sq("c4")), RankOf(Sq("c4"))));
}

// ---------------------------------------------------------------- White's captures

TEST(CaptureTests, WhiteCaptureOnASquare) {
    TStandaloneBoard b;
    b.m_nPlies = 3;
    PlacePieces(b, "Ka1 Rd1 nd5 kh8");
    EXPECT_TRUE(CanWhiteCaptureOn(b, 3, 4)); // unguarded
    PlacePieces(b, "Ka1 Rd1 nd5 pe6 kh8");
    EXPECT_FALSE(CanWhiteCaptureOn(b, 3, 4)); // the pawn retakes
    PlacePieces(b, "Ka1 Rd1 Nf4 nd5 pe6 kh8");
    EXPECT_FALSE(CanWhiteCaptureOn(b, 3, 4)); // more capturers do not help against a recapture
    // Next to the black king, which alone guards it: one capturer is not enough, two are.
    PlacePieces(b, "Ka1 Rd1 nd5 kc6");
    EXPECT_FALSE(CanWhiteCaptureOn(b, 3, 4));
    PlacePieces(b, "Ka1 Rd1 Nf4 nd5 kc6");
    EXPECT_TRUE(CanWhiteCaptureOn(b, 3, 4));
    // The capture uncovers check: the bishop on b2 sees h8 once the knight leaves d4.
    PlacePieces(b, "Ka1 Bb2 Nd4 rc6 pd7 kh8");
    EXPECT_TRUE(CanWhiteCaptureOn(b, 2, 5));
    // The white king takes an unguarded neighbour.
    PlacePieces(b, "Ka1 nb2 kh8");
    EXPECT_TRUE(CanWhiteCaptureOn(b, 1, 1));
    PlacePieces(b, "Ka1 nb2 pc3 kh8");
    EXPECT_FALSE(CanWhiteCaptureOn(b, 1, 1));
}

TEST(CaptureTests, WhiteInCheckFromElsewhereCannotCapture) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Rd1 nd5 ra8 kh8");
    b.m_nPlies = 3;
    UpdateCheckStates(b);
    ASSERT_EQ(b.m_chWhiteCheck, Sq("a8"));
    EXPECT_FALSE(CanWhiteCaptureOn(b, 3, 4));
    EXPECT_FALSE(CanWhiteCaptureOn(b, 0, 7)); // nothing reaches the checker either
    PlacePieces(b, "Ka1 Rh8 ra8 kg6");
    UpdateCheckStates(b);
    EXPECT_TRUE(CanWhiteCaptureOn(b, 0, 7)); // the checker itself may be taken
}

TEST(CaptureTests, PawnCaptureBesideAShieldIsNoDiscoveredCheck) {
    // The white pawn e4 takes d5; the black knight on d4 still shields b6 from
    // the bishop on f2, so the capture uncovers nothing and the c6 pawn retakes.
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Bf2 Pe4 nd4 bd5 pc6 kb6");
    b.m_nPlies = 3;
    EXPECT_FALSE(CanWhiteCaptureOn(b, 3, 4));
    // A pawn that does leave a line to the king: e5xd6 opens the e-file to e8.
    PlacePieces(b, "Ka1 Re1 Pe5 bd6 pc7 ke8");
    EXPECT_TRUE(CanWhiteCaptureOn(b, 3, 5));
}

// A child node after the black double step from `from` to `to`.
TChessboard AfterBlackDoubleStep(TChessboard& parent, const char* pieces, const char* from, const char* to) {
    PlacePieces(parent, pieces);
    TChessboard child = parent;
    PlacePieces(child, pieces);
    child.m_aBoard[Sq(from)] = 0;
    child.m_aBoard[Sq(to)] = BP;
    child.m_pPrev = &parent;
    child.m_LastMove = MakeMove4(Sq(from), Sq(to));
    child.m_nPlies = 3;
    return child;
}

TEST(CaptureTests, WhiteEnPassantCapture) {
    TStandaloneBoard parent;
    TChessboard child = AfterBlackDoubleStep(parent, "Ka1 Pd5 pe7 ke8", "e7", "e5");
    EXPECT_TRUE(CanWhiteCaptureOn(child, 4, 4)); // d5xe6 and nothing takes back on e6
    child = AfterBlackDoubleStep(parent, "Ka1 Pd5 pe7 kh8 rb6", "e7", "e5");
    EXPECT_FALSE(CanWhiteCaptureOn(child, 4, 4)); // the rook takes back on e6
    child = AfterBlackDoubleStep(parent, "Ka5 Pd5 pe7 kh8 rh5", "e7", "e5");
    EXPECT_FALSE(CanWhiteCaptureOn(child, 4, 4)); // the capture would expose the white king on the rank
    child = AfterBlackDoubleStep(parent, "Ka1 Pd5 Rh5 pe7 ka5 rb6", "e7", "e5");
    EXPECT_TRUE(CanWhiteCaptureOn(child, 4, 4)); // it opens the rank to the black king
}

TEST(CaptureTests, WinningOnASquareAfterAMove) {
    TStandaloneBoard b;
    b.m_nPlies = 3;
    // The knight goes to d6 and attacks the rook on e8 beside the black king: cheaper, so it wins.
    PlacePieces(b, "Ka1 Nb5 re8 kf8 pf7");
    const TChessboard before = b;
    EXPECT_TRUE(CanWhiteWinOnSquareAfterMove(b, 4, 7, Sq("b5"), Sq("d6")));
    EXPECT_EQ(0, std::memcmp(&before, &b, sizeof before));
    // A queen alone against a rook the king guards does not win it.
    PlacePieces(b, "Ka1 Qa4 re8 kf8 pf7");
    EXPECT_FALSE(CanWhiteWinOnSquareAfterMove(b, 4, 7, Sq("a4"), Sq("a8")));
    // Under the sweeping-rook heuristic only rooks count.
    PlacePieces(b, "Ka1 Nb5 re8 kf8 pf7");
    b.m_nHeuristics = SH_SWEEPINGWHITEROOK;
    EXPECT_FALSE(CanWhiteWinOnSquareAfterMove(b, 4, 7, Sq("b5"), Sq("d6")));
    b.m_nHeuristics = 0;
}

// After gxh8=Q the knight's recapture of the new queen is not asked about, but
// it is for a rook landing on h8, and for a bishop left hanging elsewhere.
TEST(CaptureTests, BlackWinsAPieceAfterAWhiteMove) {
    struct Case {
        const char* pieces;
        const char* from;
        const char* to;
        bool wins;
    } cases[] = {
        {"Ka1 Pg7 rh8 nf7 ka5", "g7", "h8", false},
        {"Ka1 Rh1 rh8 nf7 ka5", "h1", "h8", true},
        {"Ka1 Pg7 Bd6 rh8 nf7 ka5", "g7", "h8", true},  // Nf7xd6
        {"Ka1 Pg7 Bd4 rh8 nf7 ka5", "g7", "h8", false}, // nothing else hangs
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        b.m_nPlies = 9;
        PlacePieces(b, c.pieces);
        const TChessboard before = b;
        EXPECT_EQ(CanBlackWinPieceAfterWhiteMove(b, Sq(c.from), Sq(c.to)), c.wins) << c.pieces;
        EXPECT_EQ(0, std::memcmp(&before, &b, sizeof before)) << c.pieces;
    }
}

TEST(CaptureTests, WhiteCapturesTheCheckerThatJustMoved) {
    TStandaloneBoard parent;
    PlacePieces(parent, "Ka1 kh8");
    TChessboard child = parent;
    child.m_pPrev = &parent;
    child.m_nPlies = 3;
    struct Case {
        const char* pieces;
        const char* from;
        const char* to;
        bool expected;
    } cases[] = {
        {"Ka1 Rh2 kh8 ra3", "d3", "a3", false}, // nothing reaches a3
        {"Ka1 Rh3 kh8 ra3", "d3", "a3", true},
        {"Ka1 kh8 ra2", "d2", "a2", true},          // the king takes the unguarded rook
        {"Ka1 kh8 ra2 ra8", "d2", "a2", false},     // guarded from behind
        {"Ka1 Rh3 kh8 ra3 rc1", "c3", "c1", false}, // the checker on c1 is not the one on a3
    };
    for (const Case& c : cases) {
        PlacePieces(child, c.pieces);
        child.m_LastMove = MakeMove4(Sq(c.from), Sq(c.to));
        UpdateCheckStates(child);
        EXPECT_EQ(CanWhiteCaptureLastMovedChecker(child), c.expected) << c.pieces;
    }
}

} // namespace

namespace {

// FindWhiteCapturesOnSquare after the position is set up (White to move), as squares.
std::vector<int> KeptCaptures(TStandaloneBoard& b, const char* target) {
    uint8_t out[32];
    const TChessboard before = b;
    const int n = FindWhiteCapturesOnSquare(b, FileOf(Sq(target)), RankOf(Sq(target)), out);
    EXPECT_EQ(std::memcmp(&before, &b, sizeof b), 0);
    return std::vector<int>(out, out + n);
}

std::vector<int> KeptCaptures(const std::string& pieces, const char* target) {
    TStandaloneBoard b;
    PlacePieces(b, pieces);
    UpdateCheckStates(b);
    b.m_nPlies = b.m_nRootPlies = 9;
    return KeptCaptures(b, target);
}

TEST(FindWhiteCapturesOnSquare, DefendedTargetsAreDroppedUndefendedKept) {
    // The rook takes the knight on e5; the bishop b8 defends it.
    EXPECT_EQ(KeptCaptures("Kh1 Re1 ne5 bb8 ka8", "e5"), (std::vector<int>{}));
    EXPECT_EQ(KeptCaptures("Kh1 Re1 ne5 ka8", "e5"), (std::vector<int>{Sq("e1")}));
    // Next to the black king the taker is kept only when White guards the square.
    EXPECT_EQ(KeptCaptures("Kh1 Re1 ne5 kd6", "e5"), (std::vector<int>{}));
    EXPECT_EQ(KeptCaptures("Kh1 Re1 Bh2 ne5 kd6", "e5"), (std::vector<int>{Sq("h2"), Sq("e1")}));
}

TEST(FindWhiteCapturesOnSquare, InCheckFromElsewhereOnlyTheKingTakes) {
    // The knight on f3 checks the king on g1; the rook could take on d2.
    EXPECT_EQ(KeptCaptures("Kg1 Rd1 nd2 nf3 ka8", "d2"), (std::vector<int>{}));
    // Checked by the knight e2, the king takes the undefended bishop h2.
    EXPECT_EQ(KeptCaptures("Kg1 Rd1 ne2 bh2 ka8", "h2"), (std::vector<int>{Sq("g1")}));
}

TEST(FindWhiteCapturesOnSquare, DiscoveredCheckKeepsThePiece) {
    // Nd4 takes e6 and uncovers the bishop b2 onto the king g7: only the king
    // could take back, and it stands far from e6.
    EXPECT_EQ(KeptCaptures("Kh1 Bb2 Nd4 be6 kg7 rc8", "e6"), (std::vector<int>{Sq("d4")}));
    // No check is uncovered here (f7 is off the bishop's diagonal): the king
    // next to e6 takes back.
    EXPECT_EQ(KeptCaptures("Kh1 Bb2 Nd4 be6 kf7 pg6", "e6"), (std::vector<int>{}));
}

TEST(FindWhiteCapturesOnSquare, UncoveredCheckNextToTheKingNeedsAGuard) {
    // Nxe6 uncovers the bishop b2 onto the king f6, which stands next to e6:
    // Black answers the check by taking the knight, unless White still guards
    // e6 (the king d7).
    struct Case {
        const char* pieces;
        std::vector<int> kept;
    };
    const Case cases[] = {
        {"Kh1 Bb2 Nd4 be6 kf6", {}},
        {"Kd7 Bb2 Nd4 be6 kf6", {Sq("d4")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeptCaptures(c.pieces, "e6"), c.kept) << c.pieces;
}

TEST(FindWhiteCapturesOnSquare, EnPassantLandingGuardedThroughTheTakenPawn) {
    // After c7-c5, bxc6 e.p. lands next to the king d7; the rook c1 guards c6
    // once the pawn on c5 is gone, so the king cannot take back.
    TStandaloneBoard root;
    SetRootFromFEN(root, "8/2pk4/8/1P6/8/8/8/2R4K b - - 0 1", 10);
    TChessboard& node = PlayByHand(root, "c7-c5");
    uint8_t out[32];
    const TChessboard before = node;
    const int n = FindWhiteCapturesOnSquare(node, FileOf(Sq("c5")), RankOf(Sq("c5")), out);
    EXPECT_EQ(std::memcmp(&before, &node, sizeof node), 0);
    EXPECT_EQ(std::vector<int>(out, out + n), (std::vector<int>{Sq("c1"), Sq("b5")}));
}

TEST(FindWhiteCapturesOnSquare, EnPassantCandidatesBesideTheDoubleStep) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/2p5/8/1P1P4/8/8/8/4K3 b - - 0 1", 10);
    TChessboard& node = PlayByHand(root, "c7-c5");
    std::vector<int> kept = KeptCaptures(static_cast<TStandaloneBoard&>(root), "c5");
    EXPECT_TRUE(kept.empty()); // before the double step c5 is empty: nothing to take
    uint8_t out[32];
    const int n = FindWhiteCapturesOnSquare(node, FileOf(Sq("c5")), RankOf(Sq("c5")), out);
    EXPECT_EQ(std::vector<int>(out, out + n), (std::vector<int>{Sq("b5"), Sq("d5")}));
}

} // namespace

} // namespace chess_predicates_captures_captures_test
