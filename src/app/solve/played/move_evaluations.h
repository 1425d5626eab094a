// The position-details panel's evaluations: every legal move of the side to
// move in the shown position valued from White's point of view by the
// endgame tables, with no search: a mate by White or by Black in so many
// moves, no mate, or not available.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "problems/window_moves.h"

struct TChessboard;
class TGlobalRegister;

namespace solve::played {

constexpr int16_t kEvaluationNoMate = 32767;
constexpr int16_t kEvaluationUnavailable = -32768;

// White moved. `legal`: Black had a reply; `undecided`: the tables did not
// decide; `whiteMate` O: the longest White mate in plies over Black's replies
// (0 none); `blackMate` w: Black's mate in plies found by the counter-check
// (0 none).
int16_t WhiteCandidateKey(bool legal, bool blackInCheck, bool undecided, int whiteMate, int blackMate);

// Black moved. `noWhiteMate` f: White cannot mate; `counterDecided` d: the
// counter-check decided Black's chances; `plies` N: the mate length in plies
// (White's when f is clear, Black's counted with the move when f is set).
int16_t BlackCandidateKey(bool undecided, bool noWhiteMate, bool counterDecided, int plies);

// White to move in `node`: the table's mate length in plies (0 no mate),
// 0xFFFF when no table of its material exists or the table does not know it.
uint16_t GlobalRegisterMateLength(TChessboard& node);

// Outcome key -> the moves with that outcome and their texts.
using TEvaluationMap = std::map<int16_t, std::vector<TMoveWithText>>;

// Every legal move of the side to move in `board` entered under its key
// (the map is passed empty). `table` is the register of the board's
// material, or null: it is then obtained for the call when the board
// carries no castling or en-passant right. True when every move after which
// White has no mate was also decided for Black (the panel may call it a
// draw); false otherwise, and with one ply or none left (nothing entered).
bool EvaluateMovesByGlobalRegister(TChessboard& board, TGlobalRegister* table, TEvaluationMap& evaluations);

} // namespace solve::played
