#include "app/shell/editing/clipboard_commands.h"
#include "app/shell/editing/position_commands.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include "app/shell/commands/menu_rules.h"
#include "app/shell/commands/navigation.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/commands/solve_services.h"
#include "app/shell/diagram_recognition.h"
#include "app/shell/editing/board_commands.h"
#include "app/shell/editing/edit_history.h"
#include "app/shell/editing/variant_commands.h"
#include "app/shell/menu_state.h"
#include "app/shell/mouse/mouse_state.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/text_utilities.h"
#include "app/shell/window_state.h"
#include "chess/board/board.h"
#include "chess/board/colour_flip.h"
#include "chess/board/fen.h"
#include "chess/board/position_id.h"
#include "chess/board/setup.h"
#include "chess/board/texts.h"
#include "chess/notation/move_text.h"
#include "platform/prompt.h"
#include "platform/text_encoding.h"
#include "problems/clipboard_text.h"
#include "problems/collection_lexer.h"
#include "problems/outside_db_text.h"
#include "problems/problem.h"
#include "problems/text_helpers.h"
#include "problems/transforms.h"
#include "problems/variants.h"
#include "services/options.h"

namespace shell {

namespace {

const std::wstring kMirrorPrefix = L"Mirror: ";

const char* PasteInfoCaption() { return PickText("Informacja", "Information", "Інформація"); }

void PasteInfoBox(const char* polish, const char* english, const char* ukrainian) {
    platform::ShowMessageBox(PasteInfoCaption(), PickText(polish, english, ukrainian),
                             platform::MessageKind::Information);
}

// The problem's position may not change while a solve, the solve-and-show
// of the main variant or an animation reads it.
bool PositionLocked(const TChessProblem& problem) {
    return IsCurrentProblemSolving() || g_bShowMainVariantAfterSolve.load() != 0 || AnimationState.load() != 0;
}

// The start board of the problem becomes the shown one.
void ShowStartBoardOf(TChessProblem& problem, bool noLookup = false) {
    if (GetShownBoard() != problem.GetStartBoard())
        ShowProblemPosition(problem.GetStartBoard(), false, noLookup);
}

// A text with a problem number before its stipulation ("12 #2 ...") loses the number.
std::string DropLeadingProblemNumber(const std::string& text) {
    if (text.size() <= 1) return text;
    const size_t space = text.find(' ');
    if (space == std::string::npos || space == 0 || space + 1 >= text.size() || text[space + 1] != '#') return text;
    for (size_t i = 0; i < space; ++i)
        if (text[i] < '0' || text[i] > '9') return text;
    return text.substr(space + 1);
}

// Paste as mirror: the start board and the variants turned left to right.
void MirrorPastedPosition(TChessProblem& problem, bool picturePath) {
    if (!MirrorBoard(*problem.GetStartBoard()))
        PasteInfoBox("Uwaga: w lustrzanym odbiciu zmieniają się możliwości roszowalności",
                     picturePath ? "Note: in mirror position possiblities of castling are changed"
                                 : "Note: in the mirror position possibilities of castling are changed",
                     picturePath ? "Примітка: у дзеркальному положенні змінюються можливості рокіровки"
                                 : "Примітка: при дзеркальному відображенні здібності до рокіровки змінюються");
    if (problem.m_mapVariants.empty()) return;
    if (!MirrorAllVariants(problem.m_mapVariants))
        PasteInfoBox("Nie wszystkie zawarte w pozycji warianty zostały poprawnie obrócone (roszada).",
                     "Some variants that position contains were not rotated properly (castling)",
                     picturePath ? "Не всі варіанти, включені в позицію, були повернуті правильно (рокірування)"
                                 : "Не всі варіанти, включені в позицію, були правильно повернені (рокірування).");
    if (ShowMainVariant.load()) DisplayMainVariant(false, true, false, true);
}

// The checks of a position set up by hand, on a copy of the start board with
// these squares; a refused position throws its fault's text.
TChessboard CheckedAsSetUpByHand(TChessProblem& problem, const uint8_t squares[64]) {
    TChessboard checked = *problem.GetStartBoard();
    checked.m_pProblem = nullptr;
    std::memcpy(checked.m_aBoard, squares, 64);
    SetStartPosition(checked, uint16_t(((problem.m_nPlies + 1) & ~1) - 1), true, nullptr);
    return checked;
}

// A first word made of letters, digits and '/' with a '/' in it is meant as a
// FEN placement: no position identifier or problem entry begins so.
bool MeantAsPlacement(const std::string& word) {
    if (word.find('/') == std::string::npos) return false;
    for (char c : word)
        if (c != '/' && !IsAsciiAlnum(c)) return false;
    return true;
}

// A text whose first word is meant as a FEN placement is a FEN: a placement
// that cannot be read is refused, the position it gives must pass the checks
// of a position set up by hand, and a FEN that gives Black the move may not
// leave White in check. A refusal throws its fault's text; anything else
// returns and is read as before.
void RefuseIllegalFen(TChessProblem& problem, const std::string& text) {
    const size_t space = text.find(' ');
    const std::string word = text.substr(0, text.find_first_of(" \t\r\n"));
    uint8_t squares[64];
    std::string fault;
    bool read = false;
    try {
        read = ReadPlacement(word, squares, &fault);
    } catch (const std::exception& error) {
        fault = error.what(); // a letter of no piece
    } catch (...) {
    }
    // A placement that cannot be read is a faulty FEN, not a text for the later readers.
    if (!read && MeantAsPlacement(word)) {
        const std::string improper = PickText("Nieprawidłowy kod FEN.", "Improper FEN code.", "Недійсний код FEN.");
        throw ChessException(fault.empty() ? improper : improper + "\n" + fault);
    }
    if (!read) return;
    const TChessboard checked = CheckedAsSetUpByHand(problem, squares);
    if (space == std::string::npos) return;
    const size_t side = text.find_first_not_of(' ', space);
    if (side != std::string::npos && (text[side] == 'b' || text[side] == 'B') &&
        (side + 1 == text.size() || text[side + 1] == ' ') && checked.m_chWhiteCheck != -1)
        throw ChessException(PickText("Strona, która nie ma ruchu, nie może być szachowana.",
                                      "The side not to move cannot be in check.",
                                      "Сторона, яка не має ходу, не може бути під шахом."));
}

// A new start position keeps nothing that belongs to the old one: the file's
// answer and expected moves go unless the squares are the old ones (or the
// pasted entry brought its own); the variants go too, unless they came with
// the pasted entry or were mirrored with the very position they belong to.
void ForgetKeysOfOldPosition(TChessProblem& problem, const uint8_t old[64], bool mirror, bool entryVariants,
                             bool entryAnswer = false) {
    const uint8_t* now = problem.GetStartBoard()->m_aBoard;
    if (std::memcmp(now, old, 64) == 0) return;
    // The answer a pasted entry brought belongs to its position, not to its mirror image.
    if (!entryAnswer || mirror) ForgetAnswerOfChangedPosition(problem, old);
    if (entryVariants) return;
    bool mirrored = mirror;
    for (int square = 0; square < 64 && mirrored; ++square)
        mirrored = now[square] == old[(square & ~7) | (7 - (square & 7))];
    if (!mirrored) problem.m_mapVariants.clear();
}

// The position, the moves and the description that a pasted text gives, or
// an exception with the text of the last reader that refused it.
// Returns whether the FEN reader noted castling or en-passant information.
bool PasteText(TChessProblem& problem, bool mirror, const std::string& clipboard) {
    const std::string text = TrimSpaces(clipboard);
    // Moves played from the position shown, on the start board's node stack.
    problem.EnsureSearchData();
    TChessboard* played = GetShownBoard() ? GetShownBoard() : problem.GetStartBoard();
    const std::string moves = DropMoveNumbers(text);
    if (!moves.empty()) {
        if (TChessboard* reached = PlayMoveList(played, moves)) {
            ShowProblemPosition(reached, false, true);
            return false;
        }
    }
    // A new start position.
    ClearRedoList(int(problem.m_nId));
    ShowStartBoardOf(problem, true);
    TChessboard* start = problem.GetStartBoard();
    bool castlingDiffers = false, enPassantGiven = false;
    std::wstring description;
    uint8_t kept[64];
    std::memcpy(kept, start->m_aBoard, 64);
    // A FEN, then the position identifier; either sets the position alone.
    RefuseIllegalFen(problem, text);
    bool set = SetFromFEN(*start, text, castlingDiffers, enPassantGiven);
    if (!set) {
        set = SetSquaresFromIdText(*start, text) && RecountPosition(*start, true);
        if (!set) {
            std::memcpy(start->m_aBoard, kept, 64);
            RecountPosition(*start, false);
        }
    }
    bool entryVariants = false;
    bool entryAnswer = false;
    if (!set) {
        try {
            description = ParseProblemText(*start, DropLeadingProblemNumber(text), &entryAnswer);
            entryVariants = true;
        } catch (const std::exception&) {
            // The clipboard's text is wide: it may be a problem copied from an outside database.
            const TDatabaseProblemInfo info = ParseDatabaseText(platform::Utf8ToWide(text));
            // An entry of an outside database comes with its position: a text
            // without one is no problem, and its words make no description.
            if (!info.m_bFound || info.m_sFen.empty()) {
                DropLastUndoStep();
                SetStatusText("");
                RequestRepaint();
                throw;
            }
            ApplyDatabaseInfo(*start, info);
            description.clear();
        }
    }
    // An entry or a position identifier meets the same checks as a FEN.
    CheckedAsSetUpByHand(problem, start->m_aBoard);
    if (mirror) MirrorPastedPosition(problem, false);
    ForgetKeysOfOldPosition(problem, kept, mirror, entryVariants, entryAnswer);
    if (!description.empty()) {
        if (!mirror)
            problem.m_sDescription = description;
        else if (description.compare(0, kMirrorPrefix.size(), kMirrorPrefix) == 0)
            problem.m_sDescription = description.substr(kMirrorPrefix.size());
        else
            problem.m_sDescription = kMirrorPrefix + description;
    }
    ShowProblemPosition(start, false, true);
    return castlingDiffers || enPassantGiven;
}

int CountMen(const uint8_t squares[64], uint8_t only = 0) {
    int count = 0;
    for (int square = 0; square < 64; ++square)
        if (squares[square] && (!only || squares[square] == only)) ++count;
    return count;
}

// A transform is refused, with its reason shown, when it would take a king
// off the board or turn a legal start position into an illegal one (which
// the saved file could not give back); the men a shift takes off the board
// are counted to the user before it is done. False when it is not done.
bool TransformResultAccepted(TChessProblem& problem, const uint8_t after[64]) {
    const uint8_t* before = problem.GetStartBoard()->m_aBoard;
    const char* information = PickText("Informacja", "Information", "Інформація");
    if (CountMen(after, WK) < CountMen(before, WK) || CountMen(after, BK) < CountMen(before, BK)) {
        platform::ShowMessageBox(information,
                                 PickText("Przesunięcie zdjęłoby króla z szachownicy - nie zostało wykonane.",
                                          "The shift would take a king off the board: it is not done.",
                                          "Зсув зняв би короля з дошки - його не виконано."),
                                 platform::MessageKind::Information);
        return false;
    }
    auto fault = [&](const uint8_t squares[64]) -> std::string {
        try {
            CheckedAsSetUpByHand(problem, squares);
            return std::string();
        } catch (const std::exception& error) {
            return error.what();
        }
    };
    if (const std::string why = fault(after); !why.empty() && fault(before).empty()) {
        platform::ShowMessageBox(information,
                                 PickText("Pozycja po tej zmianie byłaby niepoprawna, więc zmiana nie została "
                                          "wykonana:\n",
                                          "The position after this change would not be legal, so it is not done:\n",
                                          "Позиція після цієї зміни була б неправильною, тому її не виконано:\n") +
                                     why,
                                 platform::MessageKind::Information);
        return false;
    }
    const int lost = CountMen(before) - CountMen(after);
    return lost <= 0 ||
           platform::Ui().AskOkCancel(PickText("Pytanie", "Question", "Питання"),
                                      PickText("Bierki, które przesunięcie zdejmie z szachownicy: ",
                                               "Men that the shift takes off the board: ",
                                               "Фігури, які зсув зніме з дошки: ") +
                                          std::to_string(lost) +
                                          PickText(".\nCzy chcesz kontynuować?", ".\nDo you want to continue?",
                                                   ".\nПродовжити?"));
}

// The transforms of the start position share their checks and their undo
// step; `preview` writes the squares the transform will give.
template <typename Preview, typename Transform>
void TransformStartPosition(const char* question, Preview preview, Transform transform) {
    TChessProblem* problem = CurrentProblem();
    if (!problem) return;
    if (PositionLocked(*problem)) {
        platform::ShowMessageBox("Informacja", "Analiza problemu w toku - modyfikacja pozycji nie jest możliwa.",
                                 platform::MessageKind::Information);
        return;
    }
    TChessboard* start = problem->GetStartBoard();
    TChessboard after = *start;
    after.m_pProblem = nullptr;
    preview(after);
    if (!TransformResultAccepted(*problem, after.m_aBoard)) return;
    if (GetShownBoard() != start) {
        if (!platform::Ui().AskOkCancel(PickText("Pytanie", "Question", "Питання"), question)) return;
        ReturnToStartPosition(false, true);
        ShowStartBoardOf(*problem);
    }
    ClearRedoList(int(problem->m_nId));
    RecordUndoStep(*start, true);
    transform(*problem);
    ForgetAnswerOfChangedPosition(*problem, UndoEditList.back().Board);
    RefreshUI();
    RequestRepaint();
}

} // namespace

void ForgetAnswerOfChangedPosition(TChessProblem& problem, const uint8_t old[64]) {
    if (std::memcmp(problem.GetStartBoard()->m_aBoard, old, 64) == 0) return;
    problem.m_vAnswer.clear();
    problem.m_vExpectedSortWhiteMoves.clear();
    problem.m_nOptions &=
        uint16_t(~(OPT_ANSWER | OPT_EXPECTEDSORTWHITEMOVES | OPT_EXPECTEDSORTWHITEMOVESONLY));
}

std::string DropMoveNumbers(const std::string& text) {
    std::string moves;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '1' && c <= '9' && (i == 0 || text[i - 1] == ' ')) {
            while (i < text.size() && text[i] != '.' && text[i] != ' ')
                ++i;
            continue; // the "." or space that ends the number goes too
        }
        moves += c;
    }
    return moves;
}

