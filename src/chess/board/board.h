// The position and search-node record, piece codes and the shared tables.
#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "chess/notation/move.h"

class TChessProblem;
struct TSearchData;

// ---------------------------------------------------------------- piece codes
// Colour in the two top bits, kind in the low five; 0 is an empty square.
enum : uint8_t {
    EMPTY = 0,
    WHITE = 0x40,
    BLACK = 0x80,
    COLOUR_MASK = 0xC0,
    KIND_MASK = 0x1F,

    KING = 1,
    PAWN = 2,
    BISHOP = 4,
    ROOK = 8,
    QUEEN = 12,
    KNIGHT = 16,

    WK = 0x41, WP = 0x42, WB = 0x44, WR = 0x48, WQ = 0x4C, WN = 0x50,
    BK = 0x81, BP = 0x82, BB = 0x84, BR = 0x88, BQ = 0x8C, BN = 0x90,

    // On a black pawn (0xA2) bit 5 marks the pawn as blocked.
    BLOCKED_PAWN_MARK = 0x20,
};

// 0, or a white or black kind 1, 2, 4, 8, 12, 16; also a black pawn with the
// blocked mark (0xA2): every code a square of a position can hold.
constexpr bool IsValidPieceCode(uint8_t code) {
    if (code == EMPTY || code == (BP | BLOCKED_PAWN_MARK)) return true;
    const uint8_t colour = code & COLOUR_MASK;
    if (colour != WHITE && colour != BLACK) return false;
    switch (code - colour) {
    case KING: case PAWN: case BISHOP: case ROOK: case QUEEN: case KNIGHT: return true;
    default: return false;
    }
}

constexpr bool IsWhitePiece(uint8_t code) { return (code & WHITE) != 0; }
constexpr bool IsBlackPiece(uint8_t code) { return (code & BLACK) != 0; }
// A black pawn, blocked or not.
constexpr bool IsBlackPawnCode(uint8_t code) { return (code & ~BLOCKED_PAWN_MARK) == BP; }
constexpr bool IsLinePiece(uint8_t code) { return (code & 0x0C) != 0; }
constexpr bool IsBlackBishopOrQueen(uint8_t code) { return (code & 0x84) == 0x84; }
constexpr bool IsBlackRookOrQueen(uint8_t code) { return (code & 0x88) == 0x88; }
constexpr bool IsWhiteBishopOrQueen(uint8_t code) { return (code & 0x44) == 0x44; }
constexpr bool IsWhiteRookOrQueen(uint8_t code) { return (code & 0x48) == 0x48; }

// Indices into m_aPieceCounts (kings are not counted).
enum : uint8_t {
    CNT_WQ = 0, CNT_BQ = 1, CNT_WR = 2, CNT_BR = 3, CNT_WB = 4,
    CNT_BB = 5, CNT_WN = 6, CNT_BN = 7, CNT_WP = 8, CNT_BP = 9,
};
// Indices into m_aWhitePieceSquares.
enum : uint8_t { SLOT_R0 = 0, SLOT_R1 = 1, SLOT_B0 = 2, SLOT_B1 = 3, SLOT_N0 = 4, SLOT_N1 = 5, SLOT_Q = 6 };

// The count index of a piece code, or -1 for a king, an empty square and unknown codes.
int CountIndexOf(uint8_t code);

// ---------------------------------------------------------------- squares
constexpr int SquareOf(int file, int rank) { return rank * 8 + file; }
constexpr int FileOf(int square) { return square & 7; }
constexpr int RankOf(int square) { return square >> 3; }
constexpr int SquareColour(int square) { return (square + (square >> 3)) & 1; }
constexpr bool OnBoard(int file, int rank) { return unsigned(file) < 8 && unsigned(rank) < 8; }
constexpr int KingDistance(int a, int b) {
    int df = FileOf(a) - FileOf(b), dr = RankOf(a) - RankOf(b);
    df = df < 0 ? -df : df;
    dr = dr < 0 ? -dr : dr;
    return df > dr ? df : dr;
}
// The file difference plus the rank difference of two squares.
constexpr int ManhattanDistance(int a, int b) {
    int df = FileOf(a) - FileOf(b), dr = RankOf(a) - RankOf(b);
    return (df < 0 ? -df : df) + (dr < 0 ? -dr : dr);
}
constexpr uint8_t NO_SQUARE = 0xFF;

