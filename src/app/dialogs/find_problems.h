// Finding problems in the open collection: the criteria, the search over the
// problems (description text or regular expression, FEN placement or position
// identifier with similar positions as a second pass, tags, stipulation, piece
// counts, the black king on the edge, unsolved problems, and the special
// heuristics a solve would use), the record of the last search, the find
// dialog that keeps the criteria between openings, and the navigation among
// the matches (first, next, previous, similar positions).
#pragma once
#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/dialog_model.h"

namespace dialogs {

// The twelve count ranges, in the order of the dialog and the criteria lines.
enum TFindRange : int {
    kRangePieces, kRangeFigures, kRangeWhitePieces, kRangeBlackPieces, kRangeWhiteFigures, kRangeBlackFigures,
    kRangeMajors, kRangeWhiteMajors, kRangeBlackMajors, kRangePawns, kRangeWhitePawns, kRangeBlackPawns,
    kRangeCount
};

struct TFindCriteria {
    std::string m_sText; // description text, FEN or position identifier (UTF-8)
    bool m_bCaseSensitive = false;
    bool m_bRegex = false;
    int16_t m_nStipulationFrom = 1, m_nStipulationTo = 300;
    uint8_t m_aRanges[kRangeCount][2] = {{3, 64}, {2, 64}, {2, 63}, {1, 63}, {1, 63}, {1, 63},
                                         {0, 62}, {0, 62}, {0, 62}, {0, 62}, {0, 62}, {0, 62}};
    bool m_bBlackKingOnEdge = false;
    bool m_bUnsolvedOnly = false;
    std::string m_sFen;             // a placement to be matched exactly
    std::set<std::string> m_Tags;   // every one must be present
    uint32_t m_nHeuristic = 0;      // one special-heuristics bit, 0 none
    int8_t m_chForcedMateVariant = 0;
    uint8_t m_nKingMoveVariant = 0;
    bool m_bRelaxedHeuristics = false;
    bool m_bForcedSafeModeOnly = false;
    bool m_bSimilarOnly = false;
};
// The default of one range.
std::pair<uint8_t, uint8_t> DefaultFindRange(int range);

// The record of the last search.
struct TFindResults {
    std::set<int32_t> m_Matches;
    std::vector<std::string> m_CriteriaLines;
    uint64_t m_nIndex = 0;
    uint8_t m_nSimilarState = 0; // 0 normal, 1 only similar positions (not yet announced), 2 announced
    std::string m_sError;
    // Empties the matches, the similar state and the error; the lines and the index stay.
    void Clear() {
        m_Matches.clear();
        m_nSimilarState = 0;
        m_sError.clear();
    }
};
TFindResults& FindResults();
// Set while a search runs; clearing it (Stop) skips the remaining problems.
extern std::atomic<bool> g_bFindRunning;

// Tests every problem of the open collection and records the matches.
// Throws std::regex_error for a pattern that does not compile.
void SearchProblems(const TFindCriteria& criteria);

// The solver's root pre-analysis on one problem's start position: its
// heuristics word and safe flag; forcedMate and kingMove receive the variants.
// {0, 0} for an id not in the collection (the out values stay).
std::pair<uint32_t, uint8_t> PreanalyseProblemHeuristics(int32_t id, bool releaseMemory, int8_t& forcedMate,
                                                         uint8_t& kingMove);
// One relaxation step: the new word and the time-dependent mark; {0, 0} when none is left.
std::pair<uint32_t, uint8_t> RelaxProblemHeuristics(int32_t id, int8_t& forcedMate);

// The message of a count range out of its limits, and the information box of the find.
std::string FindRangeMessageText(int range);
void ShowFindInformation(const std::string& text);

// The progress line of the find dialog while it searches by heuristics.
void ShowFindProgress(double fraction, int32_t matches);

// The find dialog; its criteria are kept between openings (FindDialogCriteria).
TDialogModel MakeFindDialog();
TFindCriteria& FindDialogCriteria();
int ShowFindDialog();

// Moves to a match and writes the step into the status line; false when it
// did not move (the error, or no match in that direction, is shown).
bool GoToFoundProblem(bool first, bool backward, bool quiet);
// Searches positions like the one shown (the problem itself left out).
void FindSimilarPositions();

} // namespace dialogs
