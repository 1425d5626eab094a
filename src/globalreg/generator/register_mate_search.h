// The mate search of the generator: one or two plies whose leaves are read
// from register data that exists already. A leaf of the type being generated
// is read from the working register in its work form; a leaf of another type
// (a capture, a promotion) from that type's complete register in the list.
// The depth comes from the generator's levels, not from recursion.
#pragma once
#include <cstdint>
#include <set>

#include "chess/board/board.h"
#include "globalreg/store/global_register.h"

// How the working register holds its entries during a generation.
enum class TWorkStorage : uint8_t {
    Bits,   // two status bits per index: bit 0 White mates, bit 1 Black is lost
    Packed, // one byte per index in a random-access packed buffer
    Array,  // one byte per index in a plain array
};

// The storage form of a working register.
TWorkStorage WorkStorageOf(const TGlobalRegister& reg);

// The work-form entry of an index: the two status bits, or the byte.
uint8_t ReadWorkEntry(TGlobalRegister& reg, TWorkStorage storage, uint64_t index);
// Sets status bits of an index (bit form); safe against the other workers.
void SetWorkBits(TGlobalRegister& reg, uint64_t index, uint8_t bits);
// Stores a work-form byte (byte forms).
void WriteWorkByte(TGlobalRegister& reg, TWorkStorage storage, uint64_t index, uint8_t value);

// The index of the position after one move that keeps the register's plain
// type, derived from the index of the position before it by one
// multiplication: the moved man's digit changes by (to - from), the white
// king's digit by its change in the king's area, each times its stride. The
// derivation holds only where that is the whole change of the index: for a
// man whose letter stands alone in the type text (like men share a digit, or
// their order on the board tells which letter is which), for a white king
// that stays in the area of its digit, and below a parent whose white king
// stands in that area (outside it the index first maps the board by a
// symmetry). Each man's slot is entered when the search lists its moves; a
// man without one, and every move of a position whose index cannot be
// derived from, gets the full index.
class TChildIndex {
  public:
    TChildIndex(const TGlobalRegister& reg, const TChessboard& parent, uint64_t parentIndex);
    // Gives the man on the square its slot where the derivation holds for it.
    void EnterSlot(const TChessboard& parent, int square);
    // The derived index of the child after `move`; kNoPositionIndex when the
    // move's man has no slot or the white king leaves its area.
    uint64_t Derive(const TMove& move) const;
    // The derived index, else the child's index computed in full.
    uint64_t Of(const TChessboard& child, const TMove& move) const {
        const uint64_t derived = Derive(move);
        return derived != kNoPositionIndex ? derived : m_Reg.GetIndexOfPosition(child);
    }

  private:
    const TGlobalRegister& m_Reg;
    uint64_t m_nParent;
    uint8_t m_nLetters;
    bool m_bDerivable;
    uint8_t m_aSlot[64];
};

// White to move with `plies` left (odd, equal to the node's m_nPlies): has
// White a move after which Black is known to be lost within plies - 1?
// `index` is the node's index in the working register.
bool FindMateByGlobalRegister(TChessboard& node, TGlobalRegister& working, uint16_t plies, uint64_t index);
// Black to move with `plies` left (even): is every legal reply known to be
// mated within plies - 1? `index` is the node's index in `reg`
// (kNoPositionIndex: every reply's index is computed in full); `workForm`
// tells that `reg` is the register being generated (its entries are then
// read in the work form).
bool FindMateByGlobalRegisterDefence(TChessboard& node, TGlobalRegister& reg, uint16_t plies, uint64_t index,
                                     bool workForm = true);
// The defender of positions that have already left the register's type:
// every reply is answered by the register list.
bool FindMateByStoredValuesDefence(TChessboard& node, uint16_t plies);

// The fixed-square form: White mates within `moves` moves, pieces on
// `fixedSquares` never move and moves onto them need the square to be in
// `enterableSquares`; every leaf comes from the register list.
bool FindMateByGlobalRegister(TChessboard& node, uint16_t moves, const std::set<uint8_t>& fixedSquares,
                              const std::set<uint8_t>& enterableSquares);
bool FindMateByGlobalRegisterDefence(TChessboard& node, uint16_t moves, const std::set<uint8_t>& fixedSquares,
                                     const std::set<uint8_t>& enterableSquares);

// Gives back the use of a register fetched from the list.
void ReleaseRegisterUse(TGlobalRegister* reg);
