#include "problems/entry_writer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "chess/board/fen.h"
#include "chess/board/setup.h"
#include "chess/board/texts.h"
#include "platform/text_encoding.h"
#include "problems/collection_lexer.h"
#include "problems/entry_parser.h"
#include "problems/sort_indications.h"
#include "problems/special_heuristics_names.h"
#include "problems/text_helpers.h"
#include "problems/variant_text.h"

namespace {

// Refuses to write a problem, naming it and the reason in the user's language.
[[noreturn]] void Refuse(const TChessProblem& problem, const wchar_t* polish, const wchar_t* english,
                         const wchar_t* ukrainian, const std::wstring& detail = std::wstring()) {
    std::wstring text =
        PickText(L"Nie można zapisać problemu ", L"Cannot save problem ", L"Неможливо зберегти задачу ");
    text += std::to_wstring(problem.m_nId) + L": " + PickText(polish, english, ukrainian);
    if (!detail.empty()) text += L": " + detail;
    throw WideMessageError(text);
}

// Characters that end or cut a line of the file when it is read back: a line
// feed, a zero byte, the end-of-text byte 0x1A, and a carriage return (which
// cuts a special line, and before a line feed is taken with it).
bool BreaksLine(const std::wstring& text) {
    return text.find_first_of(std::wstring(L"\n\r\x1A\0", 4)) != std::wstring::npos;
}

std::string Utf8(const std::wstring& text) {
    return platform::WideToUtf8(text);
}

char PromotionLetter(int kind) {
    switch (kind) {
    case KING:
        return 'K';
    case PAWN:
        return 'P';
    case BISHOP:
        return 'B';
    case ROOK:
        return 'R';
    case QUEEN:
        return 'Q';
    case KNIGHT:
        return 'N';
    default:
        return 0;
    }
}

// The nodes from the root's first child to the current node; empty when the
// current node is the root or does not descend from it.
std::vector<const TChessboard*> PlayedNodes(const TChessProblem& problem) {
    std::vector<const TChessboard*> nodes;
    for (const TChessboard* n = problem.m_pCurrentNode; n && n != problem.m_pBoard; n = n->m_pPrev) {
        if (!n->m_pPrev || nodes.size() > 600) return {};
        nodes.push_back(n);
    }
    return {nodes.rbegin(), nodes.rend()};
}

// A game written as its moves: the reader replays a MOVES section from the
// starting position of a game, so it is written only for a root that holds
// that position (an entry of another kind, or a directmate or selfmate read
// with a MOVES section, which has 255 plies) and a current node below it.
bool WritesMovesSection(const TChessProblem& problem) {
    if (!problem.m_pCurrentNode || problem.m_pCurrentNode == problem.m_pBoard) return false;
    if (problem.m_nType != 4 && problem.m_nPlies != 255) return false;
    return IsStartPosition(*problem.m_pBoard);
}

std::string MoveItems(const TChessProblem& problem, const TMoveList& moves, const char* what) {
    std::string text;
    for (size_t i = 0; i < moves.size(); ++i) {
        std::string item = FileMoveText(moves[i], problem.m_pBoard->m_aBoard, true);
        if (item.empty())
            Refuse(problem, L"posunięcia nie da się zapisać", L"a move cannot be written",
                   L"хід неможливо записати", platform::Utf8ToWide(what));
        if (i) text += ", ";
        text += " " + item;
    }
    return text;
}

std::string HeaderText(const TChessProblem& problem) {
    std::string text = std::to_string(problem.m_nId);
    if (problem.m_nType == 1 || problem.m_nType == 2) {
        const bool selfmate = problem.m_nType == 2;
        const int n = selfmate ? problem.m_nPlies / 2 : (problem.m_nPlies + 1) / 2;
        try {
            StipulationPlies(uint64_t(n), selfmate, std::to_string(n));
        } catch (const std::exception& e) {
            Refuse(problem, L"niepoprawny warunek zadania", L"invalid stipulation", L"недійсна умова задачі",
                   platform::Utf8ToWide(e.what()));
        }
        text += (selfmate ? " s#" : " #") + std::to_string(n);
    } else {
        text += " ";
    }
    const uint16_t o = problem.m_nOptions;
    auto flag = [&](uint16_t bit, const char* word) {
        if (o & bit) text += word;
    };
    flag(OPT_NOMIRROR, " NoMirror");
    flag(OPT_MIRRORONLY, " MirrorOnly");
    flag(OPT_ALLSOLUTIONS, " AllSolutions");
    flag(OPT_STOPONDUAL, " StopOnDual");
    flag(OPT_STOPON3SOL, " StopOn3Sol");
    flag(OPT_STOPON4SOL, " StopOn4Sol");
    flag(OPT_USEMAINVARIANTASSORTINDICATIONS, " UseMainVariantAsSortIndications");
    std::string depth;
    if (problem.m_shGuiCheckDepth > 1) depth.append(1, ' ').append(std::to_string(problem.m_shGuiCheckDepth));
    if (o & OPT_GUICHECK) text += " GUICHECK" + depth;
    if (o & OPT_GUICHECKBESTDEFENCE) text += " GUICHECKBESTDEFENCE" + depth;
    if (problem.m_chThreadsOption >= 0) {
        text += " THREADS " + std::to_string(problem.m_chThreadsOption);
        if (problem.m_chLevelsOption >= 0) text += "^" + std::to_string(problem.m_chLevelsOption);
    }
    flag(OPT_SAFEMODE, " SAFEMODE");
    flag(OPT_REQUIRESSYZYGY, " RequiresSyzygy");
    flag(OPT_ALLSOLUTIONSREQUIRESSYZYGY, " AllSolutionsRequiresSyzygy");
    auto names = [&](const std::set<std::string>& set, const char* keyword) {
        for (const std::string& name : set) {
            if (!IsSingleToken(name))
                Refuse(problem, L"nazwa typu pozycji nie jest jednym słowem",
                       L"a position-type name is not one word", L"назва типу позиції не є одним словом",
                       platform::Utf8ToWide(name));
            text += keyword + name;
        }
    };
    names(*problem.m_setRequires, " Requires ");
    flag(OPT_NOGLOBREG, " NoGlobReg");
    if (problem.m_nGlobRegMB >= 0) text += " GlobRegMB " + std::to_string(problem.m_nGlobRegMB);
    if (problem.m_shSchedulerLevelsOption >= 0)
        text += " SchedulerLevels " + std::to_string(problem.m_shSchedulerLevelsOption);
    if (problem.m_shLichessLevels >= 0) text += " LichessLevels " + std::to_string(problem.m_shLichessLevels);
    if (problem.m_bStopRelaxOnFirstSolution) text += " StopRelaxHeuristicsOnFirstSolution";
    names(*problem.m_setAllSolutionsRequires, " AllSolutionsRequires ");
    for (const auto& [bit, parameters] : *problem.m_mapSpecialHeuristics) {
        std::string name = GetSpecialHeuristicName(bit);
        if (name == "...")
            Refuse(problem, L"heurystyka bez nazwy", L"a heuristic without a name", L"евристика без назви",
                   std::to_wstring(bit));
        // A '/' cannot stand in a file; the reader knows the name without it.
        name.erase(std::remove(name.begin(), name.end(), '/'), name.end());
        if (parameters == "OFF") {
            text += " " + name + " OFF";
            continue;
        }
        // Blanks between the parameters drop out when they are read.
        std::string written;
        for (char c : parameters) {
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || static_cast<unsigned char>(c) == 0xA0)
                continue;
            if (c == '/' || c == ')' || c == 0 || c == '\x1A')
                Refuse(problem, L"parametry heurystyki zawierają '/' lub ')'",
                       L"heuristic parameters hold '/' or ')'", L"параметри евристики містять '/' або ')'",
                       platform::Utf8ToWide(name));
            written += c;
        }
        text += " " + name + "(" + written + ")";
    }
    return text + "\n";
}