void PasteFromClipboard(TChessProblem& problem, bool mirror) {
    if (PositionLocked(problem)) {
        PasteInfoBox("Analiza problemu w toku - modyfikacja pozycji nie jest możliwa.",
                     "Analysis pending - position cannot be modified",
                     "Виконується аналіз проблеми - зміна елемента неможлива.");
        return;
    }
    TChessboard* start = problem.GetStartBoard();
    if (bSetupMode.load() && GetShownBoard() == start) TogglePositionSetup();
    RecordUndoStep(*start, true);
    const size_t undoSteps = UndoEditList.size();
    // A refused paste puts everything back: the problem, and the position shown.
    const TEditSnapshot before = MakeEditSnapshot(*start);
    const TSortIndicationMap sortIndications = *problem.m_mapSortIndications;
    TChessboard* const shownBefore = GetShownBoard();
    SaveRedoListsBeforeMoveList();
    const std::string text = platform::Ui().GetClipboardText();
    if (text.empty()) {
        int width = 0, height = 0, bits = 32;
        std::vector<uint8_t> pixels;
        if (!platform::Ui().GetClipboardPicture(width, height, bits, pixels) ||
            pixels.size() < size_t(width) * size_t(height) * 4) {
            PasteInfoBox("Operacja nie powiodła się", "Operation failed", "Операція не вдалася");
            DropLastUndoStep();
            return;
        }
        ClearRedoList(int(problem.m_nId));
        ShowStartBoardOf(problem, true); // the old squares are not asked for
        uint8_t squares[64];
        uint8_t kept[64];
        std::memcpy(kept, start->m_aBoard, 64);
        if (RecognizeDiagramImage(width, height, PictureBitsPerPixel(bits), pixels.data(), squares)) {
            std::memcpy(start->m_aBoard, squares, 64);
            // A picture of no legal position leaves the board as it was.
            if (!RecountPosition(*start, true)) {
                std::memcpy(start->m_aBoard, kept, 64);
                RecountPosition(*start, false);
            }
        }
        if (mirror) MirrorPastedPosition(problem, true);
        ForgetKeysOfOldPosition(problem, kept, mirror, false);
        RefitEnlargedWindow();
        ShowPositionInfo(*start);
        RequestRepaint();
        LookUpShownPosition(*start);
        return;
    }
    try {
        const bool fenNote = PasteText(problem, mirror, text);
        RefitEnlargedWindow(); // a pasted entry may bring another move count
        TChessboard* shown = GetShownBoard() ? GetShownBoard() : start;
        ShowPositionInfo(*shown);
        RequestRepaint();
        RefreshUI();
        LookUpShownPosition(*shown);
        if (fenNote)
            PasteInfoBox("Uwaga: Program nie uwzględnia dodatkowej informacji o roszowalności ani o biciu w przelocie "
                         "(problemy są rozwiązywane standardowo: wszystkie dostępne roszady są możliwe; bicie w "
                         "przelocie nie jest możliwe w pierwszym ruchu)",
                         "Note: Program does not consider additional information about castling or en passant "
                         "(problems are solved in a standard way: all available castlings are treated as possible; "
                         "en passant is not possible in the first move)",
                         "Примітка: Програма не враховує додаткову інформацію про рокіровку або взяття на проході "
                         "(проблеми вирішуються стандартним способом: всі наявні рокіровки розглядаються як можливі; "
                         "en passant не можливий з першого ходу) ");
    } catch (const std::runtime_error& error) {
        ApplyEditSnapshot(problem, before);
        // The moves played stand on the node stack above the start board,
        // which a paste does not touch: with the start board back they hold.
        const bool boardKept = std::memcmp(before.Board, start->m_aBoard, 64) == 0;
        problem.m_mapSortIndications = sortIndications;
        RestoreSavedRedoList(problem.m_nId);
        if (boardKept && shownBefore && GetShownBoard() != shownBefore)
            ShowProblemPosition(shownBefore, false, false);
        platform::ShowMessageBox(PasteInfoCaption(),
                                 PickText("Operacja nie powiodła się:\n", "Operation failed:\n",
                                          "Операція не вдалася:\n") +
                                     platform::WideToUtf8(ErrorText(error)),
                                 platform::MessageKind::Warning);
        if (UndoEditList.size() == undoSteps) DropLastUndoStep();
        RefreshUI();
    }
}

