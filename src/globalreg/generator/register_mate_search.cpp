#include "globalreg/generator/register_mate_search.h"

#include <atomic>
#include <cstring>
#include <optional>
#include <string>

#include "chess/board/search_data.h"
#include "chess/movegen/bare_board_moves.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/mates/checkmate.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mates/mating_checks.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"
#include "globalreg/types/position_types.h"

namespace {

constexpr int kMaxListedMoves = 255;

uint8_t WhiteMenOf(const TChessboard& b) {
    return uint8_t(b.m_aPieceCounts[CNT_WQ] + b.m_aPieceCounts[CNT_WR] + b.m_aPieceCounts[CNT_WB] +
                   b.m_aPieceCounts[CNT_WN] + b.m_aPieceCounts[CNT_WP]);
}

uint8_t BlackMenOf(const TChessboard& b) {
    return uint8_t(b.m_aPieceCounts[CNT_BQ] + b.m_aPieceCounts[CNT_BR] + b.m_aPieceCounts[CNT_BB] +
                   b.m_aPieceCounts[CNT_BN] + b.m_aPieceCounts[CNT_BP]);
}

// A register value counts as a mate only from 1 up to the bound; 0 (no
// mate) and 0xFFFF (no data) never do.
bool IsMateWithin(uint16_t plies, int bound) {
    return int16_t(plies) >= 1 && int(plies) <= bound;
}

bool BlackInCheck(const TChessboard& b) { return b.m_chBlackCheck != -1; }

bool MatesAtOnce(TChessboard& child) {
    return BlackInCheck(child) && !BlackHasLegalMove(child);
}

bool IsBlackCastling(const TChessboard& node, const TMove& m) {
    return m.from == 60 && node.m_aBoard[60] == BK && (m.to == 58 || m.to == 62);
}

[[noreturn]] void ThrowNoRegister(TChessboard& board) {
    throw std::string("No global register found for position type ") + GetGlobalRegisterTypeName(board);
}

// The stored value of a position of another type, in plies.
uint16_t LookUpInRegisterList(TChessboard& board) {
    TGlobalRegister* reg = GetGlobalRegisterForPosition(board);
    if (!reg) ThrowNoRegister(board);
    TGlobalRegisterUse use(reg);
    return reg->IsMateByIndex(board);
}

// White's moves: every piece's in square order (each piece's slot entered
// when asked), or the evasions in check.
int ListWhiteMoves(const TChessboard& node, TMove* list, TChildIndex* slots = nullptr) {
    if (node.m_chWhiteCheck != -1) return GenerateWhiteEvasions(node, list);
    int n = 0;
    TMove piece[64];
    for (int s = 0; s < 64; ++s) {
        if (!IsWhitePiece(node.m_aBoard[s])) continue;
        if (slots) slots->EnterSlot(node, s);
        const int k = GenerateWhitePieceMoves(node, s, piece);
        for (int i = 0; i < k && n < kMaxListedMoves; ++i)
            list[n++] = piece[i];
    }
    return n;
}

// A promoted piece that leaves White a lone bishop or knight mates only in
// the few cases that need no table; everything else is looked up.
bool PromotionMates(TChessboard& child, const TMove& m, uint16_t plies) {
    const uint8_t kind = m.Kind();
    bool lookUp = kind == ROOK || kind == QUEEN || child.m_aPieceCounts[CNT_WP] != 0 || WhiteMenOf(child) > 1;
    if (!lookUp) {
        const uint8_t black = BlackMenOf(child);
        if (black == 0) return false;
        if (black == 1) {
            if (kind == KNIGHT && child.m_aPieceCounts[CNT_BP] == 1)
                lookUp = true;
            else
                return MatesAtOnce(child);
        } else if (black == 2 && kind == BISHOP &&
                   (child.m_aPieceCounts[CNT_BQ] != 0 || child.m_aPieceCounts[CNT_BR] != 0)) {
            return MatesAtOnce(child) || AllBlackRepliesAllowMateInOne(child) != 0;
        } else {
            lookUp = true;
        }
    }
    TGlobalRegister* reg = GetGlobalRegisterForPosition(child);
    if (!reg) ThrowNoRegister(child);
    TGlobalRegisterUse use(reg);
    return FindMateByGlobalRegisterDefence(child, *reg, uint16_t(plies - 1), reg->GetIndexOfPosition(child), false);
}

// Black's en-passant capture of the pawn that has just made its double step:
// harmless when it is illegal or leads to a known mate within plies - 2.
bool BlackEnPassantHarmless(TChessboard& child, int from, int to, uint16_t plies) {
    if (child.m_nPlies < 2) throw std::string("Za małe m_nMoves!!!");
    TChessboard& grandchild = ChildOnNextRecord(child);
    TMove capture{uint8_t(from), uint8_t(to), 0, 0};
    const uint8_t made = MakeMoveBlack(grandchild, capture);
    if (made & 0x80) return false;
    if (made == 0) return true;
    const uint8_t verdict = QuickMaterialVerdict(grandchild);
    if (verdict == 0) return false;
    if (verdict == 1) return true;
    return IsMateWithin(LookUpInRegisterList(grandchild), plies - 2);
}

// A mating double step still mates when no en-passant capture of Black escapes.
bool DoubleStepStillMates(TChessboard& child, const TMove& m, uint16_t plies) {
    const int t = m.to;
    if (FileOf(m.from) != 0 && IsBlackPawnCode(child.m_aBoard[t - 1]) &&
        !BlackEnPassantHarmless(child, t - 1, t - 8, plies))
        return false;
    if (FileOf(m.from) == 7) return true;
    if (!IsBlackPawnCode(child.m_aBoard[t + 1])) return true;
    return BlackEnPassantHarmless(child, t + 1, t - 8, plies);
}

// The value of a same-type position after Black's reply, in plies.
uint16_t SameTypeValue(TGlobalRegister& reg, bool workForm, TWorkStorage storage, uint64_t index) {
    if (index == kNoPositionIndex) return 0;
    if (!workForm || reg.m_pDiskFile) {
        const uint16_t v = reg.ReadValueOfIndex(index);
        return v == kRegisterUnknown ? 0 : v;
    }
    if (storage == TWorkStorage::Bits) return (ReadWorkEntry(reg, storage, index) & 1) ? 1 : 0;
    uint8_t v = ReadWorkEntry(reg, storage, index) & 0x7F;
    if (v == 0x7F || v == 0) return 0;
    return uint16_t(2 * v - 1);
}

// Defender's side: does one of White's en-passant captures of the pawn that
// has just made its double step lead to a mate within the plies left?
template <typename Defence>
bool EnPassantRescues(TChessboard& child, const TMove& reply, Defence defence) {
    const int t = reply.to;
    for (int side : {-1, 1}) {
        if ((side < 0 && FileOf(reply.from) == 0) || (side > 0 && FileOf(reply.from) == 7)) continue;
        if (child.m_aBoard[t + side] != WP) continue;
        TChessboard& grandchild = ChildOnNextRecord(child);
        TMove capture{uint8_t(t + side), uint8_t(t + 8), 0, 0};
        if (!MakeMoveWhite(grandchild, capture)) continue;
        if (grandchild.m_nPlies == 0) {
            if (MatesAtOnce(grandchild)) return true;
            continue;
        }
        if (defence(grandchild)) return true;
    }
    return false;
}

bool IsBlackDoubleStep(const TChessboard& node, const TMove& m) {
    return IsBlackPawnCode(node.m_aBoard[m.from]) && m.to + 16 == m.from;
}

// Every Black reply in the defender's order, handed to `reply` until it
// answers false: the evasions in check, else the pieces other than pawns in
// square order, then the pawns, each piece's slot entered (when asked) before
// its moves are generated. False when a reply escaped.
template <typename Reply> bool ForEachBlackReply(TChessboard& node, TChildIndex* slots, Reply reply) {
    TMove list[kMaxListedMoves + 1];
    if (BlackInCheck(node)) {
        const int n = GenerateBlackEvasions(node, list);
        for (int i = 0; i < n; ++i)
            if (!reply(list[i])) return false;
        return true;
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (int s = 0; s < 64; ++s) {
            const uint8_t code = node.m_aBoard[s];
            if (!IsBlackPiece(code) || IsBlackPawnCode(code) != (pass == 1)) continue;
            if (slots) slots->EnterSlot(node, s);
            const int n = GenerateBlackPieceMoves(node, s, list);
            for (int i = 0; i < n; ++i)
                if (!reply(list[i])) return false;
        }
    }
    return true;
}

// The defender over a register (null: every reply is looked up in the
// list); `index` is the node's index in `reg`.
bool DefenceOverRegister(TChessboard& node, TGlobalRegister* reg, uint16_t plies, uint64_t index,
                         bool workForm) {
    const TWorkStorage storage = reg && workForm ? WorkStorageOf(*reg) : TWorkStorage::Array;
    const size_t men = reg ? reg->m_sPosType.size() : 0;
    std::optional<TChildIndex> slots;
    if (reg) slots.emplace(*reg, node, index);
    int legal = 0;
    const bool allMated = ForEachBlackReply(node, slots ? &*slots : nullptr, [&](TMove m) {
        if (IsBlackCastling(node, m)) return true;
        TChessboard& child = ChildOnNextRecord(node);
        const uint8_t made = MakeMoveBlack(child, m);
        if (made == 0) return true;
        if (made & 0x80) return false;
        ++legal;
        const uint8_t verdict = QuickMaterialVerdict(child);
        if (verdict == 1) return true;
        if (verdict == 0) return false;
        uint16_t value;
        if (!reg || m.Kind() != 0 || WhiteMenOf(child) + BlackMenOf(child) != men)
            value = LookUpInRegisterList(child);
        else
            value = SameTypeValue(*reg, workForm, storage, slots->Of(child, m));
        if (IsMateWithin(value, plies - 1)) return true;
        if (child.m_nPlies > 0 && IsBlackDoubleStep(node, m))
            return EnPassantRescues(child, m, [](TChessboard& g) {
                return FindMateByStoredValuesDefence(g, g.m_nPlies);
            });
        return false;
    });
    if (!allMated) return false;
    return legal > 0 || BlackInCheck(node);
}

// Mate within three plies of White on a node with White to move.
bool MateWithinThreePlies(TChessboard& child) {
    if (child.m_nPlies == 1) return IsMateInOne(child) != 0;
    if (child.m_nPlies <= 3) return FindMateInTwoCached(child) != 0;
    TChessboard& copy = *NextStackRecord(child);
    copy = child;
    copy.m_nPlies = 3;
    return FindMateInTwoCached(copy) != 0;
}

bool OnEdge(int square) {
    return FileOf(square) == 0 || FileOf(square) == 7 || RankOf(square) == 0 || RankOf(square) == 7;
}

} // namespace

