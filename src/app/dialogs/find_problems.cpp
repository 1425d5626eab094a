#include "app/dialogs/find_problems.h"

#include <cstdio>
#include <cwctype>
#include <regex>

#include "app/shell/commands/navigation.h"
#include "app/shell/commands/solve_services.h"
#include "app/shell/menu_state.h"
#include "app/shell/progress_state.h"
#include "app/shell/window_state.h"
#include "chess/board/board.h"
#include "chess/board/fen.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/position_id.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/predicates/move_lists/move_list_services.h"
#include "globalreg/store/register_list.h"
#include "platform/prompt.h"
#include "platform/system.h"
#include "platform/text_encoding.h"
#include "problems/position_similarity.h"
#include "problems/problem.h"
#include "problems/problem_collection.h"
#include "problems/root_move_solver.h"
#include "problems/special_heuristics_names.h"
#include "problems/tags.h"
#include "services/options.h"
#include "solver/relaxation/relaxation.h"
#include "solver/root/preanalysis.h"
#include "solver/root/root_moves.h"

namespace dialogs {

std::atomic<bool> g_bFindRunning{false};

namespace {

constexpr std::pair<uint8_t, uint8_t> kFindRangeDefaults[kRangeCount] = {
    {3, 64}, {2, 64}, {2, 63}, {1, 63}, {1, 63}, {1, 63}, {0, 62}, {0, 62}, {0, 62}, {0, 62}, {0, 62}, {0, 62}};

const char* const kRangeLines[kRangeCount] = {
    "Search by num.of pieces on board: from ",        "Search by num.of figures on board: from ",
    "Search by num.of white pieces on board: from ",  "Search by num.of black pieces on board: from ",
    "Search by num.of white figures on board: from ", "Search by num.of black figures on board: from ",
    "Search by num.of major figures on board: from ", "Search by num.of white major figures on board: from ",
    "Search by num.of black major figures on board: from ", "Search by num.of pawns on board: from ",
    "Search by num.of white pawns on board: from ",   "Search by num.of black pawns on board: from "};

} // namespace

std::string FindRangeMessageText(int range) {
    switch (range) {
    case kRangePieces:
        return Pick("Nieprawidłowy zakres ilości bierek na szachownicy.", "Improper number of pieces on chessboard.",
                    "Неправильний діапазон штук (фігур+пішаків) на дошці.");
    case kRangeFigures:
        return Pick("Nieprawidłowy zakres ilości figur na szachownicy.", "Improper number of figures on chessboard.",
                    "Недійсний діапазон для кількості фігур на дошці.");
    case kRangeWhitePieces:
        return Pick("Nieprawidłowy zakres ilości białych bierek na szachownicy.",
                    "Improper number of white pieces on chessboard.",
                    "Неправильна кількість білих штук (фігур+пішаків) на шаховій дошці.");
    case kRangeBlackPieces:
        return Pick("Nieprawidłowy zakres ilości czarnych bierek na szachownicy.",
                    "Improper number of black pieces on chessboard.",
                    "Неправильна кількість чорних штук (фігур+пішаків) на шаховій дошці.");
    case kRangeWhiteFigures:
        return Pick("Nieprawidłowy zakres ilości białych figur na szachownicy.",
                    "Improper number of white figures on chessboard.",
                    "Неправильна кількість білих фігур на шаховій дошці.");
    case kRangeBlackFigures:
        return Pick("Nieprawidłowy zakres ilości czarnych figur na szachownicy.",
                    "Improper number of black figures on chessboard.",
                    "Неправильна кількість чорних фігур на шаховій дошці.");
    case kRangeMajors:
        return Pick("Nieprawidłowy zakres ilości ciężkich figur na szachownicy.",
                    "Improper number of major figures on chessboard.",
                    "Неправильна кількість основних фігур на шаховій дошці.");
    case kRangeWhiteMajors:
        return Pick("Nieprawidłowy zakres ilości białych ciężkich figur na szachownicy.",
                    "Improper number of white major figures.", "Неправильна кількість білих основних фігур.");
    case kRangeBlackMajors:
        return Pick("Nieprawidłowy zakres ilości czarnych ciężkich figur na szachownicy.",
                    "Improper number of black major figures.", "Неправильна кількість чорних основних фігур.");
    case kRangePawns:
        return Pick("Nieprawidłowy zakres ilości pionków na szachownicy.", "Improper number of pawns on chessboard.",
                    "Неправильна кількість пішаків на шаховій дошці.");
    case kRangeWhitePawns:
        return Pick("Nieprawidłowy zakres ilości białych pionków na szachownicy.",
                    "Improper number of white pawns on chessboard.", "Неправильна кількість білих пішаків на шаховій дошці.");
    default:
        return Pick("Nieprawidłowy zakres ilości czarnych pionków na szachownicy.",
                    "Improper number of black pawns on chessboard.",
                    "Неправильна кількість чорних пішаків на шаховій дошці.");
    }
}

void ShowFindInformation(const std::string& text) {
    platform::ShowMessageBox(InformationCaption(), text, platform::MessageKind::Information);
}

namespace {

std::wstring UpperWide(std::wstring text) {
    for (wchar_t& c : text) c = wchar_t(std::towupper(wint_t(c)));
    return text;
}

std::string CutAtFirstBlank(const std::string& text) {
    const std::string trimmed = TrimLeadingSpaces(text);
    return trimmed.substr(0, trimmed.find(' '));
}

TChessProblem* FindProblemById(int32_t id) {
    auto& problems = shell::OpenCollection().m_mapProblems;
    auto it = problems.find(uint32_t(id));
    return it == problems.end() ? nullptr : it->second.get();
}

bool HeuristicAccepted(uint32_t word, uint32_t heuristic, int8_t forcedMate, uint8_t kingMove,
                       const TFindCriteria& c) {
    if ((word & heuristic) != heuristic) return false;
    if (heuristic == SH_FINDFORCEDMATE && forcedMate != c.m_chForcedMateVariant) return false;
    if (heuristic == SH_KEEPKINGONTHEEDGE && kingMove != c.m_nKingMoveVariant) return false;
    return true;
}

uint8_t KingMoveVariant(const TSearchData* data) {
    if (!data || data->m_bEdgeStrict == 0) return 0;
    return uint8_t(data->m_bEdgeStrict + data->m_bEdgeAlmostStrict);
}

} // namespace

std::pair<uint8_t, uint8_t> DefaultFindRange(int range) { return kFindRangeDefaults[range]; }

TFindResults& FindResults() {
    static TFindResults results;
    return results;
}

std::pair<uint32_t, uint8_t> PreanalyseProblemHeuristics(int32_t id, bool releaseMemory, int8_t& forcedMate,
                                                         uint8_t& kingMove) {
    TChessProblem* problem = FindProblemById(id);
    if (!problem) return {0, 0};
    TChessboard* start = problem->GetStartBoard();
    std::pair<uint32_t, uint8_t> result{0, 0};
    problem->m_pCurrentNode = start;
    if (problem == shell::CurrentProblem()) shell::SetShownBoard(start); // the window shows it from its start too
    if (start->m_chBlackCheck == -1) {
        problem->m_nControl.store(0);
        problem->m_TempRegister.SetCapacity(TemporaryRegisterCapacity(start->m_nRootPlies), true);
        if (TRootMoveSolver* solver = problem->RootSolver()) solver->ReleaseRootMoves();
        // A problem read from a file, or idle for a while, has given its node
        // stack back; the analysis needs one (the search takes it back after).
        problem->EnsureSearchData();
        start->m_nRelaxStage = 1;
        if (start->m_nPlies > 3) {
            // White's first moves as the solve's root lists them.
            TMove moves[kRootGenerationRoom];
            const uint8_t count = GenerateRootMoves(*start, moves);
            // Only the pre-analysis of the root moves: the problem's search data
            // and keys stay as they are, and nobody is asked to confirm the
            // heuristics of a search.
            const TPreanalysisCallback ask = problem->m_pfnOnPreanalysis;
            problem->m_pfnOnPreanalysis = nullptr;
            start->m_pSearchData->m_bWindowPreanalysis = 1;
            try {
                PreanalyseRootMoves(start, count, moves, nullptr);
            } catch (...) {
                start->m_pSearchData->m_bWindowPreanalysis = 0;
                problem->m_pfnOnPreanalysis = ask;
                throw;
            }
            start->m_pSearchData->m_bWindowPreanalysis = 0;
            problem->m_pfnOnPreanalysis = ask;
        }
        if (releaseMemory) {
            problem->m_TempRegister.Clear(0, false);
            UnloadRegisterParts(false);
        }
        result = {start->m_nHeuristics, problem->m_bSafeMode.load()};
    }
    if (const TSearchData* data = start->m_pSearchData) {
        forcedMate = int8_t(data->m_nVerifyHeuristics);
        kingMove = KingMoveVariant(data);
    }
    return result;
}

std::pair<uint32_t, uint8_t> RelaxProblemHeuristics(int32_t id, int8_t& forcedMate) {
    TChessProblem* problem = FindProblemById(id);
    if (!problem) return {0, 0};
    TChessboard* start = problem->GetStartBoard();
    const int8_t step = TryRelaxSpecialHeuristics(start);
    if (step == 0) return {0, 0};
    if (start->m_pSearchData) forcedMate = int8_t(start->m_pSearchData->m_nVerifyHeuristics);
    return {start->m_nHeuristics, uint8_t(uint8_t(step) & 0x80)};
}

void SearchProblems(const TFindCriteria& c) {
    const uint8_t savedQuickMode = QuickMode.load();
    if (c.m_bForcedSafeModeOnly) QuickMode = 1;
    struct TQuickModeRestore {
        uint8_t value;
        bool active;
        ~TQuickModeRestore() {
            if (active) QuickMode = value;
        }
    } restoreQuickMode{savedQuickMode, c.m_bForcedSafeModeOnly};

    if (FILE* heuristicsLog = std::fopen("SearchHeuristics.log", "wt")) std::fclose(heuristicsLog);
    FILE* log = std::fopen("SearchProblems.log", "wt");
    struct TLogClose {
        FILE*& file;
        ~TLogClose() {
            if (file) std::fclose(file);
        }
    } closeLog{log};

    TFindResults& results = FindResults();
    results.Clear();

    // What the search text is: a FEN placement, a position identifier or a description text.
    bool fenMode = false, idMode = false;
    std::string placement;
    int placementPieces = 0;
    uint8_t idSquares[64] = {};
    std::wstring wideText = platform::Utf8ToWide(c.m_sText);
    if (!c.m_sText.empty()) {
        if (IsValidFEN(c.m_sText)) {
            fenMode = true;
            placement = CutAtFirstBlank(c.m_sText);
            placementPieces = CountPlacementPieces(placement);
        } else {
            try {
                TChessboardId id;
                if (FromAlphanum6(id, CutAtFirstBlank(c.m_sText))) {
                    GetChessboard(id, idSquares);
                    idMode = true;
                }
            } catch (...) {
                idMode = false;
            }
        }
        if (!fenMode && !idMode && !c.m_bCaseSensitive) wideText = UpperWide(wideText);
    }
    auto flags = std::regex_constants::ECMAScript;
    if (!c.m_bCaseSensitive) flags |= std::regex_constants::icase;
    const std::wregex pattern(c.m_bRegex ? platform::Utf8ToWide(c.m_sText) : std::wstring(L".*"), flags);

    bool countsActive = false;
    for (int r = 0; r < kRangeCount; ++r)
        if (c.m_aRanges[r][0] != kFindRangeDefaults[r].first || c.m_aRanges[r][1] != kFindRangeDefaults[r].second)
            countsActive = true;

    std::vector<std::string> lines;
    if (c.m_bSimilarOnly) lines.push_back(Pick("Tylko podobne pozycje", "Similar positions only", "Тільки схожі позиції"));
    auto BuildLines = [&] {
        if (!c.m_sText.empty())
            lines.push_back(Pick("Poszukiwanie wg FEN lub z opisem zawierającym: ",
                                 "Search for problems by FEN or with description containing: ",
                                 "Пошук проблем за FEN або з описом, що містить: ") +
                            c.m_sText);
        if (!c.m_Tags.empty()) {
            std::string tags;
            for (const std::string& tag : c.m_Tags) tags += (tags.empty() ? "" : ", ") + tag;
            lines.push_back(Pick("Poszukiwanie problemów oznaczonych tagiem/etykietą: ",
                                 "Search for problems tagged/labelled with: ",
                                 "Пошук проблем, позначених тегами/мітками: ") +
                            tags);
        }
        if (!c.m_sFen.empty())
            lines.push_back(Pick("Poszukiwanie wg kodu FEN: ", "Search by FEN code: ", "Пошук за кодом ФЕН: ") + c.m_sFen);
        if (c.m_nStipulationFrom != 1 || c.m_nStipulationTo != 300)
            lines.push_back(Pick("Poszukiwanie wg warunku ilości posunięć: od #",
                                 "Search by stipulation (num.of moves) : from #",
                                 "Пошук за умовою (num.of ходів) : від #") +
                            std::to_string(c.m_nStipulationFrom) + " to #" + std::to_string(c.m_nStipulationTo));
        if (c.m_bBlackKingOnEdge)
            lines.push_back(Pick("Tylko gdy czarny król na bandzie", "Search positions when black king on band only",
                                 "Пошук позицій, коли чорний король знаходиться тільки на краю шахівниці"));
        if (c.m_bUnsolvedOnly)
            lines.push_back("Search for unsolved problems only (solved problems are marked with book(s) sign in the "
                            "left bottom corner)");
        for (int r = 0; r < kRangeCount; ++r)
            if (c.m_aRanges[r][0] != kFindRangeDefaults[r].first || c.m_aRanges[r][1] != kFindRangeDefaults[r].second)
                lines.push_back(kRangeLines[r] + std::to_string(c.m_aRanges[r][0]) + " to " +
                                std::to_string(c.m_aRanges[r][1]));
        if (c.m_nHeuristic != 0) {
            std::string line = "Search by the following heuristics:";
            for (int bit = 0; bit < 32; ++bit)
                if (c.m_nHeuristic & (1u << bit)) line += std::string(" ") + GetSpecialHeuristicName(1u << bit);
            lines.push_back(line);
        }
        if (c.m_bForcedSafeModeOnly) lines.push_back("Search positions with forced SafeMode only");
    };

    std::set<int32_t> matches;
    const bool heuristicsSearch = c.m_nHeuristic != 0 || c.m_bForcedSafeModeOnly;
    const TChessProblem* current = shell::CurrentProblem();
    uint64_t visited = 0;
    const size_t total = shell::OpenCollection().m_mapProblems.size();
    bool linesBuilt = false;
    bool secondPass = false;

    auto RunPass = [&](int tolerance) {
        visited = 0;
        for (auto& [id, owned] : shell::OpenCollection().m_mapProblems) {
            if (!g_bFindRunning.load()) return;
            ++visited; // every problem of the pass, so that the progress keeps pace with the collection
            if (!linesBuilt) {
                BuildLines();
                linesBuilt = true;
            }
            TChessProblem& problem = *owned;
            TChessboard& start = *problem.GetStartBoard();
            std::string logText;
            if (!c.m_sText.empty()) {
                if (fenMode) {
                    const std::string own = GetFENString(start, true);
                    if (tolerance == 0) {
                        if (c.m_bSimilarOnly || own != placement) continue;
                    } else {
                        if (c.m_bSimilarOnly && own == placement) continue;
                        if (PositionDistance(start, placement, false) > tolerance) continue;
                    }
                } else if (idMode) {
                    if (!std::equal(start.m_aBoard, start.m_aBoard + 64, idSquares)) continue;
                } else if (c.m_bRegex) {
                    if (!std::regex_search(problem.m_sDescription, pattern)) continue;
                } else if (c.m_bCaseSensitive) {
                    if (problem.m_sDescription.find(wideText) == std::wstring::npos) continue;
                } else if (UpperWide(problem.m_sDescription).find(wideText) == std::wstring::npos) {
                    continue;
                }
            }
            bool tagsMissing = false;
            for (const std::string& tag : c.m_Tags)
                if (!problem.m_mapTags->count(platform::Utf8ToWide(tag))) tagsMissing = true;
            if (tagsMissing) continue;
            if (!c.m_sFen.empty() && GetFENString(start, true) != c.m_sFen) continue;
            const int moves = (problem.m_nPlies + 1) / 2;
            if (moves < c.m_nStipulationFrom || moves > c.m_nStipulationTo) continue;
            if (c.m_bBlackKingOnEdge && ((start.m_nFlags114 >> 3) & 3) != 0) continue;
            if (c.m_bUnsolvedOnly && (problem.m_ResultRegister.m_SolveRecord.m_bSingleResult ||
                                      problem.m_ResultRegister.m_SolveRecord.m_bAllSolutionsResult))
                continue;
            if (countsActive) {
                uint8_t figures = 0, pawns = 0, whiteFigures = 0, whitePawns = 0;
                CountPiecesByKind(start.m_aBoard, figures, pawns, whiteFigures, whitePawns);
                const int blackFigures = figures - whiteFigures, blackPawns = pawns - whitePawns;
                const int whiteMajors = start.m_aPieceCounts[0] + start.m_aPieceCounts[2];
                const int blackMajors = start.m_aPieceCounts[1] + start.m_aPieceCounts[3];
                const int values[kRangeCount] = {figures + pawns, figures, whiteFigures + whitePawns,
                                                 blackFigures + blackPawns, whiteFigures, blackFigures,
                                                 whiteMajors + blackMajors, whiteMajors, blackMajors,
                                                 pawns, whitePawns, blackPawns};
                bool outside = false;
                for (int r = 0; r < kRangeCount; ++r)
                    if (values[r] < c.m_aRanges[r][0] || values[r] > c.m_aRanges[r][1]) outside = true;
                if (outside) continue;
            }
            if (heuristicsSearch) {
                if (FILE* heuristicsLog = std::fopen("SearchHeuristics.log", "at")) {
                    std::fprintf(heuristicsLog, "%d\n", int(id));
                    std::fclose(heuristicsLog);
                }
                if (visited % 10 == 1)
                    ShowFindProgress(total ? double(visited) / double(total) : 0.0, int32_t(matches.size()));
                int8_t forcedMate = 0;
                uint8_t kingMove = 0;
                const bool release = &problem != current;
                // The node stack lent for the analysis goes back once the
                // problem's relaxation steps are done, as its register does.
                struct TGiveBack {
                    TChessProblem& problem;
                    bool active;
                    ~TGiveBack() {
                        if (active) problem.ReleaseSearchData();
                    }
                } giveBack{problem, release && !start.m_pSearchData};
                auto [word, safe] = PreanalyseProblemHeuristics(int32_t(id), release, forcedMate, kingMove);
                if (c.m_bForcedSafeModeOnly && safe == 0) continue;
                if (c.m_bRelaxedHeuristics) {
                    if (SwitchToPreliminaryEdgeHeuristics(start)) word = start.m_nHeuristics;
                    logText = "\t" + GetSpecialHeuristicsText(start);
                }
                if (c.m_nHeuristic != 0) {
                    problem.m_nSolveStartTick.store(platform::TickCount64());
                    problem.m_nPassStartTick.store(platform::TickCount64());
                    bool accepted = HeuristicAccepted(word, c.m_nHeuristic, forcedMate, kingMove, c);
                    if (!accepted && !c.m_bRelaxedHeuristics) continue;
                    // With relaxed heuristics the steps run to their end, each one logged.
                    while (c.m_bRelaxedHeuristics) {
                        auto [relaxed, timed] = RelaxProblemHeuristics(int32_t(id), forcedMate);
                        if (relaxed == 0) break;
                        const uint8_t kings = KingMoveVariant((relaxed & SH_KEEPKINGONTHEEDGE) ? start.m_pSearchData
                                                                                                : nullptr);
                        logText += "\n\t" + GetSpecialHeuristicsText(start) + (timed ? "* (time-dependent relaxation)" : "");
                        if (!accepted)
                            accepted = HeuristicAccepted(relaxed, c.m_nHeuristic, forcedMate, kings, c);
                    }
                    if (!accepted) continue;
                }
            }
            if (log) {
                std::fprintf(log, "%d\n", int(id));
                if (!logText.empty()) std::fprintf(log, "%s\n", logText.c_str());
                std::fflush(log);
            }
            matches.insert(int32_t(id));
        }
    };
    RunPass(0);
    if (matches.empty() && fenMode && c.m_nHeuristic == 0) {
        secondPass = true;
        RunPass(placementPieces / 5 + 1);
    }
    results.m_Matches = matches;
    results.m_CriteriaLines = lines;
    results.m_nIndex = 0;
    results.m_nSimilarState = secondPass && !matches.empty() ? 1 : 0;
    shell::RefreshUI();
}

// ------------------------------------------------------------- navigation

namespace {

// Problems removed since the search (a discarded new problem, the remove
// command) are no matches any more: a step to one would show no problem. The
// step count loses those before `cur`; true when any was dropped.
bool DropRemovedMatches(TFindResults& results, int32_t cur) {
    bool dropped = false;
    for (auto it = results.m_Matches.begin(); it != results.m_Matches.end();) {
        if (shell::OpenCollection().m_mapProblems.count(uint32_t(*it))) {
            ++it;
            continue;
        }
        if (*it < cur && results.m_nIndex > 0) --results.m_nIndex;
        it = results.m_Matches.erase(it);
        dropped = true;
    }
    const uint64_t n = results.m_Matches.size();
    if (n && results.m_nIndex >= n) results.m_nIndex = n - 1;
    return dropped;
}

std::string FoundProblemText(const TFindResults& results, bool first) {
    const uint64_t n = results.m_Matches.size();
    std::string text;
    if (first) {
        text = results.m_nSimilarState != 0
                   ? Pick("Znalezione podobne problemy: ", "Found similar problems: ",
                          "Знайдено подібні проблеми: ")
                   : Pick("Znalezione problemy: ", "Found problems that match criteria: ",
                          "Знайдено проблеми: ");
        text += std::to_string(n);
        if (n > 1)
            text += Pick(" (F3/Shift+F3 aby przejść do następnego/poprzedniego problemu)",
                         " (use F3/Shift+F3 to navigate to next/previous matching problem)",
                         " (F3/Shift+F3 щоб перейти до наступної/попередньої проблеми)");
    } else {
        text = Pick("Problem ", "Problem ", "Проблема ") + std::to_string(results.m_nIndex + 1) +
               Pick(" z ", " of ", " із ") + std::to_string(n) +
               Pick(" spełniających kryteria", " that match criteria", ", які відповідають критеріям");
    }
    return text;
}

} // namespace

bool GoToFoundProblem(bool first, bool backward, bool quiet) {
    TFindResults& results = FindResults();
    if (!results.m_sError.empty()) {
        ShowFindInformation(results.m_sError);
        return false;
    }
    if (results.m_nSimilarState == 1 && !quiet) {
        ShowFindInformation(Pick("Znalezione jedynie podobne pozycje", "Only similar positions found", "Знайдено лише схожі позиції"));
        results.m_nSimilarState = 2;
    }
    const TChessProblem* current = shell::CurrentProblem();
    const int32_t cur = current ? int32_t(current->m_nId) : -1;
    DropRemovedMatches(results, cur);
    const std::set<int32_t>& matches = results.m_Matches;
    const uint64_t n = matches.size();
    bool found = false;
    int32_t target = 0;
    if (first) {
        if (n) {
            target = *matches.begin();
            results.m_nIndex = 0;
            found = true;
        }
    } else if (!backward) {
        auto it = matches.lower_bound(cur);
        if (it != matches.end()) {
            if (*it > cur) {
                target = *it;
                found = true;
            } else if (++it != matches.end()) {
                target = *it;
                found = true;
                if (results.m_nIndex + 1 < n) ++results.m_nIndex;
            }
        }
    } else {
        auto it = matches.upper_bound(cur);
        if (it != matches.begin()) {
            --it;
            if (*it < cur) {
                target = *it;
                found = true;
            } else if (it != matches.begin()) {
                target = *--it;
                found = true;
                if (results.m_nIndex > 0) --results.m_nIndex;
            }
        }
    }
    if (found) {
        shell::KeepFindTextForNavigation(FoundProblemText(results, first));
        shell::GoToProblem(target, true, true, false);
        // The save question on the way may have dropped a new problem that matched.
        if (DropRemovedMatches(results, target) && shell::CurrentProblemId.load() == uint32_t(target))
            shell::SetStatusText(FoundProblemText(results, first));
        shell::RequestRepaint();
        return true;
    }
    std::string text = Pick("Nie znaleziono problemu spełniającego kryteria", "No problem found that matches search criteria",
                            "Не знайдено жодної проблеми, яка відповідає критеріям пошуку");
    if (!results.m_CriteriaLines.empty()) {
        text += "\n\n";
        for (const std::string& line : results.m_CriteriaLines) text += line + "\n";
    }
    shell::SetStatusText("");
    shell::RequestRepaint();
    ShowFindInformation(text);
    return false;
}

void FindSimilarPositions() {
    const TChessboard* shown = shell::GetShownBoard();
    if (!shown) return;
    TFindCriteria criteria;
    criteria.m_sText = GetFENString(*shown, true);
    criteria.m_bSimilarOnly = true;
    g_bFindRunning = true;
    try {
        SearchProblems(criteria);
    } catch (...) {
    }
    g_bFindRunning = false;
}

} // namespace dialogs