// ---------------------------------------------------------------- the record
// A position and a node of a search at once. Nodes are copied as plain bytes
// (a child is a copy of its parent with m_pPrev set and the move played), so
// the record owns nothing and stays trivially copyable.
struct TChessboard {
    uint8_t m_aBoard[64];            // piece code of each square
    TChessProblem* m_pProblem;       // null on a free-standing board
    uint8_t m_aFigureSquares[8];     // squares of the watched black figures, 0xFF none
    TChessboard* m_pPrev;            // parent node; null at the root
    TSearchData* m_pSearchData;      // the thread's search data
    TMove m_LastMove;                // move that led here; byte 3 = 1 after en passant
    uint16_t m_nPlies;               // plies left; odd = White to move
    uint16_t m_nRootPlies;           // plies left at the root of the solve
    uint32_t m_nHeuristics;          // special-heuristics flag word
    uint32_t m_nSubproblemKey;       // key of the active heuristics' parameters
    uint16_t m_nFlags112;            // node flag bits
    uint16_t m_nFlags114;            // promotions, edge distance and further bits
    uint8_t m_nColorPlay;            // one-colour play and two capture counters
    uint8_t m_nRelaxStage;           // pass of the root loop
    int8_t m_chWhiteKingFile, m_chWhiteKingRank;
    int8_t m_chBlackKingFile, m_chBlackKingRank;
    int8_t m_chWhiteCheck;           // -1 none, 0..63 checker, 64 double check
    int8_t m_chBlackCheck;
    uint8_t m_aPieceCounts[10];      // wQ bQ wR bR wB bB wN bN wP bP
    uint8_t m_aWhitePieceSquares[7]; // R0 R1 B0 B1 N0 N1 Q
    uint8_t m_bSlotsComplete;        // 1 while the slots hold every white R/B/N/Q

    bool WhiteToMove() const { return (m_nPlies & 1) != 0; }
    int WhiteKingSquare() const { return m_chWhiteKingRank * 8 + m_chWhiteKingFile; }
    int BlackKingSquare() const { return m_chBlackKingRank * 8 + m_chBlackKingFile; }
    uint8_t At(int file, int rank) const { return m_aBoard[rank * 8 + file]; }
};

static_assert(std::is_trivially_copyable_v<TChessboard>);
static_assert(std::is_standard_layout_v<TChessboard>);
static_assert(sizeof(TChessboard) == 144);
static_assert(offsetof(TChessboard, m_LastMove) == 96);
static_assert(offsetof(TChessboard, m_nFlags112) == 112);
static_assert(offsetof(TChessboard, m_nFlags114) == 114);
static_assert(offsetof(TChessboard, m_nRelaxStage) == 117);
static_assert(offsetof(TChessboard, m_aPieceCounts) == 124);
static_assert(offsetof(TChessboard, m_bSlotsComplete) == 141);

// One side's material by the piece counts: queen 9, rook 5, bishop and knight
// 3, pawn 1.
inline int SideMaterial(const TChessboard& b, bool white) {
    const uint8_t* n = b.m_aPieceCounts;
    const int o = white ? 0 : 1;
    return 9 * n[CNT_WQ + o] + 5 * n[CNT_WR + o] + 3 * (n[CNT_WB + o] + n[CNT_WN + o]) + n[CNT_WP + o];
}
// One side's queens, rooks, bishops and knights.
inline int SideOfficers(const TChessboard& b, bool white) {
    const uint8_t* n = b.m_aPieceCounts;
    const int o = white ? 0 : 1;
    return n[CNT_WQ + o] + n[CNT_WR + o] + n[CNT_WB + o] + n[CNT_WN + o];
}

// m_nFlags112 and m_nFlags114 bits read in more than one place.
enum : uint16_t {
    F112_LONG_PROBLEM = 0x2,
    F112_GLOBAL_REGISTER = 0x800,  // the node's searches may use the global register
    F112_PREFERRED_MOVES = 0x8000, // the problem's preferred-move table is on
    F114_NEW_BOARD = 0x4,
    F114_EDGE_SHIFT = 3,
    F114_EDGE_MASK = 0x18,
};

