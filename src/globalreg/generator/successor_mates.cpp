#include "globalreg/generator/successor_mates.h"

#include <algorithm>
#include <mutex>

#include "chess/board/fen.h"
#include "chess/board/search_data.h"
#include "chess/movegen/bare_board_moves.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/mates/checkmate.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"
#include "globalreg/types/position_types.h"
#include "platform/prompt.h"

namespace {

constexpr int kSuccessorMaxMoves = 255;

bool IsSuccessorCastling(const TChessboard& node, const TMove& m) {
    return m.from == 60 && node.m_aBoard[60] == BK && (m.to == 58 || m.to == 62);
}

// The move changed the type: a capture (en passant included) or a promotion.
bool ChangesType(const TChessboard& before, const TMove& m) {
    if (m.Kind() != 0) return true;
    if (m.from != m.to && before.m_aBoard[m.to] != EMPTY) return true;
    const uint8_t mover = before.m_aBoard[m.from] & ~BLOCKED_PAWN_MARK;
    return (mover & KIND_MASK) == PAWN && FileOf(m.from) != FileOf(m.to);
}

int ListWhiteSuccessorMoves(const TChessboard& node, TMove* list) {
    if (node.m_chWhiteCheck != -1) return GenerateWhiteEvasions(node, list);
    int n = 0;
    TMove piece[64];
    for (int s = 0; s < 64; ++s) {
        if (!IsWhitePiece(node.m_aBoard[s])) continue;
        const int k = GenerateWhitePieceMoves(node, s, piece);
        for (int i = 0; i < k && n < kSuccessorMaxMoves; ++i)
            list[n++] = piece[i];
    }
    return n;
}

int ListBlackSuccessorMoves(const TChessboard& node, TMove* list) {
    if (node.m_chBlackCheck != -1) return GenerateBlackEvasions(node, list);
    int n = 0;
    TMove piece[64];
    for (int s = 0; s < 64; ++s) {
        if (!IsBlackPiece(node.m_aBoard[s])) continue;
        const int k = GenerateBlackPieceMoves(node, s, piece);
        for (int i = 0; i < k && n < kSuccessorMaxMoves; ++i)
            list[n++] = piece[i];
    }
    if ((node.m_nColorPlay & 3) && n < kSuccessorMaxMoves) {
        const uint8_t k = uint8_t(node.m_chBlackKingRank * 8 + node.m_chBlackKingFile);
        list[n++] = TMove{k, k, 0, 0};
    }
    return n;
}

[[noreturn]] void ThrowRegisterNotFound(TChessboard& board) {
    char fen[256];
    ToFEN(board, fen, false, 0);
    const std::string text = std::string("Register not found or loaded for position ") + fen + " !";
    platform::Ui().SetClipboardText(fen);
    platform::ShowMessageBox("Info", text, platform::MessageKind::Information);
    throw text;
}

uint16_t SuccessorPlies(TChessboard& node, TGlobalRegister& reg, bool enPassantOnly) {
    TMove moves[kSuccessorMaxMoves + 1];
    const int n = ListWhiteSuccessorMoves(node, moves);
    uint16_t result = 0;
    for (int i = 0; i < n; ++i) {
        TMove m = moves[i];
        const bool enPassant = (node.m_aBoard[m.from] == WP) && FileOf(m.from) != FileOf(m.to) &&
                               node.m_aBoard[m.to] == EMPTY;
        if (enPassantOnly && !enPassant) continue;
        const bool typeChanges = enPassantOnly || ChangesType(node, m);
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeMoveWhite(child, m)) continue;
        TGlobalRegisterUse childUse;
        TGlobalRegister* childReg = &reg;
        if (typeChanges) {
            childUse = TGlobalRegisterUse(GetGlobalRegisterForPlainType(child));
            childReg = childUse.Get();
        }
        TMove replies[kSuccessorMaxMoves + 1];
        const int r = ListBlackSuccessorMoves(child, replies);
        int f = -1;
        bool fails = false;
        for (int j = 0; j < r && !fails; ++j) {
            TMove reply = replies[j];
            if (IsSuccessorCastling(child, reply)) continue;
            const bool replyChanges = ChangesType(child, reply);
            TChessboard& grandchild = ChildOnNextRecord(child);
            const uint8_t made = MakeMoveBlack(grandchild, reply);
            if (made == 0) continue;
            if (made & 0x80) {
                fails = true;
                break;
            }
            TGlobalRegisterUse grandchildUse;
            TGlobalRegister* gReg = childReg;
            if (replyChanges) {
                grandchildUse = TGlobalRegisterUse(GetGlobalRegisterForPlainType(grandchild));
                gReg = grandchildUse.Get();
            }
            if (gReg) {
                uint16_t o = gReg->IsMateByIndex(grandchild);
                const int t = reply.to;
                const bool doubleStep = IsBlackPawnCode(child.m_aBoard[reply.from]) && reply.from == t + 16;
                if (doubleStep && ((FileOf(t) != 0 && grandchild.m_aBoard[t - 1] == WP) ||
                                   (FileOf(t) != 7 && grandchild.m_aBoard[t + 1] == WP))) {
                    const uint16_t b = ComputeEnPassantMatePlies(grandchild, *gReg);
                    if (b != 0 && (o == 0 || o == kRegisterUnknown || o > b)) o = b;
                }
                if (o == 0 || o == kRegisterUnknown) {
                    fails = true;
                    break;
                }
                f = std::max<int>(f, o + 2);
            } else {
                const uint8_t q = QuickMaterialVerdict(grandchild);
                if (q == 0) {
                    fails = true;
                    break;
                }
                if (q == 255) ThrowRegisterNotFound(grandchild);
                f = std::max(f, IsMateInOne(grandchild) ? 3 : 5);
            }
        }
        if (fails) continue;
        if (f == -1) {
            if (child.m_chBlackCheck == -1) continue; // stalemate
            f = 1;
        }
        if (result == 0 || f < result) result = uint16_t(f);
    }
    return result;
}

} // namespace

uint16_t ComputeMatePliesFromSuccessors(TChessboard& node, TGlobalRegister& reg) {
    return SuccessorPlies(node, reg, false);
}

uint16_t ComputeEnPassantMatePlies(TChessboard& node, TGlobalRegister& reg) {
    return SuccessorPlies(node, reg, true);
}

void CollectRegisterStatus(std::map<std::string, RegisterStatusEntry>& out) {
    TGlobalRegisterList& list = GlobalRegisterList();
    std::lock_guard<platform::CriticalSection> registers(list.m_csRegisters);
    std::lock_guard<platform::CriticalSection> usage(list.m_csUsage);
    out.clear();
    for (const auto& [key, reg] : list.m_mapRegisters) {
        RegisterStatusEntry e;
        if (reg) {
            e.m_nSize = int64_t(reg->GetRegisterDataSize());
            const TRegisterUsage& use = list.m_mapUsage[reg];
            e.m_nUses = use.m_nUses;
            e.m_nLastAccess = use.m_nLastUseTick;
            e.m_pRegister = reg;
        }
        const std::string text = PosTypeTextFromKey(key);
        out[text] = e;
    }
}
