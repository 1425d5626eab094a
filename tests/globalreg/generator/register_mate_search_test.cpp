// The generator's mate search: the index of a child that keeps the working
// register's type, derived from the parent's index, against the index
// computed in full, over every move of both sides from positions spread over
// the index spaces of pawnless and pawn types, with and without like men.
#include "globalreg/generator/register_mate_search.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/movegen/bare_board_moves.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "globalreg/store/global_register.h"
#include "globalreg/types/position_types.h"
#include "support/search_fixture.h"

namespace globalreg_generator_register_mate_search_test {

namespace {

struct TIndexCase {
    const char* type;
    const char* fen; // a position of the type
};

// Pawnless and pawn schemes; like men without combinations ("RR", "PPp") and
// with them (six men or more: "QRRr", "PPpp").
const TIndexCase kTypes[] = {
    {"Q", "4k3/8/8/8/8/8/8/3QK3 w - - 0 1"},       {"Qr", "4k3/8/8/8/8/8/r7/3QK3 w - - 0 1"},
    {"RR", "4k3/8/8/8/8/8/R7/3RK3 w - - 0 1"},     {"RN", "4k3/8/8/8/8/8/N7/3RK3 w - - 0 1"},
    {"P", "4k3/8/8/8/8/8/3P4/4K3 w - - 0 1"},      {"Pp", "4k3/3p4/8/8/8/8/3P4/4K3 w - - 0 1"},
    {"PPp", "4k3/3p4/8/8/8/8/2PP4/4K3 w - - 0 1"}, {"RPp", "4k3/3p4/8/8/8/8/3P4/R3K3 w - - 0 1"},
    {"QRRr", "4k3/r7/8/8/8/8/R7/Q2RK3 w - - 0 1"}, {"PPpp", "4k3/2pp4/8/8/8/8/2PP4/4K3 w - - 0 1"},
};

constexpr uint64_t kSamplesPerType = 1500;

struct TCounts {
    uint64_t children = 0, derived = 0, nonCanonicalParents = 0;
};

class ChildIndex : public testing::Test {
  protected:
    TSearchFixture fx;

    // The register of the case's type with its index scheme as the generator
    // sets it up (combinations from six men on).
    std::unique_ptr<TGlobalRegister> Register(const TIndexCase& c) {
        TChessboard& b = fx.SetRoot(c.fen, 3);
        auto reg = std::make_unique<TGlobalRegister>(GetPosTypeKey(b));
        if (reg->GetNumberOfMen() >= 6) reg->m_bCombinations = reg->InitCombinationMappings() ? 1 : 0;
        reg->ComputeStrides();
        InitForGenerator(b, reg->m_sPosType);
        return reg;
    }
    bool Place(const TGlobalRegister& reg, uint64_t index, TChessboard& b) {
        const bool placed = reg.m_bHasPawns ? reg.SetPositionFromIndexWithPawns(index, b)
                                            : reg.SetPositionFromIndexWithoutPawns(index, b);
        return placed && UpdateCheckStates(b);
    }
    static bool SameBoard(const TChessboard& a, const TChessboard& b) {
        return std::memcmp(a.m_aBoard, b.m_aBoard, sizeof a.m_aBoard) == 0;
    }

