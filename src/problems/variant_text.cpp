#include "problems/variant_text.h"

#include <cstdio>
#include <cstring>

#include "chess/board/texts.h"
#include "chess/notation/last_move_text.h"
#include "chess/notation/move_text.h"
#include "chess/predicates/mates/checkmate.h"
#include "chess/predicates/mates/stalemate.h"
#include "problems/problem.h"
#include "problems/sort_indications.h"
#include "problems/text_helpers.h"

namespace {

bool DiffersAt(const TProblemVariant& other, size_t i, const TVariantMove& entry) {
    return i >= other.m_vMoves.size() || IsDifferentMove(other.m_vMoves[i].m_Move, entry.m_Move);
}

} // namespace

std::wstring GetVariantText(const TProblemVariant& variant, bool comments, int nameMode, bool numbers,
                            const TProblemVariant* other1, const TProblemVariant* other2, TChessboard* board,
                            bool notation) {
    std::wstring text;
    if (nameMode >= 0) {
        std::wstring name = variant.m_sName;
        if (nameMode > 0 && (name == MainVariantName(0) || name == MainVariantName(2)))
            name = MainVariantName(1);
        text += L"{" + name + L"}";
    }
    bool compare = other1 || other2;
    bool skippedAny = false, writtenAny = false;
    TChessboard* node = board;
    const auto& moves = variant.m_vMoves;
    for (size_t i = 0; i < moves.size(); ++i) {
        const TVariantMove& entry = moves[i];
        int mate = 0, check = 0;
        bool stalemate = false;
        if (node) {
            node = MakeMove(node, entry.m_sText, nullptr);
            if (node) {
                mate = IsCheckmate(node, true);
                if (!mate) {
                    check = CheckKindOf(node->WhiteToMove() ? node->m_chWhiteCheck : node->m_chBlackCheck);
                    if (!check && i % 2 == 0) stalemate = IsBlackStalemated(node);
                }
            }
        }
        if (compare) {
            bool differs1 = other1 && DiffersAt(*other1, i, entry);
            bool differs2 = !other2 || DiffersAt(*other2, i, entry);
            if (!(differs1 && differs2)) {
                skippedAny = true;
                continue;
            }
            compare = false;
        }
        if (!text.empty()) text += L' ';
        if (numbers) {
            std::wstring n = std::to_wstring(i / 2 + 1);
            if (i % 2 == 0) {
                text += n + L".";
            } else if ((i > 0 && !moves[i - 1].m_sComment.empty()) || (skippedAny && !writtenAny)) {
                text += n + L". ...";
            }
        }
        writtenAny = true;
        if (notation && node) {
            char buffer[16] = {};
            GetLastMoveNotation(*node, buffer);
            text += ToWide(buffer);
        } else {
            text += ToWide(entry.m_sText);
        }
        if (mate) {
            text += L"x" + GetMateKindText(mate);
        } else if (check == 1) {
            text += L"+";
        } else if (check == 2) {
            text += L"++";
        } else if (stalemate) {
            text += L"=";
        }
        if (comments && !entry.m_sComment.empty())
            text += numbers ? L"(" + entry.m_sComment + L")" : L"[" + entry.m_sComment + L"]";
    }
    return text;
}

std::wstring WriteVariants(const std::map<std::wstring, TProblemVariant>& variants, int nameMode) {
    if (variants.empty()) return std::wstring();
    std::wstring text = L"//!VARIANTS\n";
    for (const auto& [name, variant] : variants)
        text +=
            L"//!" + GetVariantText(variant, true, nameMode, false, nullptr, nullptr, nullptr, false) + L"\n";
    return text + L"//!ENDVARIANTS\n";
}

std::wstring WriteTags(const TChessProblem& problem) {
    if (problem.m_mapTags->empty()) return std::wstring();
    std::wstring text = L"//#TAGS\n";
    for (const std::wstring& tag : *problem.m_mapTags)
        text += L"//#" + tag + L"\n";
    return text;
}

std::string MoveListText(const std::vector<TMove>& moves, bool newlines, const TChessboard* board) {
    std::string text = newlines ? "\n" : "";
    for (size_t i = 0; i < moves.size(); ++i) {
        char move[16] = {};
        PrintMove(moves[i], move, board);
        // On one line a space parts the moves, so that "e4" and "2." do not run together.
        if (!newlines && i) text += ' ';
        text += std::to_string(i + 1) + ". " + move;
        if (newlines) text += '\n';
    }
    return text;
}

void PrintMoveList(const std::vector<TMove>& moves, char* buffer, size_t bufferSize, bool newlines,
                   const TChessboard* board) {
    std::string text = MoveListText(moves, newlines, board);
    if (!buffer) {
        std::fputs(text.c_str(), stdout);
        return;
    }
    if (bufferSize == 0) return;
    size_t n = std::min(text.size(), bufferSize - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
}

std::wstring GetMateKindText(int kind) {
    if (kind == 3) return PickText(L" mat idealny", L" ideal mate", L" ідеальний мат");
    if (kind > 1) return PickText(L" mat wzorowy", L" model mate", L" зразковий мат");
    return std::wstring();
}

std::string IntToString(int number) {
    return std::to_string(number);
}
