#include "chess/board/search_data.h"

#include <cstring>
#include <new>
#include <stdexcept>

void ClearSeaSnakeRecord(SeaSnakeRecord& r) {
    std::memset(&r, 0, sizeof r);
    r.m_chPendulumSquare2 = r.m_chPendulumSquare1 = r.m_chApproachSquare = r.m_chTurnBackSquare = 255;
    r.m_chPendulumPiece = 255;
    r.m_chPinnedRookSquare = r.m_chFreePieceSquare = r.m_chGuardSquare = -1;
}

void SetKingRouteListedSquares(KingRouteMap& map, const SquareList23& squares) {
    constexpr int kRoom = sizeof map.m_aListed;
    int n = squares.Count() < 23 ? squares.Count() : 23;
    if (n > kRoom) n = kRoom;
    for (int i = 0; i < n; ++i) map.m_aListed[i] = squares[i];
    map.m_nListed = uint8_t(n);
}

namespace {

// Presets made once at construction, before the first reset.
void ApplyConstructionPresets(TSearchData& d) {
    TSearchState& s = d;
    std::memset(&s, 0, sizeof s);
    std::memset(s.m_aPresetBlock, 0xFE, sizeof s.m_aPresetBlock);
    s.m_aZugzwangTriangle[3] = 0xFF;
    s.m_bApplyDLFUDynamically = 1;
    ClearSeaSnakeRecord(s.m_SeaSnake);
    std::memset(s.m_SeaSnakeRoute.m_aMarks, 0xFE, sizeof s.m_SeaSnakeRoute.m_aMarks);
}

} // namespace

TSearchData::TSearchData(TChessboard* rootBoard) {
    ApplyConstructionPresets(*this);
    ResetSearchData(*this, false);
    try {
        m_pStack = new TChessboard[kStackRecords];
        m_pSideBlock = new TChessboard[kSideBlockRecords];
    } catch (const std::bad_alloc&) {
        delete[] m_pStack;
        m_pStack = nullptr;
        throw std::runtime_error("Cannot allocate memory");
    }
    std::memset(static_cast<void*>(m_pStack), 0, sizeof(TChessboard) * kStackRecords);
    std::memset(static_cast<void*>(m_pSideBlock), 0, sizeof(TChessboard) * kSideBlockRecords);
    m_pRootBoard = rootBoard;
}

TSearchData::TSearchData(SnapshotTag, const TSearchData& src) {
    ApplyConstructionPresets(*this);
    ResetSearchData(*this, false);
    CopySearchDataState(*this, src);
    auto own = [](std::vector<uint8_t>* v) { return v ? new std::vector<uint8_t>(*v) : nullptr; };
    m_pRootResults = own(src.m_pRootResults);
    m_pRootBusy = own(src.m_pRootBusy);
    m_pRootPasses = own(src.m_pRootPasses);
    m_bOwnsRootVectors = true;
    std::memset(m_apMoveList, 0, sizeof m_apMoveList);
}

TSearchData::~TSearchData() {
    if (m_bOwnsMovesLog && m_pMovesLog) std::fclose(m_pMovesLog);
    if (m_bOwnsRootVectors) {
        delete m_pRootResults;
        delete m_pRootBusy;
        delete m_pRootPasses;
    }
    delete[] m_pStack;
    delete[] m_pSideBlock;
}

TSearchData* TSearchData::Clone(TChessboard* node) const {
    auto* clone = new TSearchData(node);
    std::memcpy(static_cast<void*>(clone->m_pStack), m_pStack, sizeof(TChessboard) * kStackRecords);
    for (int i = 0; i < kStackRecords; ++i) clone->m_pStack[i].m_pSearchData = clone;
    CopySearchDataState(*clone, *this);
    clone->m_pOwnerNode = node;
    clone->m_pRootBoard = node;
    return clone;
}

