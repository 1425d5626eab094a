// Per-thread working state of one solve: the node stack, the side block, the
// per-ply tables, the heuristics' parameters and the thread's bookkeeping.
// Every worker thread gets a clone, so threads never share a stack.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <type_traits>
#include <vector>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

struct TMultithreadingLevel;

constexpr int kStackRecords = 600; // a solve has at most 599 plies
constexpr int kSideBlockRecords = 13;
constexpr int kMaxSolvePlies = kStackRecords - 1;


// Description of a sea-snake position (37 bytes, copied as a whole).
struct SeaSnakeRecord {
    uint8_t m_chPendulumSquare2; // 255 = no sea-snake
    uint8_t m_chPendulumSquare1;
    uint8_t m_chApproachSquare;
    uint8_t m_chTurnBackSquare;
    uint8_t m_chPendulumPiece;
    uint8_t m_bPendulumStopsMate;
    uint8_t m_bPendulumSquareList;
    uint8_t m_aPendulumSquares[23];
    uint8_t m_nPendulumSquares;
    int8_t m_chPinnedRookSquare;
    int8_t m_chFreePieceSquare;
    uint8_t m_bPawnPairPattern;
    uint8_t m_bGuardMove;
    int8_t m_chGuardSquare;
    uint8_t m_chGuardPiece;
};
static_assert(sizeof(SeaSnakeRecord) == 37);
void ClearSeaSnakeRecord(SeaSnakeRecord& r);

// The route map of the king-route searches.
struct KingRouteMap {
    uint8_t m_aMarks[64]; // 0xFE = unreached
    uint8_t m_aPath[64];
    uint8_t m_nPathLength;
    uint8_t m_nListed;
    uint8_t m_aListed[8];
};
// The map lists at most 8 squares: a longer list keeps its first 8.
void SetKingRouteListedSquares(KingRouteMap& map, const SquareList23& squares);

// One entry of the white king's walk of the sea-snake candidate test.
struct SeaSnakeWalkItem {
    uint8_t m_chSquare;
    SquareList23 m_Squares;
};
static_assert(sizeof(SeaSnakeWalkItem) == 25);

// The plain part of the state: everything that a state copy copies byte for
// byte. Kept trivially copyable so that copy is a block copy.
struct TSearchState {
    TChessboard* m_pOwnerNode;
    TChessboard* m_pRootBoard;
    uint16_t m_nSideBlockSlot;
    int16_t m_shThreadNo;
    uint8_t m_nThreadsPerLevel;
    TMove m_dwCurrentRootMove;
    uint8_t m_aZugzwangTriangle[7];
    uint8_t m_nZugzwangTempoPlies;
    uint8_t m_aZugzwangReferenceBoard[64];
    uint8_t m_bZugzwangSearchActive;
    uint8_t m_bSuggestQueenMoves;
    TMove m_dwTempoKeyMove;
    int16_t m_shTempoPlies;

    // SH_DONTLETFIGUREUNBLOCK list
    uint8_t m_bUnblockEff;
    uint8_t m_nUnblockFigures;
    uint8_t m_nUnblockFiguresBefore;
    uint8_t m_aUnblockSquares[8];
    uint8_t m_aUnblockOrigins[8];

    // further heuristic bookkeeping
    uint16_t m_nShortMateDepth;
    uint8_t m_bUnblockRelaxable;
    uint8_t m_bUnblockRelaxArmed;
    uint8_t m_bUnblockListAdded;
    uint8_t m_bUnblockRelaxed;
    uint8_t m_aReleasedSquares[23];
    uint8_t m_nReleasedSquares;
    uint8_t m_nUnblockReleased;
    uint8_t m_bUnblockAtRoot;
    uint16_t m_nUnblockPlies;
    uint8_t m_bPromotedQueenWinning;
    uint8_t m_bBlackQueenChecksDoubtful;
    uint8_t m_bEdgeStrictWithFlights;
    uint8_t m_nUnblockListState;
    int8_t m_nBlackQueenAllowance;
    int8_t m_nBlackRookAllowance;
    int8_t m_nBlackBishopAllowance;
    int8_t m_nBlackKnightAllowance;
    int8_t m_nUnblockPruneLevel;
    uint8_t m_nBlackMajors;
    uint8_t m_nWhiteMajors;
    uint8_t m_nWhiteMinors;
    uint8_t m_nImmobileWhitePieces;
    uint16_t m_nWhiteMaterial;
    uint16_t m_nBlackMaterial;
    uint8_t m_nWhitePawnsOn7th;
    uint8_t m_bEdgeKingFewPieces;
    uint8_t m_chBlackPasserFile;

