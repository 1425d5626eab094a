#include "problems/entry_parser.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "chess/board/fen.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/board/texts.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "platform/text_encoding.h"
#include "problems/problem.h"
#include "problems/special_heuristics_names.h"
#include "problems/tags.h"
#include "problems/text_helpers.h"
#include "problems/variant_text.h"

namespace {

constexpr const char kSortLinePrefix[] = "//@SortIndications: ";
constexpr size_t kSortLinePrefixLength = sizeof kSortLinePrefix - 1;

[[noreturn]] void Fail(const std::string& message) {
    throw NotationError(message);
}

std::string Next(const char*& cursor) {
    return ReadTokenCutCR(cursor, true, false);
}
std::string NextSpecial(const char*& cursor) {
    return ReadTokenCutCR(cursor, true, true);
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

bool IsAnyOf(const std::string& word, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return word == w; });
}

void PlacePiece(TChessboard& board, const std::string& item, bool white) {
    const char* side = white ? "White" : "Black";
    if (item.size() != 2 && item.size() != 3)
        Fail(std::string(side) + " figure specification is invalid: " + EchoToken(item));
    uint8_t kind = item.size() == 3 ? FigureFromLetter(item[0]) : uint8_t(PAWN);
    uint8_t square = SquareOfText(item[item.size() - 2], item[item.size() - 1]);
    if (square == NO_SQUARE) Fail(std::string(side) + " figure position is invalid: " + item);
    if (board.m_aBoard[square])
        Fail(std::string("Square ") + char('a' + FileOf(square)) + IntToString(RankOf(square) + 1) +
             " already occupied.");
    board.m_aBoard[square] = uint8_t((white ? WHITE : BLACK) + kind);
}

std::string ReadPieceList(TChessboard& board, const char*& cursor, bool white) {
    if (IsNextCloseBrace(cursor)) return Next(cursor);
    for (;;) {
        PlacePiece(board, UpperAscii(ReadIdentifier(cursor)), white);
        std::string token = Next(cursor);
        if (token != ",") return token;
    }
}

// Plays a move of a MOVES section with the replay form of the move-makers;
// 0 refused. Black's 255 (made, but White can no longer win) counts as made.
// The move-makers trust the move's geometry, so it must first be one of the
// side's generated moves (a promotion without a letter is the queen's).
uint8_t PlaySectionMove(TChessboard* child, const TMove& move, bool white) {
    TMove list[256];
    const int n = GenerateMovesOfSideToMove(*child->m_pPrev, list);
    TMove m = move;
    bool found = false;
    for (int i = 0; i < n && !found; ++i) {
        if (list[i].from != move.from || list[i].to != move.to) continue;
        const uint8_t kind = list[i].Kind();
        if (kind == move.Kind() || (move.Kind() == 0 && kind == PROMO_QUEEN)) {
            m.promo = uint8_t((m.promo & ~PROMO_KIND_MASK) | kind);
            found = true;
        }
    }
    if (!found) return 0;
    if (white) return MakeWhiteMove<false>(*child, m);
    return MakeBlackMove<false>(*child, m, 0) != 0 ? 1 : 0;
}

// The text of the move just read, for messages.
std::string WrittenText(const char* begin, const char* end) {
    std::string text(begin, end);
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return TrimSpaces(text);
}

