#include "app/solve/played/move_evaluations.h"

#include <algorithm>

#include "app/solve/played/table_answer.h"
#include "app/solve/result_texts.h"
#include "chess/board/board.h"
#include "chess/board/castling.h"
#include "chess/board/colour_flip.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/notation/move.h"
#include "chess/predicates/mates/checkmate.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"

namespace solve::played {

namespace {

TMoveWithText EvaluationEntry(const TChessboard& board, const TMove& move) {
    return MakeMoveWithText(TMoveText{move, MoveTextFrom(board, move)}, 0);
}

// The position turned over (ranks mirrored, colours swapped) with one more
// ply, so that the side not to move in `node` moves and mates as White.
TChessboard EvaluationTurnedOver(const TChessboard& node) {
    TChessboard copy = node;
    copy.m_pPrev = nullptr;
    FlipBoardAndSwapColours(copy);
    RecountPosition(copy, false);
    copy.m_nPlies = uint16_t(copy.m_nPlies + 1);
    return copy;
}

struct TWhiteCandidate {
    bool m_bLegal = false;
    bool m_bUndecided = false;
    int m_nWhiteMate = 1;
};

// Black's replies after White's candidate, while White's mate stands and the tables decide.
TWhiteCandidate EvaluateBlackReplies(TChessboard& afterMove) {
    TWhiteCandidate c;
    TMove replies[256];
    const int n = GenerateBlackReplies(afterMove, replies);
    for (int i = 0; i < n && c.m_nWhiteMate != 0 && !c.m_bUndecided; ++i) {
        TChessboard& afterReply = ChildOnNextRecord(afterMove);
        TMove reply = replies[i];
        const int8_t made = MakeBlackMove(afterReply, reply, 0);
        if (made == 0) continue;
        c.m_bLegal = true;
        if (made < 0) {
            c.m_nWhiteMate = 0;
        } else if (!HasNoCastlingOrEnPassant(afterReply)) {
            c.m_bUndecided = true;
        } else {
            const uint16_t v = GlobalRegisterMateLength(afterReply);
            if (v == 0) {
                c.m_nWhiteMate = 0;
            } else if (v == kRegisterUnknown) {
                if (IsMateInOne(afterReply))
                    c.m_nWhiteMate = std::max(c.m_nWhiteMate, 1);
                else if (QuickMaterialVerdict(afterReply) == 0)
                    c.m_nWhiteMate = 0;
                else
                    c.m_bUndecided = true;
            } else {
                c.m_nWhiteMate = std::max(c.m_nWhiteMate, int(v));
            }
        }
    }
    return c;
}

int16_t EvaluateWhiteCandidate(TChessboard& afterMove, bool& result) {
    const bool blackInCheck = afterMove.m_chBlackCheck != -1;
    const TWhiteCandidate c = EvaluateBlackReplies(afterMove);
    int blackMate = 0;
    if (c.m_bLegal && !c.m_bUndecided && c.m_nWhiteMate == 0) {
        // Black's chances after the move, as White's in the turned-over position.
        TChessboard turned = EvaluationTurnedOver(afterMove);
        TGlobalRegisterUse table(GetGlobalRegisterForWindow(turned));
        if (table) {
            if (!HasNoCastlingOrEnPassant(afterMove)) {
                result = false;
            } else {
                const uint16_t w = GlobalRegisterMateLength(turned);
                if (w == kRegisterUnknown)
                    result = false;
                else
                    blackMate = w;
            }
        } else if (QuickMaterialVerdict(turned) != 0) {
            result = false;
        }
    }
    return WhiteCandidateKey(c.m_bLegal, blackInCheck, c.m_bUndecided, c.m_nWhiteMate, blackMate);
}

// White's replies in the turned-over position (its Black to move): the plies
// of Black's mate counted with Black's move; d false when the tables do not
// decide every reply.
int EvaluateTurnedOverReplies(TChessboard& turned, bool& decided) {
    int plies = 1;
    bool legal = false;
    TMove moves[256];
    const int n = GenerateBlackReplies(turned, moves);
    for (int i = 0; i < n && plies != 0; ++i) {
        TChessboard& child = ChildOnNextRecord(turned);
        TMove move = moves[i];
        const int8_t made = MakeBlackMove(child, move, 0);
        if (made == 0) continue;
        legal = true;
        if (made < 0) {
            plies = 0;
        } else if (!HasNoCastlingOrEnPassant(child)) {
            decided = false;
        } else {
            const uint16_t u = GlobalRegisterMateLength(child);
            if (u == kRegisterUnknown)
                decided = false;
            else if (u == 0)
                plies = 0;
            else
                plies = std::max(plies, int(u) + 1);
        }
    }
    if (!legal) plies = turned.m_chBlackCheck != -1 ? 1 : 0;
    return plies;
}

int16_t EvaluateBlackCandidate(const TChessboard& board, const TMove& move, TChessboard& afterMove,
                               int8_t made, bool& result) {
    bool noWhiteMate = made < 0, undecided = false, decided = false;
    int plies = 0;
    if (!noWhiteMate) {
        const uint8_t* n = afterMove.m_aPieceCounts;
        TReplyVerdict verdict = TReplyVerdict::Undecided;
        if (!n[CNT_WQ] && !n[CNT_WR]) {
            const bool whiteMoveCaptured = board.m_pPrev && MoveTookMan(*board.m_pPrev, board.m_LastMove);
            verdict = MinorMaterialVerdict(afterMove, MoveTookMan(board, move), whiteMoveCaptured, true);
        }
        if (verdict == TReplyVerdict::NoMate) {
            noWhiteMate = true;
        } else if (!HasNoCastlingOrEnPassant(afterMove)) {
            undecided = true;
        } else {
            const uint16_t v = GlobalRegisterMateLength(afterMove);
            if (v == 0)
                noWhiteMate = true;
            else if (v != kRegisterUnknown)
                plies = v;
            else if (IsMateInOne(afterMove))
                plies = 1;
            else
                undecided = true;
        }
    }
    if (noWhiteMate) {
        if (made < 0) {
            result = false;
        } else {
            TChessboard turned = EvaluationTurnedOver(afterMove);
            TGlobalRegisterUse table(GetGlobalRegisterForWindow(turned));
            if (table) {
                decided = true;
                plies = EvaluateTurnedOverReplies(turned, decided);
            }
            if (!decided) result = false;
        }
    }
    return BlackCandidateKey(undecided, noWhiteMate, decided, plies);
}

} // namespace

int16_t WhiteCandidateKey(bool legal, bool blackInCheck, bool undecided, int whiteMate, int blackMate) {
    if (!legal) return blackInCheck ? 1 : kEvaluationNoMate;
    if (undecided) return kEvaluationUnavailable;
    if (blackMate > 0) return int16_t(-(blackMate / 2) - 1);
    if (whiteMate > 0) return int16_t(whiteMate / 2 + 2);
    return kEvaluationNoMate;
}

int16_t BlackCandidateKey(bool undecided, bool noWhiteMate, bool counterDecided, int plies) {
    if (!noWhiteMate) return undecided ? kEvaluationUnavailable : int16_t(plies / 2 + 1);
    return counterDecided && plies > 0 ? int16_t(-(plies / 2 + 1)) : kEvaluationNoMate;
}

uint16_t GlobalRegisterMateLength(TChessboard& node) {
    TGlobalRegisterUse table(GetGlobalRegisterForPosition(node));
    return table ? table.Get()->IsMateByIndex(node) : kRegisterUnknown;
}

bool EvaluateMovesByGlobalRegister(TChessboard& board, TGlobalRegister* table, TEvaluationMap& evaluations) {
    if (board.m_nPlies <= 1 || !board.m_pSearchData) return false;
    // Holds the material's table loaded for the whole evaluation.
    TGlobalRegisterUse held;
    if (!table && HasNoCastlingOrEnPassant(board))
        held = TGlobalRegisterUse(GetGlobalRegisterForPosition(board));
    bool result = true;
    const bool white = board.WhiteToMove();
    TMove moves[256];
    const int count = white ? GenerateWhiteSearchMoves(board, moves) : GenerateBlackReplies(board, moves);
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(board);
        TMove move = moves[i];
        int16_t key;
        if (white) {
            if (!MakeWhiteMove(child, move)) continue;
            key = EvaluateWhiteCandidate(child, result);
        } else {
            const int8_t made = MakeBlackMove(child, move, 0);
            if (made == 0) continue;
            key = EvaluateBlackCandidate(board, moves[i], child, made, result);
        }
        evaluations[key].push_back(EvaluationEntry(board, moves[i]));
    }
    return result;
}

} // namespace solve::played
