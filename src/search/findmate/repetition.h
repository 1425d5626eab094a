// Repetitions within a line of the search: a position that stood on the
// board before, reached again through moves that can be taken back.
#pragma once
#include "chess/board/board.h"

// The move that led to the node can be taken back: a null move, or a piece
// other than a pawn going to an empty square.
bool IsReversible(const TChessboard& node);

// Whose castling rights two equal boards must share to show the same
// position. Black's alone suffice for the search's cuts: White can only lose
// rights along the line, so the later position offers White nothing the
// earlier one did not. Some tests ask for both sides' rights.
enum class ECastlingCompared : uint8_t { Black, BothSides };

// The two nodes show the same position: equal boards and equal castling
// rights of the sides compared (each along its own chain).
bool IsSamePosition(const TChessboard& a, const TChessboard& b,
                    ECastlingCompared compared = ECastlingCompared::Black);

// An earlier position with this ply count may count as a repetition: not 0,
// and below the plies of the solve. The position the solve starts from never
// counts: a line back to it would make a first move's verdict hang on the
// verdict of the whole problem, which is what the solve asks of every first move.
bool IsRepetitionPlyCount(uint16_t plies, const TChessProblem* problem);

// The nearest earlier occurrence of the node's position, four or more plies
// up and reached through reversible moves only, that counts as a repetition
// (IsRepetitionPlyCount); null when none.
const TChessboard* FindEarlierOccurrence(const TChessboard& node,
                                         ECastlingCompared compared = ECastlingCompared::Black);

// Some child of the node may have an earlier occurrence: the moves into the
// node and into its two ancestors were reversible (every child's walk passes
// them before its first comparison). False answers FindEarlierOccurrence with
// null for every child, so a level asks it once instead of once per move.
bool MayChildRepeatEarlierPosition(const TChessboard& node);

// The nearest earlier position equal to the node's, four or more plies up
// through reversible moves only, whatever its ply count; null when none.
// The defence ordering judges only this one position: when its ply count
// does not count, there is no repetition.
const TChessboard* FindNearestEarlierPosition(const TChessboard& node);

// The earlier positions that the children of one node may repeat. Every
// child's walk passes the same ancestors after its own move, so a node that
// asks for many children lists them once: Nearest answers as
// FindNearestEarlierPosition does for each child of the collected node.
class TEarlierPositions {
  public:
    // Lists the node's ancestors three, five, seven ... plies up that the
    // children's walks compare (through reversible moves only).
    void Collect(const TChessboard& node);
    bool Collected() const { return m_nCount != kNotCollected; }
    // FindNearestEarlierPosition(child) for a child of the collected node.
    const TChessboard* Nearest(const TChessboard& child) const;
    // FindEarlierOccurrence(child) for a child of the collected node.
    const TChessboard* Occurrence(const TChessboard& child) const;

    // The candidates kept in place; a longer run is walked on from the last.
    static constexpr uint8_t kRoom = 16;

  private:
    template <typename Accept> const TChessboard* First(const TChessboard& child, Accept counts) const;

    static constexpr uint8_t kNotCollected = 255;
    const TChessboard* m_apCandidates[kRoom];
    // The walk goes on above the last candidate (the room ran out on a
    // reversible run).
    bool m_bWalkOn = false;
    uint8_t m_nCount = kNotCollected;
};