void ReadMovesSection(TChessProblem& problem, const char*& cursor) {
    if (Next(cursor) != ":") Fail("Colon expected after Moves section start.");
    problem.EnsureSearchData(); // the moves are played on its node stack
    problem.m_bHasMovesSection = 1;
    TChessboard* root = problem.m_pBoard;
    problem.m_nPlies = problem.m_nPliesCopy = 255;
    // The game starts from the initial position in place of the one given:
    // put on the given men, it would keep those off its squares (a board of
    // too many men) and complete the others without a word.
    if (!IsStartPosition(*root))
        std::fprintf(
            stderr, "%s\n",
            (PickText("Problem ", "Problem ", "\u0417\u0430\u0434\u0430\u0447\u0430 ") +
             std::to_string(problem.m_nId) +
             PickText(
                 ": sekcja MOVES zaczyna si\u0119 od pozycji pocz\u0105tkowej; pozycja podana przed ni\u0105 "
                 "zosta\u0142a zast\u0105piona.",
                 ": a MOVES section starts from the initial position; the position given before it is "
                 "replaced.",
                 ": \u0440\u043e\u0437\u0434\u0456\u043b MOVES "
                 "\u043f\u043e\u0447\u0438\u043d\u0430\u0454\u0442\u044c\u0441\u044f "
                 "\u0437 \u043f\u043e\u0447\u0430\u0442\u043a\u043e\u0432\u043e\u0457 "
                 "\u043f\u043e\u0437\u0438\u0446\u0456\u0457; "
                 "\u043f\u043e\u0437\u0438\u0446\u0456\u044e, \u043f\u043e\u0434\u0430\u043d\u0443 "
                 "\u043f\u0435\u0440\u0435\u0434 "
                 "\u043d\u0438\u043c, \u0437\u0430\u043c\u0456\u043d\u0435\u043d\u043e."))
                .c_str());
    std::memset(root->m_aBoard, 0, sizeof root->m_aBoard);
    SetupStartPosition(*root);
    root->m_nPlies = root->m_nRootPlies = 255;
    CheckPosition(*root, true);
    problem.m_pCurrentNode = root;
    TChessboard* last = root;
    for (int i = 1;; ++i) {
        TMove move{};
        const char* begin = cursor;
        if (!ParseProblemFileMove(cursor, move, i % 2 == 1)) break;
        const std::string written = WrittenText(begin, cursor);
        // The plies counter starts at 255 and each move takes a stack record below it.
        if (last->m_nPlies == 0)
            Fail(std::string(PickText("Za dużo posunięć w sekcji MOVES (najwyżej 255): ",
                                      "Too many moves in the MOVES section (at most 255): ",
                                      "Забагато ходів у розділі MOVES (щонайбільше 255): ")) +
                 written);
        TChessboard* child = &ChildOnNextRecord(*last);
        if (PlaySectionMove(child, move, i % 2 == 1) == 0)
            Fail(std::string(
                     PickText("Niedozwolone posunięcie w sekcji MOVES: ",
                              "Illegal move in the MOVES section: ", "Неприпустимий хід у розділі MOVES: ")) +
                 written);
        last = child;
        problem.m_pCurrentNode = child;
    }
}

// The most threads (and levels) an entry's THREADS can ask: the option is a signed byte.
constexpr uint64_t kMaxThreadsOption = INT8_MAX;

// Says on standard error how many threads a THREADS value gives when that is
// not the number the entry writes: a count above what an entry can ask, or 0
// (or no number at all), which stands for the processor count.
void NoteThreadsUsed(const TChessProblem& problem, const std::string& value, uint64_t asked) {
    if (asked != 0 && asked <= kMaxThreadsOption) return;
    const unsigned used = asked ? unsigned(kMaxThreadsOption) : std::min(ProblemProcessorCount(), unsigned(UINT8_MAX)); // a byte holds the count
    const std::string count = std::to_string(used);
    const std::string head = PickText("Problem ", "Problem ", "\u0417\u0430\u0434\u0430\u0447\u0430 ") + std::to_string(problem.m_nId) +
                             ": THREADS " + platform::EscapeRawBytes(value) + ": ";
    std::string why;
    if (asked)
        why = PickText("u\u017cyto " + count + " w\u0105tk\u00f3w (najwi\u0119cej, ile mo\u017ce poda\u0107 zadanie).",
                       count + " threads are used (the most an entry can give).",
                       "\u0432\u0438\u043a\u043e\u0440\u0438\u0441\u0442\u0430\u043d\u043e " + count + " \u043f\u043e\u0442\u043e\u043a\u0456\u0432 (\u043d\u0430\u0439\u0431\u0456\u043b\u044c\u0448\u0435, \u0449\u043e \u043c\u043e\u0436\u0435 \u0437\u0430\u0434\u0430\u0442\u0438 \u0437\u0430\u0434\u0430\u0447\u0430).");
    else
        why = PickText("u\u017cyto " + count + " w\u0105tk\u00f3w, tyle ile procesor\u00f3w.",
                       count + " threads are used, one per processor.",
                       "\u0432\u0438\u043a\u043e\u0440\u0438\u0441\u0442\u0430\u043d\u043e " + count + " \u043f\u043e\u0442\u043e\u043a\u0456\u0432, \u043f\u043e \u043e\u0434\u043d\u043e\u043c\u0443 \u043d\u0430 \u043f\u0440\u043e\u0446\u0435\u0441\u043e\u0440.");
    std::fprintf(stderr, "%s%s\n", head.c_str(), why.c_str());
}

