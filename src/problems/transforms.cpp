#include "problems/transforms.h"

#include <cstring>
#include <string>
#include <utility>

#include "chess/board/colour_flip.h"
#include "chess/board/setup.h"

#include "problems/problem.h"

namespace {

// A king of one colour on its e- or d-file first-rank square beside a rook of
// its colour in a corner of that rank.
bool KingAndCornerRook(const uint8_t* a, int rankBase, uint8_t king, uint8_t rook) {
    bool kingHome = a[rankBase + 4] == king || a[rankBase + 3] == king;
    bool rookHome = a[rankBase] == rook || a[rankBase + 7] == rook;
    return kingHome && rookHome;
}

// After a problem's squares changed: the derived fields as far as the set-up
// check gets (an illegal result is kept as it is) and the store's new key.
void RebuildProblemBoard(TChessProblem& problem) {
    TChessboard& board = *problem.GetStartBoard();
    try {
        CheckPosition(board, true);
    } catch (const ChessException&) {
    }
    problem.m_ResultRegister.SetProblemIdentity(board.m_aBoard, nullptr);
}

// Writes the squares through a mapping from (file, rank) to the new (file,
// rank); squares that nothing lands on become empty, pieces mapped off the
// board are lost.
template <typename Map> void RemapSquares(uint8_t* squares, Map map) {
    uint8_t old[64];
    std::memcpy(old, squares, 64);
    std::memset(squares, 0, 64);
    for (int s = 0; s < 64; ++s) {
        if (!old[s]) continue;
        auto [file, rank] = map(s & 7, s >> 3);
        if (OnBoard(file, rank)) squares[rank * 8 + file] = old[s];
    }
}

const std::wstring kSwapPrefix = L"B&Wh.swapped: ";
const std::wstring kRotatedWord = L"Rotated ";
constexpr wchar_t kDegree = L'\u00B0';

// The description after one more quarter turn.
std::wstring RotatedDescription(const std::wstring& text) {
    if (text.compare(0, kRotatedWord.size(), kRotatedWord) == 0) {
        size_t degree = text.find(kDegree, kRotatedWord.size());
        size_t digits = degree == std::wstring::npos ? 0 : degree - kRotatedWord.size();
        bool number = digits > 0 && digits < 9;
        for (size_t i = 0; number && i < digits; ++i) {
            wchar_t c = text[kRotatedWord.size() + i];
            number = c >= L'0' && c <= L'9';
        }
        if (number) {
            long angle = std::stol(text.substr(kRotatedWord.size(), digits));
            if (angle % 90 == 0) {
                size_t colon = text.find(L": ");
                std::wstring rest =
                    colon == std::wstring::npos ? text.substr(degree + 1) : text.substr(colon + 2);
                if (angle == 270) return rest;
                return kRotatedWord + std::to_wstring(angle + 90) + kDegree + L": " + rest;
            }
        }
    }
    return kRotatedWord + L"90" + kDegree + L": " + text;
}

} // namespace

bool MirrorBoard(TChessboard& board) {
    uint8_t* a = board.m_aBoard;
    bool unchanged = !KingAndCornerRook(a, 0, WK, WR) && !KingAndCornerRook(a, 56, BK, BR);
    for (int rank = 0; rank < 8; ++rank)
        for (int file = 0; file < 4; ++file)
            std::swap(a[rank * 8 + file], a[rank * 8 + 7 - file]);
    CheckPosition(board, true);
    if (TChessProblem* problem = board.m_pProblem) {
        problem->m_ResultRegister.SetProblemIdentity(board.m_aBoard, nullptr);
        auto mirror = [](uint8_t& square) {
            if (square != 0xFF) square = uint8_t((square & 0x38) + 7 - (square & 7));
        };
        for (auto& [moveNumber, hints] : problem->m_mapSortIndications.Make())
            for (TSortIndication& hint : hints) {
                mirror(hint.from);
                mirror(hint.to);
            }
    }
    return unchanged;
}

void SwapColours(TChessProblem& problem) {
    FlipBoardAndSwapColours(*problem.GetStartBoard());
    RebuildProblemBoard(problem);
    std::wstring& description = *problem.GetDescription();
    description = kSwapPrefix + description;
}

void ShiftSquares(uint8_t squares[64], int n) {
    // Beyond eight files every piece leaves the board; keep the arithmetic small.
    n = n > 9 ? 9 : n < -9 ? -9 : n;
    if (n == 8 || n == -8) {
        int up = n / 8;
        RemapSquares(squares, [up](int file, int rank) { return std::pair{file, rank + up}; });
    } else {
        RemapSquares(squares, [n](int file, int rank) { return std::pair{file + n, rank}; });
    }
}

void RotateSquares(uint8_t squares[64]) {
    RemapSquares(squares, [](int file, int rank) { return std::pair{rank, 7 - file}; });
}

void ShiftPosition(TChessProblem& problem, int n) {
    ShiftSquares(problem.GetStartBoard()->m_aBoard, n);
    RebuildProblemBoard(problem);
}

void RotatePosition(TChessProblem& problem) {
    RotateSquares(problem.GetStartBoard()->m_aBoard);
    RebuildProblemBoard(problem);
    std::wstring& description = *problem.GetDescription();
    description = RotatedDescription(description);
}
