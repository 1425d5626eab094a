#include "chess/board/setup.h"

#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/problem_link.h"

const char* const kTextPawnsOnEdgeRanks = "Pawns cannot occupy 1st nor 8th line of the chessboard.";
const char* const kTextIllegalKings = "Illegal number of kings.";
const char* const kTextBothKingsAttacked = "Both kings attacked.";
const char* const kTextBlackKingCheckedInMateTask =
    "Black king cannot be checked in the mate task starting postition.";
const char* const kTextWhiteKingCheckedInDefenceTask =
    "White king cannot be checked in the mate-defence task starting postition.";
const char* const kTextTooManyMen = "More than 16 pieces of one colour.";

namespace {

// The black king's distance from the nearest edge into bits 3-4 of m_nFlags114.
void WriteBlackKingEdgeDistance(TChessboard& b) {
    int f = g_aEdgeDistance[b.m_chBlackKingFile & 7], r = g_aEdgeDistance[b.m_chBlackKingRank & 7];
    int edge = f < r ? f : r;
    b.m_nFlags114 = uint16_t((b.m_nFlags114 & ~F114_EDGE_MASK) | (edge << F114_EDGE_SHIFT));
}

// Both check states from the attacker lists; true when both kings are in check.
bool ComputeCheckStates(TChessboard& b) {
    b.m_chWhiteCheck = int8_t(ListBlackAttackersOfSquare(b, b.m_chWhiteKingFile, b.m_chWhiteKingRank, nullptr, nullptr));
    b.m_chBlackCheck = int8_t(ListWhiteAttackersOfSquare(b, b.m_chBlackKingFile, b.m_chBlackKingRank, nullptr, nullptr));
    return b.m_chWhiteCheck != -1 && b.m_chBlackCheck != -1;
}

// A white rook or knight into its slots while they still hold every such piece.
void SlotRookOrKnight(TChessboard& b, int slotBase, uint8_t count, int square) {
    if (!b.m_bSlotsComplete) return;
    if (count < 2) b.m_aWhitePieceSquares[slotBase + count] = uint8_t(square);
    else b.m_bSlotsComplete = 0;
}

void SlotBishop(TChessboard& b, uint8_t count, int square) {
    if (!b.m_bSlotsComplete) return;
    if (count == 0) {
        b.m_aWhitePieceSquares[SLOT_B0] = uint8_t(square);
    } else if (count == 1 && SquareColour(square) != SquareColour(b.m_aWhitePieceSquares[SLOT_B0])) {
        b.m_aWhitePieceSquares[SLOT_B1] = uint8_t(square);
    } else {
        b.m_bSlotsComplete = 0; // a second bishop of the same colour, or a third
    }
}

// The set-up check; the text of the fault, or null for an accepted position.
const char* Recount(TChessboard& b, bool bClearHeuristics) {
    // The finders, the evasion lists and the legal-reply test hold at most 16
    // entries per side, so a position with more men is refused untouched.
    int whiteMen = 0, blackMen = 0;
    for (uint8_t code : b.m_aBoard) {
        whiteMen += (code & WHITE) != 0;
        blackMen += (code & BLACK) != 0;
    }
    if (whiteMen > kMaxMenPerSide || blackMen > kMaxMenPerSide) return kTextTooManyMen;

    std::memset(b.m_aPieceCounts, 0, sizeof b.m_aPieceCounts);
    b.m_bSlotsComplete = 1;
    uint8_t* n = b.m_aPieceCounts;
    int whiteKings = 0, blackKings = 0;
    for (int sq = 0; sq < 64; ++sq) {
        uint8_t code = b.m_aBoard[sq];
        switch (code) {
        case 0: break;
        case WK:
            b.m_chWhiteKingFile = int8_t(sq & 7);
            b.m_chWhiteKingRank = int8_t(sq >> 3);
            ++whiteKings;
            break;
        case BK:
            b.m_chBlackKingFile = int8_t(sq & 7);
            b.m_chBlackKingRank = int8_t(sq >> 3);
            ++blackKings;
            break;
        case WP:
        case BP:
        case BP | BLOCKED_PAWN_MARK:
            // A pawn marked as blocked is still a black pawn: it takes and
            // promotes by taking, the move-makers take it off the pawn count,
            // and the finders look for pawns only while that count is not 0.
            if (sq < 8 || sq >= 56) return kTextPawnsOnEdgeRanks;
            ++n[code == WP ? CNT_WP : CNT_BP];
            break;
        case BB:
        case BR:
        case BQ:
        case BN: ++n[CountIndexOf(code)]; break;
        case WR:
            SlotRookOrKnight(b, SLOT_R0, n[CNT_WR], sq);
            ++n[CNT_WR];
            break;
        case WN:
            SlotRookOrKnight(b, SLOT_N0, n[CNT_WN], sq);
            ++n[CNT_WN];
            break;
        case WQ:
            if (b.m_bSlotsComplete) {
                if (n[CNT_WQ] == 0) b.m_aWhitePieceSquares[SLOT_Q] = uint8_t(sq);
                else b.m_bSlotsComplete = 0;
            }
            ++n[CNT_WQ];
            break;
        case WB:
            SlotBishop(b, n[CNT_WB], sq);
            ++n[CNT_WB];
            break;
        default: break; // a code of no piece stays on the board uncounted
        }
    }
    if (whiteKings != 1 || blackKings != 1) return kTextIllegalKings;

    bool bothInCheck = ComputeCheckStates(b);
    b.m_nColorPlay &= uint8_t(~0x3Cu);
    WriteBlackKingEdgeDistance(b);
    if (bothInCheck) return kTextBothKingsAttacked;
    if (bClearHeuristics) {
        b.m_nFlags112 = 0;
        b.m_nHeuristics = 0;
    }
    return nullptr;
}

} // namespace

