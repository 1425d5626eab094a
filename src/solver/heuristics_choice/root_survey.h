// The survey of the root position that the preparation of a solve makes once,
// the shared state of the preparation that every rule group reads and writes,
// and the root flags word that the preparation returns for m_nFlags112.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "chess/board/board.h"
#include "chess/notation/move.h"
#include "search/analysers/forced_mate/heuristic_trials.h"

// Quantities measured once at the root; the later rules refer to them by
// these names.
struct TRootSurvey {
    // Piece counts of the node (kings not counted).
    uint8_t m_nWQ = 0, m_nBQ = 0, m_nWR = 0, m_nBR = 0, m_nWB = 0, m_nBB = 0, m_nWN = 0, m_nBN = 0, m_nWP = 0,
            m_nBP = 0;
    uint8_t m_nAllOfficers = 0;   // non-pawn pieces of both colours, kings included
    uint8_t m_nAllPawns = 0;      // pawns of both colours
    uint8_t m_nWhiteOfficers = 0; // White's non-pawn pieces, her king included
    uint8_t m_nWhitePawns = 0;    // White's pawns (from the board scan)
    uint8_t m_nBlackOfficers = 0; // Black's non-pawn pieces, his king included
    uint8_t m_nBlackMen = 0;      // all Black's men
    uint8_t m_nMen = 0;           // all men on the board
    // White's officers, queens and queens plus rooks as counted by the rules:
    // one less each when the white queen is endangered.
    uint8_t m_nOfficers = 0, m_nQueens = 0, m_nMajors = 0;
    uint8_t m_nFlights = 0; // black king's flight squares, the king lifted
    uint16_t m_nWhiteMaterial = 0, m_nBlackMaterial = 0;
    uint8_t m_nEdge = 0;         // black king's distance from the nearest edge, 0..3
    uint8_t m_nKingDistance = 0; // Chebyshev distance between the kings
    uint8_t m_bCorner = 0;       // lone black king in the corner (small-position probe only)
    uint8_t m_bSmallProbe = 0;   // the small-position probe ran
    uint16_t m_nPlies = 0;       // plies left at the root
};

using TRootEstimates = std::map<int, std::vector<TMove>>;

// State of one preparation call, handed to every rule group.
struct TRootPreparation {
    TRootSurvey m_Survey;
    THeuristicTrialCache m_TrialCache;
    // Memo bytes of the edge probes, 0xFF while untried: strict alone, strict
    // with almost-strict (also almost-strict alone), neither, and the
    // KEEPKINGWITHINEXTEDGE probe of the closing rules.
    uint8_t m_nMemo10 = 0xFF, m_nMemo11 = 0xFF, m_nMemo00 = 0xFF, m_nMemoW = 0xFF;
    uint16_t m_nRootFlags = 0; // the word being built
    uint16_t m_nKept800 = 0;   // bit 0x800 of the caller's m_nFlags112
    TRootEstimates* m_pEstimates = nullptr;
    uint8_t m_bSeaSnakeProbe = 0; // the probe after White's moves found a sea snake
    uint8_t m_bSingleQueen = 0;   // the single-queen flag of the piece patterns
    // Bytes one edge or piece-pattern rule leaves for a later one.
    uint8_t m_nSurroundCandidate = 1;         // the edge rules' surround candidate
    uint8_t m_bCageClosed = 0;                // the cage test, made before the second edge block
    uint8_t m_bDontLoseFired = 0;             // the edge loop's SH_DONTLOSEANYFIGURES rule fired (this iteration)
    uint8_t m_bOneMobileBlackMan = 0;         // the main-diagonal count found exactly one mobile black man
    uint8_t m_nOneMobileBlackSquare = 0xFF;   // that man's square
    uint8_t m_nEdgeLoopIterations = 0;        // iterations the edge loop ran (at most 2)
};

enum : uint16_t {
    ROOT_ESTIMATE = 0x1,
    ROOT_CORNERED_KING = 0x8,
    ROOT_MANY_OFFICERS = 0x20,
    ROOT_LONE_BISHOP = 0x80,
    ROOT_WEAK_WHITE = 0x100,
    ROOT_BARE_BLACK_KING = 0x400,
    ROOT_IMMOBILE_BLACK = 0x4000,
};

// First half of the survey: the search-data counts, the endangered queen, the
// piece counts, the reset of the flag word (SH_REDUCTIONTOGLOBREGPOS or 0),
// the black king's flights, the mobile black pieces and the wrong-bishop bit
// of m_nFlags114. Fills `prep.m_Survey`.
void SurveyRootPosition(TChessboard& node, TRootPreparation& prep);
// Second half, after the first piece-pattern rules: the materials, the white
// pawns on the seventh rank, SH_3MOVESTOMATE and the lone-bishop root flag.
void FinishRootSurvey(TChessboard& node, TRootPreparation& prep);
// Main path: the position is small enough for the probe of the material
// rules (few men, few White or few officers on either side).
bool NeedsSmallPositionProbe(const TRootSurvey& survey);
// Main path, after the probe (when it ran, `prep.m_Survey.m_bSmallProbe` is
// set): the corner flag K and the root flags 0x8, 0x20, 0x100 and 0x400.
void GatherRootFlags(TChessboard& node, TRootPreparation& prep);
// Bit 0x1: removes the entry -1 from the estimate map, then sets the bit when
// some move's estimate is at most a fifth of the largest one, or Black's
// material is large against White's.
void ApplyEstimateRootFlag(TRootPreparation& prep);
// Bit 0x4000: no mobile black piece and White keeps two officers, one a
// queen or rook.
void ApplyImmobileBlackRootFlag(TChessboard& node, TRootPreparation& prep);
