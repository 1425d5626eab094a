#include "app/shell/position_details.h"

#include <algorithm>

#include "chess/board/board.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/search_data.h"
#include "chess/predicates/mobility/single_queen_pattern.h"

namespace shell {

namespace {

constexpr int16_t kUnknownValue = -32768;
constexpr uint32_t kRed = 0xFA052E, kGreen = 0x2AAB0A, kBlue = 0x333F8A, kAmber = 0xFCAD03;

} // namespace

std::string RegisterValueText(int16_t value, bool registerFound, bool blackHasMen, int pliesLeft,
                              uint32_t& colour) {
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

std::vector<TDetailEntry> LayoutPositionDetails(const TMoveValues& values, bool fromRegister,
                                                bool registerFound, const TChessboard& board) {
    bool blackHasMen = false;
    for (uint8_t code : board.m_aBoard)
        if ((code & BLACK) && (code & KIND_MASK) != KING) blackHasMen = true;
    std::vector<std::pair<int16_t, const TMoveWithText*>> ordered;
    for (const auto& [value, moves] : values)
        for (const TMoveWithText& move : moves)
            ordered.push_back({value, &move});
    if (!board.WhiteToMove())
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<TDetailEntry> entries;
    for (size_t k = 0; k < ordered.size(); ++k) {
        TDetailEntry entry;
        entry.m_Move = ordered[k].second->m_Move;
        const std::string value = fromRegister
                                      ? RegisterValueText(ordered[k].first, registerFound, blackHasMen,
                                                          board.m_nPlies, entry.m_nColour)
                                      : TablebaseValueText(ordered[k].first, board.m_nPlies, entry.m_nColour);
        entry.m_sText = ordered[k].second->m_sText + " " + value;
        const int x = 440 + 96 * int(k / 21), y = 130 + 16 * int(k % 21);
        SetRectBySize(entry.m_Rect, x, y, 96, 16);
        entries.push_back(entry);
    }
    return entries;
}

TChessboard* RegisterProbeOfShownPosition(TChessboard& shown, TChessboard& copy, TSearchData& data) {
    if (CountMenOnBoard(shown) <= 7) return &shown;
    copy = shown;
    copy.m_pSearchData = &data;
    data.m_pRootBoard = shown.m_pSearchData ? shown.m_pSearchData->m_pRootBoard : &copy;
    data.m_bSingleQueenPending = 255; // nothing left over from an earlier position
    // A solve line may carry the heuristic already; the set-up itself is what is asked.
    copy.m_nHeuristics &= ~uint32_t(SH_SINGLEQUEENMATE);
    return DetectSingleQueenMate(copy) ? &copy : nullptr;
}

} // namespace shell
