// The bits of the special-heuristics flag word and their names.
#pragma once
#include <cstdint>
#include <string>

struct TChessboard;

enum : uint32_t {
    SH_AREKINGSNEAR = 0x1,
    SH_SWEEPINGWHITEROOK = 0x2,
    SH_KEEPKINGONTHEEDGE = 0x4,
    SH_ONECOLORPLAYPOSSIBLE = 0x8,
    SH_ZUGZWANGTRIANGLES = 0x10,
    SH_DONTLEAVEMAINDIAGONAL = 0x20,
    SH_KEEPKINGWITHINEXTEDGE = 0x40,
    SH_DONTLETFIGUREUNBLOCK = 0x80,
    SH_FINDFORCEDMATE = 0x200,
    SH_DONTRECEDEBLACKKING = 0x400,
    SH_DONTLETPROMOTEDQUEENMOVE = 0x800,
    SH_KEYLINE = 0x1000,
    SH_KEYDIAGONAL = 0x2000,
    SH_SAVEQUEENROOK = 0x4000,
    SH_DONTLOSEANYFIGURES = 0x8000,
    SH_DONTLETBLACKQUEENCHECKTWICE = 0x10000,
    SH_USEBLOCKBLACKPAWNSLEVEL = 0x20000,
    SH_KEYSQUARE = 0x40000,
    SH_ASSERTBLACKKINGSURROUNDED = 0x80000,
    SH_SINGLEQUEENMATE = 0x100000,
    SH_3MOVESTOMATE = 0x200000,
    SH_KEYWHITEFIGURE = 0x400000,
    SH_CAPTUREKNIGHT = 0x800000,
    SH_SKIPWORSTWHITEMOVES = 0x1000000,
    SH_DONTLETPROMOTEDFIGUREMOVE = 0x2000000,
    SH_KEEPKINGNEARCORNER = 0x4000000,
    SH_SEASNAKE = 0x8000000,
    SH_REDUCTIONTOGLOBREGPOS = 0x40000000,
    SH_ZUGZWANG = 0x80000000,
};

// The "SH_" name of one bit; "..." for 0, a combination of bits and the
// three bits without a name. The text is static.
const char* GetSpecialHeuristicName(uint32_t bit);

// The active heuristics of the node as one line of text.
// interim: only the names of the active bits joined by ", "; the parameter
// texts, the strict-edge renaming and the two solve-mode notes are missing.
std::string GetSpecialHeuristicsText(const TChessboard& node);
