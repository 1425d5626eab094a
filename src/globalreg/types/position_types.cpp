#include "globalreg/types/position_types.h"

#include <stdexcept>

#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/mobility/blocked.h"
#include "chess/predicates/mobility/single_queen_pattern.h"
#include "problems/problem.h"

namespace {

// Count indices in key order: Q R B N P of White, then of Black.
constexpr uint8_t kKeyOrder[10] = {CNT_WQ, CNT_WR, CNT_WB, CNT_WN, CNT_WP,
                                   CNT_BQ, CNT_BR, CNT_BB, CNT_BN, CNT_BP};

// A square byte of a black pawn, with or without its blocked mark.

uint8_t MenBesideKings(const TChessboard& b) {
    uint8_t men = 0;
    for (uint8_t c : b.m_aPieceCounts)
        men = uint8_t(men + c);
    return men;
}

// The digit of a man of a custom key: king 2, queen 3, rook 4, bishop 5,
// knight 6, pawn 7, plus 6 for a black man.
uint64_t CustomDigit(uint8_t code) {
    uint64_t d = 0;
    switch (code & KIND_MASK) {
    case KING:
        d = 2;
        break;
    case QUEEN:
        d = 3;
        break;
    case ROOK:
        d = 4;
        break;
    case BISHOP:
        d = 5;
        break;
    case KNIGHT:
        d = 6;
        break;
    case PAWN:
        d = 7;
        break;
    default:
        break;
    }
    return IsBlackPiece(code) ? d + 6 : d;
}

bool SameMan(uint8_t onBoard, uint8_t code) {
    return code == BP ? IsBlackPawnCode(onBoard) : onBoard == code;
}

void AppendPiecesToCustomKey(const TChessboard& b, uint8_t code, uint64_t& k, const SquareList64& fixed,
                             const SquareList64& held) {
    for (int s = 0; s < 64; ++s) {
        if (!SameMan(b.m_aBoard[s], code)) continue;
        if (fixed.Contains(uint8_t(s))) {
            if (code == WK) {
                k = k * 64 + uint64_t(s);
                return;
            }
            if (held.Contains(uint8_t(s)))
                k = ((k * 128) + 8 + uint64_t(FileOf(s))) * 9 + uint64_t(RankOf(s));
        } else {
            k = k * 16 + CustomDigit(code);
        }
    }
}

// Black pawns in the walk order: files a to h, within a file from the
// eighth rank down.
template <class F> void ForEachBlackPawnInWalkOrder(const TChessboard& b, F&& visit) {
    for (int f = 0; f < 8; ++f)
        for (int r = 7; r >= 0; --r)
            if (IsBlackPawnCode(b.m_aBoard[r * 8 + f])) visit(uint8_t(r * 8 + f));
}

void AppendSquareText(std::string& text, int square) {
    text += char('a' + FileOf(square));
    text += char('1' + RankOf(square));
}

uint64_t CustomKeyOfBlockade(TChessboard& b, SquareList64& fixed, SquareList64& held) {
    SplitPiecesForBlockade(b, fixed, held);
    return GetCustomPosTypeKey(b, fixed, held);
}

uint64_t GlobalRegisterKey(TChessboard& b, SquareList64& fixed, SquareList64& held, bool anyPly) {
    if (MenBesideKings(b) <= 5) return GetPosTypeKey(b);
    // The single-queen form of the solve (0 or 1; 255 not detected).
    const TChessProblem* p = b.m_pProblem;
    const TSearchData* sd = b.m_pSearchData;
    if ((p && p->m_bFromPlayedPosition && (b.m_nHeuristics & SH_SINGLEQUEENMATE)) ||
        (sd && sd->m_bSingleQueenPending <= 1))
        return CustomKeyOfBlockade(b, fixed, held);
    if (!anyPly && b.m_nPlies != b.m_nRootPlies) return 0;
    const uint8_t* n = b.m_aPieceCounts;
    if ((anyPly || b.m_nPlies > 7) && n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] >= 2 && n[CNT_WQ] == 1 &&
        (IsSingleQueenPatternWithoutQueen(b, false) || IsSingleQueenPatternWithoutQueen(b, true)))
        return CustomKeyOfBlockade(b, fixed, held);
    return 0;
}

} // namespace

uint64_t GetPosTypeKey(const TChessboard& b) {
    if (MenBesideKings(b) > 5) return 0;
    uint64_t k = 0;
    for (int d = 0; d < 10; ++d)
        for (int i = 0; i < b.m_aPieceCounts[kKeyOrder[d]]; ++i)
            k = k * 16 + uint64_t(d + 1);
    return 2 * k;
}

std::string GetPosTypeText(const TChessboard& b) {
    std::string text;
    for (int d = 0; d < 10; ++d)
        text.append(b.m_aPieceCounts[kKeyOrder[d]], kPosTypeLetters[d]);
    return text;
}

