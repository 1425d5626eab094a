#include "problems/variants.h"

#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "problems/problem.h"

namespace {

// The moves of the line to the node, oldest first.
std::vector<TMove> PlayedLine(const TChessboard* node) {
    std::vector<TMove> line;
    for (const TChessboard* n = node; n && n->m_pPrev; n = n->m_pPrev)
        line.push_back(n->m_LastMove);
    return {line.rbegin(), line.rend()};
}

} // namespace

const wchar_t* MainVariantName(int languageId) {
    switch (languageId) {
    case 0:
        return L"Wariant g\u0142\u00f3wny";
    case 2:
        return L"\u041e\u0441\u043d\u043e\u0432\u043d\u0438\u0439 \u0432\u0430\u0440\u0456\u0430\u043d\u0442";
    default:
        return L"Main variant";
    }
}

uint16_t CountVariantAgreement(const TChessboard* node, const std::vector<TMove>& movesAfter,
                               const TProblemVariant& variant) {
    const std::vector<TMove> played = PlayedLine(node);
    const auto& moves = variant.m_vMoves;
    size_t i = 0;
    for (; i < played.size(); ++i)
        if (i >= moves.size() || !IsSameMove(moves[i].m_Move, played[i])) return uint16_t(i);
    for (auto it = movesAfter.rbegin(); it != movesAfter.rend() && i < moves.size(); ++it, ++i)
        if (!IsSameMove(moves[i].m_Move, *it)) break;
    return uint16_t(i);
}

TProblemVariant* TChessProblem::FindMainVariant() {
    auto it = m_mapVariants.find(MainVariantName(LanguageId()));
    return it == m_mapVariants.end() ? nullptr : &it->second;
}

uint16_t TChessProblem::GetMainVariantAgreement(const TChessboard* node,
                                                const std::vector<TMove>& movesAfter) {
    const TProblemVariant* main = FindMainVariant();
    return main ? CountVariantAgreement(node, movesAfter, *main) : 0;
}

uint16_t TChessProblem::FindBestAgreeingVariant(const TChessboard* node, const std::vector<TMove>& movesAfter,
                                                TProblemVariant** best) {
    uint16_t most = 0;
    for (auto& [name, variant] : m_mapVariants) {
        uint16_t count = CountVariantAgreement(node, movesAfter, variant);
        if (count > most) {
            most = count;
            if (best) *best = &variant;
        }
    }
    return most;
}

bool TChessProblem::IsMainVariantShown() {
    const TProblemVariant* main = FindMainVariant();
    const TChessboard* shown = m_pCurrentNode;
    if (!main || !shown || !m_pBoard || shown == m_pBoard) return false;
    if (main->m_vMoves.size() + shown->m_nPlies != m_pBoard->m_nPlies) return false;
    const TChessboard* n = shown;
    for (size_t i = main->m_vMoves.size(); i-- > 0;) {
        if (!n || !IsSameMove(n->m_LastMove, main->m_vMoves[i].m_Move)) return false;
        n = n->m_pPrev;
    }
    return true;
}

void TChessProblem::GroupVariantsAlongLine(const TChessboard* shown, TVariantsByNode& divergingAt,
                                           TVariantsByNode& aliveAt, TVariantsByText& byNextMove) {
    std::vector<const TChessboard*> nodes; // the shown node up to the root's child, newest first
    const TChessboard* root = shown;
    for (const TChessboard* n = shown; n && n->m_pPrev; n = n->m_pPrev) {
        nodes.push_back(n);
        root = n->m_pPrev;
    }
    TVariantSet alive;
    for (const auto& [name, variant] : m_mapVariants)
        alive.insert(&variant);

    const size_t plies = nodes.size();
    for (size_t b = 0; b < plies && !alive.empty(); ++b) {
        const TChessboard* child = nodes[plies - 1 - b];
        const TChessboard* before = b == 0 ? root : nodes[plies - b];
        const TMove& played = child->m_LastMove;
        TVariantSet diverging;
        for (const TProblemVariant* v : alive)
            if (b < v->m_vMoves.size() && !IsSameMove(v->m_vMoves[b].m_Move, played)) diverging.insert(v);
        if (diverging.empty()) continue;
        aliveAt[before] = alive;
        for (const TProblemVariant* v : diverging) {
            divergingAt[before].insert(v);
            alive.erase(v);
        }
    }

    byNextMove.clear();
    for (const TProblemVariant* v : alive)
        if (plies < v->m_vMoves.size()) byNextMove[v->m_vMoves[plies].m_sText].insert(v);
    if (byNextMove.size() < 2) byNextMove.clear();
}

bool MirrorVariant(TProblemVariant& variant) {
    auto& moves = variant.m_vMoves;
    for (size_t i = 0; i < moves.size(); ++i) {
        TVariantMove& entry = moves[i];
        if (!entry.m_sText.empty() && entry.m_sText[0] == '0') {
            moves.resize(i);
            return false;
        }
        // Only the file letters change: a capture mark "x" or a piece letter stays.
        for (char& c : entry.m_sText)
            if (c >= 'a' && c <= 'h') c = char('a' + 'h' - c);
        auto mirror = [](uint8_t square) { return uint8_t((square & ~7) | (7 - (square & 7))); };
        entry.m_Move.from = mirror(entry.m_Move.from);
        entry.m_Move.to = mirror(entry.m_Move.to);
    }
    return true;
}

bool MirrorAllVariants(std::map<std::wstring, TProblemVariant>& variants) {
    bool all = true;
    for (auto& [name, variant] : variants)
        all = MirrorVariant(variant) && all;
    return all;
}