    // heuristic parameters
    uint8_t m_bEdgeStrict;
    uint8_t m_bEdgeAlmostStrict;
    uint8_t m_bWithinEdgeStrict;
    uint8_t m_bSurroundedStrict;
    int8_t m_nNearCornerParam;
    uint8_t m_bEdgeStrictRefuted;
    uint8_t m_nWithinEdgeC;
    uint8_t m_bWithinEdgeCPlain;
    uint8_t m_bWithinEdgeNoParams;
    uint8_t m_bWithinEdgeA;
    uint8_t m_bSkipDeferCheck;
    uint8_t m_bAutoDynRelax;
    // The user lets the program switch the figure list on during a solve; a
    // setting, so a reset keeps it (on by default). Low bit of the register key.
    uint8_t m_bApplyDLFUDynamically;

    // SH_KEYWHITEFIGURE parameters
    uint8_t m_nKeyWhiteFigureSquare;
    uint8_t m_nKeyWhiteFigureSquare2;
    uint8_t m_nKeyWhiteFigureSquare3;
    uint8_t m_bKeyFigureOnLine;

    // relaxation switches and root survey
    uint8_t m_bKeyFigureSwap;
    uint8_t m_bUnblockSuspended;
    uint8_t m_bWhiteQueenEndangered;
    uint8_t m_bWhitePromotionLine;
    uint16_t m_nQuickerMateCap;

    // squares for the king-route test (closed squares of the route tables);
    // in the remote-king mode the squares the black king may use against a
    // remote white queen, proved by a recorded mate after a White pass
    SquareList64 m_RouteExcludedSquares;

    // nesting block
    uint8_t m_nHeuristicsTestNesting;
    uint8_t m_nQuickerMateNesting;
    TChessboard* m_pQuickerMateRoot;
    int16_t m_shQuickerMateSavedMoves;
    int16_t m_shAdditionalMoves;
    uint8_t m_bAdditionalMovesUsed;
    uint16_t m_nQuickerMateRootPlies;
    uint8_t m_nShortMateNesting;
    TChessboard* m_pShortMateNode;

    // per-ply tables, indexed by the plies left of the node that owns the entry
    uint8_t m_aMoveIndex[kStackRecords];
    uint8_t m_aMoveIndex2[kStackRecords];
    uint8_t m_aMoveCount[kStackRecords];
    TMove* m_apMoveList[kStackRecords];

    // per-root-move vectors of the root-move solver (borrowed)
    std::vector<uint8_t>* m_pRootResults;
    std::vector<uint8_t>* m_pRootBusy;
    std::vector<uint8_t>* m_pRootPasses;

    // The square of the white queen that pins a lone black rook, marked by the
    // first defender level and by the pinned-rook tempo test; the queen-trap
    // searches and the queen-against-rook rules of the ordering aim at it, and
    // the general scorer favours quiet moves onto its lines that keep the
    // black king on the edge.
    uint8_t m_nMarkedSquare; // 0xFF none
    uint16_t m_nMarkedSquarePlies; // the plies of the node that marked it

    // further heuristic parameters
    uint8_t m_bSaveQueenParam;
    uint16_t m_nWithinEdgeD;
    uint8_t m_bEdgeInclCorner;
    uint8_t m_nDontLoseFiguresMode;
    uint8_t m_nFiguresAllowedToLose; // officers White may lose before mode 0 applies
    uint8_t m_bQueenEndangered;
    uint8_t m_nCaptureKnightState;