std::string PosTypeTextFromKey(uint64_t key) {
    std::string text;
    for (uint64_t k = key >> 1; k && text.size() < 7; k >>= 4) {
        const uint64_t d = k & 15;
        text.insert(text.begin(), d >= 1 && d <= 12 ? kPosTypeLetters[d - 1] : '?');
    }
    return text;
}

uint64_t GetGlobalRegisterKey(TChessboard& b, SquareList64& fixed, SquareList64& held) {
    return GlobalRegisterKey(b, fixed, held, false);
}

uint64_t GetGlobalRegisterKeyAnyPly(TChessboard& b, SquareList64& fixed, SquareList64& held) {
    return GlobalRegisterKey(b, fixed, held, true);
}

uint8_t GetBlackPawnStartRank(uint8_t square, const TChessboard& b, const SquareList64& fixed,
                              SquareList64& starts) {
    const int f = FileOf(square);
    int s = square;
    if (RankOf(s) < 6) {
        for (;;) {
            const int t = s + 8;
            if (fixed.Contains(uint8_t(t))) break;
            if (f > 0 && fixed.Contains(uint8_t(s - 1)) && !IsBlackPiece(b.m_aBoard[s - 1])) break;
            if (f < 7 && fixed.Contains(uint8_t(s + 1)) && !IsBlackPiece(b.m_aBoard[s + 1])) break;
            if (starts.Contains(uint8_t(t))) break;
            s = t;
            if (RankOf(s) >= 6) break;
        }
    }
    if (starts.Count() < 64) starts.Add(uint8_t(s));
    return uint8_t(RankOf(s));
}

uint64_t GetCustomPosTypeKey(const TChessboard& b, const SquareList64& fixed, const SquareList64& held) {
    const uint8_t men = uint8_t(MenBesideKings(b) + 2);
    if (int(men) - fixed.Count() > 7) return 0;
    uint64_t k = uint64_t(fixed.Count());
    const int wk = b.WhiteKingSquare();
    if (wk >= 0 && wk < 64 && fixed.Contains(uint8_t(wk)))
        k = k * 64 + uint64_t(wk);
    else
        k = k * 16 + 2;
    static constexpr struct {
        uint8_t code, count;
    } kPieces[] = {{WQ, CNT_WQ}, {WR, CNT_WR}, {WB, CNT_WB}, {WN, CNT_WN}, {WP, CNT_WP},
                   {BQ, CNT_BQ}, {BR, CNT_BR}, {BB, CNT_BB}, {BN, CNT_BN}};
    for (const auto& p : kPieces)
        if (b.m_aPieceCounts[p.count]) AppendPiecesToCustomKey(b, p.code, k, fixed, held);
    if (b.m_aPieceCounts[CNT_BP]) {
        SquareList64 starts{};
        ForEachBlackPawnInWalkOrder(b, [&](uint8_t s) {
            const uint64_t file = uint64_t(FileOf(s));
            if (fixed.Contains(s)) {
                if (held.Contains(s)) k = ((k * 128) + 8 + file) * 9 + uint64_t(RankOf(s));
            } else {
                k = ((k * 128) + 104 + file) * 9 + GetBlackPawnStartRank(s, b, fixed, starts);
            }
        });
    }
    return 2 * k + 1;
}

std::string GetPosTypeName(const TChessboard& b, const SquareList64& fixed, bool plainPawns) {
    static constexpr struct {
        uint8_t code;
        char letter;
    } kKinds[] = {{WK, 'K'}, {WQ, 'Q'}, {WR, 'R'}, {WB, 'B'}, {WN, 'N'}, {WP, 'P'},
                  {BK, 'k'}, {BQ, 'q'}, {BR, 'r'}, {BB, 'b'}, {BN, 'n'}, {BP, 'p'}};
    std::string text;
    for (const auto& kind : kKinds) {
        if (kind.code == BP) continue;
        for (int s = 0; s < 64; ++s)
            if (b.m_aBoard[s] == kind.code && !fixed.Contains(uint8_t(s))) text += kind.letter;
    }
    SquareList64 starts{};
    ForEachBlackPawnInWalkOrder(b, [&](uint8_t s) {
        if (fixed.Contains(s)) return;
        const uint8_t start = GetBlackPawnStartRank(s, b, fixed, starts);
        text += 'p';
        if (plainPawns) return;
        text += '(';
        text += char('a' + FileOf(s));
        text += char('1' + start);
        text += ')';
    });
    for (const auto& kind : kKinds) {
        bool first = true;
        for (int s = 0; s < 64; ++s) {
            if (!SameMan(b.m_aBoard[s], kind.code) || !fixed.Contains(uint8_t(s))) continue;
            if (first) {
                text += '+';
                text += kind.letter;
                first = false;
            }
            AppendSquareText(text, s);
        }
    }
    return text;
}

