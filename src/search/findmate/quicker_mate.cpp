#include "search/findmate/quicker_mate_impl.h"

template bool LookForQuickerMate<1>(TChessboard*);
template bool LookForQuickerMate<3>(TChessboard*);
template bool LookForQuickerMate<5>(TChessboard*);
template bool LookForQuickerMate<7>(TChessboard*);
template bool LookForQuickerMate<9>(TChessboard*);
template bool LookForQuickerMate<11>(TChessboard*);
template bool LookForQuickerMate<13>(TChessboard*);
template bool LookForQuickerMate<15>(TChessboard*);
template bool LookForQuickerMate<17>(TChessboard*);
template bool LookForQuickerMate<19>(TChessboard*);
template bool LookForQuickerMateOneBudget<>(TChessboard*);

namespace {
int8_t NamingAttacker(TChessboard* node, bool probeRegister) {
    return FindMateLevel<0, false, true>(node, probeRegister);
}
} // namespace

bool LookForQuickerMateNamingMove5(TChessboard* node) {
    return LookForQuickerMate<5, &NamingAttacker>(node);
}
template bool LookForQuickerMateWithinBudgetRule<>(TChessboard*, int*);

namespace {
template <int Variant> int8_t AnalysisAttacker(TChessboard* node, bool probeRegister) {
    return FindMateLevel<Variant, false>(node, probeRegister);
}
template <int Variant> bool AnalysisTempo(TChessboard* node) {
    return TryPinnedRookTempo<Variant>(node);
}
} // namespace

template <int Variant> bool LookForBoundedQuickerMate(TChessboard* node) {
    return LookForBoundedQuickerMateWith<Variant, AnalysisAttacker<Variant>, AnalysisTempo<Variant>>(node);
}
template bool LookForBoundedQuickerMate<1>(TChessboard*);
template bool LookForBoundedQuickerMate<2>(TChessboard*);

bool LookForQuickerMateByDepth(TChessboard* node, uint16_t budget) {
    static constexpr bool (*kMembers[9])(TChessboard*) = {
        LookForQuickerMate<1>,  LookForQuickerMate<3>,  LookForQuickerMate<5>,
        LookForQuickerMate<7>,  LookForQuickerMate<9>,  LookForQuickerMate<11>,
        LookForQuickerMate<13>, LookForQuickerMate<15>, LookForQuickerMate<17>};
    if (budget == 0 || budget > 18) return false;
    return kMembers[(budget - 1) / 2](node);
}