    // sea-snake area
    SeaSnakeRecord m_SeaSnake;
    KingRouteMap m_SeaSnakeRoute;
    SquareList64 m_aSeaSnakeFrozenPieces;
    SquareList23 m_SeaSnakeSquares1;
    SquareList23 m_SeaSnakeSquares2;
    SquareList23 m_SeaSnakeSquares3;
    SquareList23 m_aSeaSnakeBishopPawns;
    SquareList23 m_SeaSnakeSquares4;
    SquareList23 m_aSeaSnakeReleased;
    // Per White move number (plies / 2): the square the sea-snake king-route
    // step of that node aims at; read two plies further down.
    uint8_t m_aSeaSnakeKingTargets[300];
    uint8_t m_bSeaSnakeManual;
    uint8_t m_bSeaSnakeCheckSeen;
    uint8_t m_nSeaSnakeRefutationDepth;

    uint8_t m_aPresetBlock[64]; // 0xFE at construction

    // tracked pieces of the position tests
    SquareList23 m_aTrackedLists[7];

    uint8_t m_bSeaSnakeState;
    // The "Sea snake" box of the heuristics dialog: the solve looks for the
    // manoeuvre after the first moves only while it is set (on until the user
    // confirms the dialog with the box clear).
    uint8_t m_bSeaSnakeProbeMoves;
    uint8_t m_bSeaSnakeNotFound;

    uint16_t m_aDepthMark[kStackRecords]; // repetition depth marks

    uint8_t m_bLetRelaxHeuristics;
    uint8_t m_bHeuristicFallback;
    uint8_t m_bAllowPass2;
    TMove m_MatingMove;
    // The reply that last refuted White's move at a defender level with two
    // plies left; such levels try it first (a hint: any value is safe).
    TMove m_TwoPlyRefutation;
    // White's move that last mated at an attacker level with three plies
    // left; such levels try it first (a hint: any value is safe).
    TMove m_ThreePlyMate;
    uint16_t m_nSchedulerLevel;
    TSearchState* m_pParentState;
    TChessboard* m_pParentStack;
    uint8_t m_bFirstSlotClone;
    uint8_t m_nRelaxationCount;
    uint8_t m_bDefendersListed;
    uint8_t m_aSingleQueenSquares[4];
    uint8_t m_nSingleQueenSquare;
    uint8_t m_bSingleQueenPending;
    SquareList64 m_aBlockadeSquares;
    SquareList64 m_aBlockadeSquares2;
    uint8_t m_nMainDiagonalSquare;

    // forced-mate settings
    uint8_t m_nFFMMode;
    uint8_t m_nFFMInitialMode;
    uint8_t m_nFFMRelaxations;
    TMove m_dwFirstMoveToAnalyse;
    uint8_t m_bFFMAddCapturesNearBlackKing;
    int8_t m_nVerifyHeuristics; // 1 yes, 0 no, -1 partially
    uint8_t m_bFFMCustom;
    uint8_t m_nFFMCustomRelaxations;
    uint8_t m_bFFMPreliminary;
    uint32_t m_nFFMSavedHeuristics;
    uint8_t m_bPromotedPieceStrict;

    uint8_t m_nMobileBlackPieces;
    uint32_t m_nPassHeuristics;
    SquareList23 m_aBishopWallPawns;
    SquareList64 m_aBishopRegion;
    uint8_t m_bInRootOrdering;
    uint8_t m_nOrderingNesting;
    uint8_t m_bInDefenceOrdering;
    TChessboard* m_pDefenceOrderingNode; // the node the outermost running defence ordering orders
    uint8_t m_nHandOverCount;
    TMove* m_pHandOverMoves;
    uint8_t m_nHandOverFlag;
    int32_t m_nDoubtfulReason;
    uint8_t m_bMovesLogOn;
    FILE* m_pMovesLog;
    int32_t m_nMovesLogThreadNo;
    uint64_t m_nLastProgressTick;
    uint8_t m_nProbeDepth;
    uint8_t m_bBlackPawnBlockade;
    uint8_t m_bOwnsControlRequest;
    int16_t m_shBestDefenceRootPlies;