void ShiftStartPosition(int step) {
    TransformStartPosition("Operacja będzie wykonana na pozycji startowej problemu. Czy chcesz kontynuować?",
                           [step](TChessboard& board) { ShiftSquares(board.m_aBoard, step); },
                           [step](TChessProblem& problem) { ShiftPosition(problem, step); });
}

void RotateStartPosition() {
    TransformStartPosition("Obrót będzie wykonany na pozycji startowej problemu. Czy chcesz kontynuować?",
                           [](TChessboard& board) { RotateSquares(board.m_aBoard); },
                           [](TChessProblem& problem) { RotatePosition(problem); });
}

void SwapStartPositionColours() {
    TransformStartPosition("Zmiana będzie wykonana na pozycji startowej problemu. Czy chcesz kontynuować?",
                           [](TChessboard& board) { FlipBoardAndSwapColours(board); },
                           [](TChessProblem& problem) { SwapColours(problem); });
}

void CopyFenToClipboard(bool placementOnly) {
    if (g_nHoveredLine != -1) {
        if (!placementOnly) {
            PasteInfoBox("Kod FEN niedostępny", "FEN code is unavailable", "Код FEN недоступний");
            return;
        }
        TChessboard scratch{};
        std::memcpy(scratch.m_aBoard, g_HoveredLineBoard, 64);
        CopyTextToClipboard(GetFENString(scratch, true));
        return;
    }
    if (const TChessboard* shown = GetShownBoard()) CopyTextToClipboard(GetFENString(*shown, placementOnly));
}

} // namespace shell
