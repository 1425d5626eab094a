// Small routines of the root drivers: the root move list, the known key
// moves, the marked moves of the pre-analysis, the heuristic switches made at
// the root and the quick test of the first pass.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

struct TSearchData;

// Room of the root list (a count byte) and of the buffer it is generated in:
// the generators append per piece, so the buffer holds more than the list.
constexpr int kRootListRoom = 255;
constexpr int kRootGenerationRoom = 512;

// White's first moves of the root: the evasions when White is in check, else
// the moves of each white piece in square order. At most kRootListRoom moves;
// `list` needs kRootGenerationRoom records.
uint8_t GenerateRootMoves(const TChessboard& node, TMove* list);
// The first moves of a one-ply root of the single-thread driver: a mate in one
// gives check, so White's checking moves alone, direct and discovered, in the
// checking-move generator's order (the move-maker refuses the illegal ones).
// Their score bytes are 0.
uint8_t GenerateRootChecks(const TChessboard& node, TMove* list);

// Removes every move equal to one of `keys` (from, to, promotion kind), the
// later moves moving up; the new count.
uint8_t RemoveFoundKeyMoves(uint8_t count, TMove* moves, const TMoveList& keys);

// Moves the pre-analysis marked as promising: mark bit 0x80 of the promotion
// byte and a non-zero ordering byte.
uint8_t CountFlaggedScoredMoves(const TChessboard& node, uint8_t count, const TMove* moves);

// Records in the search data's four thread-request bytes the figures behind
// a proposed thread count (each held at 255); a refused request clears them.
void NoteThreadRequest(TSearchData& data, int rootMoves, int promising, int threatening, int proposed);
void ClearThreadRequestBytes(TSearchData& data);

// A White move (White to move) whose resulting position the registers prove
// mated within the node's plies - 2 (every Black reply known mated by the
// register probes), the first in move order; four zero bytes when none is
// found or the node may not be looked up: a solve of 9 root plies or fewer,
// 2 plies or fewer left (outside a quicker-mate search with additional
// moves), an en-passant capture open, or a castling right still held.
void LookupMateInRegisters(TChessboard* node, TMove& out);

// The stop options of a problem: the solve ends once this many keys are known.
bool StopRuleHolds(const TChessProblem& problem, size_t keyCount);

// Clears SH_KEYWHITEFIGURE and SH_FINDFORCEDMATE, recomputing the key after each.
void ClearAutoHeuristicsBeforeSolving(TChessboard* node);

// Moves one entry of a root list and its result byte together when a skip
// order reorders the list: kind 1 swaps move i - 1 with move i, other kinds
// move it to the end (the later moves moving up).
void ReorderAbandonedRootMove(TMove* moves, int8_t* results, uint8_t count, int i, uint8_t kind);

// The result of a first move that a search could not decide: a skip request
// crossed it (the levels below answered without searching), or the pass
// without heuristics answered it by a doubtful or repetition verdict, which
// refutes nothing. Neither a key nor a refutation: it is open, searched again
// in a later pass; left so, the solve was cut short.
constexpr int8_t kRootLeftOpen = -128; // no level answers it

// The search of a first move answered while a stop or a skip order aimed at
// this thread stood, or after the thread's abandon: the levels it cut short
// answered "no mate" on their way up, which refutes nothing, so the move
// stays open. Read after the search, before the order is used up.
bool IsRootSearchCutShort(TChessboard& root);

// The quick test of the first pass: every legal Black reply to the move that
// led to `child` is mated by a known register entry, a register hint or a
// short mate test (no full search). True for a key move.
bool QuickKeyMoveTest(TChessboard* child);
