#include "app/shell/editing/clipboard_commands.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "app/shell/commands/redo_lists.h"
#include "app/shell/commands/solve_services.h"
#include "app/shell/editing/board_commands.h"
#include "app/shell/progress_state.h"
#include "app/shell/startup.h"
#include "app/shell/text_utilities.h"
#include "app/shell/window_state.h"
#include "app/solve/board_checks.h" // Calls up: the window's checks of boards and of the collection.
#include "chess/board/board.h"
#include "chess/board/fen.h"
#include "chess/board/texts.h"
#include "chess/notation/last_move_text.h"
#include "chess/notation/move.h"
#include "chess/predicates/mates/checkmate.h"
#include "platform/files.h"
#include "platform/launcher.h"
#include "platform/prompt.h"
#include "platform/text_encoding.h"
#include "problems/clipboard_text.h"
#include "problems/collection_file.h"
#include "problems/problem.h"
#include "problems/variant_text.h"
#include "services/options.h"

namespace shell {

namespace {

const char* ClipboardInfoCaption() { return PickText("Informacja", "Information", "Інформація"); }

// The nodes from the start board's first child to the board, oldest first.
std::vector<const TChessboard*> PlayedNodes(const TChessboard& board) {
    std::vector<const TChessboard*> nodes;
    for (const TChessboard* n = &board; n && n->m_pPrev && n->m_nPlies != n->m_nRootPlies; n = n->m_pPrev)
        nodes.push_back(n);
    std::reverse(nodes.begin(), nodes.end());
    return nodes;
}

// The last move was a pawn's two-step that a pawn beside it could take en passant.
bool EnPassantReadsDifferently(const TChessboard& board) {
    const TMove& m = board.m_LastMove;
    if (m.to > 63 || m.from > 63) return false;
    const bool whiteToMove = board.WhiteToMove();
    const uint8_t movedPawn = whiteToMove ? (BLACK | PAWN) : (WHITE | PAWN);
    const uint8_t takingPawn = whiteToMove ? (WHITE | PAWN) : (BLACK | PAWN);
    const int rank = m.to / 8;
    if (whiteToMove ? (rank != 4 || m.from != m.to + 16) : (rank != 3 || m.from + 16 != m.to)) return false;
    if (board.m_aBoard[m.to] != movedPawn) return false;
    const int8_t check = whiteToMove ? board.m_chWhiteCheck : board.m_chBlackCheck;
    if (check != -1 && check != int8_t(m.to)) return false;
    const int file = m.to % 8;
    return (file > 0 && board.m_aBoard[m.to - 1] == takingPawn) || (file < 7 && board.m_aBoard[m.to + 1] == takingPawn);
}

// The castling rights the position shows alone differ from those the moves
// from the start position left (for the side with its king on e1 or e8).
bool CastlingReadsDifferently(const TChessboard& board, const TChessboard& start, bool white) {
    const uint8_t king = white ? (WHITE | KING) : (BLACK | KING);
    const uint8_t rook = white ? (WHITE | ROOK) : (BLACK | ROOK);
    const int e = white ? 4 : 60, a = white ? 0 : 56, h = white ? 7 : 63;
    if (board.m_aBoard[e] != king || (board.m_aBoard[a] != rook && board.m_aBoard[h] != rook)) return false;
    const int expected = (board.m_aBoard[a] == rook ? 2 : 0) + (board.m_aBoard[h] == rook ? 1 : 0);
    auto endedOn = [&board](int square) {
        for (const TChessboard* n : PlayedNodes(board))
            if (n->m_LastMove.to == square) return true;
        return false;
    };
    int left = 0;
    if (start.m_aBoard[e] == king && !endedOn(e)) {
        if (board.m_aBoard[a] == rook && start.m_aBoard[a] == rook && !endedOn(a)) left += 2;
        if (board.m_aBoard[h] == rook && start.m_aBoard[h] == rook && !endedOn(h)) left += 1;
    }
    return left != expected;
}

// The number of leading entries two variants share (the same move and text).
size_t SharedOpening(const TProblemVariant& a, const TProblemVariant& b) {
    size_t i = 0;
    while (i < a.m_vMoves.size() && i < b.m_vMoves.size() && IsSameMove(a.m_vMoves[i].m_Move, b.m_vMoves[i].m_Move) &&
           a.m_vMoves[i].m_sText == b.m_vMoves[i].m_sText)
        ++i;
    return i;
}

} // namespace

// The long form of a node's last move, a pawn changing file onto an empty square counting as a capture.
std::string PlayedMoveLongText(const TChessboard& node) {
    const TChessboard& parent = *node.m_pPrev;
    const TMove& m = node.m_LastMove;
    const uint8_t piece = parent.m_aBoard[m.from & 63];
    bool capture = m.from != m.to && parent.m_aBoard[m.to & 63] != 0;
    if ((piece & 0x1F) == PAWN && (m.from & 7) != (m.to & 7) && parent.m_aBoard[m.to & 63] == 0) capture = true;
    char text[16] = {};
    MoveToText(m, text, piece, capture);
    return text;
}

void CopyTextToClipboard(const std::string& text) {
    if (!platform::Ui().SetClipboardText(text))
        platform::ShowMessageBox(PickText("Informacja", "Information", "Інформація"),
                                 PickText("Operacja nie powiodła się", "Operation failed",
                                          "Не вдалося виконати операцію з буфером обміну"),
                                 platform::MessageKind::Information);
}

void CopyWideTextToClipboard(const std::wstring& text) { CopyTextToClipboard(platform::WideToUtf8(text)); }

std::string ReadClipboardText() {
    const std::string text = platform::Ui().GetClipboardText();
    if (text.empty())
        platform::ShowMessageBox(ClipboardInfoCaption(),
                                 PickText("Brak danych tekstowych w schowku", "No text data in clipboard",
                                          "Немає текстових даних у буфері обміну"),
                                 platform::MessageKind::Information);
    return text;
}

void CopyHoveredFenToClipboard() {
    TChessboard scratch{};
    std::memcpy(scratch.m_aBoard, g_HoveredLineBoard, 64);
    CopyTextToClipboard(GetFENString(scratch, true));
}

void CopyProblemToClipboard(TChessboard* board, bool withVariants, bool withTags) {
    TChessProblem* problem = CurrentProblem();
    if (!problem) return;
    std::wstring text;
    if (board) {
        TChessboard* start = problem->GetStartBoard();
        if (board != start && board->m_nPlies != board->m_nRootPlies &&
            !platform::Ui().AskOkCancel(
                PickText("Pytanie", "Question", "Питання"),
                PickText("Bieżąca pozycja nie jest pozycją wyjściową problemu.\nCzy chcesz mimo to kontynuować?",
                         "Current position is not a starting position of the problem.\nDo you want to continue?",
                         "Поточна позиція не є початковою позицією проблеми.\nПродовжити?")))
            return;
        if (board->m_pPrev && board != start) {
            const bool differs = EnPassantReadsDifferently(*board) || CastlingReadsDifferently(*board, *start, true) ||
                                 CastlingReadsDifferently(*board, *start, false);
            if (differs &&
                !platform::Ui().AskOkCancel(
                    PickText("Pytanie", "Question", "Питання"),
                    PickText("Bieżąca pozycja traktowana niezależnie może być interpretowana odmiennie niż oryginalny "
                             "problem (kwestie bicia w przelocie i/lub roszady)\nCzy chcesz mimo to kontynuować?",
                             "Current position treated independently can be interpreted in another way than the "
                             "original/starting position (castling and/or en-passant issues)\nDo you want to continue?",
                             "Поточну позицію, що розглядається незалежно, можна інтерпретувати інакше, ніж "
                             "вихідну/початкову позицію (проблеми рокірування та/або взяття на проході)\nПродовжити?")))
                return;
        }
        text = std::to_wstring(problem->m_nId) + L" " + WriteSolutionText(*board, withVariants, 0, withTags);
    } else {
        if (g_nHoveredLine < 0) return;
        const int played = g_nHoveredLine + 1;
        text = MakePositionClipboardText(played, problem->GetStartBoard()->m_nRootPlies - played,
                                         problem->m_sDescription, g_HoveredLineBoard);
    }
    CopyWideTextToClipboard(text);
}

std::string PlayedMovesText(const TChessboard& shown, bool shortNotation) {
    const std::vector<const TChessboard*> nodes = PlayedNodes(shown);
    std::string text;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const TChessboard& node = *nodes[i];
        if (i % 2 == 0) text += std::to_string(i / 2 + 1) + ". ";
        if (shortNotation) {
            char buffer[16] = {};
            GetLastMoveNotation(node, buffer);
            text += buffer;
        } else {
            text += PlayedMoveLongText(node);
        }
        const bool newest = i + 1 == nodes.size();
        if (newest && IsCheckmate(const_cast<TChessboard*>(&node), false)) {
            text += "x";
        } else {
            const uint8_t check = solve::GetCheckKind(node);
            if (check == 2)
                text += "++";
            else if (check == 1)
                text += "+";
        }
        text += " ";
    }
    return text;
}