TChildIndex::TChildIndex(const TGlobalRegister& reg, const TChessboard& parent, uint64_t parentIndex)
    : m_Reg(reg), m_nParent(parentIndex), m_nLetters(uint8_t(reg.m_sPosType.size())) {
    std::memset(m_aSlot, 255, sizeof m_aSlot);
    // A plain type only: a custom type's index numbers free squares, not squares.
    m_bDerivable = parentIndex != kNoPositionIndex && !reg.IsCustomType() &&
                   size_t(m_nLetters) + 2 <= reg.m_anStride.size() &&
                   reg.m_sPosType.find('+') == std::string::npos &&
                   reg.WhiteKingDigit(parent.WhiteKingSquare()) != 255;
}

void TChildIndex::EnterSlot(const TChessboard& parent, int square) {
    if (!m_bDerivable) return;
    const char letter = g_aCodeToLetter[parent.m_aBoard[square]];
    if (letter == 'K') {
        m_aSlot[square] = uint8_t(m_nLetters + 1);
        return;
    }
    if (letter == 'k') {
        m_aSlot[square] = m_nLetters;
        return;
    }
    const std::string& type = m_Reg.m_sPosType;
    const size_t at = type.find(letter);
    if (at == std::string::npos || (at + 1 < type.size() && type[at + 1] == letter)) return;
    m_aSlot[square] = uint8_t(at);
}

