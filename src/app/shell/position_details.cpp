#include "app/shell/position_details.h"

#include <algorithm>

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/notation/move.h"
#include "chess/notation/move_text.h"
// The values come from the program's own endgame tables.
#include "globalreg/generator/register_mate_search.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_lookup.h"

namespace shell {

namespace {

constexpr int16_t kUnknownValue = -32768;
constexpr uint32_t kRed = 0xFA052E, kGreen = 0x2AAB0A, kBlue = 0x333F8A, kAmber = 0xFCAD03;

// Every legal move of the side to move, made one after another on the node's next stack record.
template <class Visit> void ForEachLegalMove(TChessboard& node, Visit visit) {
    const bool white = node.WhiteToMove();
    for (int square = 0; square < 64; ++square) {
        if (!(node.m_aBoard[square] & (white ? WHITE : BLACK))) continue;
        TMove moves[32] = {};
        const int n = white ? GenerateWhitePieceMoves(node, square, moves) : GenerateBlackPieceMoves(node, square, moves);
        for (int i = 0; i < n; ++i)
            if (PlayMoveIfValid(node, moves[i])) visit(moves[i], *NextStackRecord(node));
    }
}

// The register's plies to mate of a White-to-move position: 0 no mate, 0xFFFF unknown.
uint16_t RegisterPlies(TChessboard& board) {
    try {
        TGlobalRegister* reg = GetGlobalRegisterForPosition(board);
        if (!reg) return 0xFFFF;
        const uint16_t plies = reg->IsMateByIndex(board);
        ReleaseRegisterUse(reg);
        return plies;
    } catch (...) {
        return 0xFFFF;
    }
}

bool SideToMoveInCheck(const TChessboard& board) {
    return board.WhiteToMove() ? board.m_chWhiteCheck != -1 : board.m_chBlackCheck != -1;
}

} // namespace

bool ListMoveValuesFromRegister(TChessboard& board, TMoveValues& values) {
    if (!board.m_pSearchData || board.m_nPlies == 0) return false;
    bool complete = true;
    ForEachLegalMove(board, [&](const TMove& move, TChessboard& child) {
        const uint8_t piece = board.m_aBoard[move.from];
        const bool capture = board.m_aBoard[move.to] != 0 || ((piece & KIND_MASK) == PAWN && (move.from & 7) != (move.to & 7));
        int16_t value = 0;
        if (board.WhiteToMove()) {
            // The worst Black reply decides; no reply is mate or stalemate.
            bool any = false, unknown = false, escapes = false;
            int most = 0;
            if (child.m_nPlies > 0)
                ForEachLegalMove(child, [&](const TMove&, TChessboard& reply) {
                    any = true;
                    const uint16_t plies = RegisterPlies(reply);
                    if (plies == 0xFFFF) unknown = true;
                    else if (plies == 0) escapes = true;
                    else most = std::max(most, (plies + 1) / 2);
                });
            if (!any) value = SideToMoveInCheck(child) ? 1 : 0;
            else if (escapes) value = 0;
            else if (unknown) value = kUnknownValue;
            else value = int16_t(most + 1);
        } else {
            const uint16_t plies = RegisterPlies(child);
            value = plies == 0xFFFF ? kUnknownValue : int16_t((plies + 1) / 2);
        }
        if (value == kUnknownValue) complete = false;
        values[value].push_back(TMoveWithText{move, MoveToString(move, piece & 0x3F, capture), 0});
    });
    return complete && !values.empty();
}

std::string RegisterValueText(int16_t value, bool registerFound, bool blackHasMen, int pliesLeft, uint32_t& colour) {
    if (value >= 1 && value <= 32766) {
        colour = 2 * value - 1 <= pliesLeft ? kGreen : kBlue;
        return "#" + std::to_string(value);
    }
    if (value == 0 || value == 32767) {
        colour = kAmber;
        return !registerFound && blackHasMen ? "No #" : "Draw";
    }
    if (value == kUnknownValue) {
        colour = 0;
        return "n.a.";
    }
    colour = kRed;
    return "L#" + std::to_string(-value);
}

std::string TablebaseValueText(int16_t value, int pliesLeft, uint32_t& colour) {
    if (value == kUnknownValue) {
        colour = 0;
        return "n.a.";
    }
    if (value == -32767) {
        colour = kRed;
        return "Lose";
    }
    if (value == 32767) {
        colour = 0x004000;
        return "Win";
    }
    if (value > 0) {
        colour = value <= pliesLeft ? kGreen : kBlue;
        return "#" + std::to_string(value / 2 + 1);
    }
    if (value == 0) {
        colour = kAmber;
        return "Draw";
    }
    // The tablebase counts plies to the mate; the list speaks of Black's moves to it.
    colour = kRed;
    return "L#" + std::to_string((-value + 1) / 2);
}

std::vector<TDetailEntry> LayoutPositionDetails(const TMoveValues& values, bool fromRegister, bool registerFound,
                                                const TChessboard& board) {
    bool blackHasMen = false;
    for (uint8_t code : board.m_aBoard)
        if ((code & BLACK) && (code & KIND_MASK) != KING) blackHasMen = true;
    std::vector<std::pair<int16_t, const TMoveWithText*>> ordered;
    for (const auto& [value, moves] : values)
        for (const TMoveWithText& move : moves) ordered.push_back({value, &move});
    if (!board.WhiteToMove()) std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
            return a.first > b.first;
        });
    std::vector<TDetailEntry> entries;
    for (size_t k = 0; k < ordered.size(); ++k) {
        TDetailEntry entry;
        entry.m_Move = ordered[k].second->m_Move;
        const std::string value = fromRegister ? RegisterValueText(ordered[k].first, registerFound, blackHasMen,
                                                                   board.m_nPlies, entry.m_nColour)
                                               : TablebaseValueText(ordered[k].first, board.m_nPlies, entry.m_nColour);
        entry.m_sText = ordered[k].second->m_sText + " " + value;
        const int x = 440 + 96 * int(k / 21), y = 130 + 16 * int(k % 21);
        entry.m_Rect = TRect{x, y, x + 95, y + 15};
        entries.push_back(entry);
    }
    return entries;
}

} // namespace shell
