// The candidate-move analyser: plays one White move, lists Black's replies,
// tries to refute each with a short mate search and returns how many replies
// survive, filling the move's record on the way. Five instances of one
// template serve the move ordering (one move at a time or whole lists, with
// or without the sweeping-rook searches) and the root pre-analysis.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "search/analysers/candidate/move_analysis.h"

enum class TAnalyserInstance : uint8_t { SweepingRookSingle, PlainSingle, SweepingRookList, PlainList, Root };

// Result: -1 refused move; 0 no reply survives (mate, stalemate or every reply
// refuted); n survivors; 32 one survivor leading to a listed reply position;
// 48 + n a reply escaped; 96 + n a reply leaves White unable to win; 127 the
// move repeats a position. quick: shallow tests, and a full rerun when exactly
// two replies survive; countPinned: fill m_nPinnedWhiteFigures; collect: the
// forced continuations after a single survivor (sweeping-rook single-move
// instance only); trackCheckKind: fill m_bCheckKindDefence.
template <TAnalyserInstance I>
int16_t AnalyseCandidateMove(TChessboard* node, TMoveAnalysis& record, bool quick, bool countPinned,
                             bool collect, bool trackCheckKind);

// The root instance, as the pre-analysis of the root moves calls it.
inline int16_t AnalyseCandidateMove(TChessboard* node, TMoveAnalysis& record, bool quick, bool countPinned,
                                    int collect, int trackCheckKind) {
    return AnalyseCandidateMove<TAnalyserInstance::Root>(node, record, quick, countPinned, collect != 0,
                                                         trackCheckKind != 0);
}

extern template int16_t AnalyseCandidateMove<TAnalyserInstance::SweepingRookSingle>(TChessboard*,
                                                                                    TMoveAnalysis&, bool,
                                                                                    bool, bool, bool);
extern template int16_t AnalyseCandidateMove<TAnalyserInstance::PlainSingle>(TChessboard*, TMoveAnalysis&,
                                                                             bool, bool, bool, bool);
extern template int16_t AnalyseCandidateMove<TAnalyserInstance::SweepingRookList>(TChessboard*,
                                                                                  TMoveAnalysis&, bool, bool,
                                                                                  bool, bool);
extern template int16_t AnalyseCandidateMove<TAnalyserInstance::PlainList>(TChessboard*, TMoveAnalysis&, bool,
                                                                           bool, bool, bool);
extern template int16_t AnalyseCandidateMove<TAnalyserInstance::Root>(TChessboard*, TMoveAnalysis&, bool,
                                                                      bool, bool, bool);
