#include "app/dialogs/heuristics_dialog.h"

#include <cctype>
#include <sstream>
#include <vector>

#include "app/shell/editing/board_commands.h"
#include "chess/board/board.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/notation/move_text.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/move_lists/move_list_services.h"
#include "platform/prompt.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "problems/special_heuristics_names.h"
#include "problems/variant_text.h"
#include "search/findmate/quicker_mate.h"
#include "search/forcing/remote_king_pattern.h"
#include "search/forcing/single_reply_search.h"
#include "search/seasnake/first_move_detection.h"
#include "services/options.h"
#include "solver/relaxation/relaxation.h"

namespace dialogs {

namespace {

using K = TControlKind;

// The dialog's messages by name (M1 ... M21), in the current language.
std::string HeuristicsMessage(int number) {
    switch (number) {
    case 1:
        return Pick("Konflikt heurystyk: zaznacz tylko jedną z pozycji 'Don't let black king out of ext.edge' i '(Don't "
                    "let black king) move unless back to the edge'",
                    "Conflict of heuristics: select only one of 'Don't let black king out of ext.edge' and '(Don't let "
                    "black king) move unless back to the edge'",
                    "Kонфлікт евристик (Don't let black king out of ext.edge + (Don't let black king) move unless back "
                    "to the edge)");
    case 2:
        return Pick("Konflikt heurystyk ('Don't let black king move' oraz 'Don't let black king out of the edge and/or "
                    "ext.edge')",
                    "Conflict of heuristics (\"Don't let black king move\" and \"Don't let black king out of the edge "
                    "and/or ext.edge\") ",
                    "Kонфлікт евристик (Don't let black king move + Don't let black king out of the edge and/or "
                    "ext.edge)");
    case 3:
        return Pick("Heurystyka 'Don't let black king move' jest wyłączona, a jej wyjątki ('allow exc') są "
                    "włączone.\nWymaga to korekty.",
                    "Heuristics 'Don't let black king move' is off, while 'allow exc' is on.\nIt requires correction.",
                    "Евристика 'Don't let black king move' вимкнена, тоді як 'allow exc' увімкнено.\nЦе потребує "
                    "виправлення.");
    case 4:
        return Pick("Niepoprawna maksymalna odległość od narożnika szachownicy w parametrze heurystyki 'Keep king near "
                    "corner'",
                    "Invalid maximum distance from corner in the parameter of heuristics 'Keep king near corner'",
                    "Недійсна максимальна відстань від кута в параметрі евристики 'Keep king near corner'");
    case 5:
        return Pick("Niepoprawna ilość zdobytych figur do rozluźnienia heurystyk bandowych",
                    "Invalid number of figures to capture for relaxation of edge heuristics",
                    "Недійсна кількість фігур для захоплення для ослаблення евристики країв ");
    case 6:
        return Pick("Niepoprawna ilość ruchów opóźnienia", "Invalid number of moves to defer",
                    "Неправильна кількість ходів затримки");
    case 7: return "Defer check is meaningful only when 'on advanced pawn' or 'on figure captured' selected.";
    case 8:
        return "Only one of additional options of Don't lose any figures (incl. pawns + incl.promotable pawns) can be "
               "selected.";
    case 9:
        return Pick("Nieprawidłowe położenie (Black figure not let leave main diagonal)",
                    "Improper field (Black figure not let leave main diagonal)",
                    "Недійсна позиція (Black figure not let leave main diagonal)");
    case 11:
        return Pick("Niepoprawna key white figure", "Invalid key white figure", "Неправильно 'key white figure'");
    case 12:
        return Pick("Niepoprawna key white figure (nie można odnaleźć figury związanej)",
                    "Invalid key white figure (pinned piece not found)",
                    "Недійсна key white figure (зв'язану фігуру знайти не вдалося)");
    case 13: return Pick("Niepoprawna Key line", "Invalid field Key line", "Недійсне поле 'Key line'");
    case 14: return Pick("Niepoprawna Key diagonal", "Invalid field Key diagonal", "Недійсне поле 'Key diagonal'");
    case 15:
        return Pick("FindForcedMate nie może być użyta razem z Sea Snake'iem.",
                    "FindForcedMate cannot be used together with SeaSnake.",
                    "FindForcedMate не можна використовувати разом із SeaSnake");
    case 16:
        return Pick("Niepoprawny ruch dla SH_ZUGZWANG", "Invalid move for SH_ZUGZWANG", "Недійсний хід для SH_ZUGZWANG");
    case 17:
        return Pick("Niepoprawna zawartość pola z ilością rozluźniania heurystyk FFM (FindForcedMate)",
                    "Invalid value in field with number of heuristics relaxations for FFM (FindForcedMate)",
                    "Неправильний вміст поля з кількістю послаблення евристики FFM (FindForcedMate)");
    case 20:
        return Pick("Niepoprawny ruch: \"Sea snake: Only after\"", "Invalid move: \nSea snake: Only after\"",
                    "Недійсний хід: \nSea snake: Only after\"");
    default: return {};
    }
}

void HeuristicsBox(const std::string& text) {
    platform::ShowMessageBox(InformationCaption(), text, platform::MessageKind::Information);
}

std::string SquareText(uint8_t square) { return square < 64 ? Square2String(square) : std::string(); }

std::string MoveKeyText(const TChessboard& node, const TMoveKey3& key) {
    char text[8] = {};
    const TMove move{key[0], key[1], key[2], 0};
    MoveToText(move, text, node.m_aBoard[key[0]], node.m_aBoard[key[1]] != 0);
    return text;
}

template <class TKeys> std::string MoveKeysText(const TChessboard& node, const TKeys& keys) {
    std::string text;
    for (const auto& key : keys) text += (text.empty() ? "" : " ") + MoveKeyText(node, key);
    return text;
}

std::string FirstMoveMapText(const TChessboard& node) {
    const TChessProblem* problem = node.m_pProblem;
    if (!problem || !problem->m_pFirstMoveMap || problem->m_pFirstMoveMap->empty()) return {};
    std::vector<TMoveKey3> keys;
    for (const auto& entry : *problem->m_pFirstMoveMap) keys.push_back(entry.first);
    return MoveKeysText(node, keys);
}

bool IsBlackPiece(uint8_t code) { return (code & 0x80) != 0; }

// The pinned piece of the key white figure, walking from it towards the black
// king to the edge of the board; 255 when none.
uint8_t FindKeyPinnedPiece(const TChessboard& node, uint8_t square) {
    const int f = square % 8, r = square / 8;
    const int F = node.m_chBlackKingFile, R = node.m_chBlackKingRank;
    const bool straight = f == F || r == R;
    if (!straight && std::abs(F - f) != std::abs(R - r)) return 255;
    const int df = (F > f) - (F < f), dr = (R > r) - (R < r);
    if (df == 0 && dr == 0) return 255;
    for (int x = f + df, y = r + dr; x >= 0 && x < 8 && y >= 0 && y < 8; x += df, y += dr) {
        const uint8_t code = node.m_aBoard[y * 8 + x];
        if (code == 0x90 || (straight && code == 0x84) || (!straight && code == 0x88)) return uint8_t(y * 8 + x);
    }
    return 255;
}

// The free black pawns of a zugzwang return position: those with a move that
// is played and leaves White no quicker mate. Sets the position's own flag
// word (the surrounded king test) and key.
void FindFreeBlackPawns(TChessboard& position, SquareList23& list) {
    position.m_nHeuristics = 0;
    const int kingSquare = position.m_chBlackKingRank * 8 + position.m_chBlackKingFile;
    uint8_t flights = 0;
    if (kingSquare >= 0 && kingSquare < 64) {
        position.m_aBoard[kingSquare] = 0;
        flights = CountBlackKingFlightSquares(position);
        position.m_aBoard[kingSquare] = 0x81;
    }
    const int whiteOfficers =
        position.m_aPieceCounts[0] + position.m_aPieceCounts[2] + position.m_aPieceCounts[4] + position.m_aPieceCounts[6];
    if (flights <= 1 && whiteOfficers > 1) position.m_nHeuristics = SH_ASSERTBLACKKINGSURROUNDED;
    position.m_nSubproblemKey = GetSubproblemKey(position);
    list.Clear();
    for (int square = 0; square < 64; ++square) {
        // A pawn marked as blocked counts too: it may still take its way out.
        if (!IsBlackPawnCode(position.m_aBoard[square])) continue;
        TMove moves[32];
        const int count = GenerateBlackPieceMoves(position, square, moves);
        for (int i = 0; i < count; ++i) {
            TChessboard& child = ChildOnNextRecord(position);
            const int8_t played = MakeBlackMove(child, moves[i], 0);
            if (played == 0) continue;
            if (played < 0 || !LookForQuickerMate<11>(&child)) {
                list.Add(uint8_t(square));
                break;
            }
        }
    }
}

// The Sea snake "only after" moves: their number, 0xFFFF for an empty field,
// 0xFFFE for an invalid move (message shown).
uint16_t ReadOnlyAfterMoves(const TDialogModel& m, TChessboard& node, std::vector<TMove>& moves) {
    const std::string text = TrimLeadingSpaces(m.Text(1377).substr(0, 1023));
    if (text.empty()) return 0xFFFF;
    size_t cursor = std::string::npos;
    for (std::string token = shell::NextSpaceToken(text, cursor); !token.empty();
         token = shell::NextSpaceToken(text, cursor)) {
        TMove move{};
        bool valid = false;
        try {
            ParseMoveText(node, move, token);
            valid = PlayMoveIfValid(node, move);
        } catch (const ChessException&) {
            valid = false;
        }
        if (!valid) {
            HeuristicsBox(HeuristicsMessage(20));
            return 0xFFFE;
        }
        moves.push_back(move);
    }
    return uint16_t(moves.size());
}

// Rebuilds the first-move map of SH_ZUGZWANG from the field's moves; false on a move that is no legal move.
bool RebuildZugzwangMap(TChessboard& node, TChessProblem& problem, const std::string& text) {
    if (!problem.m_pFirstMoveMap) problem.m_pFirstMoveMap = std::make_unique<TFirstMoveMap>();
    problem.m_pFirstMoveMap->clear();
    size_t cursor = std::string::npos;
    for (std::string token = shell::NextSpaceToken(text, cursor); !token.empty();
         token = shell::NextSpaceToken(text, cursor)) {
        TMove move{};
        try {
            ParseMoveText(node, move, token);
        } catch (const ChessException&) {
            return false;
        }
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeWhiteMove(child, move)) return false;
        TFirstMoveEntry entry{};
        entry.m_Node = child;
        FindFreeBlackPawns(child, entry.m_ReplySquares);
        (*problem.m_pFirstMoveMap)[MoveKey3(move)] = entry;
    }
    return true;
}

// The number of an edit field (at most 7 characters, leading blanks dropped).
long long FieldNumber(const TDialogModel& m, int id, std::string* text = nullptr) {
    const std::string trimmed = TrimLeadingSpaces(m.Text(id).substr(0, 7));
    if (text) *text = trimmed;
    return LeadingNumber(trimmed);
}

void SetBit(uint32_t& word, uint32_t bit, bool on) { word = on ? (word | bit) : (word & ~bit); }

} // namespace

