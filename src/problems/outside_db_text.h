// Problem texts pasted from the web pages of outside chess-problem
// databases: the lines are examined one by one for a database reference,
// the stipulation, authors, year, an award and a FEN placement.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "chess/board/board.h"

struct TDatabaseProblemInfo {
    std::string m_sFen;         // the placement line, in the legacy code page
    std::wstring m_sAuthors;    // joined with ", "
    int32_t m_nYear = 0;        // 0 none
    int32_t m_nPrize = 0;       // 0 none, 1 first, 2 second, 3 third prize or place
    std::wstring m_sReferences; // joined with ", "
    int32_t m_nMoves = 0;       // the directmate's n; 0 none
    bool m_bFound = false;      // something was recognised
};

TDatabaseProblemInfo ParseDatabaseText(const std::wstring& text);
// Applies the findings to the node and its problem: the stipulation, the
// description (authors, year, references), the award tag and the position.
// Everything is checked before anything changes: a stipulation beyond the
// node stack or a placement that is no position is refused with an error.
void ApplyDatabaseInfo(TChessboard& node, const TDatabaseProblemInfo& info);

// A piece placement: up to the first character that is none of '/', a letter
// or a digit 1-9, exactly 7 '/', one 'K', one 'k' and 64 squares.
bool LooksLikeFenPlacement(const std::wstring& line);
// The reference at the end of the first line ("P" and digits, digits as "Y"
// and digits, or "M" and the identifier of a line ending in a FEN in brackets).
std::optional<std::wstring> ExtractFirstLineReference(const std::wstring& line);
// "Albrecht: x" gives "Ax", "PDB: x" gives "x", "Meson: x" gives "Mx".
std::optional<std::wstring> ExtractDatabaseReference(const std::wstring& line);
// The index of the first year-like match at or after `start` (a blank, '|',
// '(' or '/', then '1', '|' or '2' and three digits); npos when none.
size_t FindYearPosition(const std::wstring& line, size_t start);
// The word after the first ':' (the whole line without one), leading spaces skipped.
std::wstring TextAfterColon(const std::wstring& line);