uint64_t TChildIndex::Derive(const TMove& move) const {
    if (!m_bDerivable) return kNoPositionIndex;
    const uint8_t slot = m_aSlot[move.from & 63];
    if (slot == 255) return kNoPositionIndex;
    int64_t change = int64_t(move.to) - int64_t(move.from);
    if (slot == m_nLetters + 1) {
        const uint8_t before = m_Reg.WhiteKingDigit(move.from), after = m_Reg.WhiteKingDigit(move.to);
        if (before == 255 || after == 255) return kNoPositionIndex;
        change = int64_t(after) - int64_t(before);
    }
    // Unsigned wrap-around adds a negative change exactly.
    return m_nParent + uint64_t(change) * m_Reg.m_anStride[slot];
}

TWorkStorage WorkStorageOf(const TGlobalRegister& reg) {
    if (reg.m_bBitMode) return TWorkStorage::Bits;
    if (reg.m_nBufferKind != REGISTER_PLAIN_ARRAY && reg.GetPackedBuffer()) return TWorkStorage::Packed;
    return TWorkStorage::Array;
}

// The workers of a level read entries that other workers of the same level
// write (other bits, or the other half of a byte): every access is atomic.
uint8_t ReadWorkEntry(TGlobalRegister& reg, TWorkStorage storage, uint64_t index) {
    switch (storage) {
    case TWorkStorage::Bits: {
        if (!reg.m_pData || index / 4 >= reg.m_nDataBytes) return 0;
        const uint8_t byte = std::atomic_ref<uint8_t>(reg.m_pData[index / 4]).load(std::memory_order_relaxed);
        return uint8_t((byte >> (2 * (index % 4))) & 3);
    }
    case TWorkStorage::Packed:
        return uint8_t(reg.GetPackedBuffer()->Get(index, false));
    case TWorkStorage::Array:
        if (!reg.m_pData || index >= reg.m_nDataBytes) return 0;
        return std::atomic_ref<uint8_t>(reg.m_pData[index]).load(std::memory_order_relaxed);
    }
    return 0;
}