void LayOutHeuristicsDialogFor(TDialogModel& m) {
    m.m_nWidth = 460;
    m.m_nHeight = 340;
    m.Add(222, K::Label, 10, 4, 440, 10);
    m.Add(1010, K::CheckBox, 10, 18, 160, 10);
    m.Add(1015, K::CheckBox, 175, 18, 55, 10);
    m.Add(1020, K::CheckBox, 10, 30, 150, 10);
    m.Add(1025, K::CheckBox, 165, 30, 70, 10);
    m.Add(1032, K::Label, 10, 43, 60, 10);
    m.Add(1030, K::CheckBox, 72, 42, 70, 10);
    m.Add(1031, K::CheckBox, 145, 42, 90, 10);
    m.Add(1041, K::CheckBox, 10, 55, 105, 10);
    m.Add(1042, K::Edit, 117, 54, 16, 12);
    m.Add(1043, K::Radio, 136, 55, 40, 10, 1);
    m.Add(1044, K::Radio, 178, 55, 55, 10, 1);
    m.Add(1040, K::CheckBox, 10, 68, 115, 10);
    m.Add(1046, K::CheckBox, 128, 68, 105, 10);
    m.Add(1400, K::GroupBox, 5, 80, 232, 74);
    m.Add(1407, K::CheckBox, 10, 92, 75, 10);
    m.Add(1410, K::Label, 88, 92, 75, 10);
    m.Add(1420, K::Edit, 165, 91, 16, 12);
    m.Add(1415, K::Label, 184, 92, 35, 10);
    m.Add(1416, K::CheckBox, 88, 104, 60, 10);
    m.Add(1430, K::Label, 10, 117, 45, 10);
    m.Add(1440, K::Edit, 57, 116, 16, 12);
    m.Add(1435, K::Label, 76, 117, 25, 10);
    m.Add(1445, K::CheckBox, 104, 117, 130, 10);
    m.Add(1450, K::CheckBox, 10, 129, 220, 10);
    m.Add(1452, K::CheckBox, 10, 141, 220, 10);
    m.Add(1211, K::CheckBox, 10, 158, 90, 10);
    m.Add(1060, K::CheckBox, 105, 158, 100, 10);
    m.Add(1050, K::CheckBox, 10, 170, 90, 10);
    m.Add(1070, K::CheckBox, 105, 170, 100, 10);
    m.Add(1080, K::CheckBox, 10, 182, 95, 10);
    m.Add(1082, K::CheckBox, 108, 182, 70, 10);
    m.Add(1084, K::CheckBox, 108, 194, 110, 10);
    m.Add(1090, K::CheckBox, 10, 206, 150, 10);
    m.Add(1092, K::Label, 10, 219, 150, 10);
    m.Add(1091, K::Edit, 162, 218, 20, 12);
    m.Add(1100, K::CheckBox, 10, 231, 75, 10);
    m.Add(1102, K::Radio, 88, 231, 35, 10, 2);
    m.Add(1104, K::Radio, 125, 231, 70, 10, 2);
    m.Add(1106, K::CheckBox, 88, 243, 100, 10);
    m.Add(1110, K::CheckBox, 10, 255, 140, 10);
    m.Add(1120, K::CheckBox, 10, 267, 100, 10);
    for (int k = 0; k < 8; ++k) m.Add(1131 + k, K::Edit, 10 + k * 24, 279, 20, 12);
    m.Add(1139, K::CheckBox, 10, 294, 200, 10);
    m.Add(1178, K::CheckBox, 240, 18, 210, 10);
    m.Add(1180, K::CheckBox, 240, 30, 150, 10);
    m.Add(1170, K::CheckBox, 240, 42, 80, 10);
    m.Add(1172, K::Label, 325, 42, 125, 10);
    m.Add(1174, K::CheckBox, 240, 54, 90, 10);
    m.Add(1175, K::Label, 335, 54, 100, 10);
    m.Add(1210, K::CheckBox, 240, 66, 110, 10);
    m.Add(1190, K::CheckBox, 240, 79, 80, 10);
    m.Add(1200, K::Edit, 325, 78, 20, 12);
    m.Add(1300, K::CheckBox, 240, 92, 85, 10);
    m.Add(1310, K::Edit, 328, 91, 14, 12);
    m.Add(1320, K::CheckBox, 240, 105, 60, 10);
    m.Add(1330, K::Edit, 305, 104, 20, 12);
    m.Add(1340, K::Edit, 330, 104, 20, 12);
    m.Add(1370, K::CheckBox, 240, 118, 125, 10);
    m.Add(1372, K::Label, 368, 118, 22, 10);
    m.Add(1371, K::Edit, 392, 117, 60, 12);
    m.Add(1350, K::CheckBox, 240, 131, 90, 10);
    m.Add(1360, K::CheckBox, 240, 144, 50, 10);
    m.Add(1364, K::Label, 292, 144, 35, 10);
    m.Add(1362, K::Edit, 328, 143, 18, 12);
    m.Add(1368, K::Label, 350, 144, 38, 10);
    m.Add(1366, K::Edit, 390, 143, 18, 12);
    m.Add(1373, K::Label, 292, 157, 35, 10);
    m.Add(1375, K::Edit, 328, 156, 18, 12);
    m.Add(1374, K::Label, 349, 157, 5, 10);
    m.Add(1376, K::Edit, 356, 156, 18, 12);
    m.Add(1369, K::Label, 292, 170, 40, 10);
    m.Add(1377, K::Edit, 335, 169, 117, 12);
    m.Add(1613, K::GroupBox, 235, 184, 220, 90);
    m.Add(1600, K::CheckBox, 240, 194, 105, 10);
    m.Add(1601, K::Radio, 240, 206, 55, 10, 3);
    m.Add(1602, K::Radio, 297, 206, 45, 10, 3);
    m.Add(1603, K::Radio, 344, 206, 25, 10, 3);
    m.Add(1604, K::Radio, 371, 206, 22, 10, 3);
    m.Add(1605, K::Radio, 395, 206, 25, 10, 3);
    m.Add(1611, K::Radio, 240, 218, 22, 10, 3);
    m.Add(1612, K::Radio, 264, 218, 22, 10, 3);
    m.Add(1614, K::Radio, 288, 218, 22, 10, 3);
    m.Add(1630, K::Label, 315, 218, 55, 10);
    m.Add(1631, K::Edit, 372, 217, 16, 12);
    m.Add(1632, K::Label, 391, 218, 30, 10);
    m.Add(1606, K::CheckBox, 240, 230, 212, 10);
    m.Add(1619, K::Label, 240, 242, 100, 10);
    m.Add(1621, K::Radio, 240, 254, 25, 10, 4);
    m.Add(1620, K::Radio, 267, 254, 28, 10, 4);
    m.Add(1622, K::Radio, 297, 254, 45, 10, 4);
    m.Add(1623, K::Radio, 240, 264, 170, 10, 4);
    m.Add(1608, K::CheckBox, 240, 280, 90, 10);
    m.Add(1256, K::Button, 333, 279, 30, 12);
    m.Add(1610, K::CheckBox, 240, 292, 170, 10);
    m.Add(1609, K::CheckBox, 240, 304, 90, 10);
    m.Add(1255, K::Button, 335, 303, 75, 13);
    m.Add(1, K::DefaultButton, 320, 322, 55, 14);
    m.Add(2, K::Button, 390, 322, 55, 14);
}