void ApplyOption(TChessProblem& problem, const char*& cursor, const std::string& option) {
    auto argument = [&] { return Next(cursor); };
    auto guiCheckDepth = [&] {
        const char* saved = cursor;
        uint64_t depth = LeadingNumber(argument(), UINT16_MAX);
        if (depth >= 1) {
            problem.m_shGuiCheckDepth = uint16_t(depth);
        } else {
            cursor = saved;
            problem.m_shGuiCheckDepth = 1;
        }
    };
    if (option == "NOMIRROR") {
        problem.m_nOptions |= OPT_NOMIRROR;
    } else if (option == "ALLSOLUTIONS") {
        problem.m_nOptions |= OPT_ALLSOLUTIONS;
    } else if (option == "THREADS") {
        std::string value = argument();
        const uint64_t asked = LeadingNumber(value, UINT32_MAX);
        problem.SetThreadsOption(int(std::min<uint64_t>(asked, kMaxThreadsOption)));
        NoteThreadsUsed(problem, value, asked);
        size_t caret = value.find('^');
        if (caret != std::string::npos) {
            const uint64_t levels = LeadingNumber(value.substr(caret + 1), UINT32_MAX);
            problem.m_chLevelsOption = int8_t(std::min<uint64_t>(levels, kMaxThreadsOption));
            if (levels > kMaxThreadsOption)
                std::fprintf(stderr, "%s\n",
                             (PickText("Problem ", "Problem ", "\u0417\u0430\u0434\u0430\u0447\u0430 ") + std::to_string(problem.m_nId) +
                              ": THREADS " + platform::EscapeRawBytes(value) +
                              PickText(": u\u017cyto 127 poziom\u00f3w (najwi\u0119cej, ile mo\u017ce poda\u0107 zadanie).",
                                       ": 127 levels are used (the most an entry can give).",
                                       ": \u0432\u0438\u043a\u043e\u0440\u0438\u0441\u0442\u0430\u043d\u043e 127 \u0440\u0456\u0432\u043d\u0456\u0432 (\u043d\u0430\u0439\u0431\u0456\u043b\u044c\u0448\u0435, \u0449\u043e \u043c\u043e\u0436\u0435 \u0437\u0430\u0434\u0430\u0442\u0438 \u0437\u0430\u0434\u0430\u0447\u0430)."))
                                 .c_str());
        }
    } else if (option == "STOPONDUAL") {
        problem.m_nOptions |= OPT_STOPONDUAL;
    } else if (option == "STOPON3SOL") {
        problem.m_nOptions |= OPT_STOPON3SOL;
    } else if (option == "STOPON4SOL") {
        problem.m_nOptions |= OPT_STOPON4SOL;
    } else if (option == "MIRRORONLY") {
        problem.m_nOptions |= OPT_MIRRORONLY;
    } else if (option == "USEMAINVARIANTASSORTINDICATIONS") {
        problem.m_nOptions |= OPT_USEMAINVARIANTASSORTINDICATIONS;
        problem.m_bUseMainVariantAsSortIndications = 1;
    } else if (option == "SCHEDULERLEVELS") {
        problem.m_shSchedulerLevelsOption = int16_t(LeadingNumber(argument(), INT16_MAX));
    } else if (option == "NOGLOBREG") {
        problem.m_nOptions |= OPT_NOGLOBREG;
    } else if (option == "GLOBREGMB") {
        problem.m_nGlobRegMB = int32_t(LeadingNumber(argument(), INT32_MAX));
    } else if (option == "GUICHECK" || option == "GUICHECKBESTDEFENCEANDAUX") {
        problem.m_nOptions |= OPT_GUICHECK;
        guiCheckDepth();
    } else if (option == "GUICHECKBESTDEFENCE") {
        problem.m_nOptions |= OPT_GUICHECKBESTDEFENCE;
        guiCheckDepth();
    } else if (option == "SAFEMODE") {
        problem.m_nOptions |= OPT_SAFEMODE;
    } else if (option == "REQUIRES" || option == "ONLYIFAVAIL") {
        problem.m_setRequires.Make().insert(argument());
    } else if (option == "ALLSOLUTIONSREQUIRES") {
        problem.m_setAllSolutionsRequires.Make().insert(argument());
    } else if (option == "REQUIRESSYZYGY") {
        problem.m_nOptions |= OPT_REQUIRESSYZYGY;
    } else if (option == "ALLSOLUTIONSREQUIRESSYZYGY") {
        problem.m_nOptions |= OPT_ALLSOLUTIONSREQUIRESSYZYGY;
    } else if (option == "STOPRELAXHEURISTICSONFIRSTSOLUTION") {
        problem.m_bStopRelaxOnFirstSolution = 1;
    } else if (option == "LICHESSLEVELS") {
        problem.m_shLichessLevels = int16_t(LeadingNumber(argument(), INT16_MAX));
    } else if (int64_t bit = SpecialHeuristicOptionBit(option); bit >= 0) {
        std::string token = argument();
        if (token == "(") {
            std::string parameters;
            for (token = argument(); token != ")"; token = argument())
                parameters += token;
            problem.m_mapSpecialHeuristics.Make()[uint32_t(bit)] += parameters;
        } else if (UpperAscii(token) == "OFF") {
            problem.m_mapSpecialHeuristics.Make()[uint32_t(bit)] = "OFF";
        } else {
            Fail("Unexpected lexem after " + EchoToken(option) + ": " + EchoToken(token) + " (expected opening bracket or OFF)");
        }
    } else {
        Fail("Opening bracket expected { or unrecognized option encountered: " + EchoToken(option));
    }
}

} // namespace