void SetWorkBits(TGlobalRegister& reg, uint64_t index, uint8_t bits) {
    if (!reg.m_pData || index / 4 >= reg.m_nDataBytes) return;
    std::atomic_ref<uint8_t>(reg.m_pData[index / 4])
        .fetch_or(uint8_t(bits << (2 * (index % 4))), std::memory_order_relaxed);
}

void WriteWorkByte(TGlobalRegister& reg, TWorkStorage storage, uint64_t index, uint8_t value) {
    if (storage == TWorkStorage::Packed) {
        reg.SetMateByIndex(index, value);
        return;
    }
    if (!reg.m_pData || index >= reg.m_nDataBytes) return;
    std::atomic_ref<uint8_t>(reg.m_pData[index]).store(value, std::memory_order_relaxed);
}

void ReleaseRegisterUse(TGlobalRegister* reg) {
    if (reg) GlobalRegisterList().TouchPosType(reg);
}

bool FindMateByGlobalRegister(TChessboard& node, TGlobalRegister& working, uint16_t plies, uint64_t index) {
    if (plies == 1) return IsMateInOne(node) != 0;
    if (node.m_nPlies == 1) throw std::string("m_nMoves cannot be ==1 in FindMateByGlobalRegister");
    const TWorkStorage storage = WorkStorageOf(working);
    const size_t men = working.m_sPosType.size();
    TChildIndex slots(working, node, index);
    TMove list[kMaxListedMoves + 1];
    const int n = ListWhiteMoves(node, list, &slots);
    for (int i = 0; i < n; ++i) {
        TMove m = list[i];
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeMoveWhite(child, m)) continue;
        if (m.Kind() != 0) {
            if (PromotionMates(child, m, plies)) return true;
            continue;
        }
        if (size_t(WhiteMenOf(child) + BlackMenOf(child)) != men) {
            if (!FindMateByStoredValuesDefence(child, uint16_t(plies - 1))) continue;
        } else {
            const uint64_t childIndex = slots.Of(child, m);
            if (childIndex == kNoPositionIndex) continue;
            const uint8_t entry = ReadWorkEntry(working, storage, childIndex);
            const bool lost = storage == TWorkStorage::Bits ? (entry & 2) != 0 : (entry & 0x80) != 0;
            if (!lost) continue;
        }
        if (node.m_aBoard[m.from] == WP && m.to == m.from + 16) {
            if (DoubleStepStillMates(child, m, plies)) return true;
            continue;
        }
        return true;
    }
    return false;
}

bool FindMateByGlobalRegisterDefence(TChessboard& node, TGlobalRegister& reg, uint16_t plies, uint64_t index,
                                     bool workForm) {
    return DefenceOverRegister(node, &reg, plies, index, workForm);
}

bool FindMateByStoredValuesDefence(TChessboard& node, uint16_t plies) {
    return DefenceOverRegister(node, nullptr, plies, kNoPositionIndex, false);
}

bool FindMateByGlobalRegister(TChessboard& node, uint16_t moves, const std::set<uint8_t>& fixedSquares,
                              const std::set<uint8_t>& enterableSquares) {
    if (moves == 1) return IsMateInOne(node) != 0;
    if (node.m_nPlies == 1) throw std::string("m_nMoves cannot be ==1 in FindMateByGlobalRegister");
    TMove list[kMaxListedMoves + 1];
    const int n = ListWhiteMoves(node, list);
    for (int i = 0; i < n; ++i) {
        TMove m = list[i];
        if (fixedSquares.count(m.from)) continue;
        if (fixedSquares.count(m.to) && !enterableSquares.count(m.to)) continue;
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeMoveWhite(child, m)) continue;
        const bool otherCheck = BlackInCheck(child) && child.m_chBlackCheck != int8_t(m.to);
        if (!otherCheck && IsFixedSquareAttacker(child, m.to, fixedSquares)) continue;
        if (FindMateByGlobalRegisterDefence(child, moves, fixedSquares, enterableSquares)) return true;
    }
    return false;
}