    // Every move of the side to move from the node placed from `index`; a
    // child that keeps the type must get its full index wherever the index
    // is derived, and with a parent index that is not the parent's own (like
    // men placed out of order), an index that places the child's board.
    void CheckChildren(const TGlobalRegister& reg, TChessboard& node, uint64_t index, bool white,
                       TCounts& n) {
        const bool canonical = reg.GetIndexOfPosition(node) == index;
        if (!canonical) ++n.nonCanonicalParents;
        TChildIndex slots(reg, node, index);
        TChessboard placed{};
        for (int s = 0; s < 64; ++s) {
            const uint8_t code = node.m_aBoard[s];
            if (white ? !IsWhitePiece(code) : !IsBlackPiece(code)) continue;
            slots.EnterSlot(node, s);
            TMove list[64];
            const int count =
                white ? GenerateWhitePieceMoves(node, s, list) : GenerateBlackPieceMoves(node, s, list);
            for (int i = 0; i < count; ++i) {
                TMove m = list[i];
                TChessboard& child = ChildOnNextRecord(node);
                const uint8_t made = white ? MakeMoveWhite(child, m) : MakeMoveBlack(child, m);
                if (made == 0 || m.Kind() != 0 || m.from == m.to) continue;
                if (reg.m_sPosType.size() != size_t(CountMen(child))) continue;
                ++n.children;
                const uint64_t full = reg.GetIndexOfPosition(child);
                const uint64_t derived = slots.Derive(m);
                EXPECT_EQ(slots.Of(child, m), derived == kNoPositionIndex ? full : derived);
                if (derived == kNoPositionIndex) continue;
                ++n.derived;
                if (canonical) {
                    ASSERT_EQ(derived, full)
                        << reg.m_sPosType << " parent " << index << " move " << TSearchFixture::MoveText(m);
                } else {
                    const bool set = reg.m_bHasPawns ? reg.SetPositionFromIndexWithPawns(derived, placed)
                                                     : reg.SetPositionFromIndexWithoutPawns(derived, placed);
                    ASSERT_TRUE(set && SameBoard(placed, child))
                        << reg.m_sPosType << " parent " << index << " move " << TSearchFixture::MoveText(m);
                }
            }
        }
    }
    static int CountMen(const TChessboard& b) {
        int men = 0;
        for (uint8_t c : b.m_aPieceCounts)
            men += c;
        return men;
    }
};

TEST_F(ChildIndex, TheDerivedIndexIsTheFullIndexOfEveryChild) {
    for (const TIndexCase& c : kTypes) {
        SCOPED_TRACE(c.type);
        const std::unique_ptr<TGlobalRegister> reg = Register(c);
        ASSERT_EQ(reg->m_sPosType, c.type);
        TChessboard& node = *fx.root;
        const uint64_t count = reg->CountPositionsOfType();
        TCounts n;
        uint64_t parents = 0;
        for (uint64_t k = 1; k <= kSamplesPerType; ++k) {
            // Spread over the whole index space (Fibonacci hashing of k).
            const uint64_t g = uint64_t((unsigned __int128)(k * 0x9E3779B97F4A7C15ull) * count >> 64);
            if (!Place(*reg, g, node)) continue;
            ++parents;
            node.m_nPlies = node.m_nRootPlies = 3;
            if (node.m_chBlackCheck == -1) CheckChildren(*reg, node, g, true, n);
            node.m_nPlies = node.m_nRootPlies = 2;
            if (node.m_chWhiteCheck == -1) CheckChildren(*reg, node, g, false, n);
            if (HasFailure()) return;
        }
        EXPECT_GT(parents, kSamplesPerType / 4);
        // Most children get the derived index; with like men at least the other men's.
        EXPECT_GT(n.derived, reg->HasRepeatedLetter() ? n.children / 10 : n.children / 2)
            << n.derived << " of " << n.children;
        if (std::string(c.type) == "RR" || std::string(c.type) == "PPp") EXPECT_GT(n.nonCanonicalParents, 0u);
    }
}

// Where one multiplication does not tell the index, it is not derived: like
// men, a white king leaving its area, a parent whose white king stands
// outside it, a parent without an index.
TEST_F(ChildIndex, LikeMenAndKingsOutsideTheirAreaTakeTheFullIndex) {
    struct Case {
        const char* fen;
        const char* move;
        bool derived;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/R7/3RK3 w - - 0 1", "a2a5", false},   // one of two rooks
        {"8/8/4k3/8/8/8/R7/2KR4 w - - 0 1", "a2a5", false},   // white king on c1, still like rooks
        {"8/8/4k3/8/8/8/N7/2KR4 w - - 0 1", "a2b4", true},    // a knight of its own
        {"8/8/4k3/8/8/8/N7/2KR4 w - - 0 1", "e6e5", true},    // the black king
        {"8/8/4k3/8/8/8/N7/2KR4 w - - 0 1", "c1b2", true},    // c1-b2 inside the triangle
        {"8/8/4k3/8/8/8/N7/3K3R w - - 0 1", "d1e2", false},   // d1-e2 leaves it
        {"8/8/4k3/8/8/8/N7/4K2R w - - 0 1", "a2b4", false},   // king on e1: the index mirrors the board
        {"4k3/3p4/8/8/8/8/3P4/3K4 w - - 0 1", "d1e1", false}, // pawns: files a-d only
        {"4k3/3p4/8/8/8/8/3P4/3K4 w - - 0 1", "d1c2", true},
        {"4k3/3p4/8/8/8/8/3P4/3K4 w - - 0 1", "d2d4", true}, // a pawn's double step
        {"4k3/3p4/8/8/8/8/3P4/3K4 w - - 0 1", "d7d5", true},
        {"4k3/3p4/8/8/8/8/3P4/4K3 w - - 0 1", "d2d3", false}, // king on e1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.move);
        TChessboard& node = fx.SetRoot(c.fen, 3);
        TGlobalRegister reg(GetPosTypeKey(node));
        const uint64_t index = reg.GetIndexOfPosition(node);
        ASSERT_NE(index, kNoPositionIndex);
        TMove m = MoveFromUci(c.move);
        const bool white = IsWhitePiece(node.m_aBoard[m.from]);
        node.m_nPlies = white ? 3 : 2;
        TChildIndex slots(reg, node, index);
        slots.EnterSlot(node, m.from);
        TChessboard& child = ChildOnNextRecord(node);
        ASSERT_NE(white ? MakeMoveWhite(child, m) : MakeMoveBlack(child, m), 0);
        const uint64_t derived = slots.Derive(m);
        EXPECT_EQ(derived != kNoPositionIndex, c.derived);
        EXPECT_EQ(slots.Of(child, m), reg.GetIndexOfPosition(child));
        TChildIndex none(reg, node, kNoPositionIndex);
        none.EnterSlot(node, m.from);
        EXPECT_EQ(none.Derive(m), kNoPositionIndex);
    }
}

} // namespace

} // namespace globalreg_generator_register_mate_search_test