    // Members the kernel's move-makers and predicates keep here.
    uint8_t m_bRecapture;
    uint8_t m_nUnblockMinorPieces;
    uint8_t m_bRelaxOnBareBlack;
    uint8_t m_bRelaxWithMinorPieces;
    uint8_t m_bRelaxOnCapture;
    uint8_t m_bKeepEdgeOnQueenPromotion;
    uint8_t m_chKeySquare; // square of SH_KEYSQUARE
    uint8_t m_aBlackKingFlights[8];
    SquareList23 m_aExtraUnblockSquares;
    int16_t m_shHeavyLossMarkSelect;
    int16_t m_shEdgeLeavePly;
    uint8_t m_bKeyFigureTestBusy;
    uint8_t m_aWhiteLossSquares[4];
    uint8_t m_aBlackLossSquares[4];
    uint8_t m_aWhiteLossCodes[4];
    uint8_t m_aBlackLossCodes[4];
    // Form of the timed king-route search: 0 the third, 1 the second, 2+ the first.
    uint8_t m_nKingRouteVariant;
    // The test the material-gain search asks of the positions it reaches; the
    // caller installs its own and puts the previous one back afterwards.
    bool (*m_pfnGainTest)(TChessboard& node);

    // Members the FindMate levels keep here.
    // The White-move ordering last chose its general scorer (0 after its
    // endgame path). While it is set the quicker-mate searches grant their
    // additional moves only to one white officer against none.
    uint8_t m_bGeneralScoring;
    uint8_t m_bUnblockSwitchedDynamically; // the White-move ordering switched SH_DONTLETFIGUREUNBLOCK on
    // The board whose mating move took the piece Black had just promoted there;
    // a mate found anywhere else in the subtree leaves no trace here.
    const TChessboard* m_pPromotionTakenAt;
    int8_t m_chQueenHuntDefender;  // a lone black pawn that defends against the queen hunt, -1 none
    uint8_t m_nForcedMateDepth;    // the forced-mate depth setting of SH_FINDFORCEDMATE
    uint8_t m_bOppositionRules;    // the White-move scorers apply the opposition rules
    uint8_t m_bNoRootProbe;        // the endgame path's root probe is not to run
    uint8_t m_bRootProbeActive;    // the endgame path's root probe is running
    uint16_t m_shProbeBase;        // the root probe's base and budget
    uint16_t m_shProbeBudget;

    // The four thread-request bytes: the figures behind the thread count the
    // root drivers last proposed (root moves, promising moves, threatening
    // moves, the count proposed); a refused request clears them.
    uint8_t m_aThreadRequest[4];

    // Members of the special heuristics' predicates.
    uint8_t m_nExtraMajorFigures;       // added to the count of listed black rooks and queens
    uint8_t m_chMobileBlackPieceSquare; // the last black piece the mobility counts found able to move
    // Members of the short forcing searches.
    TMove m_QueenWinMove;  // White's first move of the last queen-against-rook success
    TMove m_TrapMove;      // White's move found by the queen-trap searches
    // The capture-knight pre-search of the root ordering.
    uint8_t m_bCaptureKnightGate;   // non-zero keeps the pre-search from running
    uint16_t m_nCaptureKnightBase;  // root plies minus the budget of the running step
    uint16_t m_nCaptureKnightDepth; // budget of the running step, 0 between steps
    uint8_t m_bWindowPreanalysis;   // the window side's pre-analysis is running

    // Members the White-move analysers keep here.
    uint8_t m_nLostPieceSquare; // the white piece Black wins after White's move, 255 none
    uint16_t m_nAnalysisDepth;  // test depth of the last candidate-move analysis (9 for the nine-ply mode)
    // The blocked black figures found at the root: every one counted, the
    // first 16 squares kept.
    uint8_t m_nBlockedFigures;
    uint8_t m_aBlockedFigureSquare[16];
    SquareList23 m_aGuardedRookSquare; // rooks that blocked figures cover
    uint8_t m_bRootFiguresFound;       // the root's blocked-figure list exists
    uint8_t m_bFiguresSecondPass;      // the list came from the second listing pass
    uint8_t m_nInactiveQueens, m_nInactiveRooks, m_nInactiveBishops, m_nInactiveKnights;
    int8_t m_nUnblockedFigures;     // black officers not found blocked at the root (below 0 when
                                    // the second listing pass counted figures twice)
    uint8_t m_nBlockedWhitePieces;  // white officers found blocked at the root
    uint8_t m_bExtraFiguresPawnMove; // the extra list exists and a black pawn can move