bool IsAnswerKeyword(const std::string& upper) {
    return IsAnyOf(upper, {"SOLUTION", "ANSWER", "A", "EXPECTEDSORTWHITEMOVES", "SWM",
                           "EXPECTEDSORTWHITEMOVESONLY", "SWMONLY"});
}

// Answer and expected-moves items up to the closing brace. A later section
// keyword among the items starts that section, so that a problem holding
// both lists can be written and read back.
std::string ReadAnswerSections(TChessProblem& problem, const char*& cursor, std::string keyword) {
    std::string token;
    for (;;) {
        TMoveList* list;
        if (IsAnyOf(keyword, {"SOLUTION", "ANSWER", "A"})) {
            problem.m_nOptions |= OPT_ANSWER;
            list = &problem.m_vAnswer;
        } else {
            problem.m_nOptions |= OPT_EXPECTEDSORTWHITEMOVES;
            if (keyword == "EXPECTEDSORTWHITEMOVESONLY" || keyword == "SWMONLY")
                problem.m_nOptions |= OPT_EXPECTEDSORTWHITEMOVESONLY;
            list = &problem.m_vExpectedSortWhiteMoves;
        }
        if (Next(cursor) != ":") Fail("Colon expected after correct answer identifier.");
        token = Next(cursor);
        for (;;) {
            if (token == "}") return token;
            if (token == ",") {
                token = Next(cursor);
            } else if (IsAnswerKeyword(UpperAscii(token))) {
                break;
            }
            TMove move{};
            if (token == "0") {
                if (Next(cursor) != "-") Fail("Hyphen expected to separate correct answer elements");
                std::string t = Next(cursor);
                if (t != "0") Fail("Invalid correct answer: " + EchoToken(t));
                move.from = 4;
                move.to = 6;
                t = Next(cursor);
                if (t == "-") {
                    t = Next(cursor);
                    if (t != "0") Fail("Invalid correct answer: " + EchoToken(t));
                    move.to = 2;
                    t = Next(cursor);
                }
                if (t != "," && t != "}" && !IsAnswerKeyword(UpperAscii(t)))
                    Fail("Comma should separate various solutions of the problem, but encountered: " + EchoToken(t));
                list->push_back(move);
                token = t;
                continue;
            }
            std::string from = token.size() == 3 ? token.substr(1) : token;
            if (token.size() == 1 || from.size() != 2)
                Fail("Invalid correct answer ('from' element): " + EchoToken(token));
            move.from = SquareOfText(from[0], from[1]);
            if (move.from == NO_SQUARE) Fail("Invalid correct answer ('from' element): " + EchoToken(token));
            std::string sep = Next(cursor);
            if (sep != "-" && sep != ":") Fail("Hyphen expected to separate correct answer elements");
            std::string to = ReadIdentifier(cursor);
            if (to.size() != 2 && to.size() != 3) Fail("Invalid correct answer ('to' element): " + EchoToken(to));
            move.to = SquareOfText(to[0], to[1]);
            if (move.to == NO_SQUARE) Fail("Invalid correct answer ('to' element): " + EchoToken(to));
            if (to.size() == 3) move.promo = FigureFromLetter(to[2]);
            list->push_back(move);
            token = Next(cursor);
        }
        keyword = UpperAscii(token);
    }
}