void CopySearchDataState(TSearchData& dst, const TSearchData& src) {
    if (&dst == &src) return;
    dst.m_bUniqueKeyMoves = src.m_bUniqueKeyMoves;
    dst.m_vKeyMoves = src.m_vKeyMoves;
    {
        std::scoped_lock lock(dst.m_csLevels);
        dst.m_mapLevels = src.m_mapLevels;
    }
    dst.m_vSeaSnakeItems = src.m_vSeaSnakeItems;

    std::vector<uint8_t>* const keptVectors[3] = {dst.m_pRootResults, dst.m_pRootBusy, dst.m_pRootPasses};
    FILE* const keptLog = dst.m_pMovesLog;
    const int32_t keptLogThread = dst.m_nMovesLogThreadNo;
    static_cast<TSearchState&>(dst) = static_cast<const TSearchState&>(src);
    dst.m_nSuspendState.store(src.m_nSuspendState.load(std::memory_order_relaxed), std::memory_order_relaxed);
    dst.m_nAbandonCount.store(src.m_nAbandonCount.load(std::memory_order_relaxed), std::memory_order_relaxed);

    // A file this search data opened itself stays its own: taking another
    // handle would leak it and later close a file that belongs to the source.
    if (dst.m_bOwnsMovesLog && keptLog) {
        dst.m_pMovesLog = keptLog;
        dst.m_nMovesLogThreadNo = keptLogThread;
    }
    // The root-move vectors: a snapshot keeps private copies of the source's;
    // a search data that borrows the solver's vectors keeps them when restored
    // from a snapshot, whose copies die with it.
    std::vector<uint8_t>** const vectors[3] = {&dst.m_pRootResults, &dst.m_pRootBusy, &dst.m_pRootPasses};
    const std::vector<uint8_t>* const sources[3] = {src.m_pRootResults, src.m_pRootBusy, src.m_pRootPasses};
    for (int k = 0; k < 3; ++k) {
        if (dst.m_bOwnsRootVectors) {
            std::vector<uint8_t>* own = keptVectors[k];
            if (!sources[k]) {
                delete own;
                own = nullptr;
            } else if (own) {
                *own = *sources[k];
            } else {
                own = new std::vector<uint8_t>(*sources[k]);
            }
            *vectors[k] = own;
        } else if (src.m_bOwnsRootVectors) {
            *vectors[k] = keptVectors[k];
        }
    }
}

TSearchData* CloneSearchDataState(const TSearchData& src) { return new TSearchData(TSearchData::SnapshotTag{}, src); }

void DestroySearchDataSnapshot(TSearchData* snapshot) {
    if (!snapshot) return;
    snapshot->m_bOwnsMovesLog = false; // a snapshot never closes a file
    delete snapshot;
}

void ResetSearchDataPlyTables(TSearchData& s) {
    std::memset(s.m_aMoveIndex, 0xFF, sizeof s.m_aMoveIndex);
    std::memset(s.m_aMoveIndex2, 0xFF, sizeof s.m_aMoveIndex2);
    std::memset(s.m_aMoveCount, 0, sizeof s.m_aMoveCount);
    std::memset(s.m_apMoveList, 0, sizeof s.m_apMoveList);
    if (s.m_bOwnsRootVectors) {
        delete s.m_pRootResults;
        delete s.m_pRootBusy;
        delete s.m_pRootPasses;
        s.m_bOwnsRootVectors = false;
    }
    s.m_pRootResults = s.m_pRootBusy = s.m_pRootPasses = nullptr;
}

