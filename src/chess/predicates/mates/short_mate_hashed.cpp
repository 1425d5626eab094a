#include "chess/predicates/mates/short_mate_hashed.h"

#include "chess/predicates/mates/forcing_short_mates.h"
#include "chess/predicates/mates/short_search_register.h"

bool FindShortMateHashed(TChessboard& node) {
    if (node.m_pPrev && IsShortRegisterGateOpen(node, TQuickerMateGate::ExtraMoves) && IsRegisterSafeNode(node)) {
        TShortResult known;
        if (LookUpShortResult(node, known)) {
            if (known.m_nMate >= 1 && known.m_nMate <= 9) return true;
            if (known.m_nNoMate >= 9) return false;
        }
    }
    return RunShortMateHashedSearch(node);
}
