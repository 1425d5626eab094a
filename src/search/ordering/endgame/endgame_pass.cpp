// The endgame scoring pass of the White-move ordering: every move is played
// on the child record and scored in byte 3 (signed, lower is tried earlier).
// Refused moves, repetitions, moves whose replies are all known and moves the
// composer's hints name get fixed bytes and skip the analysis; every other
// move goes through the capture, balance and later rule stages and gets the
// byte they add up to. One rule may ask for the whole list to be scored once
// more with the pass's rescore flag set.
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "problems/problem.h"
#include "search/analysers/kings/king_zone_patterns.h"
#include "search/analysers/searches/reply_mate_tests.h"
#include "search/findmate/level_support.h"
#include "search/findmate/repetition.h"
#include "search/ordering/endgame/endgame_facts.h"
#include "search/ordering/endgame/endgame_pass_stages.h"
#include "search/ordering/general/general_scorer_hints.h"
#include "search/probes/endgame_board_tests.h"

namespace {

// Fixed bytes of the pass.
constexpr int8_t kHintMatch = -128;
constexpr int8_t kAllRepliesMated = -127;
constexpr int8_t kReplyEscapes = 125; // also a hint marked '~'
constexpr int8_t kRepetition = 126;
constexpr int8_t kRefused = 127;


void SetScore(TMove& move, int8_t score) {
    move.score = uint8_t(score);
}

// The child repeats a position of the line: the nearest equal position four
// or more plies up (reversible moves only) with its plies left within the
// stipulation and not 0. A nearer equal position that does not count ends
// the search.
bool RepeatsPositionOfLine(const TChessboard& child) {
    const TChessboard* earlier = FindNearestEarlierPosition(child);
    if (!earlier) return false;
    const uint16_t plies = earlier->m_nPlies;
    return plies != 0 && plies <= child.m_pProblem->m_nPliesCopy;
}

// The byte of a move that the composer's hints name, or 0 when none does.
int8_t HintScore(const TChessboard& node, const TChessboard& child, const TMove& move, WhiteMoveSortFacts& facts) {
    if (facts.bSortIndicationsApply) {
        const int match = MatchSortIndication(node, *node.m_pProblem->m_mapMainVariantSortIndications,
                                              facts.nMoveNumber, move, &child);
        if (match != 0) {
            facts.bHintMatched = true;
            return match > 0 ? kHintMatch : kReplyEscapes;
        }
    }
    if ((node.m_nFlags112 & F112_PREFERRED_MOVES) && MatchesPreferredMove(node, move)) {
        facts.bHintMatched = true;
        return kHintMatch;
    }
    return 0;
}

uint8_t WhiteQueenSquareOrNone(const TChessboard& board) {
    for (int s = 0; s < 64; ++s)
        if (board.m_aBoard[s] == WQ) return uint8_t(s);
    return NO_SQUARE;
}

// The black king's walks that the later rules weigh in long lines.
void SetKingWalks(const TChessboard& node, TChessboard& child, const WhiteMoveSortFacts& facts,
                  const TEndgamePathFacts& e, TEndgameMoveScore& m) {
    m.nBlackKingWalk = 255;
    m.nBlackKingToBishopSteps = 255;
    if (node.m_nPlies < 17) return;
    m.nBlackKingWalk = BlackKingWalkToWhiteKing(child);
    const int bishop = e.chBlackMinorSquare;
    if (facts.nLoneQueenMode != 0 && bishop >= 0 && bishop < 64 && node.m_aBoard[bishop] == BB &&
        m.move.to != bishop)
        m.nBlackKingToBishopSteps = GetDistanceFromBlackKingZone(child, bishop, WhiteQueenSquareOrNone(child));
}

enum class TMoveOutcome { Scored, Refused, Restart };

TMoveOutcome ScoreMove(TChessboard& node, TMove& move, int index, WhiteMoveSortFacts& facts,
                       const TEndgamePathFacts& e, TEndgamePassFacts& p) {
    TEndgameMoveScore m;
    m.move = move;
    m.moveIndex = index;
    m.nCoarseScore = 0;
    m.chMovingPiece = move.from < 64 ? node.m_aBoard[move.from] : 0;
    m.chFromFile = uint8_t(FileOf(move.from & 63));
    m.chFromRank = uint8_t(RankOf(move.from & 63));
    m.chToFile = uint8_t(FileOf(move.to & 63));
    m.chToRank = uint8_t(RankOf(move.to & 63));

    TChessboard& child = ChildOnNextRecord(node);
    TMove played = move;
    if (move.from > 63 || move.to > 63 || !MakeWhiteMove(child, played)) {
        SetScore(move, kRefused);
        return TMoveOutcome::Refused;
    }
    m.pChild = &child;
    if (facts.bSafeMode && RepeatsPositionOfLine(child)) {
        SetScore(move, kRepetition);
        return TMoveOutcome::Scored;
    }
    if ((node.m_nColorPlay & 3) == 0) {
        const int8_t known = AreAllBlackRepliesKnownMates(child);
        if (known >= 0) {
            SetScore(move, known > 0 ? kAllRepliesMated : kReplyEscapes);
            return TMoveOutcome::Scored;
        }
    }
    if (facts.bHintScoring) {
        if (const int8_t hint = HintScore(node, child, move, facts); hint != 0) {
            SetScore(move, hint);
            return TMoveOutcome::Scored;
        }
    }
    SetKingWalks(node, child, facts, e, m);

    ApplyEndgameCaptureRules(node, facts, e, p, m);
    ApplyEndgameBalanceRules(node, facts, e, p, m);
    // A rule may ask once per call for every move to be scored again with
    // the rescore flag set.
    const bool rescoring = p.bRescore;
    if (ApplyEndgameRuleGroups(node, facts, e, p, m) && !rescoring) {
        p.bRescore = true;
        return TMoveOutcome::Restart;
    }
    ApplyNoMoveTableRule(node, facts, e, p, m);

    const int tablebaseByte = facts.bTablebaseScored && index < 256 ? facts.aTablebaseScore[index] : 255;
    SetScore(move, EndgameFinalByte(m.nCoarseScore, m.nFineScore, facts.bHintScoring, tablebaseByte));
    return TMoveOutcome::Scored;
}

} // namespace

int ScoreWhiteMovesEndgamePass(TChessboard& node, int count, TMove* moves, WhiteMoveSortFacts& facts,
                               TEndgamePathFacts& e) {
    TEndgamePassFacts p;
    CollectEndgamePassFacts(node, moves, count, facts, e, p);
    // The root probe runs once the pawn facts are known, before the facts
    // about pieces and kings.
    RunEndgameRootProbe(node, facts, e);
    CollectEndgamePassFacts2(node, moves, count, facts, e, p);
    CollectKnightHuntFacts(node, p);
    for (;;) {
        int kept = count;
        bool restart = false;
        for (int i = 0; i < count && !restart; ++i) {
            // A stopped search leaves the rest of the list as it stands: the
            // level hears the stop before it plays any of it.
            if (findmate::SearchEnding(node)) return kept;
            switch (ScoreMove(node, moves[i], i, facts, e, p)) {
            case TMoveOutcome::Refused:
                --kept;
                break;
            case TMoveOutcome::Restart:
                restart = true;
                break;
            case TMoveOutcome::Scored:
                break;
            }
        }
        if (!restart) return kept;
    }
}
