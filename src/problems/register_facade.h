// interim: the problem's two position stores until the registers land. Only
// what the problem itself calls is here; the registers' own classes
// (TChessboardRegister, TAggregatedTemporaryChessboardRegister) replace both
// member types, with the same member function names.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <mutex>

#include "chess/board.h"

class TChessProblem;

// interim: the temporary register: item count, capacity and plain inserts.
class TTempRegisterFacade {
  public:
    TChessProblem* m_pOwnerProblem = nullptr; // back link to the owning problem
    uint8_t m_bOwnedByProblem = 0;

    void SetCapacity(uint32_t n, bool flag = false) {
        std::lock_guard lock(m_Lock);
        m_nCapacity = n;
    }
    uint32_t Capacity() const {
        std::lock_guard lock(m_Lock);
        return m_nCapacity;
    }
    uint32_t ItemCount() const {
        std::lock_guard lock(m_Lock);
        return uint32_t(m_Items.size());
    }
    // A mate within `plies` (isMate) or none within them is recorded for the board.
    void Insert(uint16_t plies, const TChessboard& node, bool isMate) {
        std::array<uint8_t, 64> key;
        std::copy(node.m_aBoard, node.m_aBoard + 64, key.begin());
        std::lock_guard lock(m_Lock);
        auto& [mate, noMate] = m_Items[key];
        if (isMate) {
            if (mate == 0 || plies < mate) mate = plies;
        } else if (noMate < plies) {
            noMate = plies;
        }
    }
    // interim: frees nothing; callers test the count against the capacity again.
    void EmptySomeDataWhenRegisterFull(bool bigMode) {}
    void Clear() {
        std::lock_guard lock(m_Lock);
        m_Items.clear();
    }
    // 1 mate within the plies, 0 none within them, 0xFE unknown.
    uint8_t Find(uint16_t plies, const TChessboard& node) const {
        std::array<uint8_t, 64> key;
        std::copy(node.m_aBoard, node.m_aBoard + 64, key.begin());
        std::lock_guard lock(m_Lock);
        auto it = m_Items.find(key);
        if (it == m_Items.end()) return 0xFE;
        if (it->second.first != 0 && it->second.first <= plies) return 1;
        if (it->second.second != 0 && it->second.second >= plies) return 0;
        return 0xFE;
    }

  private:
    mutable std::mutex m_Lock;
    uint32_t m_nCapacity = 0;
    std::map<std::array<uint8_t, 64>, std::pair<uint16_t, uint16_t>> m_Items;
};

// interim: the store of solved positions keyed by the problem's start position.
class TResultRegisterFacade {
  public:
    void SetProblemIdentity(const TChessboard& board, TChessProblem* problem) {
        std::copy(board.m_aBoard, board.m_aBoard + 64, m_aIdentity.begin());
    }
    std::array<uint8_t, 64> m_aIdentity{};
};