int64_t SpecialHeuristicOptionBit(const std::string& word) {
    int64_t bit = GetSpecialHeuristicBit(word);
    if (bit >= 0) return bit;
    for (int b = 0; b < 32; ++b) {
        std::string name = GetSpecialHeuristicName(uint32_t(1) << b);
        if (name.find('/') == std::string::npos) continue;
        name.erase(std::remove(name.begin(), name.end(), '/'), name.end());
        if (UpperAscii(name) == UpperAscii(word)) return int64_t(uint32_t(1) << b);
    }
    return -1;
}

uint16_t StipulationPlies(uint64_t n, bool selfmate, const std::string& written) {
    const uint64_t limit = selfmate ? (kMaxSolvePlies - 1) / 2 : (kMaxSolvePlies + 1) / 2;
    if (n == 0 || n > limit)
        Fail(std::string(PickText("Niepoprawny warunek zadania: ", "Invalid stipulation: ", "Недійсна умова задачі: ")) +
             (selfmate ? "s#" : "#") + EchoToken(written) +
             PickText(" (mat wprost: od 1 do 300 posunięć, samomat: od 1 do 299)",
                      " (a directmate takes 1 to 300 moves, a selfmate 1 to 299)",
                      " (прямий мат: від 1 до 300 ходів, самомат: від 1 до 299)"));
    return uint16_t(selfmate ? 2 * n + 1 : 2 * n - 1);
}