bool FindMateByGlobalRegisterDefence(TChessboard& node, uint16_t moves, const std::set<uint8_t>& fixedSquares,
                                     const std::set<uint8_t>& enterableSquares) {
    TMove list[kMaxListedMoves + 1];
    int n = 0;
    if (BlackInCheck(node)) {
        n = GenerateBlackEvasions(node, list);
    } else {
        TMove piece[64];
        for (int s = 0; s < 64; ++s) {
            if (!IsBlackPiece(node.m_aBoard[s])) continue;
            const int k = GenerateBlackPieceMoves(node, s, piece);
            for (int i = 0; i < k && n < kMaxListedMoves; ++i)
                list[n++] = piece[i];
        }
        const int bk = node.m_chBlackKingRank * 8 + node.m_chBlackKingFile;
        if ((node.m_nColorPlay & 3) && n < kMaxListedMoves) list[n++] = TMove{uint8_t(bk), uint8_t(bk), 0, 0};
    }
    if (n == 0) return BlackInCheck(node);
    int legal = 0;
    const int bound = 2 * moves - 3;
    for (int i = 0; i < n; ++i) {
        TMove m = list[i];
        if (fixedSquares.count(m.from)) continue;
        if (fixedSquares.count(m.to) && !enterableSquares.count(m.to)) continue;
        if (IsBlackCastling(node, m)) continue;
        TChessboard& child = ChildOnNextRecord(node);
        const uint8_t made = MakeMoveBlack(child, m);
        if (made == 0) continue;
        if (made & 0x80) return false;
        const auto& c = child.m_aPieceCounts;
        const int w = WhiteMenOf(child), b = BlackMenOf(child);
        const bool heavyOrPawn = c[CNT_WQ] || c[CNT_WR] || c[CNT_WP];
        if (w + b == 0 || (w + b == 1 && !heavyOrPawn)) return false;
        ++legal;
        // 1 mated, 0 escapes, -1 look it up.
        int verdict = -1;
        if (w + b == 2) {
            if (c[CNT_WN] == 2)
                verdict = IsMateInOne(child) ? 1 : 0;
            else if (b == 0)
                verdict = -1;
            else if (heavyOrPawn || (c[CNT_WN] && c[CNT_BP]))
                verdict = -1;
            else
                verdict = IsMateInOne(child) ? 1 : 0;
        } else if (w + b == 3 && w == 1) {
            if (heavyOrPawn) {
                verdict = -1;
            } else if (!c[CNT_BP]) {
                const int k = child.m_chBlackKingRank * 8 + child.m_chBlackKingFile;
                verdict = OnEdge(k) && IsMateInOne(child) ? 1 : 0;
            } else if (c[CNT_WN] || !(c[CNT_BQ] || c[CNT_BR])) {
                verdict = -1;
            } else {
                verdict = MateWithinThreePlies(child) ? 1 : 0;
            }
        } else if (w + b == 3 && w == 2 && c[CNT_WN] == 2) {
            if (c[CNT_BQ])
                verdict = IsMateInOne(child) ? 1 : 0;
            else if (c[CNT_BR])
                verdict = MateWithinThreePlies(child) ? 1 : 0;
        }
        if (verdict == 1) continue;
        if (verdict == 0) return false;
        TGlobalRegister* reg = GetGlobalRegisterForPosition(child);
        if (!reg) ThrowNoRegister(child);
        uint16_t value;
        {
            TGlobalRegisterUse use(reg);
            value = reg->IsMateByIndex(child);
        }
        if (IsMateWithin(value, bound)) continue;
        if (child.m_nPlies > 0 && IsBlackDoubleStep(node, m) &&
            EnPassantRescues(child, m, [&](TChessboard& g) {
                return FindMateByGlobalRegisterDefence(g, uint16_t(moves - 1), fixedSquares, enterableSquares);
            }))
            continue;
        return false;
    }
    return legal > 0 || BlackInCheck(node);
}
