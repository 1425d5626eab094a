#include "chess/predicates/heuristic_tests/subproblem_key.h"

#include "chess/board/heuristic_bits.h"
#include "chess/board/problem_link.h"
#include "chess/board/search_data.h"

namespace {

// Shift counts are taken modulo 32, so the key is the same on every platform.
inline uint32_t Shl(uint32_t value, uint32_t count) {
    return value << (count & 31u);
}
inline uint32_t Signed(uint8_t byte) {
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(byte)));
}

const TChessboard& ReferenceBoard(const TChessboard& node, const TSearchData& sd) {
    const bool played = ProblemFromPlayedPosition(node.m_pProblem);
    if (!played && sd.m_pRootBoard) return *sd.m_pRootBoard;
    const TChessboard* top = &node;
    while (top->m_pPrev)
        top = top->m_pPrev;
    return *top;
}

// The bit number of a listed figure among the black pieces of the reference
// board, counted in square order; a square that holds no counting piece gets
// the number of all counting pieces.
uint32_t FigureIndex(const TChessboard& ref, uint8_t square, bool pawns) {
    uint32_t n = 0;
    for (int s = 0; s < 64; ++s) {
        const uint8_t piece = ref.m_aBoard[s];
        // A pawn marked as blocked is a pawn, as in the pawn count of the shift.
        if (piece < 0x80 || (!pawns && IsBlackPawnCode(piece))) continue;
        if (s == square) return n;
        ++n;
    }
    return n;
}

uint32_t UnblockFigureValue(const TChessboard& node, const TSearchData& sd) {
    const TChessboard& ref = ReferenceBoard(node, sd);
    const bool pawns = sd.m_nUnblockReleased != 0;
    const uint32_t listedAtRoot = sd.m_bUnblockAtRoot;
    const uint8_t* c = ref.m_aPieceCounts;
    uint8_t s = uint8_t(1 + c[CNT_BN] + c[CNT_BB] + c[CNT_BR] + c[CNT_BQ]);
    if (pawns) s = uint8_t(s + c[CNT_BP]);
    uint32_t u = Shl(listedAtRoot, s);
    uint64_t moved = 0;
    uint32_t movedBits = 0;
    const int count = sd.m_nUnblockFigures > 8 ? 8 : sd.m_nUnblockFigures;
    for (int i = 0; i < count; ++i) {
        const uint8_t g = listedAtRoot ? sd.m_aUnblockSquares[i] : sd.m_aUnblockOrigins[i];
        u |= Shl(1u, FigureIndex(ref, g, pawns));
        if (!listedAtRoot && sd.m_aUnblockSquares[i] != sd.m_aUnblockOrigins[i]) {
            moved = moved * 64 +
                    static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(sd.m_aUnblockSquares[i])));
            movedBits += 6;
        }
    }
    if (sd.m_bUnblockEff) u += 1;
    if (!listedAtRoot) u = movedBits == 0 ? u * 2 + 1 : Shl(u, movedBits + 1) + static_cast<uint32_t>(moved);
    return u;
}

} // namespace

uint32_t GetSubproblemKey(const TChessboard& node) {
    const uint32_t word = node.m_nHeuristics;
    if (word == 0) return 0;
    const TSearchData* data = node.m_pSearchData;
    if (!data) return 1; // a free-standing board carries no parameters
    const TSearchData& sd = *data;
    const uint16_t f114 = node.m_nFlags114;

    const uint32_t u = (word & SH_DONTLETFIGUREUNBLOCK) ? UnblockFigureValue(node, sd) : 0;
    uint32_t k = u * 2 + (sd.m_bApplyDLFUDynamically ? 1u : 0u);
    if (word & SH_KEYWHITEFIGURE) k = k * 64 + Signed(sd.m_nKeyWhiteFigureSquare);

    if (word & SH_KEEPKINGONTHEEDGE) {
        k *= 16;
        if (sd.m_bEdgeStrict && !(f114 & 0x8000)) k += 8;
        if (sd.m_bEdgeAlmostStrict) k += 4;
        if (f114 & 0x100) k += 2;
        if (sd.m_bEdgeInclCorner) k += 1;
    }
    if (word & SH_ONECOLORPLAYPOSSIBLE) k = k * 4 + (node.m_nColorPlay & 3u);
    if (word & SH_ZUGZWANGTRIANGLES)
        k = (k * 64 + Signed(sd.m_aZugzwangTriangle[3])) * 64 + Signed(sd.m_aZugzwangTriangle[4]);
    if (word & SH_KEEPKINGWITHINEXTEDGE) {
        k *= 16;
        if (sd.m_nWithinEdgeC) k += 8;
        if (sd.m_bEdgeInclCorner) k += 4;
        if (sd.m_bWithinEdgeStrict) k += 2;
        if (f114 & 0x100) k += 1;
    }
    if (word & SH_SAVEQUEENROOK) {
        k *= 4;
        if (sd.m_bSaveQueenParam) k += 2;
        if (f114 & 0x20) k += 1;
    }
    if (word & SH_DONTLOSEANYFIGURES) k = k * 4 + sd.m_nDontLoseFiguresMode;
    if (word & SH_ASSERTBLACKKINGSURROUNDED) k = k * 2 + (sd.m_bSurroundedStrict ? 1u : 0u);
    if (word & SH_CAPTUREKNIGHT) k = k * 2 + (sd.m_nCaptureKnightState ? 1u : 0u);
    if (word & SH_SKIPWORSTWHITEMOVES) k = k * 2 + 1;
    if (word & SH_KEEPKINGNEARCORNER) {
        uint8_t t = uint8_t(sd.m_nNearCornerParam + 1);
        if (sd.m_nNearCornerParam < 0) t = uint8_t(t + 1);
        k = k * 8 + Signed(t);
    }

    if (word & SH_FINDFORCEDMATE) {
        const uint32_t e = (k * 8 + sd.m_nFFMMode) * 8;
        if (sd.m_bFFMCustom == 0)
            k = (e + Signed(static_cast<uint8_t>(sd.m_nVerifyHeuristics))) * 2 - 28;
        else
            k = e * 2 - 18;
        k += sd.m_bFFMPreliminary;
    }
    if (word & SH_SINGLEQUEENMATE) k = k * 4 + sd.m_nSingleQueenSquare;
    return k;
}