bool ParseProblemFileMove(const char*& cursor, TMove& move, bool white) {
    const char* saved = cursor;
    std::string token = Next(cursor);
    if (token != "0" && token.size() != 2 && token.size() != 3) {
        cursor = saved;
        return false;
    }
    move = TMove{};
    if (token != "0") {
        std::string up = UpperAscii(token);
        move.from = SquareOfText(up[up.size() - 2], up[up.size() - 1]);
        if (move.from == NO_SQUARE) Fail("Invalid 'from' position: " + EchoToken(token));
        std::string sep = Next(cursor);
        if (sep != "-" && sep != ":") Fail("Invalid lexem encountered: " + EchoToken(sep));
        std::string to = Next(cursor);
        if (to.size() != 2 && to.size() != 3) Fail("Invalid 'to' position: " + EchoToken(to));
        std::string upTo = UpperAscii(to);
        move.to = SquareOfText(upTo[0], upTo[1]);
        if (move.to == NO_SQUARE) Fail("Invalid 'to' position: " + EchoToken(to));
        if (to.size() == 3) move.promo = FigureFromLetter(upTo[2]);
        return true;
    }
    if (Next(cursor) != "-") Fail("Hyphen expected.");
    std::string t = Next(cursor);
    if (t != "0") Fail("Incorrect castling symbol: " + EchoToken(t));
    const int base = white ? 4 : 60;
    move.from = uint8_t(base);
    const char* beforeLong = cursor;
    t = Next(cursor);
    if (t == "-") {
        t = Next(cursor);
        if (t != "0") Fail("Incorrect castling symbol: " + EchoToken(t));
        move.to = uint8_t(base - 2);
    } else {
        cursor = beforeLong;
        move.to = uint8_t(base + 2);
    }
    return true;
}

bool ReadVariantMove(const std::wstring& text, size_t& pos, std::wstring& moveText, std::wstring& comment) {
    auto isAlnum = [](wchar_t c) {
        return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
    };
    while (pos < text.size() && !isAlnum(text[pos])) {
        if (text[pos] == L'\n') return false;
        ++pos;
    }
    if (pos >= text.size()) return false;
    size_t space = text.find(L' ', pos);
    size_t bracket = text.find(L'[', pos);
    if (bracket != std::wstring::npos && (space == std::wstring::npos || bracket < space)) {
        moveText = text.substr(pos, bracket - pos);
        size_t close = text.find(L']', bracket + 1);
        size_t end = close == std::wstring::npos ? text.size() : close;
        comment = text.substr(bracket + 1, end - bracket - 1);
        pos = close == std::wstring::npos ? text.size() : close + 1;
    } else {
        size_t end = space == std::wstring::npos ? text.size() : space;
        moveText = text.substr(pos, end - pos);
        comment.clear();
        pos = end;
    }
    return true;
}

void ParseVariantText(TProblemVariant& variant, const std::wstring& text, bool translateName) {
    std::wstring name;
    size_t pos = 0;
    size_t open = text.find(L'{');
    size_t close = open == std::wstring::npos ? std::wstring::npos : text.find(L'}', open + 1);
    if (close != std::wstring::npos) {
        name = text.substr(open + 1, close - open - 1);
        pos = close + 1;
    }
    if (translateName &&
        (name == MainVariantName(0) || name == MainVariantName(1) || name == MainVariantName(2)))
        name = MainVariantName(LanguageId());
    std::vector<TVariantMove> moves;
    std::wstring moveText, comment;
    while (ReadVariantMove(text, pos, moveText, comment)) {
        TVariantMove entry;
        entry.m_sText = ToNarrow(moveText);
        ParseFullMoveDescription(entry.m_Move, entry.m_sText, moves.size() % 2 == 0);
        entry.m_sComment = comment;
        moves.push_back(std::move(entry));
    }
    variant.m_sName = name;
    variant.m_vMoves = std::move(moves);
}

