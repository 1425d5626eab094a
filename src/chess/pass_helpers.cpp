#include "chess/pass_helpers.h"

#include "chess/mate_in_one.h"
#include "chess/nullmove.h"
#include "chess/predicates_mate_in_two.h"
#include "solver/search_data.h"

namespace {

TChessboard& PassedCopy(TChessboard& node) {
    TChessboard& child = *NextStackRecord(node);
    child = node;
    child.m_pPrev = &node;
    MakeBlackNullMove(child);
    return child;
}

} // namespace

bool PassAndTestMateInOne(TChessboard& node) { return IsMateInOne(PassedCopy(node)) != 0; }

bool PassAndTestMateInOneIfStuck(TChessboard& node) {
    if (node.m_chBlackCheck != -1) return false;
    return PassAndTestMateInOne(node);
}

bool PassAndTestMateInTwo(TChessboard& node) {
    if (node.m_chBlackCheck != -1) return false;
    TChessboard& child = PassedCopy(node);
    if (IsMateInOne(child)) return true;
    if (child.m_nPlies <= 1) return false;
    if (child.m_nPlies <= 3) return FindMateInTwoCached(child) != 0;
    TChessboard& grandchild = *NextStackRecord(child);
    grandchild = child;
    grandchild.m_nPlies = 3;
    grandchild.m_pPrev = &node;
    return FindMateInTwoCached(grandchild) != 0;
}
