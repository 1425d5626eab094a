#include "solver/root/global_root_probe.h"

#include <mutex>

#include "chess/board/board.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/mobility/blocked.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"
#include "services/options.h"

namespace {

enum class TRule : uint8_t { None, Lookup, Fallback };

bool LastMoveWasCapture(const TChessboard& node) {
    const TChessboard* parent = node.m_pPrev;
    const TMove& m = node.m_LastMove;
    return parent && m.to < 64 && m.from != m.to && parent->m_aBoard[m.to] != EMPTY;
}

TRule ChooseRule(TChessboard& root, TRootProbeForm form) {
    const int p = root.m_nPlies;
    const bool noRatio = MaxMemRatioForPrecalculatedData.load(std::memory_order_relaxed) == 0;
    if (form == TRootProbeForm::Driver && (p < 11 || noRatio)) return TRule::None;
    if (form == TRootProbeForm::B && p < 11) return TRule::Fallback;
    if (noRatio) return TRule::Fallback;
    int n = 0;
    for (int i = 0; i < 10; ++i) n += root.m_aPieceCounts[i];
    if (n == 0) return TRule::None;
    if (n <= 5) return TRule::Lookup;
    const bool atRoot = p == root.m_nRootPlies;
    if (!(root.m_nHeuristics & SH_SINGLEQUEENMATE)) {
        const bool promotion = (root.m_LastMove.promo & PROMO_KIND_MASK) != 0;
        if (!atRoot && !LastMoveWasCapture(root) && !promotion) return TRule::Fallback;
        // Either form; the root-move workers' own wording (the lifted-queen
        // test in the pawn-below form, failing that the whole-file form) gives
        // the same answer with the 11 plies the workers' form needs.
        if (!IsSingleQueenPosition(root, 0) && !IsSingleQueenPosition(root, 1)) return TRule::Fallback;
    }
    if (atRoot) return TRule::Lookup;
    if (!root.m_aPieceCounts[CNT_WQ]) return TRule::None;
    const TSearchData& sd = *root.m_pSearchData;
    if (LastMoveWasCapture(root) && CaptureBreaksBlockade(sd, root.m_LastMove.to)) return TRule::None;
    return TRule::Lookup;
}

// The loaded-only form: a type loaded as a plain table in memory counts.
TGlobalRegisterUse Fallback(TChessboard& root) {
    if (root.m_nPlies < 3 || (root.m_nPlies < 5 && !root.m_aPieceCounts[CNT_WQ])) return {};
    return TGlobalRegisterUse(AcquireGlobalRegisterLoadedInMemory(root));
}

TGlobalRegisterUse Probe(TChessboard& root, TRootProbeForm form) {
    switch (ChooseRule(root, form)) {
    case TRule::None:
        return {};
    case TRule::Fallback:
        return Fallback(root);
    case TRule::Lookup:
        break;
    }
    TGlobalRegisterUse reg(form == TRootProbeForm::B ? GetGlobalRegisterForSearch(root)
                                                     : GetGlobalRegisterForPosition(root));
    if (!reg) return Fallback(root);
    if (form != TRootProbeForm::A && reg.Get()->IsDiskBased() && root.m_nPlies < 13) return {};
    return reg;
}

} // namespace

TGlobalRegisterUse ProbeRootInGlobalRegister(TChessboard* root, TRootProbeForm form) {
    TGlobalRegisterUse reg = Probe(*root, form);
    if (reg)
        root->m_nFlags112 |= F112_GLOBAL_REGISTER;
    else
        root->m_nFlags112 &= uint16_t(~F112_GLOBAL_REGISTER);
    return reg;
}