bool CheckPosition(TChessboard& board, bool bClearHeuristics) {
    if (const char* fault = Recount(board, bClearHeuristics)) throw ChessException(fault);
    return true;
}

bool RecountPosition(TChessboard& board, bool bClearHeuristics) { return Recount(board, bClearHeuristics) == nullptr; }

bool UpdateCheckStates(TChessboard& board) {
    if (ComputeCheckStates(board)) return false;
    WriteBlackKingEdgeDistance(board);
    return true;
}

void SetStartPosition(TChessboard& b, uint16_t plies, bool bClearHeuristics, const TChessboard* materialBoard) {
    b.m_nPlies = b.m_nRootPlies = plies;
    CheckPosition(b, bClearHeuristics);
    if (plies & 1) {
        if (IsAttackedByWhite(b, b.m_chBlackKingFile, b.m_chBlackKingRank))
            throw ChessException(kTextBlackKingCheckedInMateTask);
    } else if (IsSquareAttackedByBlack(b, b.m_chWhiteKingFile, b.m_chWhiteKingRank)) {
        throw ChessException(kTextWhiteKingCheckedInDefenceTask);
    }
    if (b.m_pProblem) NoteProblemStartPosition(b.m_pProblem, materialBoard ? *materialBoard : b, b);
}

void CountPiecesByKind(const uint8_t* squares, uint8_t& officers, uint8_t& pawns, uint8_t& whiteOfficers,
                       uint8_t& whitePawns) {
    officers = pawns = whiteOfficers = whitePawns = 0;
    for (int sq = 0; sq < 64; ++sq) {
        uint8_t code = squares[sq];
        if (!code) continue;
        bool pawn = (code & PAWN) != 0;
        ++(pawn ? pawns : officers);
        if (code & WHITE) ++(pawn ? whitePawns : whiteOfficers);
    }
}

void SetupStartPosition(TChessboard& b) {
    static constexpr uint8_t kWhiteBackRank[8] = {WR, WN, WB, WQ, WK, WB, WN, WR};
    static constexpr uint8_t kBlackBackRank[8] = {BR, BN, BB, BQ, BK, BB, BN, BR};
    for (int f = 0; f < 8; ++f) {
        b.m_aBoard[f] = kWhiteBackRank[f];
        b.m_aBoard[8 + f] = WP;
        b.m_aBoard[48 + f] = BP;
        b.m_aBoard[56 + f] = kBlackBackRank[f];
    }
    b.m_chWhiteKingFile = b.m_chBlackKingFile = 4;
    b.m_chWhiteKingRank = 0;
    b.m_chBlackKingRank = 7;
    b.m_chWhiteCheck = b.m_chBlackCheck = -1;
}

bool IsStartPosition(const TChessboard& board) {
    TChessboard start{};
    InitNewBoardFields(start);
    SetupStartPosition(start);
    return std::memcmp(start.m_aBoard, board.m_aBoard, 64) == 0;
}
