#include "app/solve/engine_move.h"

#include <algorithm>
#include <exception>
#include <string>

#include "chess/board/captured_man.h"
#include "app/shell/menu_state.h"
#include "app/shell/progress_state.h"
#include "app/shell/window_state.h"
#include "app/solve/full_solve.h"
#include "app/solve/result_texts.h"
#include "app/solve/solve_control.h"
#include "chess/board/board.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/board/texts.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/queries/square_finders.h"
#include "platform/prompt.h"
#include "platform/text_encoding.h"
#include "problems/problem.h"
// The one effective-count rule of marked attacker lists, shared with the defence ordering.
#include "search/defence/ordering/scoring_king_moves.h"

namespace solve {

std::atomic<bool> g_bEngineMoveRunning{false};

namespace {

// Attacker lists of a square: White's with pinned and x-ray marks, Black's likewise.
uint8_t EngineAttackers(const TChessboard& node, bool white, int square, uint8_t* out) {
    return white ? ListWhiteAttackersOfSquare2(node, FileOf(square), RankOf(square), out)
                 : FindBlackAttackersOfSquare(node, FileOf(square), RankOf(square), out);
}

uint8_t EffectiveAttackers(const TChessboard& node, bool white, int square) {
    uint8_t list[64];
    const uint8_t n = EngineAttackers(node, white, square, list);
    return EffectiveAttackerCount(list, n);
}

int32_t EngineMaterial(const TChessboard& node, bool white) {
    int32_t sum = 0;
    for (int s = 0; s < 64; ++s) {
        const uint8_t piece = node.m_aBoard[s];
        if (piece && IsWhitePiece(piece) == white) sum += PieceValue(piece);
    }
    return sum;
}

// The capture gain of the side to move; the two colours differ only in their
// generators, their make call and who defends.
int32_t EngineCaptureGain(TChessboard& node, bool white) {
    // A capture sequence cannot outgrow the node stack.
    if (node.m_nPlies <= 1 || ArePiecesSafe(node, !white)) return 0;
    TMove moves[256];
    const int count = white ? GenerateWhiteSearchMoves(node, moves) : GenerateBlackReplies(node, moves);
    int32_t gain = 0;
    for (int i = 0; i < count; ++i) {
        const TMove move = moves[i];
        if (move.IsNull()) continue;
        const int32_t e = PieceValue(CapturedMan(node, move));
        if (e == 0) continue;
        if (PieceValue(node.m_aBoard[move.from]) > e && EffectiveAttackers(node, !white, move.to) > 0 &&
            EffectiveAttackers(node, white, move.to) <= 1)
            continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove played = move;
        if (white ? MakeWhiteMove(child, played) == 0 : MakeBlackMove(child, played, 0) != 1) continue;
        gain = std::max(gain, e - EngineCaptureGain(child, !white));
    }
    return gain;
}

} // namespace

// A pinned attacker does not count, nor the x-ray entries right behind it
// when it stands behind another piece itself. The rule that drops an entry
// because the one before it is an x-ray entry would drop a knight or a second
// line that takes freely, and a pinned follower twice (below 0).
uint8_t EffectiveAttackerCount(const uint8_t* list, uint8_t count) {
    return uint8_t(CountAttackersLeftFree(list, count));
}

bool ArePiecesSafe(const TChessboard& node, bool white) {
    for (int s = 0; s < 64; ++s) {
        const uint8_t piece = node.m_aBoard[s];
        if (!piece || IsWhitePiece(piece) != white) continue;
        uint8_t enemy[64];
        const uint8_t n = EngineAttackers(node, !white, s, enemy);
        const uint8_t a = EffectiveAttackerCount(enemy, n);
        if (a == 0) continue;
        if (PieceValue(piece) > PieceValue(node.m_aBoard[enemy[0] & 0x3F])) return false;
        if (a > EffectiveAttackers(node, white, s)) return false;
    }
    return true;
}

int32_t WhiteCaptureGain(TChessboard& node) { return EngineCaptureGain(node, true); }
int32_t BlackCaptureGain(TChessboard& node) { return EngineCaptureGain(node, false); }

int32_t EvaluateEngineMove(TChessboard& child, const TMove& move) {
    const uint8_t piece = child.m_aBoard[move.to];
    const bool white = IsWhitePiece(piece);
    int32_t positional = 0;
    if (child.m_nPlies >= 236) {
        static constexpr int kCentre[8] = {26, 27, 28, 29, 34, 35, 36, 37}; // c4-f4, c5-f5
        int32_t centre = 0;
        for (int square : kCentre) {
            const int32_t count = EffectiveAttackers(child, white, square);
            const int file = FileOf(square);
            centre += (file == 3 || file == 4) ? 2 * count : count;
        }
        int32_t heavy = 0;
        if (PieceValue(piece) >= 5) {
            const int r = RankOf(move.to);
            heavy = white ? -10 * (r + 1) : -10 * (8 - r);
        }
        positional = 5 * centre + heavy;
    }
    const int32_t threat = white ? BlackCaptureGain(child) : WhiteCaptureGain(child);
    return 100 * (EngineMaterial(child, white) - EngineMaterial(child, !white) - threat) + positional;
}

void ChooseEngineMove(TChessboard& board, TMoveList& result) {
    board.m_nRelaxStage = 2;
    const bool white = board.WhiteToMove();
    TMove moves[256];
    const int count = white ? GenerateWhiteSearchMoves(board, moves) : GenerateBlackReplies(board, moves);
    int32_t best = -100000;
    bool found = false;
    TMove bestMove{};
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(board);
        TMove played = moves[i];
        if (white ? MakeWhiteMove(child, played) == 0 : MakeBlackMove(child, played, 0) != 1) continue;
        const int32_t score = EvaluateEngineMove(child, moves[i]);
        if (score > best) {
            best = score;
            bestMove = moves[i];
            found = true;
        }
    }
    if (!found) return;
    AddMoveIfMissing(result, bestMove);
}

