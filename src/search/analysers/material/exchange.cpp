#include "search/analysers/material/exchange.h"

#include "chess/queries/covering_finders.h"

namespace {

constexpr uint8_t kXray = 128;

// Takes entry i off a list; the piece behind it now attacks directly.
void RemoveEntry(uint8_t* list, uint8_t& count, int i) {
    if (i + 1 < count && (list[i + 1] & kXray)) list[i + 1] &= uint8_t(~kXray);
    for (int k = i; k + 1 < count; ++k)
        list[k] = list[k + 1];
    --count;
}

// The first capturing entry (below 64) of least value, or -1.
int CheapestEntry(const TChessboard& board, const uint8_t* list, uint8_t count, uint8_t& value) {
    int best = -1;
    for (int i = 0; i < count; ++i) {
        if (list[i] >= 64) continue;
        const uint8_t v = PieceValue(board.m_aBoard[list[i]]);
        if (best < 0 || v < value) {
            best = i;
            value = v;
        }
    }
    return best;
}

// A black piece of exactly `code` is the first piece met from (file, rank)
// along one of the lines and may move there.
bool BlackSliderTakesOn(const TChessboard& node, int file, int rank, uint8_t code, const int (*dirs)[2],
                        int n) {
    const int target = SquareOf(file, rank);
    for (int k = 0; k < n; ++k) {
        int f = file + dirs[k][0], r = rank + dirs[k][1];
        for (; OnBoard(f, r); f += dirs[k][0], r += dirs[k][1]) {
            const uint8_t c = node.At(f, r);
            if (!c) continue;
            if (c == code && PinAllowsMove(node, false, SquareOf(f, r), target)) return true;
            break;
        }
    }
    return false;
}

constexpr int kBishopLines[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
constexpr int kRookLines[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr int kQueenLines[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

} // namespace

uint8_t GetLeastValuablePiece(TExchangeLists& lists) {
    uint8_t value = 0;
    const int i = CheapestEntry(*lists.m_pBoard, lists.m_aBlackAttackers, lists.m_nBlackAttackers, value);
    if (i < 0) return 0;
    if (lists.m_pBoard->m_aBoard[lists.m_aBlackAttackers[i]] == BK && lists.m_nWhiteAttackers) return 0;
    RemoveEntry(lists.m_aBlackAttackers, lists.m_nBlackAttackers, i);
    return value;
}

uint8_t GetExchangeGain(TExchangeLists& lists, int value) {
    if (!lists.m_nWhiteAttackers) return 0;
    if (!lists.m_nBlackAttackers) return uint8_t(value);
    uint8_t w = 0;
    const int i = CheapestEntry(*lists.m_pBoard, lists.m_aWhiteAttackers, lists.m_nWhiteAttackers, w);
    if (i < 0 || w == 10) return 0;
    RemoveEntry(lists.m_aWhiteAttackers, lists.m_nWhiteAttackers, i);
    int answer = 0;
    if (lists.m_nBlackAttackers) {
        if (!lists.m_nWhiteAttackers) {
            answer = w;
        } else if (const uint8_t d = GetLeastValuablePiece(lists)) {
            answer = w - GetExchangeGain(lists, d);
            if (answer < 0) answer = 0;
        }
    }
    return uint8_t(value > answer ? value - answer : 0);
}

bool CanBlackKnightTakeOn(const TChessboard& node, int file, int rank) {
    if (!node.m_aPieceCounts[CNT_BN]) return false;
    const int target = SquareOf(file, rank);
    const int8_t* jumps = KnightJumps(target);
    for (int k = 0, n = KnightJumpCount(target); k < n; ++k) {
        const int s = target + jumps[k];
        if (node.m_aBoard[s] == BN && PinAllowsMove(node, false, s, target)) return true;
    }
    return false;
}

bool CanBlackBishopTakeOn(const TChessboard& node, int file, int rank) {
    return node.m_aPieceCounts[CNT_BB] && BlackSliderTakesOn(node, file, rank, BB, kBishopLines, 4);
}

bool CanBlackRookTakeOn(const TChessboard& node, int file, int rank) {
    return node.m_aPieceCounts[CNT_BR] && BlackSliderTakesOn(node, file, rank, BR, kRookLines, 4);
}

bool CanBlackQueenTakeOn(const TChessboard& node, int file, int rank) {
    return node.m_aPieceCounts[CNT_BQ] && BlackSliderTakesOn(node, file, rank, BQ, kQueenLines, 8);
}