void ResetSearchData(TSearchData& s, bool keepRoots) {
    if (!keepRoots) {
        s.m_pOwnerNode = nullptr;
        s.m_pRootBoard = nullptr;
    }
    s.m_nSideBlockSlot = 0xFFFF;
    s.m_shThreadNo = 0;
    s.m_nThreadsPerLevel = 1;
    s.m_dwCurrentRootMove = TMove{};
    s.m_TwoPlyRefutation = s.m_ThreePlyMate = TMove{};

    s.m_shTempoPlies = -1;
    s.m_bUnblockEff = 1;
    s.m_nUnblockFigures = 0;
    s.m_RouteExcludedSquares.Clear();
    s.m_nUnblockFiguresBefore = 0;
    s.m_bUnblockRelaxable = 1;
    s.m_bUnblockRelaxArmed = s.m_bUnblockListAdded = s.m_bUnblockRelaxed = 0;
    s.m_bPromotedQueenWinning = s.m_bBlackQueenChecksDoubtful = s.m_bEdgeStrictWithFlights = 0;
    s.m_nUnblockListState = 0;
    s.m_nBlackQueenAllowance = s.m_nBlackRookAllowance = s.m_nBlackBishopAllowance = s.m_nBlackKnightAllowance = -1;
    s.m_nUnblockPruneLevel = -1;

    s.m_nBlackMajors = s.m_nWhiteMajors = s.m_nWhiteMinors = s.m_nImmobileWhitePieces = 0;
    s.m_bEdgeKingFewPieces = 0;
    s.m_chBlackPasserFile = 0xFF;
    s.m_bEdgeStrict = 1;
    s.m_bEdgeAlmostStrict = s.m_bWithinEdgeStrict = s.m_bSurroundedStrict = 0;
    s.m_nNearCornerParam = 0;
    s.m_nWithinEdgeC = s.m_bWithinEdgeCPlain = s.m_bWithinEdgeA = 0;
    s.m_bWithinEdgeNoParams = 1;
    s.m_bSkipDeferCheck = 1;
    s.m_bAutoDynRelax = 1;
    s.m_nKeyWhiteFigureSquare = s.m_nKeyWhiteFigureSquare2 = s.m_nKeyWhiteFigureSquare3 = 0xFF;
    s.m_bKeyFigureOnLine = 0;
    s.m_bKeyFigureSwap = s.m_bUnblockSuspended = 0;
    s.m_bWhiteQueenEndangered = s.m_bWhitePromotionLine = 0;
    s.m_nQuickerMateCap = 1;

    s.m_nHeuristicsTestNesting = 0;
    s.m_nQuickerMateNesting = 0;
    s.m_pQuickerMateRoot = nullptr;
    s.m_shQuickerMateSavedMoves = 0;
    s.m_shAdditionalMoves = 0;
    s.m_nQuickerMateRootPlies = 0;
    s.m_nShortMateNesting = 0;

    ResetSearchDataPlyTables(s);

    s.m_nAbandonCount.store(0, std::memory_order_relaxed);
    s.m_nMarkedSquare = 0xFF;
    s.m_nMarkedSquarePlies = 0;
    s.m_nWithinEdgeD = 0;
    s.m_bEdgeInclCorner = s.m_nDontLoseFiguresMode = s.m_nFiguresAllowedToLose = s.m_bQueenEndangered = s.m_nCaptureKnightState = 0;
    ClearSeaSnakeRecord(s.m_SeaSnake);
    s.m_bSeaSnakeProbeMoves = 1;
    s.m_bSeaSnakeNotFound = 0;
    s.m_aDepthMark[0] = 0;

    s.m_bLetRelaxHeuristics = 1;
    s.m_bHeuristicFallback = 1;
    s.m_bAllowPass2 = 1;
    s.m_nSchedulerLevel = 0;
    s.m_pParentState = nullptr;
    s.m_pParentStack = nullptr;
    s.m_bFirstSlotClone = 0;
    s.m_nSuspendState.store(0, std::memory_order_relaxed);
    s.m_nRelaxationCount = 0;
    s.m_bDefendersListed = 0;

    s.m_aSingleQueenSquares[0] = 255;
    s.m_aSingleQueenSquares[1] = s.m_aSingleQueenSquares[2] = s.m_aSingleQueenSquares[3] = 0;
    s.m_nSingleQueenSquare = 0;
    s.m_bSingleQueenPending = 255;

    s.m_nMainDiagonalSquare = 0xFF;
    s.m_nFFMMode = 2;
    s.m_nFFMRelaxations = 0;
    s.m_dwFirstMoveToAnalyse = TMove{};
    s.m_bFFMAddCapturesNearBlackKing = 1;
    s.m_nVerifyHeuristics = -1;
    s.m_bFFMPreliminary = 0;
    s.m_bPromotedPieceStrict = 0;
    s.m_nPassHeuristics = 0;

    s.m_bInRootOrdering = s.m_nOrderingNesting = s.m_bInDefenceOrdering = 0;
    s.m_pDefenceOrderingNode = nullptr;
    s.m_nHandOverFlag = 0;
    s.m_bMovesLogOn = 1;
    // The reset drops the handle; a file this search data opened itself is closed.
    if (s.m_bOwnsMovesLog && s.m_pMovesLog) std::fclose(s.m_pMovesLog);
    s.m_bOwnsMovesLog = false;
    s.m_pMovesLog = nullptr;
    s.m_bOwnsControlRequest = 0;
    s.m_bGeneralScoring = 0;
    s.m_bUnblockSwitchedDynamically = 0;
    s.m_pPromotionTakenAt = nullptr;
    s.m_chQueenHuntDefender = -1;
    s.m_nForcedMateDepth = 0;
    s.m_bOppositionRules = 0;
    s.m_bNoRootProbe = 0;
    s.m_bRootProbeActive = 0;
    s.m_shProbeBase = s.m_shProbeBudget = 0;
    s.m_nExtraMajorFigures = 0;
    s.m_chMobileBlackPieceSquare = NO_SQUARE;
    s.m_pfnGainTest = nullptr;
    s.m_QueenWinMove = TMove{};
    s.m_TrapMove = TMove{};
    s.m_bCaptureKnightGate = 0;
    s.m_nCaptureKnightBase = s.m_nCaptureKnightDepth = 0;
    s.m_bWindowPreanalysis = 0;
    s.m_nLostPieceSquare = NO_SQUARE;
    s.m_nAnalysisDepth = 0;
    s.m_nBlockedFigures = 0;
    std::memset(s.m_aBlockedFigureSquare, NO_SQUARE, sizeof(s.m_aBlockedFigureSquare));
    s.m_aGuardedRookSquare.Clear();
    s.m_bRootFiguresFound = s.m_bFiguresSecondPass = 0;
    s.m_nInactiveQueens = s.m_nInactiveRooks = s.m_nInactiveBishops = s.m_nInactiveKnights = 0;
    s.m_nUnblockedFigures = 0;
    s.m_nBlockedWhitePieces = s.m_bExtraFiguresPawnMove = 0;
    s.m_nMovedFigure = 0;
    s.m_nUnblockListLength = 0;
}

void FreeSearchData(TChessboard& node) {
    delete node.m_pSearchData;
    node.m_pSearchData = nullptr;
}

void CopyNodeWithSearchData(TChessboard& dst, const TChessboard& src) {
    dst = src;
    dst.m_pSearchData = src.m_pSearchData ? src.m_pSearchData->Clone(&dst) : nullptr;
}

void InitStandaloneNode(TChessboard& node, bool withSearchData) {
    InitNewBoardFields(node);
    if (withSearchData) {
        node.m_pSearchData = new TSearchData(&node);
        node.m_pSearchData->m_pOwnerNode = &node;
        node.m_pSearchData->m_pRootBoard = &node;
    } else {
        node.m_pSearchData = nullptr;
    }
}

TMultithreadingLevel* FindMultithreadingLevel(TSearchData& s, uint16_t key) {
    auto it = s.m_mapLevels.upper_bound(key);
    return it == s.m_mapLevels.end() ? nullptr : it->second;
}
