#include "problems/special_heuristics_names.h"

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "problems/problem.h"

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

std::string Square2String(uint8_t square, const char* alternative) {
    if (square >= 64) return alternative ? std::string(alternative) : std::string();
    std::string text(1, char('A' + FileOf(square)));
    text += char('1' + RankOf(square));
    return text;
}

namespace {

// Appends an item, preceded by a comma when the text is not empty.
void AppendItem(std::string& text, const std::string& item) {
    if (!text.empty()) text += ',';
    text += item;
}

// The relaxation group shared by the two edge heuristics; the corner item
// belongs to the extended edge only.
void AppendRelaxationGroup(std::string& text, const TSearchData& sd, bool withCorner) {
    if (sd.m_nWithinEdgeC)
        AppendItem(text, "C" + std::to_string(sd.m_nWithinEdgeC) + (sd.m_bWithinEdgeCPlain ? "" : "f"));
    if (sd.m_bWithinEdgeA) AppendItem(text, "A");
    if (sd.m_nWithinEdgeD) {
        AppendItem(text, "D" + std::to_string(sd.m_nWithinEdgeD));
        text += ",M" + std::to_string(uint16_t(sd.m_shEdgeLeavePly));
    }
    if (withCorner && sd.m_bEdgeInclCorner) AppendItem(text, "incl.corner");
    if (sd.m_bWithinEdgeStrict) AppendItem(text, "strict");
}

} // namespace

std::string GetSpecialHeuristicParams(uint32_t bit, const TChessboard* node) {
    if (!node || !node->m_pSearchData) return {};
    const TSearchData& sd = *node->m_pSearchData;
    const TChessProblem* problem = node->m_pProblem;
    std::string text;
    switch (bit) {
    case SH_KEEPKINGONTHEEDGE:
        if (sd.m_bEdgeStrict) text = sd.m_bEdgeAlmostStrict ? "ALMOST_STRICT" : "STRICT";
        if (sd.m_bEdgeInclCorner) AppendItem(text, "incl.corner");
        if ((sd.m_bWithinEdgeA || sd.m_nWithinEdgeC || sd.m_nWithinEdgeD) && !sd.m_bWithinEdgeNoParams) {
            // After the strictness the group stands behind two commas.
            if (sd.m_bEdgeStrict) text += ',';
            AppendRelaxationGroup(text, sd, false);
        }
        break;
    case SH_KEEPKINGWITHINEXTEDGE:
        AppendRelaxationGroup(text, sd, true);
        break;
    case SH_ONECOLORPLAYPOSSIBLE:
        switch (node->m_nColorPlay & 3) {
        case 1:
            text = "WhiteSquaresOnly";
            break;
        case 2:
            text = "BlackSquaresOnly";
            break;
        case 3:
            text = "SeparatedBlackBishop";
            break;
        default:
            break;
        }
        break;
    case SH_DONTLEAVEMAINDIAGONAL:
        if (sd.m_nMainDiagonalSquare != 255) text = Square2String(sd.m_nMainDiagonalSquare);
        break;
    case SH_DONTLETFIGUREUNBLOCK:
        if (sd.m_bUnblockEff) text = "EFF";
        for (int i = 0; i < int8_t(sd.m_nUnblockFigures) && i < 8; ++i) {
            if (i > 0 || sd.m_bUnblockEff) text += ',';
            text += Square2String(sd.m_aUnblockSquares[i]);
        }
        break;
    case SH_FINDFORCEDMATE: {
        static const char* const kModes[10] = {"",   "",    "CheckOnly", "#1", "#1+",
                                               "#2", "#2+", "#3",        "#4", "#5"};
        if (sd.m_nFFMMode < 10) text = kModes[sd.m_nFFMMode];
        if (sd.m_bFFMPreliminary) text += "-Preliminary";
        if (sd.m_bFFMCustom) text += "-Custom";
        break;
    }
    case SH_DONTLETPROMOTEDQUEENMOVE:
    case SH_DONTLETPROMOTEDFIGUREMOVE:
        if (sd.m_bPromotedPieceStrict) text = "strict";
        break;
    case SH_KEYLINE:
        if (problem && problem->m_chKeyLineFile >= 0)
            text = std::string(1, char('A' + problem->m_chKeyLineFile));
        break;
    case SH_KEYDIAGONAL:
        if (problem) {
            const uint16_t squares = uint16_t(problem->m_shKeyDiagonal);
            text = Square2String(uint8_t(squares)) + "-" + Square2String(uint8_t(squares >> 8));
        }
        break;
    case SH_DONTLOSEANYFIGURES:
        if (sd.m_nDontLoseFiguresMode == 1)
            text = "incl.pawns";
        else if (sd.m_nDontLoseFiguresMode >= 2)
            text = "incl.pawnsBeforePromo";
        break;
    case SH_KEYSQUARE:
        text = Square2String(sd.m_chKeySquare);
        break;
    case SH_KEYWHITEFIGURE:
        text = Square2String(sd.m_nKeyWhiteFigureSquare);
        break;
    case SH_ASSERTBLACKKINGSURROUNDED:
        if (sd.m_bSurroundedStrict) text = "strict";
        break;
    case SH_KEEPKINGNEARCORNER: {
        const int n = sd.m_nNearCornerParam;
        text = n > 0 ? std::to_string(n) + "S" : std::to_string(-n) + "M";
        break;
    }
    case SH_SEASNAKE:
        text = Square2String(sd.m_SeaSnake.m_chApproachSquare) + "," +
               Square2String(sd.m_SeaSnake.m_chTurnBackSquare);
        // The count of the description: the squares of the pendulum bishop's region.
        if (int8_t(sd.m_SeaSnake.m_nPendulumSquares) > 0)
            text += "," + std::to_string(int(sd.m_SeaSnake.m_nPendulumSquares));
        break;
    default:
        break;
    }
    return text;
}

void GetSpecialHeuristicSet(uint32_t word, std::set<uint32_t>& set) {
    set.clear();
    for (int b = 0; b < 32; ++b)
        if (word & (uint32_t(1) << b)) set.insert(uint32_t(1) << b);
}

std::string GetSpecialHeuristicsText(const TChessboard& node) {
    std::set<uint32_t> masks;
    GetSpecialHeuristicSet(node.m_nHeuristics, masks);
    std::string text;
    for (const uint32_t mask : masks) {
        const std::string params = GetSpecialHeuristicParams(mask, &node);
        std::string item = GetSpecialHeuristicName(mask);
        if (!params.empty()) item += "(" + params + ")";
        // The strict forms of the edge heuristic read better under their own names.
        if (item == "SH_KEEPKINGONTHEEDGE(strict)" || item == "SH_KEEPKINGONTHEEDGE(STRICT)")
            item = "SH_DONTLETKINGMOVE";
        else if (item == "SH_KEEPKINGONTHEEDGE(ALMOST_STRICT)")
            item = "SH_DONTLETKINGMOVE(excptns)";
        if (!text.empty()) text += ", ";
        text += item;
    }
    const bool quickModeOff = node.m_pProblem && node.m_pProblem->m_bSafeMode.load(std::memory_order_relaxed);
    if (node.m_nRelaxStage < 2 && !quickModeOff) {
        if (!text.empty()) text += ", ";
        text += " QuickMode";
    }
    if (!node.m_pSearchData || !node.m_pSearchData->m_bApplyDLFUDynamically) text += " (CannotApplyDLFUDynamically)";
    return text;
}