std::string ReadEntryBlocks(TChessProblem& problem, const char*& cursor, std::string token, bool utf8,
                            bool translateVariantNames, bool stored) {
    if (token == "//#TAGS") {
        for (token = NextSpecial(cursor); token.size() >= 3 && StartsWith(token, "//#");
             token = NextSpecial(cursor)) {
            std::wstring tag = DecodeFileText(token.substr(3), utf8);
            problem.m_mapTags.Make().insert(tag);
            AddKnownTag(tag);
        }
    }
    if (token == "//!VARIANTS") {
        for (;;) {
            token = NextSpecial(cursor);
            if (token.size() < 3 || !StartsWith(token, "//!")) break;
            if (token == "//!ENDVARIANTS") {
                token = NextSpecial(cursor);
                break;
            }
            TProblemVariant variant;
            ParseVariantText(variant, DecodeFileText(token.substr(3), utf8), translateVariantNames);
            problem.m_mapVariants[variant.m_sName] = std::move(variant);
        }
    }
    if (token.compare(0, kSortLinePrefixLength, kSortLinePrefix) == 0) {
        std::vector<std::string> leftOut;
        ParseSortIndicationList(problem.m_mapSortIndications.Make(), token.substr(kSortLinePrefixLength),
                                stored ? &leftOut : nullptr);
        for (const std::string& item : leftOut)
            std::fprintf(stderr, "%s\n",
                         (PickText("Problem ", "Problem ", "Задача ") + std::to_string(problem.m_nId) + ": " +
                          PickText("pominięto wskazówkę sortowania spoza szachownicy: ",
                                   "a sort indication naming no square of the board is left out: ",
                                   "пропущено вказівку сортування поза дошкою: ") +
                          platform::EscapeRawBytes(item))
                             .c_str());
        token = NextSpecial(cursor);
    }
    return token;
}

std::string ReadPieceLists(TChessboard& board, const char*& cursor) {
    if (Next(cursor) != ":") Fail("Colon ':' expected after white figures identifier.");
    std::memset(board.m_aBoard, 0, sizeof board.m_aBoard);
    std::string token = UpperAscii(ReadPieceList(board, cursor, true));
    if (!IsAnyOf(token, {"B", "BL", "BLACK"})) Fail("Black figures identifier expected (B, BL or BLACK).");
    if (Next(cursor) != ":") Fail("Colon expected after black figures identifier.");
    return ReadPieceList(board, cursor, false);
}

static const char* ParseProblemEntryAt(TChessProblem& problem, const char*& cursor, bool utf8, TProblemDefaults& defaults);

uint32_t ParseProblemId(const std::string& token) {
    if (token.empty() || token[0] < '0' || token[0] > '9')
        Fail(std::string(PickText("Oczekiwano numeru zadania (od 0 do 2147483647): ",
                                  "A problem id (a number from 0 to 2147483647) expected: ",
                                  "Очікувався номер задачі (від 0 до 2147483647): ")) +
             EchoToken(token));
    const uint64_t id = LeadingNumber(token, uint64_t(kMaxProblemId) + 1);
    if (id > kMaxProblemId)
        Fail(std::string(PickText("Numer zadania poza zakresem (od 0 do 2147483647): ",
                                  "The problem id is out of range (0 to 2147483647): ",
                                  "Номер задачі поза діапазоном (від 0 до 2147483647): ")) +
             EchoToken(token));
    return uint32_t(id);
}

const char* ParseProblemEntry(TChessProblem& problem, const char* cursor, bool utf8, TProblemDefaults& defaults,
                              const char** stoppedAt) {
    try {
        return ParseProblemEntryAt(problem, cursor, utf8, defaults);
    } catch (...) {
        if (stoppedAt) *stoppedAt = cursor;
        throw;
    }
}

