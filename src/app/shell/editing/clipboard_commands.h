// The copy commands (FEN, problem entries, the moves played, the variants),
// reading text off the clipboard, opening outside viewers and a second
// instance of the program, and the small helpers of the set-up palette, the
// play mode and the find dialog.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TChessboard;
class TChessProblem;

namespace shell {

// The clipboard as text (UTF-8); the writers say "Operation failed" when
// the clipboard refuses the text.
void CopyTextToClipboard(const std::string& text);
void CopyWideTextToClipboard(const std::wstring& text);
// The clipboard's text; without any: "No text data in clipboard" and empty.
std::string ReadClipboardText();

// Command 251: the piece placement of the analysis line under the pointer.
void CopyHoveredFenToClipboard();
// Commands 132, 298, 299 (the shown board) and 250 (null: the hovered
// analysis line's position). Off the start position, and where castling or
// en passant would read differently alone, the user is asked first.
void CopyProblemToClipboard(TChessboard* board, bool withVariants, bool withTags);
// Commands 135 (full notation) and 136 (short): the moves from the start to
// the shown board, numbered, with check and mate marks.
void CopyPlayedMovesToClipboard(bool shortNotation);
std::string PlayedMovesText(const TChessboard& shown, bool shortNotation);
// Commands 214 (full) and 216 (short): every variant, the main one first and
// the others written from where they leave it.
void CopyVariantsToClipboard(bool shortNotation);
std::wstring BuildVariantsText(TChessProblem& problem, bool shortNotation, bool comments, TChessboard* board);

// Files of the start folder and outside programs.
std::string GetSampleProblemFilePath();
// The folder of the program's own files (its pictures, the manual help.png
// and readme.txt), which the window names at start-up; empty when none.
void SetProgramDataFolder(const std::string& folder);
std::string ProgramDataFolder();
// The places a Help file is looked for, in this order: the start folder,
// where the user may keep his own, then the program's own files.
std::vector<std::string> HelpFilePlaces(const std::string& name);
// The first of those places that holds the file; empty when none does.
std::string FindHelpFile(const std::string& name);
bool OpenHelpPicture();
bool OpenReadme();
// Starts the program itself again with one argument; true when started.
bool StartProgramInstance(const std::string& argument);
// Command 252: the hovered line's position in a file of its own under
// "./tmp", opened by a second instance of the program.
void ShowPositionInNewInstance();

// The set-up palette: column 0 king, 1 queen, 2 rook, 3 bishop, 4 knight, 5
// and 6 pawn (the piece kind; other columns throw); and back from the chosen
// piece code (0: none, 255).
// The long form of a node's last move, a pawn changing file onto an empty square counting as a capture.
std::string PlayedMoveLongText(const TChessboard& node);
uint8_t ColumnToPiece(int column);
uint8_t PieceToColumn(uint8_t piece);
// Moves may be played on the board unless the start position is being set up.
bool CanPlayMovesOnBoard();
// The find dialog's text: when it begins or ends with a space and is a FEN
// without them, it loses them; true when replaced.
bool CleanFindTextFen(std::string& text);

} // namespace shell
