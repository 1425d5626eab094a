#include "search/ordering/endgame/endgame_final_byte.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "chess/board/castling.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/make_move_probe.h"
#include "chess/predicates/mobility/blocked.h"
#include "chess/board/officer_counts.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"
#include "globalreg/types/position_types.h"
#include "search/ordering/endgame/endgame_pass_stages.h"

namespace {

constexpr const char* kNoMoveTableFile = "CustomPrecalc/P_no_move.precalc.lz4";

// The table of the whole process: loaded by the first probe that needs it,
// never unloaded. Written only under the lock; read without it afterwards.
std::atomic<TGlobalRegister*> g_pNoMoveTable{nullptr};
std::atomic<bool> g_bNoMoveTableFailed{false};
std::atomic<int> g_nNoMoveTableLoads{0};

std::mutex& NoMoveTableLock() {
    static std::mutex lock;
    return lock;
}

std::unique_ptr<TGlobalRegister>& NoMoveTableOwner() {
    static std::unique_ptr<TGlobalRegister> owner;
    return owner;
}

// The table, loading it for positions of `key` when no load was tried yet;
// null when it is not there.
TGlobalRegister* NoMoveTable(uint64_t key) {
    TGlobalRegister* table = g_pNoMoveTable.load(std::memory_order_acquire);
    if (table || g_bNoMoveTableFailed.load(std::memory_order_acquire)) return table;
    std::lock_guard<std::mutex> guard(NoMoveTableLock());
    table = g_pNoMoveTable.load(std::memory_order_acquire);
    if (table || g_bNoMoveTableFailed.load(std::memory_order_acquire)) return table;
    g_nNoMoveTableLoads.fetch_add(1);
    // The loader books the table's memory under its type's key as a load in
    // progress; that booking is the register list's to end, so end it here
    // unless a load of the list's own register of that type holds it.
    const bool booked = IsRegisterLoadInProgress(key);
    try {
        auto reg = std::make_unique<TGlobalRegister>(key);
        reg->m_wsFileName = kNoMoveTableFile;
        const bool loaded = reg->LoadRegister(false, false);
        if (!booked) EndRegisterReservation(key);
        if (loaded) {
            reg->m_bLoaded = 1;
            NoMoveTableOwner() = std::move(reg);
            table = NoMoveTableOwner().get();
            g_pNoMoveTable.store(table, std::memory_order_release);
            return table;
        }
    } catch (...) {
        if (!booked) EndRegisterReservation(key);
    }
    g_bNoMoveTableFailed.store(true, std::memory_order_release);
    return nullptr;
}


int CountMenBesidesKings(const TChessboard& b) {
    int n = 0;
    for (uint8_t c : b.m_aPieceCounts)
        n += c;
    return n;
}

void TakeOff(TChessboard& b, int square) {
    const uint8_t code = b.m_aBoard[square];
    b.m_aBoard[square] = EMPTY;
    RemoveFromCounts(b, square, code);
}

uint16_t ProbeReducedPosition(TChessboard& p) {
    SquareList23 pawns{};
    for (int s = 8; s < 56; ++s)
        if (IsBlackPawnCode(p.m_aBoard[s])) pawns.Add(uint8_t(s));

    int rook = -1;
    if (p.m_aPieceCounts[CNT_WR] != 0) {
        if (p.m_bSlotsComplete) {
            rook = p.m_aWhitePieceSquares[SLOT_R0];
        } else {
            for (int s = 0; s < 64 && rook < 0; ++s)
                if (p.m_aBoard[s] == WR) rook = s;
        }
    }
    if (rook >= 0 && rook < 64 && p.m_aBoard[rook] == WR) TakeOff(p, rook);
    for (int i = 0; i < pawns.Count(); ++i)
        TakeOff(p, pawns[i]);

    TMove replies[248];
    const int n = GenerateBlackReplies(p, replies);
    int result = 1;
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(p);
        TMove reply = replies[i];
        const int8_t made = MakeBlackMove(child, reply, 0);
        if (made == 0) continue;
        if (made < 0) return 0;
        const int men = CountMenBesidesKings(child);
        if (men == 0) {
            child.m_nFlags112 &= uint16_t(~F112_GLOBAL_REGISTER);
            return 0;
        }
        if (men > 5 && !PassesSingleQueenGate(child)) return 0;
        TGlobalRegister* reg = GetGlobalRegisterForPosition(child);
        if (!reg) return 0;
        child.m_nFlags112 |= F112_GLOBAL_REGISTER;
        GlobalRegisterList().TouchPosType(reg);
        if (!HasNoCastlingOrEnPassant(child)) continue;
        const uint64_t key = GetPosTypeKey(child);
        TGlobalRegister* table = NoMoveTable(key);
        // The table holds positions of one type only: its index of any other
        // type would name an unrelated entry.
        if (!table || table->m_nKey != key) return 0;
        const int16_t j = int16_t(table->IsMateByIndex(child));
        if (j == 0 || j > int(p.m_nPlies) + 2) return 0;
        if (j > result) result = j;
    }
    return uint16_t(result);
}

} // namespace