// ---------------------------------------------------------------- tables
namespace chess_tables {

struct KnightTables {
    int8_t rows[25][8];      // jump offsets, padded by repeating the last valid one
    uint8_t rowOfSquare[64];
    uint8_t rowCount[25];    // valid jumps of each row
};

constexpr KnightTables BuildKnightTables() {
    KnightTables t{};
    constexpr int offs[8] = {-17, -15, -10, -6, 6, 10, 15, 17};
    constexpr int df[8] = {-1, 1, -2, 2, -2, 2, -1, 1};
    constexpr int dr[8] = {-2, -2, -1, -1, 1, 1, 2, 2};
    int used = 0;
    for (int sq = 0; sq < 64; ++sq) {
        int8_t row[8] = {};
        int n = 0;
        for (int k = 0; k < 8; ++k) {
            int f = sq % 8 + df[k], r = sq / 8 + dr[k];
            if (f >= 0 && f < 8 && r >= 0 && r < 8) row[n++] = int8_t(offs[k]);
        }
        for (int k = n; k < 8; ++k) row[k] = row[n - 1];
        int found = -1;
        for (int i = 0; i < used && found < 0; ++i) {
            bool same = t.rowCount[i] == n;
            for (int k = 0; k < 8 && same; ++k) same = t.rows[i][k] == row[k];
            if (same) found = i;
        }
        if (found < 0) {
            found = used++;
            for (int k = 0; k < 8; ++k) t.rows[found][k] = row[k];
            t.rowCount[found] = uint8_t(n);
        }
        t.rowOfSquare[sq] = uint8_t(found);
    }
    return t;
}

constexpr std::array<uint8_t, 256> BuildLetterToCode() {
    std::array<uint8_t, 256> t{};
    t['K'] = WK, t['P'] = WP, t['B'] = WB, t['R'] = WR, t['Q'] = WQ, t['N'] = WN;
    t['k'] = BK, t['p'] = BP, t['b'] = BB, t['r'] = BR, t['q'] = BQ, t['n'] = BN;
    return t;
}

constexpr std::array<char, 256> BuildCodeToLetter() {
    std::array<char, 256> t{};
    for (int c = 0; c < 256; ++c) {
        bool black = (c & 0x80) != 0;
        char l;
        switch (c & 0x3F) {
        case 1: l = 'K'; break;
        case 2: l = 'P'; break;
        case 4: l = 'B'; break;
        case 8: l = 'R'; break;
        case 12: l = 'Q'; break;
        case 16: l = 'N'; break;
        default: l = 'E'; break;
        }
        t[c] = black ? char(l - 'A' + 'a') : l;
    }
    return t;
}

constexpr std::array<uint8_t, 256> BuildBitCount() {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
        int n = 0;
        for (int b = i; b; b >>= 1) n += b & 1;
        t[i] = uint8_t(n);
    }
    return t;
}

} // namespace chess_tables

// Letter to piece code ('K' 0x41 ... 'n' 0x90, other bytes 0).
inline constexpr std::array<uint8_t, 256> g_aLetterToCode = chess_tables::BuildLetterToCode();
// Piece code to letter ('E'/'e' for codes of no piece, 'E' for an empty square).
inline constexpr std::array<char, 256> g_aCodeToLetter = chess_tables::BuildCodeToLetter();
inline constexpr std::array<uint8_t, 256> g_aBitCount = chess_tables::BuildBitCount();
// Piece values by kind (code & 0x1F): king 10, pawn 1, bishop 3, rook 5, queen 9, knight 3.
inline constexpr uint8_t g_aPieceValue[17] = {0, 10, 1, 0, 3, 0, 0, 0, 5, 0, 0, 0, 9, 0, 0, 0, 3};
// Distance of a file or rank from the nearest edge.
inline constexpr uint8_t g_aEdgeDistance[8] = {0, 1, 2, 3, 3, 2, 1, 0};
inline constexpr chess_tables::KnightTables g_Knight = chess_tables::BuildKnightTables();

// Knight jump offsets of a square (8 entries, padded) and how many are valid.
inline const int8_t* KnightJumps(int square) { return g_Knight.rows[g_Knight.rowOfSquare[square]]; }
inline int KnightJumpCount(int square) { return g_Knight.rowCount[g_Knight.rowOfSquare[square]]; }

inline uint8_t PieceValue(uint8_t code) { return (code & 0x1F) <= 16 ? g_aPieceValue[code & 0x1F] : 0; }

