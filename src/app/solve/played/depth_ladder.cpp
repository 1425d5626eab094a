#include "app/solve/played/depth_ladder.h"

#include "chess/board/texts.h"

namespace solve::played {

std::set<uint16_t> BuildDepthSet(uint16_t plies, int shortestKnown, bool withThirteen) {
    std::set<uint16_t> depths{plies};
    if (plies > 1) depths.insert(1);
    if (shortestKnown > 0 && shortestKnown < plies) depths.insert(uint16_t(shortestKnown));
    if (plies > 4) depths.insert(3);
    if (plies > 6) depths.insert(5);
    if (plies > 9) depths.insert(7);
    if (plies > 11) depths.insert(9);
    if (plies > 13) depths.insert(11);
    if (withThirteen) depths.insert(13);
    return depths;
}

std::wstring BuildDepthLadderText(const TDepthTexts& texts, bool noLabels) {
    std::wstring text;
    uint16_t prev = 65535;
    for (const auto& [depth, list] : texts) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (!text.empty()) {
                if (i == 0) {
                    if (!noLabels) text += L" (#" + std::to_wstring(prev / 2 + 1) + L") ";
                    text += L" | ";
                } else {
                    text += L", ";
                }
            }
            text += list[i];
        }
        prev = depth;
    }
    return text;
}

std::wstring StripMoveMarks(const std::wstring& text) {
    for (wchar_t mark : {L'+', L'x', L'='}) {
        const size_t at = text.find(mark);
        if (at != std::wstring::npos) return text.substr(0, at);
    }
    return text;
}

void RemoveMoveText(TDepthTexts& texts, const std::wstring& text, uint16_t depth) {
    auto it = texts.find(depth);
    if (it == texts.end()) return;
    const std::wstring bare = StripMoveMarks(text);
    auto& list = it->second;
    for (auto t = list.begin(); t != list.end(); ++t) {
        if (StripMoveMarks(*t) == bare) {
            list.erase(t);
            return;
        }
    }
}

void OrderMovesByMateLength(TMoveList& moves, const TDepthMap& depths) {
    std::map<uint16_t, std::vector<TMove>> byDepth;
    for (const auto& [move, depth] : depths)
        byDepth[depth].push_back(move);
    moves.clear();
    for (const auto& [depth, list] : byDepth)
        for (const TMove& m : list)
            AddMoveIfMissing(moves, m);
}

TDepthLadder::TDepthLadder(TMoveList& result, std::wstring& answer, uint8_t& found)
    : m_rResult(result), m_rAnswer(answer), m_rFound(found) {
    m_rResult.m_bUnique = 1;
}

bool TDepthLadder::AddKnownMove(const TMove& move, uint16_t depth, const std::wstring& text) {
    if (m_mapDepths.count(move)) return false;
    AddMoveIfMissing(m_rResult, move);
    m_mapDepths[move] = depth;
    if (!m_rAnswer.empty()) {
        if (int16_t(depth) == m_nLastKnownDepth) {
            m_rAnswer += L", ";
        } else {
            m_rAnswer += L" (#" + std::to_wstring(m_nLastKnownDepth / 2 + 1) +
                         PickText(L" lub mniej) ", L" or less) ", L" або менш) ");
            m_rAnswer += L" | ";
        }
    }
    m_rAnswer += text;
    m_mapTexts[depth].push_back(text);
    m_nLastKnownDepth = int16_t(depth);
    m_rFound = 1;
    m_bKnownMovesShown = true;
    return true;
}

void TDepthLadder::AddSearchedMove(const TMove& move, uint16_t depth, const std::wstring& text) {
    auto it = m_mapDepths.find(move);
    if (it != m_mapDepths.end() && it->second <= depth) return;
    const bool hadDepth = it != m_mapDepths.end();
    const uint16_t old = hadDepth ? it->second : 0;
    if (!hadDepth) AddMoveIfMissing(m_rResult, move);
    m_mapDepths[move] = depth;
    m_mapTexts[depth].push_back(text);
    if (hadDepth) RemoveMoveText(m_mapTexts, text, old);
    m_rAnswer = BuildDepthLadderText(m_mapTexts, m_bKnownMovesShown);
    OrderMovesByMateLength(m_rResult, m_mapDepths);
}

namespace {
// Waits out a pause; true when the sweep may go on.
bool LadderMayContinue(const TLadderHooks& hooks, uint8_t found) {
    if (found && !hooks.m_fnAllSolutions()) return false;
    int control = hooks.m_fnControl();
    while (control == 1) {
        hooks.m_fnPauseStep();
        control = hooks.m_fnControl();
    }
    return control < 2;
}
} // namespace

void RunDepthLadder(const std::set<uint16_t>& depths, bool skipKnownMoves, const TLadderHooks& hooks,
                    uint8_t& found, TMoveList& result, std::wstring& answer) {
    TDepthLadder ladder(result, answer, found);
    for (uint16_t d : depths) {
        if (!LadderMayContinue(hooks, found)) break;
        hooks.m_fnSetDepth(d);
        if (d <= 1 || skipKnownMoves) continue;
        for (const TLadderMove& known : hooks.m_fnKnownMoves(d)) {
            if (!ladder.AddKnownMove(known.m_Move, d, known.m_sText)) continue;
            if (hooks.m_fnFoundSoFar && hooks.m_fnAllSolutions()) hooks.m_fnFoundSoFar(known);
        }
    }
    for (uint16_t d : depths) {
        if (!LadderMayContinue(hooks, found)) break;
        hooks.m_fnSetDepth(d);
        bool searchFound = false;
        const std::vector<TLadderMove> keys = hooks.m_fnSearch(d, searchFound);
        if (searchFound) found = 1;
        for (const TLadderMove& key : keys)
            ladder.AddSearchedMove(key.m_Move, d, key.m_sText);
    }
}

} // namespace solve::played
