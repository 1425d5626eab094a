// Move records of the window side's analysis and the lookups that match a
// candidate White move against the sort indications of a solve.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "chess/notation/move.h"

#include "problems/sort_indications.h"

struct TChessboard;
struct TSearchData;
struct TLiChessResult;

struct TMoveWithText {
    TMove m_Move;
    std::string m_sText; // as MoveToText writes it, with the capture sign
    uint8_t m_nMark;     // chosen by the list's builder
};

void SwapMovesWithText(TMoveWithText& a, TMoveWithText& b);
std::pair<TMove, uint8_t> GetMoveAndMark(const TMoveWithText& record);
TMoveWithText MakeMoveWithText(const TMoveText& moveText, uint8_t mark);
// The first record equal in from, to, promotion kind and mark (texts may differ); `end` when none.
std::vector<TMoveWithText>::const_iterator FindMoveWithText(std::vector<TMoveWithText>::const_iterator begin,
                                                            std::vector<TMoveWithText>::const_iterator end,
                                                            const TMoveWithText& record);
size_t CountUnmarkedMoves(std::vector<TMoveWithText>::const_iterator begin,
                          std::vector<TMoveWithText>::const_iterator end);
// Ascending by mark (unsigned); records with equal marks keep their order, so
// that the first of the lowest mark is still the builder's first.
void SortMovesWithTextByMark(std::vector<TMoveWithText>& list);

// The tablebase's moves of the position grouped by a value seen from White's
// side (positive: White wins, the smaller the quicker; 32767 without a
// distance; negative: Black wins; 0 a draw; 0x8000 nothing known). False
// without an answer or without a move list.
bool GroupTablebaseMoves(const TLiChessResult* answer, std::map<int16_t, std::vector<TMoveWithText>>& groups,
                         const TChessboard& board);

// The search-data reset of a solve that goes on from a played position: the
// start values of the reset that keeps the node links, with the marks of the
// running pass kept.
void ResetSearchDataForPlayedPosition(TSearchData& searchData);

// The hints stored under exactly that move number, or null.
const std::vector<TSortIndication>* FindSortIndicationsOfMove(const TSortIndicationMap& map,
                                                              int16_t moveNumber);
// Whether the earlier moves of the line to `node` (the node after the
// candidate White move of move number k) agree with the hints of the earlier
// move numbers.
bool FindByShortKey(const TSortIndicationMap& map, int16_t k, const TChessboard* node);