namespace {

void SetHeuristicsLabels(TDialogModel& m) {
    const std::pair<int, const char*> labels[] = {
        {1010, "Don't let bl.king move (unless immed.mate)"}, {1015, "allow exc"},
        {1020, "Don't let bl.king out of the edge"}, {1025, "incl.b2/b7/g2/g7"}, {1032, "Don't let bl.king"},
        {1030, "out of ext.edge"}, {1031, "move unless on the edge"}, {1041, "Keep king near corner, max."},
        {1043, "squares"}, {1044, "moves away"}, {1040, "Assert black king surrounded"},
        {1046, "strict (max 2 free sqrs)"}, {1400, "Dynamically relax edge/ext.edge heuristics"},
        {1407, "on advanced pawn"}, {1410, "on figure(s) captured"}, {1415, "(0 = off)"}, {1416, "also pawn(s)"},
        {1430, "defer check"}, {1435, "moves"}, {1445, "applicable for ext.edge version ONLY"},
        {1450, "skip defer check if balance change impossible"},
        {1452, "let program automatically dyn.relax heuristics"}, {1211, "Sweeping white rook"},
        {1060, "Don't recede black king"}, {1050, "Are kings near?"}, {1070, "Save queen/rook"},
        {1080, "Don't lose any figures"}, {1082, "including pawns"}, {1084, "including promotable pawns"},
        {1090, "Don't leave main diagonal (wh.bishop)"}, {1092, "Black piece not let leave main diagonal: "},
        {1100, "Don't let promoted"}, {1102, "queen"}, {1104, "any figure move"}, {1106, "strict (less exceptions)"},
        {1110, "Don't let black queen check twice"}, {1120, "Don't let unblock figure"},
        {1139, "let program apply this heuristics dynamically"},
        {1178, "Try reduce pos.to global reg. (endgame tablebase)"}, {1180, "Check position on 3 moves to mate"},
        {1170, "Single queen mate"}, {1174, "Skip worst wh.moves"}, {1210, "One color play possible"},
        {1190, "Key white figure"}, {1300, "Key line (vertical)"}, {1320, "Key diagonal"},
        {1370, "Zugzwang position to return to"}, {1372, "after"}, {1350, "Capture black knight"},
        {1360, "Sea snake"}, {1364, "approach"}, {1368, "turn back"}, {1373, "pendulum"}, {1374, "-"},
        {1369, "only after"}, {1600, "First run FindForcedMate"}, {1601, "check+excps"}, {1602, "threat #1"},
        {1603, "#1+"}, {1604, "#2"}, {1605, "#2+"}, {1611, "#3"}, {1612, "#4"}, {1614, "#5"},
        {1606, "add captures of fig.in bl.king neighborh.in FFM #2/#2+..."}, {1619, "FFM with other heuristics"},
        {1621, "No"}, {1620, "Yes"}, {1622, "Partially"}, {1623, "Partially + initial pass with edge heur."},
        {1630, "Let relax FFM"}, {1632, "time(s)"}, {1608, "Let relax heuristics"},
        {1610, "Let program run pass 2 (without heuristics)"}, {1609, "Enable heur.fallback"}, {1256, "Show"},
        {1255, "Sort indications..."}, {1, "&OK"}, {2, "&Cancel"}};
    for (const auto& [id, text] : labels) m.SetText(id, text);
    // The help of each control, in the order the tooltips are made; English in
    // every language.
    const std::pair<int, const char*> help[] = {
        {1010, "In a pass with this heuristics on checkmate is considered doubtful after any move by black king (when "
               "there is no immediate mate after such move)"},
        {1015, "When this option is on, black king is supposed to be forced to move back immediately after any its "
               "move (there is an exception for moves by ultimately blocked black pawns); otherwise checkmate is "
               "considered doubtful.\n\nThis suits positions in which the black king has a single flight square and "
               "every key line drives it back at once; the problems of file sample_problems.cp whose black king "
               "only shuttles between two squares are examples of it."},
        {1020, "When this option is on, black king is supposed to stay on the edge line of the chessboard); "
               "otherwise checkmate is considered doubtful (unless immediate mate)"},
        {1030, "When this option is on, black king is supposed to stay on the edge line of the chessboard or its "
               "adjacent line); otherwise checkmate is considered doubtful (unless immediate mate)"},
        {1031, "When this option is on, black king is supposed to stay on the line adjacent to the chessboard edge "
               "line or move to the chessboard edge line only; otherwise checkmate is considered doubtful (unless "
               "immediate mate)"},
        {1041, "When this option is on, black king is supposed to stay near the corner of the chessboard; otherwise "
               "checkmate is considered doubtful (unless immediate mate).\n\nThis heuristics requires "
               "additionally:\n1) to enter the maximum allowed distance\n2) mark the radio button to specify, if "
               "distance is in squares (e.g. c2 is 3 is squares from the corner) or moves (c2 is 2 moves by King "
               "from the corner)"},
        {1040, "In a pass with this heuristics on checkmate is considered doubtful when there are more than three "
               "unattacked squares around black king (there is quite a large set of quite precisely tailored "
               "exceptions)"},
        {1211, "This heuristics is for zugzwang position type in which white rook operates (usually) on line 1 and it "
               "forces black pawns to advance and be captured (see e.g. problems 579 and 417 in file "
               "sample_problems.cp)"},
        {1050, "This heuristics assumes that white king has to be adjacent to black king in the final mating "
               "position. Thus, mate is considered doubtful as soon as this is impossible (white king is too far "
               "from black king to approach it on time). This heuristics is usually suitable for miniatures only, "
               "like positions 26, 28, 114 in file sample_problems.cp"},
        {1060, "This heuristics assumes that white king should not step back from black king. Otherwise mate is "
               "considered doubtful. This heuristics is usually suitable for miniatures only, like position 1700 in "
               "file sample_problems.cp"},
        {1070, "With this heuristics on checkmate is considered doubtful as soon as the last white major piece is "
               "captured. There is a set of exceptions, for example an incoming promotion like in position 454 in "
               "file sample_problems.cp"},
        {1080, "When this heuristics is on, checkmate is considered doubtful as soon as any of white figures is "
               "captured (there is a set of exceptions, like immediate mate etc.)\nOptionally, also capture of "
               "white pawns or white pawns that are near promotion triggers mate doubtful.\nThis heuristics makes a "
               "big difference for example when solving problem 208 from file sample_problems.cp"},
        {1090, "White bishop that occupies main diagonal cannot leave it - otherwise checkmate is considered "
               "doubtful.\n\nThe field below names, optionally, a black piece that is not let leave its main "
               "diagonal either. Typical examples are long directmates in which a white bishop on a1-h8 or h1-a8 "
               "keeps the black king imprisoned for the whole solution."},
        {1100, "When this heuristics is on, checkmate is considered doubtful as soon as a black promoted "
               "figure/queen can move (without en prise, immediate mate etc.)"},
        {1110, "When this heuristics is on, checkmate is considered doubtful as soon as a black queen checks white "
               "king for the second time (without en prise, immediate mate etc.)"},
        {1120, "When this heuristics is on, black figure or a set of them is not supposed to move from its initial "
               "position more than 1 field (without en prise, immediate mate etc.)\n\nTwo cases are "
               "typical:\n1) the figures are really blocked (hemmed in by their own pawns or pinned), so that "
               "their moves only waste time of the analysis;\n2) the figures are free, but letting them move "
               "would only lengthen the defence without refuting the mate.\nIn both cases the engine skips the "
               "lines in which such a figure moves further away."},
        {1139, "This option lets set SH_DONTLETFIGUREUNBLOCK dynamically, that is during analysis. Sometimes the "
               "initial position is not the most suitable for setting this heurisitics (or at least for some of "
               "the black pieces).\nThis is option is on by default. When this option is off, analysis is slightly "
               "simplified (but is not necesserily the most efficient one), so that the program stability may be "
               "increased.\n\nIt helps in problems in which a black figure gets blocked only after the first moves "
               "of the solution, for example by a white pawn advancing next to it."},
        {1178, "This heuristics involves analysis of a simplified/reduced position - without some white "
               "pieces.\n\nIt is useful in miniatures without a stalemate motive, where a white piece that takes "
               "no part in the mate can be left out, and when endgame tables (global register data) are available "
               "for the reduced position: the reduced position's value then tells at once whether mate is still "
               "possible."},
        {1180, "This heuristics works only on all subpositions with final #3 and checks if checkmate #3 looks "
               "possible. This heuristics can be selective (enhance speed) only for specific type of positions but "
               "usually should make no harm, so it is set on by default for majority of problems."},
        {1170, "This heuristics is for a specific position type in which all pieces - except for white queen and "
               "black king - are engaged in defending roles and, thus, are immovable. Checkmate can be made at a "
               "specific field(s) that may be called cul-de-sacs in a virtual chessboard (carved by immovable "
               "pieces).\n\nIn such positions the white queen hunts the black king alone through the cul-de-sacs. "
               "Endgame data for this position type can be generated as custom data (Advanced menu: precalculate "
               "data for positions of this type), with the immovable pieces kept on their squares."},
        {1174, "This is an experimental heuristics (actually never set/detected automatically by the engine). Its "
               "purpose is to skip analysis of white moves that are considered the worst ones in order to speed up "
               "analysis."},
        {1210, "This is a 'legacy' heuristics dedicated to specific positions with opposite-colored bishops: it "
               "allows to simplify analysis by assuming that: 1) white pieces move only on the squares that are "
               "unreachable for black bishops 2) moves by black bishop are skipped (thus, black 'no move' is "
               "allowed).\n\nA typical example is a long directmate in which White plays only on the squares of "
               "one colour while a black bishop of the other colour shuffles to and fro."},
        {1190, "This heuristics is useful when there is a safely located white figure that pins an important black "
               "figure (and black king is immovable, so the position is stable as far as the pinning is concerned). "
               "The main advantage of this heuristics is that moves by the key white figure (and non-safe captures "
               "of the pinned figure in particular) are usually not considered/not analyzed when this heuristics is "
               "on.\n\nTypical examples are problems in which a white rook or bishop pins a black figure against "
               "its king for the whole solution while the other white pieces build the mate."},
        {1300, "This is a 'legacy'/obsolete heuristics, not used currently.\n\nIt kept a white figure on its key "
               "line; the same positions are now solved with the other heuristics (for example 'Key white "
               "figure')."},
        {1320, "This is a 'legacy'/obsolete heuristics, not used currently.\n\nIt kept a white figure on its key "
               "line; the same positions are now solved with the other heuristics (for example 'Key white "
               "figure')."},
        {1370, "This heuristics is for detection a specific type of zugwang positions. In particular it is very "
               "useful in case of a composion like problem 344 from file sample_problems.cp "},
        {1350, "This heuristics should be set in positions when the prerequisite for checkmate is capturing a black "
               "knight.\n\nIt is obsolete: the engine finds such captures by itself, and the heuristics is kept for "
               "the older problem files that name it."},
        {1360, "This heuristics is for a position type of a dual zugzwang in which black has a pendulum piece (a "
               "piece with only two available squares) and the white king loses a tempo by walking on a triangle of "
               "three adjacent squares ('sea snake').\n\nThe fields give the squares of the white king's approach, "
               "its turn-back squares and the pendulum's squares; the turn-back squares may change as the black "
               "pawns advance, and the optional 'only after' moves start the pattern later.\nThe heuristics works "
               "as expected only when the engine detected the position type itself (the fields are then filled in "
               "by the engine)."},
        {1600, "This heuristics lets considerably speed up analysis by reducing number of moves by white: only moves "
               "that check and/or cause a mate threat are considered. There is a set of predefined/built-in "
               "exceptions.\n\nIt is useful for a broad range of long directmates in which White keeps the "
               "initiative with checks and threats until the mate; the choice of #1, #1+, #2 and so on tells how "
               "far the threats may reach."},
        {1622, "This is a 'pragmatic' approach that proved to be useful (default setting in case of majority of "
               "compositions that qualify to FindForcedMate heuristics). 'Partially with other heuristics' means "
               "that these additional heuristics will be considered only near the end of the analysis (when making "
               "first moves of the analysis, only FindForcedMate heuristics will be applied)"},
        {1623, "This options lets use a pragmatic mixture of FindForcedMate passes: first FFM run with a selected "
               "set of heuristics is performed, then it is relaxed into a standard run 'partially with other "
               "heuristics' (see tooltip for this option for details)"},
        {1631, "Use this field to instruct the engine how many FindForcedMate runs are needed. For example if #1 is "
               "selected and this field specifies to perform 2 relaxations, also passes FFM#1+ and FFM#2 will be "
               "run. After last FFM run, this heuristics will be taken off."},
        {1608, "Heuristics dialog window displays set of heuristics used in Pass 1. However these set of heuristics "
               "may prove to be too restrictive/selective and some solution(s) may be missed in this run. This is "
               "why, when this option is on (recommended), program tries to relax set of heuristics as soon as this "
               "pass is complete. Subsequent passes with heuristics are called 1, 1b, 1c, 1d etc. There is a small "
               "button 'Show' just on the right of this check box: you can use it in order to display the whole "
               "path of heuristics relaxation. Heuristics relaxation is currently a fully automated process and "
               "there is no possibility to change its order."},
        {1610, "While passes with heuristics are numbered 1, 1b, 1c and so on, pass 2 is a pass without heuristics "
               "(so it is expected to run very slow, but it will find all the solutions that might be missed in "
               "runs with heuristics)\n\nNote that there is an important exception: there is also an implicit "
               "heuristics called 'Quick mode' (set in Options dialog) and if quick mode is on, this implicit "
               "heuristics is used also in Pass 2.\nThus, in order to perform a run that is really without any "
               "heuristics, Safe mode should be used (Quick mode should be off)."},
        {1609, "This option enables dynamic heuristics fallback. Heuristics fallback is an operation opposite to "
               "heuristics relaxation: after a few/several moves the position type may change so significantly "
               "that it may be reasonable to use stricter heuristics in the remaining variant in order to obtain "
               "solution in an efficient way (fast).\n\nFor example, once the black king has been driven to the "
               "edge, the rest of the variant can be analysed with 'Don't let bl.king out of the edge'."},
        {1255, "Sort indications sometimes help to speed up solving.\n\nThey tell the engine in which order to try "
               "White's moves (for example the moves of a given figure first). A simpler alternative is the option "
               "'Key white figure', which needs no indications at all."},
        {1407, "Dynamic heuristics relaxation is a relaxation during the analysis (removal or using a less strict "
               "one) after some event in the position occurs.\n\nWith this option the edge heuristics is relaxed "
               "as soon as White has an advanced pawn near promotion. The second option relaxes it after the given "
               "number of black figures (optionally also pawns) was captured, and 'defer check' postpones the test "
               "by the given number of moves, so that a capture that is soon answered does not relax the "
               "heuristics."},
        {1452, "Dynamic heuristics relaxation is a relaxation during the analysis (removal or using a less strict "
               "one) after some event in the position occurs.\n\nThe engine should also by able to perform such "
               "dynamic relaxation automatically in specific positions it finds suitable, so this option should be "
               "on. It can be off only if, for some reason, in need to increase stability."},
        {1445, "If this checkbox is selected, then the dynamic relaxation will apply only to 'Don't black king out "
               "of ext.edge' (and will NOT apply to 'Don't let king out of the edge' version of heuristics)"}};
    for (const auto& [id, text] : help) m[id].m_sHelp = text;
}

} // namespace

