// The clipboard text of a problem: an entry in the syntax of the collection
// file without id and options, always a directmate, carrying the position of
// the node shown (a played position is marked by the description prefix
// "After <n> move(s): "), with only the description and position in its body.
#pragma once
#include <cstdint>
#include <string>

#include "chess/board/board.h"

// The text of the node: "#n", the tags block when asked for, the variants
// block and sort indications when asked for and the node is the root, then
// "{  Description: ...", "  FEN: ..." and "}". variantMode is the name mode
// of the variant texts.
std::wstring WriteSolutionText(const TChessboard& node, bool variants, int variantMode, bool tags);

// The text of a bare position after `playedPlies` plies with `pliesLeft`
// plies left (the 64 squares given); empty on any error.
std::wstring MakePositionClipboardText(int playedPlies, int pliesLeft, const std::wstring& description,
                                       const uint8_t* squares);

// Reads a clipboard text (UTF-8) into the node and its problem and returns
// the description. A whole entry of a collection file may come with its
// answer sections: they become the problem's answer and expected moves, and
// *answerRead (when given) tells so. On any error the node and the problem's
// tags, variants, sort indications and answers are put back as they were and
// the error is thrown on; a line the reader does not take is named in it.
std::wstring ParseProblemText(TChessboard& node, const std::string& text, bool* answerRead = nullptr);

// The longest description a clipboard text carries.
constexpr size_t kClipboardDescriptionLimit = 512;
