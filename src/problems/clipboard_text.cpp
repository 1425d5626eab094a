#include "problems/clipboard_text.h"

#include <cstring>

#include "chess/board/fen.h"
#include "chess/board/setup.h"
#include "chess/board/texts.h"
#include "platform/text_encoding.h"
#include "problems/collection_lexer.h"
#include "problems/entry_parser.h"
#include "problems/problem.h"
#include "problems/text_helpers.h"
#include "problems/variant_text.h"

namespace {

bool AllDigits(const std::wstring& text) {
    if (text.empty()) return false;
    for (wchar_t c : text)
        if (c < L'0' || c > L'9') return false;
    return true;
}

// The description of a played node: the prefix for all plies played since
// the problem's first start position, and the rest of the old description.
std::wstring PlayedDescription(const TChessboard& node, const std::wstring& description) {
    int k = int(node.m_nRootPlies) - int(node.m_nPlies);
    std::wstring rest = description;
    const size_t after = description.find(L"After ");
    if (after != std::wstring::npos) {
        const size_t from = after + 6;
        const size_t s1 = description.find(L" move(s): ", from);
        const size_t s2 = description.find(L" moves: ", from);
        const size_t suffix = std::min(s1, s2);
        if (suffix != std::wstring::npos) {
            std::wstring count = description.substr(from, suffix - from);
            const bool star = !count.empty() && count.back() == L'*';
            if (star) count.pop_back();
            if (AllDigits(count) && count.size() <= 6) {
                const int n = std::stoi(count);
                k += 2 * n - (star ? 1 : 0);
                rest = description.substr(suffix + (suffix == s1 ? 10 : 8));
            }
        }
    }
    return L"After " + std::to_wstring((k + 1) / 2) + (k % 2 ? L"*" : L"") + L" move(s): " + rest;
}

// The line of the text in which the token just read (it ends before
// `cursor`) stands, for a message that names what was not understood.
std::string LineOfToken(const std::string& text, const char* cursor) {
    size_t at = size_t(cursor - text.c_str());
    while (at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t' || text[at - 1] == '\r' || text[at - 1] == '\n'))
        --at;
    if (at > 0) --at;
    const size_t begin = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : line.substr(first);
}

// The entry format's message, and in the user's language the line it stopped at.
[[noreturn]] void FailAtLine(const char* message, const std::string& text, const char* cursor) {
    throw NotationError(std::string(message) + "\n" +
                        PickText("Nierozpoznany wiersz: ", "The line not understood: ", "Нерозпізнаний рядок: ") +
                        LineOfToken(text, cursor));
}

} // namespace

std::wstring WriteSolutionText(const TChessboard& node, bool variants, int variantMode, bool tags) {
    const TChessProblem* problem = node.m_pProblem;
    const bool root = node.m_nPlies == node.m_nRootPlies;
    std::wstring text = L"#" + std::to_wstring(node.m_nPlies / 2 + 1) + L"\n";
    if (tags && problem) text += WriteTags(*problem);
    if (variants && problem && root) {
        text += WriteVariants(problem->m_mapVariants, variantMode);
        if (!problem->m_mapSortIndications->empty())
            text += L"//@SortIndications: " +
                    platform::Utf8ToWide(SortIndicationListToText(*problem->m_mapSortIndications)) + L"\n";
    }
    std::wstring description = problem ? problem->m_sDescription : std::wstring();
    if (!root) description = PlayedDescription(node, description);
    if (description.size() > kClipboardDescriptionLimit) description.resize(kClipboardDescriptionLimit);
    text += L"{  Description: " + description + L"\n";
    text += L"  FEN: " + platform::Utf8ToWide(GetFENString(node, true)) + L"\n";
    return text + L"}";
}

std::wstring MakePositionClipboardText(int playedPlies, int pliesLeft, const std::wstring& description,
                                       const uint8_t* squares) {
    try {
        TChessProblem problem;
        problem.m_sDescription = L"After " + std::to_wstring((playedPlies + 1) / 2) +
                                 (pliesLeft % 2 == 0 ? L"*" : L"") + L" move(s): " + description;
        problem.m_nPlies = problem.m_nPliesCopy = uint16_t((pliesLeft & ~1) | 1);
        TChessboard* root = problem.m_pBoard;
        root->m_nPlies = root->m_nRootPlies = uint16_t(pliesLeft);
        std::memcpy(root->m_aBoard, squares, 64);
        return WriteSolutionText(*root, true, 1, true);
    } catch (...) {
        return std::wstring();
    }
}

std::wstring ParseProblemText(TChessboard& node, const std::string& text, bool* answerRead) {
    const TChessboard saved = node;
    TChessProblem* problem = node.m_pProblem;
    std::set<std::wstring> savedTags;
    std::map<std::wstring, TProblemVariant> savedVariants;
    TSortIndicationMap savedHints;
    TMoveList savedAnswer, savedExpected;
    uint16_t savedOptions = 0;
    if (answerRead) *answerRead = false;
    if (problem) {
        savedTags.swap(problem->m_mapTags.Make());
        savedVariants.swap(problem->m_mapVariants);
        savedHints.swap(problem->m_mapSortIndications.Make());
        savedAnswer = problem->m_vAnswer;
        savedExpected = problem->m_vExpectedSortWhiteMoves;
        savedOptions = problem->m_nOptions;
    }
    try {
        const char* cursor = text.c_str();
        std::string token = ReadTokenCutCR(cursor, false, false);
        if (token != "#")
            throw WideMessageError(PickText(L"Niepoprawny opis szachownicy", L"Invalid chessboard definition",
                                            L"Недійсне визначення шахової дошки"));
        const std::string count = ReadIdentifier(cursor);
        node.m_nPlies = node.m_nRootPlies = StipulationPlies(LeadingNumber(count), false, count);

        token = ReadTokenCutCR(cursor, true, problem != nullptr);
        if (problem) token = ReadEntryBlocks(*problem, cursor, token, true, true, false);
        if (token != "{") FailAtLine("Opening bracket expected.", text, cursor);

        std::wstring description;
        std::string keyword = UpperAscii(ReadIdentifier(cursor));
        if (keyword == "D" || keyword == "DESC" || keyword == "DESCRIPTION") {
            if (ReadTokenCutCR(cursor, true, false) != ":")
                throw NotationError("Colon ':' expected after description identifier.");
            const char* lineEnd = std::strchr(cursor, '\n');
            if (!lineEnd) throw NotationError("Invalid data");
            std::string line(cursor, lineEnd);
            if (size_t cr = line.find('\r'); cr != std::string::npos) line.resize(cr);
            description = TrimLeadingChar(DecodeFileText(line, true), L' ');
            cursor = lineEnd + 1;
            keyword = UpperAscii(ReadIdentifier(cursor));
        }
        if (keyword == "FEN") {
            if (ReadTokenCutCR(cursor, true, false) != ":")
                throw NotationError("Colon ':' expected after FEN identifier.");
            const std::string placement = ReadBoardWord(cursor);
            bool castlingDiffers, enPassantGiven;
            std::string fault;
            if (placement.empty() || !SetFromFEN(node, placement, castlingDiffers, enPassantGiven, &fault))
                throw NotationError(ImproperFenText(fault));
            token = ReadTokenCutCR(cursor, true, false);
        } else if (keyword == "W" || keyword == "WH" || keyword == "WHITE") {
            token = ReadPieceLists(node, cursor);
        } else {
            FailAtLine("White figures identifier expected (W, WH or WHITE).", text, cursor);
        }
        // An entry copied from a collection file carries its answer: the
        // answer and expected moves of the pasted position replace the old ones.
        if (problem && IsAnswerKeyword(UpperAscii(token))) {
            problem->m_vAnswer.clear();
            problem->m_vExpectedSortWhiteMoves.clear();
            problem->m_nOptions &=
                uint16_t(~(OPT_ANSWER | OPT_EXPECTEDSORTWHITEMOVES | OPT_EXPECTEDSORTWHITEMOVESONLY));
            token = ReadAnswerSections(*problem, cursor, UpperAscii(token));
            if (answerRead) *answerRead = true;
        }
        if (token != "}") FailAtLine("Closing bracket expected.", text, cursor);

        CheckPosition(node, true);
        if (problem) {
            problem->SetMoveCount(node.m_nRootPlies / 2 + 1);
            problem->m_ResultRegister.SetProblemIdentity(node.m_aBoard, problem);
        }
        return description;
    } catch (...) {
        node = saved;
        if (answerRead) *answerRead = false;
        if (problem) {
            problem->m_mapTags.Make().swap(savedTags);
            problem->m_mapVariants.swap(savedVariants);
            // A failed paste ends with the problem as it was, its sort indications too:
            // left empty, a mistyped paste would silently drop the user's hints.
            problem->m_mapSortIndications.Make().swap(savedHints);
            problem->m_vAnswer = savedAnswer;
            problem->m_vExpectedSortWhiteMoves = savedExpected;
            problem->m_nOptions = savedOptions;
        }
        throw;
    }
}