std::string GetSolvingModeText(const TChessboard& node) {
    const TChessProblem* problem = node.m_pProblem;
    if (!problem || problem->m_bSafeMode.load() == 0) return "Quick Mode implicit heuristics ON (see Options)";
    return QuickMode.load() ? "Safe Mode forced by engine" : "Safe Mode (Quick Mode heuristics is OFF)";
}

uint8_t ReadSquareField(const TDialogModel& m, int id, const std::string& fieldName, bool emptyAllowed) {
    std::string text = TrimLeadingSpaces(m.Text(id).substr(0, 7));
    if (text.size() == 3) text.erase(0, 1);
    if (text.size() == 2) {
        const char file = char(std::toupper((unsigned char)text[0])), rank = text[1];
        if (file >= 'A' && file <= 'H' && rank >= '1' && rank <= '8') return uint8_t((rank - '1') * 8 + (file - 'A'));
    } else if (text.empty() && emptyAllowed) {
        return 255;
    }
    HeuristicsBox(Pick("Niepoprawna figura (", "Invalid piece (", "Недійсна фігура (") + fieldName + ")");
    return 254;
}

void InitHeuristicsDialog(TDialogModel& m, const THeuristicsRequest& request) {
    TChessboard& node = *request.m_pNode;
    TSearchData& d = *node.m_pSearchData;
    TChessProblem* problem = node.m_pProblem;
    const uint32_t w = node.m_nHeuristics;
    m.m_sCaption = Pick("Wybór heurystyk", "Selection of heuristics", "Вибір евристики ");
    m.SetText(222, GetSolvingModeText(node));
    SetHeuristicsLabels(m);
    const bool edge = w & SH_KEEPKINGONTHEEDGE;
    m.SetCheckState(1010, edge && d.m_bEdgeStrict);
    m.SetCheckState(1015, edge && d.m_bEdgeStrict && d.m_bEdgeAlmostStrict);
    m.SetCheckState(1020, edge && !d.m_bEdgeStrict);
    m.SetCheckState(1025, d.m_bEdgeInclCorner);
    const bool ext = w & SH_KEEPKINGWITHINEXTEDGE;
    m.SetCheckState(1030, ext && !d.m_bWithinEdgeStrict);
    m.SetCheckState(1031, ext && d.m_bWithinEdgeStrict);
    m.SetCheckState(1041, w & SH_KEEPKINGNEARCORNER);
    m.SetText(1042, std::to_string(std::abs(int(d.m_nNearCornerParam))));
    m.SetCheckState(1043, d.m_nNearCornerParam >= 0);
    m.SetCheckState(1044, false);
    m.SetCheckState(1040, w & SH_ASSERTBLACKKINGSURROUNDED);
    m.SetCheckState(1046, (w & SH_ASSERTBLACKKINGSURROUNDED) && d.m_bSurroundedStrict);
    m.SetCheckState(1407, d.m_bWithinEdgeA);
    m.SetText(1420, std::to_string(d.m_nWithinEdgeC));
    m.SetCheckState(1416, d.m_bWithinEdgeCPlain);
    m.SetText(1440, std::to_string(d.m_nWithinEdgeD));
    m.SetCheckState(1445, d.m_bWithinEdgeNoParams);
    m.SetCheckState(1450, d.m_bSkipDeferCheck);
    m.SetCheckState(1452, d.m_bAutoDynRelax);
    m.SetCheckState(1211, w & SH_SWEEPINGWHITEROOK);
    m.SetCheckState(1060, w & SH_DONTRECEDEBLACKKING);
    m.SetCheckState(1050, w & SH_AREKINGSNEAR);
    m.SetCheckState(1070, w & SH_SAVEQUEENROOK);
    const bool lose = w & SH_DONTLOSEANYFIGURES;
    m.SetCheckState(1080, lose);
    m.SetCheckState(1082, lose && d.m_nDontLoseFiguresMode == 1);
    m.SetCheckState(1084, lose && d.m_nDontLoseFiguresMode > 1);
    m.SetCheckState(1090, w & SH_DONTLEAVEMAINDIAGONAL);
    m.SetText(1091, SquareText(d.m_nMainDiagonalSquare));
    m.SetCheckState(1100, w & (SH_DONTLETPROMOTEDQUEENMOVE | SH_DONTLETPROMOTEDFIGUREMOVE));
    m.SetCheckState(1102, w & SH_DONTLETPROMOTEDQUEENMOVE);
    m.SetCheckState(1104, w & SH_DONTLETPROMOTEDFIGUREMOVE);
    m.SetCheckState(1106, d.m_bPromotedPieceStrict);
    m.SetCheckState(1110, w & SH_DONTLETBLACKQUEENCHECKTWICE);
    m.SetCheckState(1120, w & SH_DONTLETFIGUREUNBLOCK);
    if (w & SH_DONTLETFIGUREUNBLOCK)
        for (int k = 0; k < d.m_nUnblockFigures && k < 8; ++k) m.SetText(1131 + k, SquareText(d.m_aUnblockSquares[k]));
    m.SetCheckState(1139, d.m_bApplyDLFUDynamically);
    m.SetCheckState(1178, w & SH_REDUCTIONTOGLOBREGPOS);
    m.SetCheckState(1180, w & SH_3MOVESTOMATE);
    m.SetCheckState(1170, w & SH_SINGLEQUEENMATE);
    if (w & SH_SINGLEQUEENMATE) {
        std::string squares;
        for (int k = 0; k < 4; ++k)
            if (const uint8_t square = GetSingleQueenMateSquare(d, k); square < 64) {
                std::string text = Square2String(square);
                text[0] = char(std::tolower((unsigned char)text[0]));
                squares += (squares.empty() ? "" : ", ") + text;
            }
        m.SetText(1172, squares);
    }
    m.SetCheckState(1174, w & SH_SKIPWORSTWHITEMOVES);
    m.SetCheckState(1210, w & SH_ONECOLORPLAYPOSSIBLE);
    m.SetCheckState(1190, w & SH_KEYWHITEFIGURE);
    if (w & SH_KEYWHITEFIGURE) m.SetText(1200, SquareText(d.m_nKeyWhiteFigureSquare));
    m.SetCheckState(1300, w & SH_KEYLINE);
    if ((w & SH_KEYLINE) && problem) {
        const uint8_t file = uint8_t(problem->m_chKeyLineFile);
        m.SetText(1310, file < 8 ? std::string(1, char('A' + file)) : std::string());
    }
    m.SetCheckState(1320, w & SH_KEYDIAGONAL);
    if ((w & SH_KEYDIAGONAL) && problem) {
        const uint16_t diagonal = uint16_t(problem->m_shKeyDiagonal);
        m.SetText(1330, SquareText(uint8_t(diagonal & 0xFF)));
        m.SetText(1340, SquareText(uint8_t(diagonal >> 8)));
    }
    m.SetCheckState(1370, w & SH_ZUGZWANG);
    if (w & SH_ZUGZWANG) m.SetText(1371, FirstMoveMapText(node));
    m.SetCheckState(1350, w & SH_CAPTUREKNIGHT);
    // The Sea snake: set, or found after some of the root moves.
    m.SetCheckState(1360, w & SH_SEASNAKE);
    bool showSquares = (w & SH_SEASNAKE) != 0;
    if (!(w & SH_SEASNAKE) && problem) {
        DetectSeaSnakeAfterMoves(&node, request.m_nMoveCount, request.m_pMoves);
        if (!problem->m_SeaSnakeOnlyAfter->empty()) {
            m.SetText(1377, MoveKeysText(node, *problem->m_SeaSnakeOnlyAfter));
            m.SetCheckState(1360, true);
            showSquares = true;
            m.Enable(1362, false);
            m.Enable(1366, false);
            if (node.m_nHeuristics & SH_FINDFORCEDMATE) {
                node.m_nHeuristics &= ~uint32_t(SH_FINDFORCEDMATE);
                node.m_nSubproblemKey = GetSubproblemKey(node);
            }
        }
    }
    if (showSquares) {
        m.SetText(1362, SquareText(d.m_SeaSnake.m_chApproachSquare));
        m.SetText(1366, SquareText(d.m_SeaSnake.m_chTurnBackSquare));
        m.SetText(1375, SquareText(d.m_SeaSnake.m_chPendulumSquare1));
        m.SetText(1376, SquareText(d.m_SeaSnake.m_chPendulumSquare2));
    }
    m.SetCheckState(1600, node.m_nHeuristics & SH_FINDFORCEDMATE);
    const int modes[] = {1601, 1602, 1603, 1604, 1605, 1611, 1612, 1614};
    for (int i = 0; i < 8; ++i) m.SetCheckState(modes[i], d.m_nFFMMode == i + 2);
    m.SetCheckState(1606, d.m_bFFMAddCapturesNearBlackKing);
    m.SetCheckState(1621, d.m_nVerifyHeuristics == 0);
    m.SetCheckState(1620, d.m_nVerifyHeuristics == 1);
    m.SetCheckState(1622, d.m_nVerifyHeuristics == -1 && !d.m_bFFMPreliminary);
    m.SetCheckState(1623, d.m_nVerifyHeuristics == -1 && d.m_bFFMPreliminary == 1);
    m.SetText(1631, std::to_string(d.m_nFFMRelaxations));
    m.SetCheckState(1608, d.m_bLetRelaxHeuristics);
    m.SetCheckState(1610, d.m_bAllowPass2);
    m.SetCheckState(1609, d.m_bHeuristicFallback);
}