// The position as FEN when the FEN reads back to the same squares; otherwise
// (an impossible position, which only piece lists let in) as the two piece
// lists. True when the black list is empty, which only a closing brace may follow.
bool PositionText(const TChessProblem& problem, std::string& text) {
    const TChessboard& root = *problem.m_pBoard;
    const std::string placement = GetFENString(root, true);
    TChessboard check{};
    InitNewBoardFields(check);
    check.m_nPlies = root.m_nPlies;
    check.m_nRootPlies = root.m_nRootPlies;
    bool castlingDiffers, enPassantGiven;
    if (SetFromFEN(check, placement, castlingDiffers, enPassantGiven) &&
        std::memcmp(check.m_aBoard, root.m_aBoard, 64) == 0) {
        text += "\tFEN: " + placement + "\n";
        return false;
    }
    std::string lists[2];
    for (int square = 0; square < 64; ++square) {
        const uint8_t code = root.m_aBoard[square];
        if (!code) continue;
        const int kind = code & KIND_MASK;
        const bool white = code == (WHITE | kind), black = code == (BLACK | kind);
        if ((!white && !black) || !PromotionLetter(kind))
            Refuse(problem, L"nieznana bierka na szachownicy", L"an unknown piece on the board",
                   L"невідома фігура на дошці", platform::Utf8ToWide(SquareName(square)));
        std::string& list = lists[white ? 0 : 1];
        if (!list.empty()) list += ", ";
        if (kind != PAWN) list += PromotionLetter(kind);
        list += SquareName(square);
    }
    // An empty white list would take the black keyword for a piece.
    if (lists[0].empty())
        Refuse(problem, L"pozycja bez białych bierek", L"a position without white pieces",
               L"позиція без білих фігур");
    text += "\tWhite: " + lists[0] + "\n\tBlack: " + lists[1] + "\n";
    return lists[1].empty();
}