uint32_t MakeEngineMoveThreadProc(void* arg) {
    TSolvingThreadScope solvingThread;
    TChessProblem& problem = *static_cast<TChessProblem*>(arg);
    // One test-and-set: two engine moves never run together.
    if (g_bEngineMoveRunning.exchange(true)) return 0;
    const int32_t id = int32_t(problem.m_nId);
    MarkProblemSolving(true, id);
    TMoveList list;
    TChessboard* board = nullptr;
    try {
        shell::SetStatusText(PickText("...poczekaj...", "...wait...", "...чекай..."));
        shell::RequestRepaint();
        SetLastResult(id, TMoveList{});
        board = shell::CurrentProblemId.load() == uint32_t(id) ? shell::GetShownBoard() : problem.m_pCurrentNode;
        if (!board) board = problem.GetStartBoard();
        CheckPosition(*board, true);
        ChooseEngineMove(*board, list);
        MarkProblemSolving(false, id);
        if (shell::CurrentProblemId.load() == uint32_t(id)) {
            SetLastResult(id, list);
            if (!list.empty()) AnimateMove(list[0],
                            shell::g_bRegressionRunning.load() ? g_nRegressionAnimationDelayMs.load()
                                                               : g_nKeyAnimationDelayMs.load(),
                            nullptr);
        } else if (!list.empty()) {
            platform::PostMessageBox(std::string(PickText("Wykonany ruch na szachownicy problemu nr ",
                                                          "Move made on chessboard of problem no ",
                                                          "Розроблено хід на шаховій дошці задачі № ")) +
                                         std::to_string(id),
                                     PlayedMoveText(*board, list[0]), platform::MessageKind::Information);
        } else {
            platform::PostMessageBox(PickText("Wątek zakończył pracę.", "A thread has completed.", "Потік завершено. "),
                                     std::string(PickText("Nie znaleziono ruchu na szachownicy problemu nr ",
                                                          "No move found on chessboard of problemm no ",
                                                          "Не знайдено ходу на шаховій дошці задачі № ")) +
                                         std::to_string(id),
                                     platform::MessageKind::Warning);
        }
    } catch (...) {
        MarkProblemSolving(false, id);
        std::string message;
        int kind = 3; // 0 the program's exception, 1 a thrown text, 3 anything else
        try {
            throw;
        } catch (const ChessException& e) {
            message = e.what();
            kind = 0;
        } catch (const std::string& text) {
            message = text;
            kind = 1;
        } catch (const std::wstring& text) {
            message = platform::WideToUtf8(text);
            kind = 1;
        } catch (...) {
        }
        if (kind != 3) {
            try {
                if (shell::CurrentProblemId.load() == uint32_t(id)) {
                    platform::PostMessageBox(PickText("Wystąpił błąd", "An error has occurred", "Сталася помилка"),
                                             message, platform::MessageKind::Warning);
                } else {
                    const std::string caption =
                        kind == 0 ? PickText("Wątek zakończył pracę z błędem.", "A thread has completed with error.",
                                             "Потік завершено з помилкою.")
                                  : PickText("Wątek zakończył pracę z błędem.", "The thread completed with error",
                                             "Потік завершено з помилкою ");
                    const std::string prefix =
                        kind == 0 ? PickText("Nie znaleziono ruchu na szachownicy problemu nr ",
                                             "No move found on chessboard of problem no ",
                                             "Не знайдено ходу на шаховій дошці завдання № ")
                                  : PickText("Nie znaleziono ruchu na szachownicy problemu nr ",
                                             "No move found on chessboard of problemm no ",
                                             "Ход не знайдено на шаховій дошці задачі № ");
                    platform::PostMessageBox(caption,
                                             prefix + std::to_string(id) +
                                                 PickText(" z powodu błędu: ", " because of the following error: ",
                                                          " через таку помилку: ") +
                                                 message,
                                             platform::MessageKind::Warning);
                }
            } catch (...) {
            }
        }
    }
    g_bEngineMoveRunning = false;
    std::string status;
    if (!list.empty()) {
        if (const TChessboard* shown = shell::GetShownBoard()) {
            if (shown->m_pPrev)
                status = PlayedMoveText(*shown->m_pPrev, list[0]);
            else
                status = MoveToString(list[0], shown->m_aBoard[list[0].to], false);
        }
    }
    shell::SetStatusText(status);
    shell::RequestRepaint();
    return 0;
}

} // namespace solve