bool ReadHeuristicsDialog(TChessboard& node, TDialogModel& m) {
    TSearchData& d = *node.m_pSearchData;
    TChessProblem* problem = node.m_pProblem;
    uint32_t& w = node.m_nHeuristics;
    // The edge forms and their conflicts.
    const bool c1010 = m.Checked(1010), c1015 = m.Checked(1015), c1046 = m.Checked(1046), c1020 = m.Checked(1020);
    const bool c1030 = m.Checked(1030), c1031 = m.Checked(1031), c1025 = m.Checked(1025), c1041 = m.Checked(1041);
    if (c1030 && c1031) HeuristicsBox(HeuristicsMessage(1));
    if (c1010 && c1020) {
        HeuristicsBox(HeuristicsMessage(2));
        return false;
    }
    if (!c1010 && c1015) {
        HeuristicsBox(HeuristicsMessage(3));
        return false;
    }
    d.m_bEdgeInclCorner = c1025;
    // The corner distance.
    SetBit(w, SH_KEEPKINGNEARCORNER, c1041);
    if (c1041) {
        const bool squares = m.Checked(1043);
        const long long n = FieldNumber(m, 1042);
        if (n < 1 || n > (squares ? 5 : 2)) {
            HeuristicsBox(HeuristicsMessage(4));
            return false;
        }
        d.m_nNearCornerParam = int8_t(squares ? n : -n);
    }
    SetBit(w, SH_KEEPKINGONTHEEDGE, c1010 || c1020);
    d.m_bEdgeStrict = c1010;
    d.m_bEdgeAlmostStrict = c1010 && c1015;
    SetBit(w, SH_KEEPKINGWITHINEXTEDGE, c1030 || c1031);
    d.m_bWithinEdgeStrict = c1031;
    SetBit(w, SH_ASSERTBLACKKINGSURROUNDED, m.Checked(1040) || c1046);
    d.m_bSurroundedStrict = c1046;
    d.m_bWithinEdgeNoParams = m.Checked(1445);
    d.m_bSkipDeferCheck = m.Checked(1450);
    d.m_bAutoDynRelax = m.Checked(1452);
    d.m_bWithinEdgeA = m.Checked(1407);
    // The captures and the deferred moves; numbers wider than their
    // fields are refused rather than cut to their low bits.
    std::string text;
    const long long captures = FieldNumber(m, 1420, &text);
    if ((captures == 0 && text != "0") || captures < 0 || captures > 255) {
        HeuristicsBox(HeuristicsMessage(5));
        return false;
    }
    d.m_nWithinEdgeC = uint8_t(captures);
    if (captures != 0) d.m_bWithinEdgeCPlain = m.Checked(1416);
    const long long defer = FieldNumber(m, 1440, &text);
    if ((defer == 0 && text != "0") || defer < 0 || defer > 65535) {
        HeuristicsBox(HeuristicsMessage(6));
        return false;
    }
    d.m_nWithinEdgeD = uint16_t(defer);
    if (d.m_nWithinEdgeD != 0 && d.m_nWithinEdgeC == 0 && d.m_bWithinEdgeA == 0) {
        HeuristicsBox(HeuristicsMessage(7));
        return false;
    }
    SetBit(w, SH_AREKINGSNEAR, m.Checked(1050));
    SetBit(w, SH_DONTRECEDEBLACKKING, m.Checked(1060));
    SetBit(w, SH_SAVEQUEENROOK, m.Checked(1070));
    // Don't lose any figures.
    if (m.Checked(1082) && m.Checked(1084)) {
        HeuristicsBox(HeuristicsMessage(8));
        return false;
    }
    const bool lose = m.Checked(1080) || m.Checked(1082) || m.Checked(1084);
    SetBit(w, SH_DONTLOSEANYFIGURES, lose);
    d.m_nDontLoseFiguresMode = lose ? (m.Checked(1082) ? 1 : m.Checked(1084) ? 2 : 0) : 0;
    // The main diagonal.
    SetBit(w, SH_DONTLEAVEMAINDIAGONAL, m.Checked(1090));
    const uint8_t diagonal = ReadSquareField(m, 1091, "Black figure not let leave main diagonal", true);
    if (diagonal == 254) return false;
    if (diagonal == 255) {
        d.m_nMainDiagonalSquare = 255;
    } else {
        const int f = diagonal % 8, r = diagonal / 8;
        if (!IsBlackPiece(node.m_aBoard[diagonal]) || (f != r && f + r != 7)) {
            HeuristicsBox(HeuristicsMessage(9));
            return false;
        }
        d.m_nMainDiagonalSquare = diagonal;
    }
    // Promoted pieces, the black queen, the dynamic unblock.
    d.m_bPromotedPieceStrict = m.Checked(1106);
    const bool promoted = m.Checked(1100);
    SetBit(w, SH_DONTLETPROMOTEDFIGUREMOVE, promoted && m.Checked(1104));
    SetBit(w, SH_DONTLETPROMOTEDQUEENMOVE, promoted && m.Checked(1102));
    SetBit(w, SH_DONTLETBLACKQUEENCHECKTWICE, m.Checked(1110));
    d.m_bApplyDLFUDynamically = m.Checked(1139);
    // The figures not let unblock.
    if (m.Checked(1120)) {
        w |= SH_DONTLETFIGUREUNBLOCK;
        int count = 0;
        for (int k = 1; k <= 8; ++k) {
            d.m_aUnblockSquares[k - 1] = 255;
            node.m_aFigureSquares[k - 1] = 255;
            const std::string name = "Figure not let unblock #" + std::to_string(k);
            const uint8_t square = ReadSquareField(m, 1130 + k, name, k != 1);
            if (square == 254) return false;
            if (square == 255) continue;
            if (!IsBlackPiece(node.m_aBoard[square])) {
                HeuristicsBox(Pick("Nieprawidłowe położenie:", "Improper field:", "Недійсна позиція:") + " " + name);
                return false;
            }
            d.m_aUnblockSquares[count] = square;
            node.m_aFigureSquares[count] = square;
            ++count;
        }
        d.m_nUnblockFigures = uint8_t(count);
        const TChessboard* board = node.m_nPlies == node.m_nRootPlies || !d.m_pRootBoard ? &node : d.m_pRootBoard;
        d.m_nUnblockReleased = 0;
        for (int i = 0; i < count; ++i)
            if (board->m_aBoard[d.m_aUnblockSquares[i]] == 0x82) d.m_nUnblockReleased = 1;
        if (TestRemoteBlackKingPattern(node, 1) || FindWhiteMoveWithSingleReply(node, 4)) node.m_nFlags114 |= 0x4000;
        d.m_bUnblockAtRoot = 1;
    } else {
        w &= ~uint32_t(SH_DONTLETFIGUREUNBLOCK);
    }
    SetBit(w, SH_SINGLEQUEENMATE, m.Checked(1170));
    SetBit(w, SH_REDUCTIONTOGLOBREGPOS, m.Checked(1178));
    SetBit(w, SH_3MOVESTOMATE, m.Checked(1180));
    // The key white figure and the piece it pins.
    if (m.Checked(1190)) {
        d.m_nKeyWhiteFigureSquare = 255;
        const uint8_t square = ReadSquareField(m, 1200, "Key white figure", false);
        if (square == 254) return false;
        const uint8_t code = node.m_aBoard[square];
        if (code != 0x44 && code != 0x48 && code != 0x4C) {
            HeuristicsBox(HeuristicsMessage(11));
            return false;
        }
        const uint8_t pinned = FindKeyPinnedPiece(node, square);
        if (pinned == 255) {
            HeuristicsBox(HeuristicsMessage(12));
            return false;
        }
        w |= SH_KEYWHITEFIGURE;
        d.m_nKeyWhiteFigureSquare = square;
        d.m_nKeyWhiteFigureSquare2 = pinned;
        d.m_bKeyFigureOnLine = code == 0x48;
    } else {
        w &= ~uint32_t(SH_KEYWHITEFIGURE);
    }
    SetBit(w, SH_ONECOLORPLAYPOSSIBLE, m.Checked(1210));
    SetBit(w, SH_SWEEPINGWHITEROOK, m.Checked(1211));
    SetBit(w, SH_SKIPWORSTWHITEMOVES, m.Checked(1174));
    // The key line and the key diagonal.
    if (m.Checked(1300)) {
        w |= SH_KEYLINE;
        if (problem) problem->m_chKeyLineFile = -1;
        const std::string line = TrimLeadingSpaces(m.Text(1310).substr(0, 7));
        const char file = line.size() == 1 ? char(std::toupper((unsigned char)line[0])) : 0;
        if (file < 'A' || file > 'H') {
            HeuristicsBox(HeuristicsMessage(13));
            return false;
        }
        if (problem) problem->m_chKeyLineFile = int8_t(file - 'A');
    } else {
        w &= ~uint32_t(SH_KEYLINE);
    }
    if (m.Checked(1320)) {
        w |= SH_KEYDIAGONAL;
        if (problem) problem->m_shKeyDiagonal = -1;
        // Both fields are read, so that each bad one says so.
        const uint8_t first = ReadSquareField(m, 1330, "Key diagonal - field 1", false);
        const uint8_t second = ReadSquareField(m, 1340, "Key diagonal - field 2", false);
        if (first > 63 || second > 63) return false;
        if (std::abs(first % 8 - second % 8) != std::abs(first / 8 - second / 8)) {
            HeuristicsBox(HeuristicsMessage(14));
            return false;
        }
        if (problem) problem->m_shKeyDiagonal = int16_t(uint16_t(second * 256 + first));
    } else {
        w &= ~uint32_t(SH_KEYDIAGONAL);
    }
    // The Sea snake.
    if (!problem || problem->m_SeaSnakeOnlyAfter->empty()) SetBit(w, SH_SEASNAKE, m.Checked(1360));
    d.m_bSeaSnakeProbeMoves = m.Checked(1360);
    if (m.Checked(1360)) {
        const uint8_t approach = ReadSquareField(m, 1362, "Sea snake - approach square", false);
        d.m_SeaSnake.m_chApproachSquare = approach;
        const uint8_t turnBack = ReadSquareField(m, 1366, "Sea snake - turn back square", true);
        d.m_SeaSnake.m_chTurnBackSquare = turnBack;
        const uint8_t pendulum1 = ReadSquareField(m, 1375, "Sea snake - pendulum square 1 (approachable)", false);
        d.m_SeaSnake.m_chPendulumSquare1 = pendulum1;
        const uint8_t pendulum2 = ReadSquareField(m, 1376, "Sea snake - pendulum square 2", false);
        d.m_SeaSnake.m_chPendulumSquare2 = pendulum2;
        std::vector<TMove> moves;
        const uint16_t read = ReadOnlyAfterMoves(m, node, moves);
        if (approach > 63 || turnBack == 254 || pendulum1 == 254 || pendulum2 == 254 || read == 0xFFFE) return false;
        if (problem) {
            problem->m_SeaSnakeOnlyAfter.Clear();
            for (const TMove& move : moves)
                problem->m_SeaSnakeOnlyAfter.Make().insert(MoveKey3(move));
        }
        if (moves.empty() && (w & SH_SEASNAKE)) d.m_bSeaSnakeManual = 1;
        if (m.Checked(1600)) {
            HeuristicsBox(HeuristicsMessage(15));
            return false;
        }
    }
    SetBit(w, SH_CAPTUREKNIGHT, m.Checked(1350));
    // The zugzwang return positions.
    if (m.Checked(1370)) {
        w |= SH_ZUGZWANG;
        const std::string moves = TrimLeadingSpaces(m.Text(1371).substr(0, 1023));
        if (!(moves == FirstMoveMapText(node) && !moves.empty()) && problem) {
            if (!RebuildZugzwangMap(node, *problem, moves)) {
                problem->m_pFirstMoveMap->clear();
                HeuristicsBox(HeuristicsMessage(16));
                return false;
            }
        }
    } else {
        w &= ~uint32_t(SH_ZUGZWANG);
    }
    d.m_bLetRelaxHeuristics = m.Checked(1608);
    d.m_bHeuristicFallback = m.Checked(1609);
    d.m_bAllowPass2 = m.Checked(1610);
    // The forced-mate search first.
    if (m.Checked(1600)) {
        w |= SH_FINDFORCEDMATE;
        d.m_nFFMMode = m.Checked(1602)   ? 3
                       : m.Checked(1604) ? 5
                       : m.Checked(1603) ? 4
                       : m.Checked(1605) ? 6
                       : m.Checked(1611) ? 7
                       : m.Checked(1612) ? 8
                       : m.Checked(1614) ? 9
                                         : 2;
        const std::string relaxations = m.Text(1631).substr(0, 7);
        bool digits = !relaxations.empty();
        for (char c : relaxations) digits = digits && c >= '0' && c <= '9';
        if (!digits) {
            HeuristicsBox(HeuristicsMessage(17));
            return false;
        }
        const int n = int(LeadingNumber(relaxations));
        if (n + d.m_nFFMMode > 9) {
            const std::string max = std::to_string(9 - d.m_nFFMMode);
            HeuristicsBox(Pick("Zbyt duża ilość rozluźnień heurystyk FFM (max = ",
                               "Number of heuristics relaxations for FFM is too large (max = ",
                               "Занадто багато послаблення евристики FFM (макс= ") +
                          max + " => #5)");
            return false;
        }
        d.m_nFFMInitialMode = d.m_nFFMMode;
        d.m_nFFMRelaxations = uint8_t(n);
        if (n != 0 && !d.m_bLetRelaxHeuristics)
            HeuristicsBox(Pick("Uwaga: rozluźnianie heurystyk wyłączone, więc ustawienie dla FFM (",
                               "Note: relaxation of heuristics is off, so setting for FFM (",
                               "Примітка: послаблення евристики вимкнено, тому налаштування для FFM (") +
                          std::to_string(n) +
                          Pick(" raz(y)) nie będzie uwzględnione", " time(s)) will be ignored",
                               " разів) не будуть включені"));
    } else {
        w &= ~uint32_t(SH_FINDFORCEDMATE);
    }
    // The other heuristics beside the forced-mate search.
    d.m_bFFMAddCapturesNearBlackKing = m.Checked(1606);
    d.m_bFFMPreliminary = 0;
    if (m.Checked(1620)) {
        d.m_nVerifyHeuristics = 1;
        d.m_bFFMCustom = 0;
    } else if (m.Checked(1621)) {
        d.m_nVerifyHeuristics = 0;
    } else {
        d.m_nVerifyHeuristics = -1;
        d.m_bFFMPreliminary = m.Checked(1623);
    }
    node.m_nSubproblemKey = GetSubproblemKey(node);
    return true;
}