void CheckVariant(const TChessProblem& problem, const TProblemVariant& variant) {
    if (variant.m_sName.find(L'}') != std::wstring::npos || BreaksLine(variant.m_sName))
        Refuse(problem, L"nazwa wariantu zawiera '}' lub znak końca wiersza",
               L"a variant name holds '}' or a line break", L"назва варіанта містить '}' або розрив рядка",
               variant.m_sName);
    for (size_t i = 0; i < variant.m_vMoves.size(); ++i) {
        const TVariantMove& entry = variant.m_vMoves[i];
        if (entry.m_sComment.find(L']') != std::wstring::npos || BreaksLine(entry.m_sComment))
            Refuse(problem, L"komentarz zawiera ']' lub znak końca wiersza",
                   L"a comment holds ']' or a line break", L"коментар містить ']' або розрив рядка",
                   entry.m_sComment);
        const std::string& text = entry.m_sText;
        bool readable = !text.empty() && IsAsciiAlnum(text[0]) &&
                        text.find_first_of(std::string(" [\r\n\x1A\0", 6)) == std::string::npos;
        if (readable) {
            try {
                TMove move;
                ParseFullMoveDescription(move, ToNarrow(ToWide(text)), i % 2 == 0);
            } catch (const std::exception&) {
                readable = false;
            }
        }
        if (!readable)
            Refuse(problem, L"posunięcie wariantu nie da się odczytać", L"a variant move cannot be read back",
                   L"хід варіанта неможливо прочитати", variant.m_sName + L": " + ToWide(text));
    }
}

} // namespace

TSortIndicationMap WritableSortIndications(const TSortIndicationMap& map) {
    TSortIndicationMap live;
    for (const auto& [number, hints] : map)
        for (const TSortIndication& hint : hints)
            if (hint.to < 64 && (hint.from < 64 || hint.from == 255) && hint.promotion != PAWN)
                live[number].push_back(hint);
    return live;
}

std::string FileMoveText(const TMove& move, const uint8_t* before, bool white) {
    if (move.from > 63 || move.to > 63) return std::string();
    const uint8_t piece = before[move.from];
    const int kind = piece & KIND_MASK;
    const int home = white ? 4 : 60;
    if (kind == KING && move.from == home && move.to == home + 2 && move.Kind() == 0) return "0-0";
    if (kind == KING && move.from == home && move.to == home - 2 && move.Kind() == 0) return "0-0-0";
    const bool capture = before[move.to] != 0 || (kind == PAWN && FileOf(move.from) != FileOf(move.to));
    std::string text;
    if (kind != PAWN) text += KindLetter(kind);
    text += SquareName(move.from) + (capture ? ":" : "-") + SquareName(move.to);
    if (move.Kind()) {
        char letter = PromotionLetter(move.Kind());
        if (!letter) return std::string();
        text += letter;
    }
    return text;
}

