#include "search/heuristics/special_heuristics_names.h"

#include "chess/board/board.h"

const char* GetSpecialHeuristicName(uint32_t bit) {
    switch (bit) {
    case SH_AREKINGSNEAR: return "SH_AREKINGSNEAR";
    case SH_SWEEPINGWHITEROOK: return "SH_SWEEPINGWHITEROOK";
    case SH_KEEPKINGONTHEEDGE: return "SH_KEEPKINGONTHEEDGE";
    case SH_ONECOLORPLAYPOSSIBLE: return "SH_ONECOLORPLAYPOSSIBLE";
    case SH_ZUGZWANGTRIANGLES: return "SH_ZUGZWANGTRIANGLES";
    case SH_DONTLEAVEMAINDIAGONAL: return "SH_DONTLEAVEMAINDIAGONAL";
    case SH_KEEPKINGWITHINEXTEDGE: return "SH_KEEPKINGWITHINEXTEDGE";
    case SH_DONTLETFIGUREUNBLOCK: return "SH_DONTLETFIGUREUNBLOCK";
    case SH_FINDFORCEDMATE: return "SH_FINDFORCEDMATE";
    case SH_DONTRECEDEBLACKKING: return "SH_DONTRECEDEBLACKKING";
    case SH_DONTLETPROMOTEDQUEENMOVE: return "SH_DONTLETPROMOTEDQUEENMOVE";
    case SH_KEYLINE: return "SH_KEYLINE";
    case SH_KEYDIAGONAL: return "SH_KEYDIAGONAL";
    case SH_SAVEQUEENROOK: return "SH_SAVEQUEEN/ROOK";
    case SH_DONTLOSEANYFIGURES: return "SH_DONTLOSEANYFIGURES";
    case SH_DONTLETBLACKQUEENCHECKTWICE: return "SH_DONTLETBLACKQUEENCHECKTWICE";
    case SH_USEBLOCKBLACKPAWNSLEVEL: return "SH_USEBLOCKBLACKPAWNSLEVEL";
    case SH_KEYSQUARE: return "SH_KEYSQUARE";
    case SH_ASSERTBLACKKINGSURROUNDED: return "SH_ASSERTBLACKKINGSURROUNDED";
    case SH_SINGLEQUEENMATE: return "SH_SINGLEQUEENMATE";
    case SH_3MOVESTOMATE: return "SH_3MOVESTOMATE";
    case SH_KEYWHITEFIGURE: return "SH_KEYWHITEFIGURE";
    case SH_CAPTUREKNIGHT: return "SH_CAPTUREKNIGHT";
    case SH_SKIPWORSTWHITEMOVES: return "SH_SKIPWORSTWHITEMOVES";
    case SH_DONTLETPROMOTEDFIGUREMOVE: return "SH_DONTLETPROMOTEDFIGUREMOVE";
    case SH_KEEPKINGNEARCORNER: return "SH_KEEPKINGNEARCORNER";
    case SH_SEASNAKE: return "SH_SEASNAKE";
    case SH_REDUCTIONTOGLOBREGPOS: return "SH_REDUCTIONTOGLOBREGPOS";
    case SH_ZUGZWANG: return "SH_ZUGZWANG";
    default: return "...";
    }
}

std::string GetSpecialHeuristicsText(const TChessboard& node) {
    // interim: parameter texts and solve-mode notes come with the heuristics' texts.
    std::string text;
    for (int b = 0; b < 32; ++b) {
        uint32_t mask = uint32_t(1) << b;
        if (!(node.m_nHeuristics & mask)) continue;
        if (!text.empty()) text += ", ";
        text += GetSpecialHeuristicName(mask);
    }
    return text;
}