    // Members the search-side position tests keep here.
    uint8_t m_nMovedFigure;        // index of the watched black figure that Black's last move moved
    uint8_t m_nUnblockListLength;  // entries of the fixed-figure list
};

// A capture on a square the single-queen blockade holds fixed, that is not
// one of its held squares, breaks the blockade: no table answer is taken for
// the position after it.
inline bool CaptureBreaksBlockade(const TSearchState& sd, uint8_t square) {
    return sd.m_aBlockadeSquares.Contains(square) && !sd.m_aBlockadeSquares2.Contains(square);
}
static_assert(std::is_trivially_copyable_v<TSearchState>);

// A count read from a board, kept with every board byte it reads: the
// squares and the bytes from the white king's file to the slots flag (kings,
// checks, piece counts, white piece slots). A search that asks the same count
// of the same node for each of its children counts once.
struct TBoardCountMemo {
    static constexpr size_t kStateFirst = offsetof(TChessboard, m_chWhiteKingFile);
    static constexpr size_t kStateBytes = offsetof(TChessboard, m_bSlotsComplete) + 1 - kStateFirst;
    uint8_t squares[64];
    uint8_t state[kStateBytes];
    uint8_t count = 0;
    bool valid = false;

    bool Holds(const TChessboard& b) const {
        return valid && std::memcmp(squares, b.m_aBoard, 64) == 0 &&
               std::memcmp(state, reinterpret_cast<const uint8_t*>(&b) + kStateFirst, kStateBytes) == 0;
    }
    void Keep(const TChessboard& b, uint8_t n) {
        std::memcpy(squares, b.m_aBoard, 64);
        std::memcpy(state, reinterpret_cast<const uint8_t*>(&b) + kStateFirst, kStateBytes);
        count = n;
        valid = true;
    }
};

struct TSearchData : TSearchState {
    TChessboard* m_pStack = nullptr; // 600 records, owned
    TMoveList m_vKeyMoves;
    uint8_t m_bUniqueKeyMoves = 0;
    std::map<uint16_t, TMultithreadingLevel*> m_mapLevels;
    std::recursive_mutex m_csLevels;
    std::vector<SeaSnakeWalkItem> m_vSeaSnakeItems;

    // Written by the level scheduler while the search reads them.
    std::atomic<uint8_t> m_nSuspendState{0}; // 0 run, 1 suspended, 2+ abandon
    std::atomic<uint8_t> m_nAbandonCount{0}; // no register stores while non-zero

    // Set when this search data opened m_pMovesLog itself; a clone or a state
    // copy never receives it, so only the opener closes the file.
    bool m_bOwnsMovesLog = false;
    // A snapshot owns private copies of the three root-move vectors.
    bool m_bOwnsRootVectors = false;

    TChessboard* m_pSideBlock = nullptr; // 13 records, owned
    // The best-defence tally of this thread (TNodeCounter::OwnCount) at each
    // FindMate level's start and at the start of its current move, per White
    // move (plies / 2). Readings of the thread that owns this search data, so
    // neither a clone nor a state copy takes them over; they live as long as
    // a solve needs them and an idle problem holds none.
    uint64_t m_aLevelStartNodeCount[kStackRecords / 2] = {};
    uint64_t m_aMoveStartNodeCount[kStackRecords / 2] = {};
    // The black king's flights of the attacker node, counted with the king
    // lifted, for the surrounded-king rule of each of its moves.
    TBoardCountMemo m_NodeFlightsMemo;

    explicit TSearchData(TChessboard* rootBoard);
    ~TSearchData();
    TSearchData(const TSearchData&) = delete;
    TSearchData& operator=(const TSearchData&) = delete;

    // A new search data for another thread, whose root board is `node`.
    TSearchData* Clone(TChessboard* node) const;

    // The record where the child of `node` is built.
    TChessboard* NextRecord(const TChessboard& node) {
        if (m_nSideBlockSlot != 0xFFFF && node.m_nPlies <= m_nSideBlockSlot)
            return &m_pSideBlock[m_nSideBlockSlot];
        return &m_pStack[node.m_nPlies];
    }

  private:
    struct SnapshotTag {};
    TSearchData(SnapshotTag, const TSearchData& src);
    friend TSearchData* CloneSearchDataState(const TSearchData& src);
};

