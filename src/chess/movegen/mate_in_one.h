// Mate in one at the leaves of every search: the candidate checking moves are
// derived from the geometry of each white piece and the black king, a cheap
// pre-test on material and flight squares rejects hopeless positions, and a
// candidate after which the black king still has a flight is dropped unmade.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// 1 when White, to move, has a move that mates at once. The node keeps its
// contents; its next stack record may hold a candidate that was made there.
uint8_t IsMateInOne(TChessboard& node);

// The same at the leaves that need the move: true when White mates at once,
// and the first mating move found (in the order of IsMateInOne) is in the
// search data's m_MatingMove (bytes 0-2: from, to, promotion kind); false
// leaves it as it was.
bool FindMateInOneMove(TChessboard& node);

// IsMateInOne for the window's material verdict: a mate found among White's
// evasions, by castling (e1 to g1 or c1) or by a move that uncovers a line
// piece's check is written to the search data's m_MatingMove; a direct check
// of a pawn or piece answers true without writing it.
bool IsMateInOneRecording(TChessboard& node);

// The candidate search of IsMateInOne (the evasions in check; otherwise the
// pre-test, then each white piece's direct and discovered checks in square
// order) with the test applied to each candidate: the mate test, the mate
// test that records the move found, the mating-check test, the
// mating-check test that records the move found, or the mate test that
// records only the evasions, castling and the uncovering moves. The three
// mate tests first drop a plain move (no promotion, en passant or castling)
// after which the black king keeps a flight.
// MateByMoveMaker is the mate test with every candidate made by MakeWhiteMove.
enum class CheckCandidateTest : uint8_t {
    Mate,
    MateRecorded,
    MatingCheck,
    MatingCheckRecorded,
    MateRecordedIndirect,
    MateByMoveMaker
};
template <CheckCandidateTest Test> uint8_t SearchCheckingCandidates(TChessboard& node);

// The flight squares of the black king, counting only the attacks of the white
// pieces other than the queen; the black king must stand on files and ranks
// 1-6, not in check, and the slots must be complete. bPairOnDiagonal is written
// when the count is 2, bThreeInRank when it is 3.
uint8_t AnalyseBlackKingZone(const TChessboard& node, uint8_t& bPairOnDiagonal, uint8_t& bThreeInRank);
