// The first scoring terms of a black reply in the large shapes of the
// ordering: a piece that joins a mating net around a white king on the edge,
// the replies of a node where a black pawn is about to promote, and a black
// officer that stood en prise and escapes to a safe square. They run before
// the check terms; the small shapes and the nodes of minimal analysis leave
// them out (their accumulators keep the start values of the reply head).
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "search/defence/ordering/defence_frame.h"
#include "search/defence/ordering/node_analysis.h"
#include "search/defence/ordering/reply_head.h"

// Moved-piece safety: fine -1 when the reply brings a piece White cannot take
// next to a white king on the edge with at most one flight, and White (in
// check, or with Black keeping a good move while White passes) has no safe
// approach move.
void ScoreMovedPieceSafety(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply);

// The promoting black pawn on facts.m_chPromotingBlackPawn (replies that move
// it get nothing): coarse +4 / +1 when White can take it, -1 when White has
// no spare move and the black king two or more flights (the frame then skips
// its escape probe), +1 for a reply that blocks its promotion square when it
// has no capture to promote.
void ScorePromotingPawn(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply);

// Did the black piece on `square` of `board` stand to be lost: a white
// attacker (only rooks under SH_SWEEPINGWHITEROOK of the board's word) worth
// less than it, or an attacker the piece's defenders (or, against a single
// attacker, its king next to it) cannot answer.
bool IsBlackPieceEnPrise(const TChessboard& board, int square);

// The escape stage of a bishop, rook, queen or knight reply: records whether
// the piece stood en prise on its from-square (one-entry cache of the frame)
// and, on the first pass, gives fine -weight when it reaches a safe square.
// Returns whether the piece stood en prise (false for other movers).
bool RunEscapeStage(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply);

// The three stages in order; nothing when the node's analysis is minimal.
void RunScoringStart(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply);
