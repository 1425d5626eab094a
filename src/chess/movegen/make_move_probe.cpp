#include "chess/movegen/make_move_probe.h"

#include <mutex>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move_material.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/mobility/blocked.h"

// Calls up: the move-maker's probe asks the global register.
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"

#include "services/options.h"

namespace {

void SetRegisterBit(TChessboard& b, bool on) {
    if (on) b.m_nFlags112 |= F112_GLOBAL_REGISTER;
    else b.m_nFlags112 &= uint16_t(~F112_GLOBAL_REGISTER);
}

// A register of the node's type is loaded, complete in memory and idle.
void LoadedTypeCheck(TChessboard& b) {
    if (b.m_nPlies < 3 || (b.m_nPlies < 5 && b.m_aPieceCounts[CNT_WQ] == 0)) {
        SetRegisterBit(b, false);
        return;
    }
    SetRegisterBit(b, IsGlobalRegisterLoadedInMemory(b));
}

bool SingleQueenMaterial(TChessboard& b, bool lookupForm, bool atRoot, bool captured, bool promoted) {
    if (b.m_nHeuristics & SH_SINGLEQUEENMATE) return true;
    if (!atRoot && !captured && !promoted) return false;
    const uint8_t* n = b.m_aPieceCounts;
    if (!b.WhiteToMove()) {
        // White has just moved.
        if (n[CNT_WQ] != 1 || n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] < 2) return false;
        if (lookupForm) {
            if (b.m_nPlies < 8) return false;
            return IsSingleQueenPatternWithoutQueen(b, false) || IsSingleQueenPatternWithoutQueen(b, true);
        }
        return IsSingleQueenPatternWithoutQueen(b, false) || IsSingleQueenPosition(b, 1);
    }
    // At the root (and after a Black move) either form. The root's second gate
    // and the fallback ordering ask the lifted-queen test in the pawn-below
    // form, then the whole-file form with the two-officer and one-queen guard:
    // with the plies the gate needs (11 or more) that is this same answer.
    return IsSingleQueenPosition(b, 0) || IsSingleQueenPosition(b, 1);
}

} // namespace

void ProbeGlobalRegisterAfterMoveInFull(TChessboard& b, TProbeVariant variant, bool bKeepKey) {
    TSearchData* sd = b.m_pSearchData;
    bool lookupForm = variant != TProbeVariant::RootUnnested && sd->m_nQuickerMateNesting != 0 &&
                      sd->m_shAdditionalMoves != 0;
    bool optionOn = MaxMemRatioForPrecalculatedData.load(std::memory_order_relaxed) != 0;

    auto finish = [&] {
        if (variant == TProbeVariant::SingleQueen && !bKeepKey) b.m_nSubproblemKey = GetSubproblemKey(b);
    };
    // The common case first: nothing below needs the material or the last move.
    if (!optionOn || (!lookupForm && b.m_nPlies < 11)) {
        LoadedTypeCheck(b);
        return finish();
    }
    uint8_t men = 0;
    for (uint8_t c : b.m_aPieceCounts) men = uint8_t(men + c);
    const TMove& last = b.m_LastMove;
    bool captured = b.m_pPrev && !last.IsNull() && b.m_pPrev->m_aBoard[last.to] != 0;
    bool promoted = last.Kind() != 0;
    bool atRoot = b.m_nPlies == b.m_nRootPlies;
    if (men == 0) {
        SetRegisterBit(b, false);
        return finish();
    }
    if (men > 5) {
        bool material = variant == TProbeVariant::SingleQueen ||
                        SingleQueenMaterial(b, lookupForm, atRoot, captured, promoted);
        if (!material) {
            LoadedTypeCheck(b);
            return finish();
        }
        // The blockade exclusion.
        if (!atRoot && (b.m_aPieceCounts[CNT_WQ] == 0 ||
                        (captured && CaptureBreaksBlockade(*sd, last.to)))) {
            SetRegisterBit(b, false);
            return finish();
        }
    }
    const bool rootGate = variant == TProbeVariant::Root || variant == TProbeVariant::RootUnnested;
    TGlobalRegister* reg =
        lookupForm || rootGate ? GetGlobalRegisterForPosition(b) : GetGlobalRegisterForSearch(b);
    if (!reg) {
        LoadedTypeCheck(b);
        return finish();
    }
    SetRegisterBit(b, lookupForm || !reg->IsDiskBased() || b.m_nPlies >= 13);
    GlobalRegisterList().TouchPosType(reg);
    finish();
}