// Calls visit(square) for every square from a1 to h8 whose code has a bit of
// `colour` (WHITE or BLACK), reading the board eight squares at a time; the
// visit must not change the board.
template <class Visit> inline void ForEachSquareOfColour(const TChessboard& board, uint8_t colour, Visit visit) {
    static_assert(std::endian::native == std::endian::little, "square a1 is the lowest byte of the first word");
    const uint64_t mask = 0x0101010101010101ull * colour;
    for (int row = 0; row < 64; row += 8) {
        uint64_t bits;
        std::memcpy(&bits, board.m_aBoard + row, 8);
        for (bits &= mask; bits; bits &= bits - 1)
            visit(row + (std::countr_zero(bits) >> 3));
    }
}

// ---------------------------------------------------------------- primitives
// Writes a code on a square and counts it; the square must be empty or lifted.
void PutPiece(TChessboard& board, int square, uint8_t code);
// Removes a piece from the counts and slots as it leaves `square`.
void RemoveFromCounts(TChessboard& board, int square, uint8_t code);

// Takes the piece off a square for the lifetime of the record.
class TLiftedPiece {
  public:
    TLiftedPiece(TChessboard& board, int square);
    ~TLiftedPiece();
    TLiftedPiece(const TLiftedPiece&) = delete;
    TLiftedPiece& operator=(const TLiftedPiece&) = delete;
    uint8_t Code() const { return m_nCode; }

  private:
    TChessboard& m_Board;
    uint8_t m_nCode;
    uint8_t m_nSquare;
};

// Empties one square of the board array alone (counts and slots stay) while
// alive, for tests that look through the man standing there.
class TRawSquareLift {
  public:
    TRawSquareLift(TChessboard& board, int square) : m_rSquare(board.m_aBoard[square]), m_nCode(m_rSquare) {
        m_rSquare = EMPTY;
    }
    ~TRawSquareLift() { Restore(); }
    void Restore() { m_rSquare = m_nCode; }
    void Lift() { m_rSquare = EMPTY; }
    TRawSquareLift(const TRawSquareLift&) = delete;
    TRawSquareLift& operator=(const TRawSquareLift&) = delete;

  private:
    uint8_t& m_rSquare;
    uint8_t m_nCode;
};

// Plays one piece move on the board (no castling rook, no en-passant pawn)
// for the lifetime of the record and takes it back exactly; a move onto the
// piece's own square leaves the board as it stands.
class TMovedPiece {
  public:
    TMovedPiece(TChessboard& board, int from, int to, uint8_t promotionKind);
    ~TMovedPiece();
    TMovedPiece(const TMovedPiece&) = delete;
    TMovedPiece& operator=(const TMovedPiece&) = delete;
    uint8_t Captured() const { return m_nCaptured; }

  private:
    TChessboard& m_Board;
    uint8_t m_nMoved, m_nPlaced, m_nCaptured, m_nFrom, m_nTo;
};

// ---------------------------------------------------------------- exceptions
// The kernel's exception: set-up errors and errors in moves typed by a user.
// Its base also answers what() with the message, so a catcher that knows only
// the standard exception (a thread boundary, the reload of a file) still shows
// the user the words, not the class name.
class ChessException : public std::runtime_error {
  public:
    explicit ChessException(const std::string& message) : std::runtime_error(message), m_strMessage(message) {}
    std::string m_strMessage;
};

// What the notation and identifier routines throw ("a plain narrow string"):
// an exception with exactly that text, so nothing escapes a thread unhandled.
class NotationError : public ChessException {
  public:
    explicit NotationError(const std::string& message) : ChessException(message) {}
};

// ---------------------------------------------------------------- free-standing board
// A board that is not a node of a search stack (a problem's start position, a
// scratch board): it owns a search data of its own.
struct TStandaloneBoard : TChessboard {
    TStandaloneBoard();
    ~TStandaloneBoard();
    TStandaloneBoard(const TStandaloneBoard&) = delete;
    TStandaloneBoard& operator=(const TStandaloneBoard&) = delete;
    // Copies the position fields of another board, keeping this board's own search data.
    void AssignPosition(const TChessboard& other);
};

// Fills the fields of a new free-standing board (empty squares, kings -1,
// flags of a new board) without touching m_pSearchData.
void InitNewBoardFields(TChessboard& board);