// State copy: key moves, levels, sea-snake items and every plain member; the
// node stack, the side block and the ownership of the moves log stay (a
// moves-log file the destination opened itself stays its own), a snapshot
// keeps private copies of the root-move vectors, and a destination restored
// from a snapshot keeps the root-move vectors it borrowed.
void CopySearchDataState(TSearchData& dst, const TSearchData& src);
// State snapshot: a state part alone (no stack) assigned from `src`, with
// private copies of the root-move vectors and no per-ply move lists.
TSearchData* CloneSearchDataState(const TSearchData& src);
void DestroySearchDataSnapshot(TSearchData* snapshot);
void ResetSearchData(TSearchData& state, bool keepRoots);
void ResetSearchDataPlyTables(TSearchData& state);
// Frees the node's search data (stack, side block, state) and clears the pointer.
void FreeSearchData(TChessboard& node);
// Copies the node and gives the copy a clone of the source's search data.
void CopyNodeWithSearchData(TChessboard& dst, const TChessboard& src);
// Prepares a node for the window side, optionally with a search data of its own.
void InitStandaloneNode(TChessboard& node, bool withSearchData);
// Level registered under the smallest key greater than `key`, or null.
TMultithreadingLevel* FindMultithreadingLevel(TSearchData& state, uint16_t key);

// The record where the child of `node` is built (the node's search data decides).
inline TChessboard* NextStackRecord(const TChessboard& node) {
    return node.m_pSearchData->NextRecord(node);
}
// A copy of `node` on `record`, its next stack record as NextStackRecord
// found it (once for all the children of a node), linked back to it.
inline TChessboard& ChildOnRecord(TChessboard& node, TChessboard& record) {
    record = node;
    record.m_pPrev = &node;
    return record;
}
// A copy of `node` on its next stack record, linked back to it, ready for a move.
inline TChessboard& ChildOnNextRecord(TChessboard& node) {
    return ChildOnRecord(node, *NextStackRecord(node));
}

// The per-ply entry (count and list) of a node's ply, lent to a move list in
// the frame of the routine that searches the node: published while it runs
// and given back when it ends, so that no entry outlives the list it names
// (the progress display copies the entries of the reporting thread's line).
class TPlyMovesLoan {
  public:
    TPlyMovesLoan(TSearchState& data, uint16_t ply)
        : m_Data(data), m_nPly(ply), m_nCount(data.m_aMoveCount[ply]), m_pList(data.m_apMoveList[ply]) {}
    ~TPlyMovesLoan() {
        m_Data.m_aMoveCount[m_nPly] = m_nCount;
        m_Data.m_apMoveList[m_nPly] = m_pList;
    }
    TPlyMovesLoan(const TPlyMovesLoan&) = delete;
    TPlyMovesLoan& operator=(const TPlyMovesLoan&) = delete;

    void Publish(uint8_t count, TMove* list) {
        m_Data.m_aMoveCount[m_nPly] = count;
        m_Data.m_apMoveList[m_nPly] = list;
    }

  private:
    TSearchState& m_Data;
    const uint16_t m_nPly;
    const uint8_t m_nCount;
    TMove* const m_pList;
};

// The hand-over fields lent to White's moves of a node being ordered (the
// move analysers read them there), given back when the lender ends: a thread
// whose dealt list they hold still finds it afterwards.
class THandOverMovesLoan {
  public:
    THandOverMovesLoan(TSearchState& data, uint8_t count, TMove* moves)
        : m_Data(data), m_nCount(data.m_nHandOverCount), m_pMoves(data.m_pHandOverMoves) {
        data.m_nHandOverCount = count;
        data.m_pHandOverMoves = moves;
    }
    ~THandOverMovesLoan() {
        m_Data.m_nHandOverCount = m_nCount;
        m_Data.m_pHandOverMoves = m_pMoves;
    }
    THandOverMovesLoan(const THandOverMovesLoan&) = delete;
    THandOverMovesLoan& operator=(const THandOverMovesLoan&) = delete;

  private:
    TSearchState& m_Data;
    const uint8_t m_nCount;
    TMove* const m_pMoves;
};
