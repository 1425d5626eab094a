// Variants: named lines of moves saved with a problem; the one under the
// current language's reserved name is the main variant.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "chess/notation/move.h"

struct TChessboard;

struct TVariantMove {
    TMove m_Move;
    std::string m_sText;     // as written in the file
    std::wstring m_sComment; // may be empty
};

struct TProblemVariant {
    std::wstring m_sName;               // the same as its key in the problem's map
    std::vector<TVariantMove> m_vMoves; // ply 0 = White's first move from the start
};

// Variants ordered by name (as the problem's map orders them).
struct TVariantNameLess {
    bool operator()(const TProblemVariant* a, const TProblemVariant* b) const {
        return a->m_sName < b->m_sName;
    }
};
using TVariantSet = std::set<const TProblemVariant*, TVariantNameLess>;
using TVariantsByNode = std::map<const TChessboard*, TVariantSet>;
using TVariantsByText = std::map<std::string, TVariantSet>;

// The reserved main-variant name of a language id (0 Polish, 2 Ukrainian, other English).
const wchar_t* MainVariantName(int languageId);

// How many leading moves of the variant agree with the line played to the
// node (walked up to the root) followed by the moves after it (the next move
// to replay is the last record).
uint16_t CountVariantAgreement(const TChessboard* node, const std::vector<TMove>& movesAfter,
                               const TProblemVariant& variant);

// Mirrors a variant left to right in place (files a-h, b-g, c-f, d-e swap in
// the squares and the texts). A castling ("0-0") cannot be mirrored: the
// variant is cut before it and the answer is false.
bool MirrorVariant(TProblemVariant& variant);
// Every variant of the map; true when all were mirrored whole.
bool MirrorAllVariants(std::map<std::wstring, TProblemVariant>& variants);