std::string ProblemEntryText(const TChessProblem& problem, bool comments) {
    std::string text(1, '\n');
    text += HeaderText(problem);

    if (!problem.m_mapTags->empty()) {
        text += "//#TAGS\n";
        for (const std::wstring& tag : *problem.m_mapTags) {
            if (BreaksLine(tag))
                Refuse(problem, L"tag zawiera znak końca wiersza", L"a tag holds a line break",
                       L"тег містить розрив рядка", tag);
            text += "//#" + Utf8(tag) + "\n";
        }
    }
    if (!problem.m_mapVariants.empty()) {
        text += "//!VARIANTS\n";
        for (const auto& [name, variant] : problem.m_mapVariants) {
            CheckVariant(problem, variant);
            text += "//!" +
                    Utf8(GetVariantText(variant, comments, 1, false, nullptr, nullptr, nullptr, false)) +
                    "\n";
        }
        text += "//!ENDVARIANTS\n";
    }
    if (const TSortIndicationMap live = WritableSortIndications(*problem.m_mapSortIndications);
        !live.empty()) {
        const std::string hints = SortIndicationListToText(live);
        try {
            TSortIndicationMap check;
            ParseSortIndicationList(check, hints);
        } catch (const std::exception&) {
            Refuse(problem, L"wskazówek sortowania nie da się odczytać",
                   L"the sort indications cannot be read back", L"вказівки сортування неможливо прочитати",
                   platform::Utf8ToWide(hints));
        }
        text += "//@SortIndications: " + hints + "\n";
    }

    text += "{\n";
    if (!problem.m_sDescription.empty()) {
        if (BreaksLine(problem.m_sDescription)) // the reader cuts it at the first carriage return
            Refuse(problem, L"opis zawiera znak końca wiersza", L"the description holds a line break",
                   L"опис містить розрив рядка");
        text += "\tDescription: " + Utf8(problem.m_sDescription) + "\n";
    }
    const bool listsFollowedBySection = PositionText(problem, text);

    if (WritesMovesSection(problem)) {
        text += "   Moves:    ";
        for (const TChessboard* node : PlayedNodes(problem)) {
            std::string move =
                FileMoveText(node->m_LastMove, node->m_pPrev->m_aBoard, node->m_pPrev->WhiteToMove());
            if (move.empty())
                Refuse(problem, L"posunięcia nie da się zapisać", L"a move cannot be written",
                       L"хід неможливо записати", L"Moves");
            text += " " + move;
        }
        text += "\n";
    }
    if (listsFollowedBySection && (problem.m_nOptions & (OPT_ANSWER | OPT_EXPECTEDSORTWHITEMOVES)))
        Refuse(problem, L"pozycja bez czarnych bierek", L"a position without black pieces",
               L"позиція без чорних фігур");
    if (problem.m_nOptions & OPT_ANSWER)
        text += "\tAnswer: " + MoveItems(problem, problem.m_vAnswer, "Answer") + "\n";
    if (problem.m_nOptions & OPT_EXPECTEDSORTWHITEMOVES) {
        // The long keyword: a three-letter one would be taken for a move after a MOVES section.
        const char* keyword = (problem.m_nOptions & OPT_EXPECTEDSORTWHITEMOVESONLY)
                                  ? "\tExpectedSortWhiteMovesOnly: "
                                  : "\tExpectedSortWhiteMoves: ";
        // A move the last solve's order check marked is written as the file gave it.
        TMoveList expected = problem.m_vExpectedSortWhiteMoves;
        for (TMove& move : expected.m_vMoves)
            move = WithoutOrderCheckMark(move);
        text += keyword + MoveItems(problem, expected, "ExpectedSortWhiteMoves") + "\n";
    }
    return text + "}\n";
}

std::string CollectionFileText(const TProblemCollection& collection, bool comments) {
    std::string text = "UTF-8\n\n";
    for (const auto& [id, problem] : collection.m_mapProblems)
        text += ProblemEntryText(*problem, comments);
    return text;
}
