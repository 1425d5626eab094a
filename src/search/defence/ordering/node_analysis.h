// What the ordering of Black's replies learns about the defender node before
// it makes any reply: how deep the node lies and whether a nested search runs
// (which decides how much analysis is worth doing), the material, the
// promotion threats of both sides, the safety of a lone black officer, the
// running black pawns, a free white pawn, the black king's edge value and
// flights, and the black replies that win White's only officer.
//
// One group of facts is taken once per call, the other at the start of every
// scoring pass (the node is unchanged between passes, so they repeat). The
// small shape of the short mate tests takes only the cheap facts. The node's
// board is the same after every step: a piece lifted for a test is put back.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"
#include "search/defence/ordering/defence_frame.h"

// Room for the capturable black pieces (at most 15 are listed).
constexpr int kCapturableListSize = 16;
// Room for the black replies that win White's only officer.
constexpr int kWinningMovesListSize = 248;

struct TDefenceNodeFacts {
    // ---- once per call ----
    // At most 7 plies left, or a short-mate probe or an ordering of White's
    // moves running on the thread: only the cheapest analyses.
    bool m_bMinimalAnalysis = false;
    // At most 13 plies left, or the same nestings: no searches.
    bool m_bLightAnalysis = false;
    uint8_t m_nWhiteOfficers = 0;
    uint8_t m_nBlackOfficers = 0;
    // Black officers that White can attack with gain (only with 34 plies or more left).
    uint8_t m_nCapturableBlackPieces = 0;
    uint8_t m_aCapturableSquares[kCapturableListSize] = {};
    uint8_t m_aCapturableFlags[kCapturableListSize] = {};
    // Under SH_KEEPKINGWITHINEXTEDGE on a deep node only.
    uint8_t m_nBlackKingStepsToCentre = 0;
    // A black pawn that threatens to promote, 255 none.
    uint8_t m_chPromotingBlackPawn = NO_SQUARE;
    bool m_bBlackPromotionThreat = false;
    // Black's only officer and how exposed it is (0, 1 or 2).
    uint8_t m_chLoneBlackOfficer = NO_SQUARE;
    uint8_t m_nLoneBlackOfficerDanger = 0;
    // The black pawns that pass the pawn-run test, and those that fail it.
    SquareList23 m_aRunningBlackPawns{};
    SquareList23 m_aOtherBlackPawns{};
    uint8_t m_aRunningPawnFlags[112] = {};
    // The lists came from the race analysis of a position with few white pieces.
    bool m_bRaceClassified = false;
    // White has one officer, or two minor ones, or the edge heuristic holds
    // a king with three or more advanced black pawns.
    bool m_bLightWhiteMaterial = false;
    // Some black pawn is listed and White's material is light.
    bool m_bPawnEndgameFocus = false;

    // ---- per pass ----
    // The most advanced free white pawn (255 none or not looked for).
    uint8_t m_chFreeWhitePawn = NO_SQUARE;
    int8_t m_chFreeWhitePawnFile = 0;
    int8_t m_chFreeWhitePawnRank = 0;
    bool m_bFreeWhitePawnAttacked = false;
    bool m_bFreeWhitePawnStopAttacked = false;
    // How much the black king's place on or near the edge is worth.
    int8_t m_nBlackKingEdgeValue = 0;
    // White queens, rooks and bishops.
    uint8_t m_nWhiteLinePieces = 0;
    // Per-from-square caches of the rook and queen stages, 255 = not yet
    // computed; the stages fill them while the facts are otherwise read-only.
    mutable uint8_t m_aBlackKingLineCache[64];
    mutable uint8_t m_aWhiteKingLineCache[64];
    // The node's count of black rook-line and bishop-line moves from a square
    // (every reply of one rook or queen starts from the same square).
    mutable uint8_t m_aBlackRookMovesCache[64];
    mutable uint8_t m_aBlackBishopMovesCache[64];
    // The node's occupied squares: a reply of one man changes two of them.
    uint64_t m_nOccupied = 0;
    // The squares on a rank or file of a white bishop or knight of the
    // node's slots (their own squares with them), every square while the
    // slots are incomplete: a rook that takes nothing and lands elsewhere
    // lines up with no white minor piece.
    uint64_t m_nWhiteMinorLines = ~uint64_t(0);
    // A white pawn on the seventh rank promotes safely.
    bool m_bWhitePawnPromotes = false;
    // Black's material is about White's or more.
    bool m_bNoWhiteMaterialEdge = false;
    // SH_DONTLEAVEMAINDIAGONAL: the traced piece's square on a diagonal with the black king, 255 none.
    uint8_t m_chMainDiagonalSquare = NO_SQUARE;
    // The black king's flight squares (not counted under m_bMinimalAnalysis).
    uint8_t m_nBlackKingFlights = 0;
    // Black replies that win White's only officer within three plies.
    uint8_t m_nBlackWinningMoves = 0;
    TMove m_aBlackWinningMoves[kWinningMovesListSize];
    // The highest white pawn, its file and rank, and the black king's
    // distance score to it. Without a white pawn the square is 255 and the
    // file and rank are the 7 and -1 that the byte 255 splits into; the score
    // is still taken with them.
    uint8_t m_chTrackedPawnSquare = NO_SQUARE;
    int8_t m_chTrackedPawnFile = -1;
    int8_t m_chTrackedPawnRank = -1;
    int8_t m_nTrackedPawnDistance = 0;
};