static const char* ParseProblemEntryAt(TChessProblem& problem, const char*& cursor, bool utf8,
                                TProblemDefaults& defaults) {
    TChessboard* root = problem.m_pBoard;
    problem.m_pCurrentNode = root;
    problem.m_nId = ParseProblemId(ReadIdentifier(cursor));

    std::string token = NextSpecial(cursor);
    bool selfmate = false;
    if (token == "s") {
        selfmate = true;
        token = Next(cursor);
    }
    if (token != "#") {
        problem.m_nType = 4;
        problem.m_nPlies = problem.m_nPliesCopy = 255;
        root->m_nPlies = root->m_nRootPlies = 255;
    } else {
        problem.m_nType = selfmate ? 2 : 1;
        const std::string count = ReadIdentifier(cursor);
        const uint64_t n = LeadingNumber(count);
        const uint16_t plies = StipulationPlies(n, selfmate, count);
        problem.m_nPlies = problem.m_nPliesCopy = plies;
        root->m_nPlies = root->m_nRootPlies = plies;
        if (auto it = defaults.find(int32_t(n)); it != defaults.end()) {
            for (const std::string& word : it->second) {
                if (UpperAscii(word) != "ALLSOLUTIONS") Fail("Unrecognizable option: " + EchoToken(word));
                problem.m_nOptions |= OPT_ALLSOLUTIONS;
            }
        }
        token = NextSpecial(cursor);
    }

    while (token != "{" && token != "//#TAGS" && token != "//!VARIANTS" && !StartsWith(token, "//@")) {
        ApplyOption(problem, cursor, UpperAscii(token));
        token = NextSpecial(cursor);
    }
    token = ReadEntryBlocks(problem, cursor, token, utf8, false, true);
    if (token != "{") Fail("Opening bracket expected.");

    std::string keyword = UpperAscii(ReadIdentifier(cursor));
    if (IsAnyOf(keyword, {"D", "DESC", "DESCRIPTION"})) {
        if (Next(cursor) != ":") Fail("Colon ':' expected after description identifier.");
        const char* lineEnd = std::strchr(cursor, '\n');
        std::string line = lineEnd ? std::string(cursor, lineEnd) : std::string(cursor);
        // A carriage return ends the line's text, as in a pasted problem: a
        // stray one (CR CR LF) would make the description unwritable.
        if (size_t cr = line.find('\r'); cr != std::string::npos) line.resize(cr);
        problem.m_sDescription = TrimLeadingChar(DecodeFileText(line, utf8), L' ');
        cursor = lineEnd ? lineEnd + 1 : cursor + line.size();
        keyword = UpperAscii(ReadIdentifier(cursor));
    }
    if (keyword == "FEN") {
        if (Next(cursor) != ":") Fail("Colon ':' expected after FEN identifier.");
        std::string fen = ReadWord(cursor);
        // A line ending in CR CR LF keeps one CR after the text-mode read: it
        // ends the placement as it ends a description, and reading goes on there.
        if (size_t cr = fen.find('\r'); cr != std::string::npos) {
            cursor -= fen.size() - cr;
            fen.resize(cr);
        }
        bool castlingDiffers, enPassantGiven;
        std::string fault;
        // A placement the set-up check refuses says why.
        if (fen.empty() || !SetFromFEN(*root, fen, castlingDiffers, enPassantGiven, &fault))
            Fail(ImproperFenText(fault));
        token = Next(cursor);
        // A whole FEN: its side-to-move field follows the placement.
        if (UpperAscii(token) == "W" || UpperAscii(token) == "B")
            Fail(std::string(PickText("Podaj w FEN tylko ustawienie bierek, bez dalszych pól (", 
                                      "Give only the piece placement of a FEN, without the further fields (",
                                      "Вкажіть у FEN лише розстановку фігур, без інших полів (")) +
                 token + " ...): " + EchoToken(fen));
    } else if (IsAnyOf(keyword, {"W", "WH", "WHITE"})) {
        token = ReadPieceLists(*root, cursor);
    } else {
        Fail("White figures identifier expected (W, WH or WHITE).");
    }

    if (UpperAscii(token) == "MOVES") {
        ReadMovesSection(problem, cursor);
        token = Next(cursor);
    }
    problem.m_nOptions &= uint16_t(~OPT_ANSWER);
    problem.m_vAnswer.clear();
    if (IsAnswerKeyword(UpperAscii(token))) token = ReadAnswerSections(problem, cursor, UpperAscii(token));
    if (token != "}") Fail("Closing bracket expected.");

    RecountPosition(*root, true);
    problem.m_ResultRegister.SetProblemIdentity(root->m_aBoard, &problem);
    return cursor;
}