void CopyPlayedMovesToClipboard(bool shortNotation) {
    if (!CurrentProblem() || IsCurrentProblemSolving()) return;
    const TChessboard* shown = GetShownBoard();
    CopyTextToClipboard(shown ? PlayedMovesText(*shown, shortNotation) : std::string());
}

std::wstring BuildVariantsText(TChessProblem& problem, bool shortNotation, bool comments, TChessboard* board) {
    std::vector<const TProblemVariant*> order;
    const TProblemVariant* main = problem.FindMainVariant();
    for (const auto& [name, variant] : problem.m_mapVariants)
        if (&variant != main) order.push_back(&variant);
    if (main) {
        // The closest to the main variant first; the map's name order breaks ties.
        std::stable_sort(order.begin(), order.end(), [main](const TProblemVariant* a, const TProblemVariant* b) {
            return SharedOpening(*a, *main) > SharedOpening(*b, *main);
        });
        order.insert(order.begin(), main);
    }
    std::wstring text;
    const TProblemVariant* previous = nullptr;
    for (const TProblemVariant* variant : order) {
        const TProblemVariant* other1 = main && variant != main ? main : previous;
        const TProblemVariant* other2 = main && variant != main ? previous : nullptr;
        text += GetVariantText(*variant, comments, 0, true, other1, other2, board, shortNotation) + L"\n";
        previous = variant;
    }
    return text;
}