std::string HeuristicsPassSummary(TChessboard& node, const THeuristicsRequest& request) {
    TSearchData& d = *node.m_pSearchData;
    TChessProblem* problem = node.m_pProblem;
    SwitchToPreliminaryEdgeHeuristics(node);
    char letter = 'a';
    std::string text = "Pass 1: " + GetSpecialHeuristicsText(node);
    if (!(node.m_nHeuristics & SH_SEASNAKE) && problem) {
        DetectSeaSnakeAfterMoves(&node, request.m_nMoveCount, request.m_pMoves);
        if (!problem->m_SeaSnakeOnlyAfter->empty()) {
            std::string moves = "some moves";
            if (problem->m_SeaSnakeOnlyAfter->size() < 64) {
                std::vector<TMove> list;
                for (const TMoveKey3& key : *problem->m_SeaSnakeOnlyAfter)
                    list.push_back(TMove{key[0], key[1], key[2], 0});
                char buffer[2048] = {};
                PrintMoveList(list, buffer, sizeof buffer, false, &node);
                moves = buffer;
            }
            text += ", SH_SEASNAKE(after " + moves + " only)\n\nPass 1b: " + GetSpecialHeuristicsText(node);
            letter = 'b';
        }
    }
    if (problem) {
        problem->m_nSolveStartTick.store(platform::TickCount64());
        problem->m_nPassStartTick.store(platform::TickCount64());
    }
    const uint8_t savedLetter = d.m_nRelaxationCount;
    bool timeDependent = false;
    for (int8_t r; (r = TryRelaxSpecialHeuristics(&node)) != 0;) {
        ++letter;
        const bool timed = (uint8_t(r) & 0x80) != 0;
        timeDependent = timeDependent || timed;
        text += std::string("\n\nPass 1") + letter + (timed ? "*" : "") + ": " + GetSpecialHeuristicsText(node);
    }
    d.m_nRelaxationCount = savedLetter;
    if (timeDependent)
        text += "\n\n* time-dependent relaxation (non-deterministic) - possible, but actually occurs only if all "
                "previous passes are completed in a short time";
    return text;
}

} // namespace dialogs