uint16_t LookupNoMovePrecalc(TChessboard& position) {
    const TChessboard saved = position;
    const uint16_t result = ProbeReducedPosition(position);
    position = saved;
    return result;
}

bool IsPassedWhitePawnBelow(const TChessboard& board, int square) {
    if (square < 0 || square > 63) return false;
    for (int q = square - 8; q > 7; q -= 8) {
        const uint8_t code = board.m_aBoard[q];
        if (IsBlackPawnCode(code)) return false;
        if (code != WP) continue;
        const int file = FileOf(q);
        bool stopped = false;
        for (int r = RankOf(q) + 1; r <= 6 && !stopped; ++r)
            for (int f = file - 1; f <= file + 1 && !stopped; ++f)
                stopped = OnBoard(f, r) && IsBlackPawnCode(board.At(f, r));
        if (!stopped) return true;
    }
    return false;
}

int NoMoveReduction(uint16_t longest) {
    // Past 56 plies the formula would turn negative: keep its last value.
    int k = longest >> 1;
    if (k > 28) k = 28;
    return (2240 - 80 * k) / 28 + 20;
}

void SubtractFromScores(int reduction, int8_t& coarse, int8_t& fine) {
    if (reduction > 128) {
        coarse = int8_t(coarse - 32);
        fine = int8_t(fine + 128 - reduction);
        return;
    }
    const int m = reduction % 16;
    coarse = int8_t(coarse - (reduction - m) / 4);
    fine = int8_t(fine - m);
}

const char* NoMoveTableFileName() { return kNoMoveTableFile; }
bool HasNoMoveTableLoadFailed() { return g_bNoMoveTableFailed.load(); }
int NoMoveTableLoadAttempts() { return g_nNoMoveTableLoads.load(); }

void ResetNoMoveTableForTests() {
    std::lock_guard<std::mutex> guard(NoMoveTableLock());
    g_pNoMoveTable.store(nullptr);
    NoMoveTableOwner().reset();
    g_bNoMoveTableFailed.store(false);
    g_nNoMoveTableLoads.store(0);
}

void ApplyNoMoveTableRule(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                          TEndgamePassFacts&, TEndgameMoveScore& m) {
    if (!facts.bNoMoveTableSwitch) return;
    const bool kingMove = m.chMovingPiece == WK;
    if (!kingMove && !(m.chMovingPiece == WP && m.move.to < 56)) return;
    if (e.chFreeWhitePawn > 63) return;
    const int r = m.move.from == e.chFreeWhitePawn ? RankOf(m.move.to) : RankOf(e.chFreeWhitePawn);
    if (7 - r >= node.m_chBlackKingRank - 1) return;
    const uint16_t longest = LookupNoMovePrecalc(*m.pChild);
    if (longest != 0) SubtractFromScores(NoMoveReduction(longest), m.nCoarseScore, m.nFineScore);
    if (kingMove && IsPassedWhitePawnBelow(*m.pChild, m.move.to)) {
        m.nCoarseScore += 1;
        if (node.m_chBlackKingRank <= 6) m.nCoarseScore += 1;
    }
}

int8_t EndgameFinalByte(int8_t coarse, int8_t fine, bool hintScoring, int tablebaseByte) {
    int t = int8_t(fine + (hintScoring ? 1 : 0)) + 4 * coarse;
    if (tablebaseByte != 255) t += tablebaseByte - 5;
    if (t < -127) return -127;
    if (t > 125) return 125;
    return int8_t(t);
}