std::string GetGlobalRegisterTypeName(TChessboard& b) {
    SquareList64 fixed{}, held{};
    GetGlobalRegisterKey(b, fixed, held);
    if (fixed.Count()) return GetPosTypeName(b, fixed, false);
    return GetPosTypeText(b);
}

uint64_t GetPromotionPosTypeKey(const TChessboard& b) {
    uint8_t counts[10] = {};
    int whiteKings = 0, blackKings = 0, whitePromoting = 0, blackPromoting = 0;
    for (int s = 0; s < 64; ++s) {
        const uint8_t c = b.m_aBoard[s];
        if (!c) continue;
        if (c == WK) {
            ++whiteKings;
            continue;
        }
        if (c == BK) {
            ++blackKings;
            continue;
        }
        if (c == WP) {
            if (RankOf(s) == 0) throw ChessException("White pawn cannot be located on first line");
            if (RankOf(s) == 7) {
                ++whitePromoting;
                continue;
            }
        }
        if (IsBlackPawnCode(c)) {
            if (RankOf(s) == 7) throw ChessException("Black pawn cannot be located on 8th line");
            if (RankOf(s) == 0) {
                ++blackPromoting;
                continue;
            }
        }
        const int index = CountIndexOf(IsBlackPawnCode(c) ? uint8_t(BP) : c);
        if (index >= 0) ++counts[index];
    }
    if (whitePromoting + blackPromoting != 1)
        throw ChessException("Improper number of pawns on promotion square");
    if (whiteKings != 1 || blackKings != 1) throw ChessException("Improper number of kings");
    uint64_t k = 0;
    auto digits = [&](int from, int to) {
        for (int d = from; d < to; ++d)
            for (int i = 0; i < counts[kKeyOrder[d]]; ++i)
                k = k * 16 + uint64_t(d + 1);
    };
    if (whitePromoting) {
        digits(0, 5);
        k = k * 16 + 11;
        digits(5, 10);
    } else {
        digits(0, 10);
        k = k * 16 + 12;
    }
    return 2 * k;
}

void InitForGenerator(TChessboard& b, const std::string& typeText) {
    b.m_bSlotsComplete = 1;
    for (uint8_t& c : b.m_aPieceCounts)
        c = 0;
    for (char letter : typeText) {
        int index;
        switch (letter) {
        case 'Q':
            index = CNT_WQ;
            break;
        case 'R':
            index = CNT_WR;
            break;
        case 'B':
            index = CNT_WB;
            break;
        case 'N':
            index = CNT_WN;
            break;
        case 'P':
            index = CNT_WP;
            break;
        case 'q':
            index = CNT_BQ;
            break;
        case 'r':
            index = CNT_BR;
            break;
        case 'b':
            index = CNT_BB;
            break;
        case 'n':
            index = CNT_BN;
            break;
        case 'p':
            index = CNT_BP;
            break;
        default:
            throw NotationError("Error in InitForGenerator");
        }
        ++b.m_aPieceCounts[index];
    }
    const uint8_t* n = b.m_aPieceCounts;
    if (n[CNT_WQ] > 1 || n[CNT_WR] > 2 || n[CNT_WB] > 2 || n[CNT_WN] > 2) b.m_bSlotsComplete = 0;
}

std::string RemoveFromPosType(const std::string& typeText, char letter) {
    const size_t at = typeText.find(letter);
    if (at == std::string::npos)
        throw std::runtime_error("Error in RemoveFromPosType: pos.type " + typeText + " does not contain " +
                                 std::string(1, letter));
    std::string text = typeText;
    text.erase(at, 1);
    return text;
}

int64_t GetIndexToRemoveToObtainOtherPosType(const std::string& typeText, const std::string& other) {
    if (typeText.size() != other.size() + 1)
        throw std::runtime_error("Error in GetIndexToRemoveToObtainOtherPosType: " + typeText + " and " +
                                 other + " passed to function");
    for (size_t i = 0; i < typeText.size(); ++i) {
        std::string text = typeText;
        text.erase(i, 1);
        if (text == other) return int64_t(i);
    }
    return -1;
}

bool IsFixedSquareAttacker(const TChessboard& b, uint8_t square, const std::set<uint8_t>& fixedSquares) {
    if (square >= 64) return false;
    uint8_t attackers[64];
    const uint8_t n = ListBlackAttackersOfSquare2(b, FileOf(square), RankOf(square), attackers);
    for (uint8_t i = 0; i < n; ++i)
        if (attackers[i] < 64 && fixedSquares.count(attackers[i])) return true;
    return false;
}