// Once per call, before the first pass: the depth flags, the material, the
// capturable black pieces, the key white figure (written to the search
// data), the promotion threat of a black pawn, the lone black officer and
// the running black pawns. The small shape leaves out the promotion threat,
// the lone officer and the pawn races.
template <bool bSmall> void AnalyseDefenceNode(TDefenceFrame& frame, TDefenceNodeFacts& facts);

// At the start of every pass: the free white pawn, the black king's edge
// value, the white line pieces, the emptied caches, the white promotion, the
// material edge, the main-diagonal square, the black king's flights, the
// black replies that win White's only officer and the tracked white pawn.
// The small shape counts no flights and lists no winning replies.
template <bool bSmall> void AnalyseDefencePass(TDefenceFrame& frame, TDefenceNodeFacts& facts);

// Black's only officer (the first rook in square order, else the first
// bishop, knight or queen) in `square`, and its danger: 1 when White can take
// it, 2 when it is also undefended and either away from its king or covered by
// two white pieces, or when only the white king stands next to it, undefended
// and away from its king. 0 and square 255 when Black has not exactly one officer.
uint8_t AssessLoneBlackOfficer(TChessboard& node, uint8_t& square);
// What the black king's place is worth: 1 - d off the edge (d its distance
// from the edge); on the edge 3/1 (bit 0x8 of m_nFlags112), 20/12 (bit 0x2),
// else 8/4, the larger value in a corner.
int8_t BlackKingEdgeValue(const TChessboard& node);
// The same rule for a king on (kingFile, kingRank) with the given flag words
// (the king-move stage reads the node's long-problem bits with the child's edge distance).
int8_t BlackKingEdgeValueWith(uint16_t flags112, uint16_t flags114, int kingFile, int kingRank);
// Black's material (Q9 R5 B3 N3 P1) is at least twice White's less two, or
// bit 0x100 of m_nFlags112 says so.
bool HasNoWhiteMaterialEdge(const TChessboard& node);
// White's material is light: one officer, or two and neither a rook nor a
// queen, or the edge heuristic holds the king while Black keeps an officer
// and three advanced pawns.
bool HasLightWhiteMaterial(const TChessboard& node);
// The reply is one of the pass's black replies that win White's only officer
// (same from, to and promotion kind).
bool IsBlackWinningMove(const TDefenceNodeFacts& facts, const TMove& reply);

extern template void AnalyseDefenceNode<false>(TDefenceFrame&, TDefenceNodeFacts&);
extern template void AnalyseDefenceNode<true>(TDefenceFrame&, TDefenceNodeFacts&);
extern template void AnalyseDefencePass<false>(TDefenceFrame&, TDefenceNodeFacts&);
extern template void AnalyseDefencePass<true>(TDefenceFrame&, TDefenceNodeFacts&);