void CopyVariantsToClipboard(bool shortNotation) {
    TChessProblem* problem = CurrentProblem();
    if (!problem) return;
    bool anyComment = false;
    for (const auto& [name, variant] : problem->m_mapVariants)
        for (const TVariantMove& entry : variant.m_vMoves)
            anyComment = anyComment || !entry.m_sComment.empty();
    bool comments = true;
    if (anyComment) {
        const platform::Answer answer = platform::Ui().AskYesNoCancel(
            PickText("Pytanie", "Question", "Питання"),
            PickText("Czy dodać także komentarze?", "Do you want to include comments?", "Хочете додати коментарі?"));
        if (answer == platform::Answer::Cancel) return;
        comments = answer == platform::Answer::Yes;
    }
    TChessboard* board = nullptr;
    if (!IsCurrentProblemSolving()) {
        ReturnToStartPosition(false, true);
        board = problem->GetStartBoard();
        problem->EnsureSearchData();
    }
    CopyWideTextToClipboard(BuildVariantsText(*problem, shortNotation, comments, board));
}

std::string GetSampleProblemFilePath() { return GetStartDirectory() + "/sample_problems.cp"; }

namespace {
std::mutex g_csProgramDataFolder;
std::string g_sProgramDataFolder;
} // namespace

void SetProgramDataFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(g_csProgramDataFolder);
    g_sProgramDataFolder = folder;
}

std::string ProgramDataFolder() {
    std::lock_guard<std::mutex> lock(g_csProgramDataFolder);
    return g_sProgramDataFolder;
}

std::vector<std::string> HelpFilePlaces(const std::string& name) {
    std::vector<std::string> places{GetStartDirectory() + "/" + name};
    const std::string own = ProgramDataFolder();
    if (!own.empty() && own + "/" + name != places.front()) places.push_back(own + "/" + name);
    return places;
}

std::string FindHelpFile(const std::string& name) {
    for (const std::string& place : HelpFilePlaces(name))
        if (platform::FileExists(place)) return place;
    return std::string();
}

bool OpenHelpPicture() {
    const std::string path = FindHelpFile("help.png");
    return !path.empty() && platform::OpenFileInViewer(path, GetStartDirectory());
}

bool OpenReadme() {
    const std::string path = FindHelpFile("readme.txt");
    return !path.empty() && platform::OpenFileInViewer(path, GetStartDirectory());
}

bool StartProgramInstance(const std::string& argument) {
    return platform::StartOwnProgram(argument, GetStartDirectory());
}

void ShowPositionInNewInstance() {
    TChessProblem* problem = CurrentProblem();
    if (g_nHoveredLine < 0) return;
    const int played = g_nHoveredLine + 1;
    const int rootPlies = problem ? problem->GetStartBoard()->m_nRootPlies : played;
    const std::wstring description = problem ? problem->m_sDescription : std::wstring();
    const std::wstring text =
        L"1 " + MakePositionClipboardText(played, rootPlies - played, description, g_HoveredLineBoard);
    std::string path = problem ? std::to_string(problem->m_nId) + "_" : std::string();
    if (AppendProblemToTmpFile(path, text, CommentCompatibilityMode.load() != 0)) StartProgramInstance(path);
}

uint8_t ColumnToPiece(int column) {
    static const uint8_t kinds[7] = {KING, QUEEN, ROOK, BISHOP, KNIGHT, PAWN, PAWN};
    if (column < 0 || column > 6) throw std::runtime_error("Cannot convert column to piece.");
    return kinds[column];
}

uint8_t PieceToColumn(uint8_t piece) {
    if (piece == 0) return 255;
    switch (piece & 0x1F) {
    case KING: return 0;
    case QUEEN: return 1;
    case ROOK: return 2;
    case BISHOP: return 3;
    case KNIGHT: return 4;
    case PAWN: return 5;
    default: throw std::runtime_error("Unknown figure code passed to PieceToColumn.");
    }
}

bool CanPlayMovesOnBoard() {
    TChessProblem* problem = CurrentProblem();
    return !(bSetupMode.load() && problem && GetShownBoard() == problem->GetStartBoard());
}

bool CleanFindTextFen(std::string& text) {
    if (text.empty() || (text.front() != ' ' && text.back() != ' ')) return false;
    const std::string trimmed = TrimSpaces(text);
    if (trimmed.empty() || !IsValidFEN(trimmed)) return false;
    text = trimmed;
    return true;
}

} // namespace shell
