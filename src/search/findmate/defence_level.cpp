// The defender level of the FindMate search (Black to move), its edge-first
// wrapper and the test by which the attacker chooses that wrapper.
#include <atomic>
#include <bit>
#include <type_traits>
#include <vector>

#include "chess/board/attacks.h"
#include "chess/board/castling.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/nullmove.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/make_move_summary.h"
#include "chess/movegen/movegen_black.h"
#include "chess/notation/move.h"
#include "chess/predicates/checks/heavy_piece_patterns.h"
#include "chess/predicates/forcing/queen_rook_reference.h"
#include "chess/predicates/heuristic_tests/one_colour_play.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/checks/safe_checks.h"
#include "platform/system.h"
#include "platform/threads.h"
#include "search/defence/ordering/sort_defence_moves.h"
#include "search/findmate/additional_moves.h"
#include "search/findmate/analysed_positions.h"
#include "search/findmate/findmate_levels.h"
#include "search/findmate/level_support.h"
#include "search/findmate/move_generation.h"
#include "search/findmate/quicker_mate.h"
#include "search/findmate/register_access.h"
#include "services/moves_log.h"

namespace findmate {

namespace {

constexpr int8_t kLevelGoOn = 100;

// Measurement switch: replies in generated order (see SetPlainDefenceOrder).
std::atomic<bool> g_bPlainDefenceOrder{false};

// The squares of the last white and the last black bishop on the board, -1 where there is none.
void LastBishopSquares(const TChessboard& c, int& whiteBishop, int& blackBishop) {
    whiteBishop = blackBishop = -1;
    for (int s = 0; s < 64; ++s) {
        if (c.m_aBoard[s] == WB)
            whiteBishop = s;
        else if (c.m_aBoard[s] == BB)
            blackBishop = s;
    }
}

// The result bytes of the best-defence top level for a doubtful reply and a
// repetition.
constexpr int8_t kTopDoubtful = int8_t(255), kTopRepetition = int8_t(253);

// Variant 0 is the solving search. Variants 1 and 2 serve the best-defence
// analysis of a played position: they accept a register mate only for a
// position whose analysis is on record (the analysis measures every reply),
// probe the bounded quicker mate instead of the one with additional moves,
// and search each reply with the variant-2 White level without its register
// probe. Variant 1 at the analysed position (the top level) also measures
// each reply, reports and keeps the refutations in the problem, skips the
// replies already known to refute, and ranks the measures to mark Black's
// best defence.
template <int Variant, bool LogMoves, bool TwoPly> class TDefenderLevel {
  public:
    explicit TDefenderLevel(TChessboard& node)
        : b(node), P(node.m_pProblem), sd(*node.m_pSearchData), m_nPlies(node.m_nPlies), m_Published(sd, m_nPlies) {}

    int8_t Run();

  private:
    static constexpr bool kMeasures = Variant == 1;
    // The White level that searches a reply, and whether it probes the register on entry.
    static constexpr int kWhiteVariant = Variant == 0 ? 0 : 2;
    // The quicker-mate probe of a reply searches below the analysed position:
    // with the inner levels, which neither report nor rank what they meet there.
    static constexpr int kProbeVariant = 2;
    static constexpr bool kWhiteProbes = Variant == 0;

    TChessboard& b;
    TChessProblem* P;
    TSearchData& sd;
    const uint16_t m_nPlies;
    // The node's plies; a constant for the two-ply levels, which answer each
    // reply with the mate-in-one test of the attacker node below and are
    // most of the levels of a search.
    uint16_t Plies() const {
        if constexpr (TwoPly) return 2;
        return m_nPlies;
    }
    // The node's ply entry names m_aMoves while the level runs.
    TPlyMovesLoan m_Published;

    TMove m_aMoves[kMaxLevelMoves + 1];
    // The small state side by side, so that the level starts with few stores.
    uint8_t m_nCount = 0;
    bool m_bLegalReplyMade = false; // for the whole call, over every batch
    uint8_t m_nScan = 0;
    // The square whose piece's replies came first (the last refutation's), -1 none.
    int8_t m_nFirstSquare = -1;
    // The batch holds only the last refutation so far: the rest of its
    // piece's moves are generated when a later reply or the control needs them.
    bool m_bRefutationOnly = false;
    // SearchReply answered from the temporary register, not by a search
    // (kept for the measuring variant, the one that reads it).
    bool m_bRegisterAnswer = false;
    bool m_bSummarized = false;
    // The node's lines for the making of its ordered replies, read when the
    // third of them is made: most levels end with their first replies. Each
    // reply is made on a fresh copy of the node, which no search below it
    // changes for good: the summary fits every copy, and the maker is told so
    // rather than comparing it with each (a debug build still does).
    TMoveSummary m_Summary;
    const TMoveSummary* m_pLanes = nullptr; // null until read, or with a king off the board

    // Variant 1: the measures of the replies (the problem ranks them when the
    // level ends) and what the top level remembers over its replies. The
    // solving search keeps none of it: no list is built for its nodes, and
    // nothing is set up for them when a level starts.
    struct TNoStats {};
    std::conditional_t<kMeasures, std::vector<TDefenceRecord>, TNoStats> m_Stats;
    struct TMeasure {
        TMove move;
        uint64_t nodes;
        uint32_t tick;
        uint8_t quick;
        bool open;
    };
    struct TTopState {
        TMeasure measure{};
        bool top = false, refuted = false, doubtful = false, repeated = false;
    };
    std::conditional_t<kMeasures, TTopState, TNoStats> m_Top;

    int8_t RunReplies(bool inCheck);
    void StartMeasure(const TMove& reply) {
        m_Top.measure = {reply, P->m_nNodes2.load(std::memory_order_relaxed), platform::TickCount(), 0, true};
    }
    // Ends the open measure of the reply with its statistic.
    void RecordStat() {
        if constexpr (kMeasures) {
            TMeasure& m = m_Top.measure;
            if (!m.open) return;
            m.open = false;
            const uint64_t nodes = P->m_nNodes2.load(std::memory_order_relaxed) - m.nodes;
            const int32_t ms = int32_t(platform::TickCount() - m.tick);
            m_Stats.push_back({m.move, nodes, ms, m.quick});
        }
    }
    // A refutation empties the list: with a refutation on record nothing is ranked.
    void DropStats() {
        if constexpr (kMeasures) {
            m_Stats.clear();
            m_Top.measure.open = false;
        }
    }
    void ReportRefutation(const TMove& reply);
    // Steps after a reply's search that did not prove mate (variant 1): kLevelGoOn
    // to go on with the next reply, else the level's result.
    int8_t AfterUnmatedReply(const TMove& reply, int8_t r);
    int8_t KnownVerdict(const TMove& reply) const;
    bool AcceptRegisterMate(TChessboard& child);

    // One batch of replies; false when no further batch follows. In line:
    // the two-ply levels take their one reply from it, and a frame of its own
    // costs them more than the tests their constant plies save.
    // `inCheck` and `oneColour` are the node's, read once by the caller.
    [[gnu::always_inline]] bool GenerateBatch(bool first, bool inCheck, bool oneColour, int8_t& verdict);
    bool RefutationFirstApplies(bool oneColour) const;
    bool PutRefutationFirst();
    void TakeRefutationAlone();
    void CompleteRefutationBatch();
    TControlOutcome ControlBeforeReply(int& k);
    void RecordQueenHunt();
    int8_t OrderingVerdict(int r);
    // In line, for its first test: few children pass it.
    void SwitchToOneColourPlay(TChessboard& child) {
        if (child.m_nRelaxStage == 1 && (child.m_nHeuristics & SH_ONECOLORPLAYPOSSIBLE)) SwitchToOneColourPlayRest(child);
    }
    void SwitchToOneColourPlayRest(TChessboard& child);
    int8_t SearchReply(TChessboard& child);
    // In line for its first test: most mated replies are no promotions.
    void PassOverPromotionSiblings(int& k, const TChessboard& child) {
        const bool taken = sd.m_pPromotionTakenAt == &child;
        sd.m_pPromotionTakenAt = nullptr;
        if ((m_aMoves[k].promo & PROMO_KIND_MASK) && taken) PassOverTakenPromotionSiblings(k);
    }
    void PassOverTakenPromotionSiblings(int& k);
    void Publish() { m_Published.Publish(m_nCount, m_aMoves); }
    void LogResult(const TChessboard& node, int result) {
        if constexpr (LogMoves) LogMoveResult(node, result);
    }
};

template <int V, bool L, bool T> int8_t TDefenderLevel<V, L, T>::Run() {
    while (sd.m_nSuspendState.load() != 0) {
        if (Abandoned(sd) || StopApplies(b)) return RESULT_NO_MATE;
        platform::SleepUntilFlagChanges(sd.m_nSuspendState, 1, 10); // a resumption wakes it at once
    }
    const bool inCheck = b.m_chBlackCheck != -1;
    if (Plies() == 0) return inCheck && !BlackHasLegalMove(b) ? RESULT_MATE : RESULT_NO_MATE;
    if constexpr (!kMeasures) {
        return RunReplies(inCheck);
    } else {
        m_Top.top = Plies() == uint16_t(sd.m_shBestDefenceRootPlies);
        const int8_t r = RunReplies(inCheck);
        if (!m_Stats.empty()) P->PickBestDefence(m_Stats);
        return r;
    }
}

template <int V, bool L, bool T> int8_t TDefenderLevel<V, L, T>::RunReplies(bool inCheck) {
    // Every reply is made on the same record.
    TChessboard& record = *NextStackRecord(b);
    const bool oneColour = OneColourMode(b) != 0;
    for (bool first = true;; first = false) {
        int8_t verdict = kLevelGoOn;
        const bool more = GenerateBatch(first, inCheck, oneColour, verdict);
        if (verdict != kLevelGoOn) {
            DropStats();
            return verdict;
        }
        if (first && oneColour && !inCheck) {
            const uint8_t king = uint8_t(b.BlackKingSquare());
            m_aMoves[m_nCount++] = TMove{king, king, 0, 0};
        }
        // The batch is published in front of each reply (and of a wait on
        // the control): most levels end with their first one.
        for (int k = 0;; ++k) {
            if (k >= m_nCount) {
                if (!m_bRefutationOnly) break;
                CompleteRefutationBatch();
                if (k >= m_nCount) break;
            }
            if (ControlBeforeReply(k) != TControlOutcome::Go) {
                DropStats();
                return RESULT_NO_MATE;
            }
            Publish();
            TChessboard* child = &ChildOnRecord(b, record);
            TMove reply = m_aMoves[k];
            if constexpr (kMeasures) {
                if (m_Top.top && P->HasBestDefences()) {
                    const int8_t known = KnownVerdict(reply);
                    if (known == 0) {
                        m_Top.refuted = true; // refutes since an earlier run: not searched again
                        continue;
                    }
                    if (known == 1) P->RemoveFlaggedMove(reply);
                }
            }
            // The ordering made every reply it kept once: their legality is known.
            const bool vouched = Plies() > 3 && !g_bPlainDefenceOrder.load(std::memory_order_relaxed);
            if (vouched && k >= 2 && !m_bSummarized) {
                m_pLanes = SummarizeBlackLanes(m_Summary, b);
                m_bSummarized = true;
            }
            // Only a vouched level summarizes itself: the others pass no summary.
            const TMoveSummary* summary = vouched ? m_pLanes : nullptr;
            const int8_t made = MakeBlackMove<true, true>(*child, reply, vouched ? 1 : 0, summary);
            if (made == 0) continue;
            // A reply that leaves White no win is logged as a plain move.
            if constexpr (L) LogMoveLine(*child, reply, made > 0);
            if constexpr (kMeasures) StartMeasure(m_aMoves[k]);
            if (made < 0) {
                // White can no longer win in this line.
                if constexpr (!kMeasures) {
                    return RESULT_NO_MATE;
                } else {
                    P->SetMoveFlag(m_aMoves[k], false);
                    DropStats();
                    if (!m_Top.top) return RESULT_NO_MATE;
                    // The top level reports it after its search, with the other refutations.
                    m_Top.refuted = true;
                }
            }
            m_bLegalReplyMade = true;
            sd.m_aMoveIndex[Plies()] = sd.m_aMoveIndex2[Plies()] = uint8_t(k);
            if constexpr (kMeasures) m_bRegisterAnswer = false;
            const int8_t r = SearchReply(*child);
            if (r == kLevelGoOn) {
                RecordStat();
                continue;
            }
            if (r == RESULT_MATE) {
                PassOverPromotionSiblings(k, *child);
                RecordStat();
                continue;
            }
            if (r == RESULT_NO_MATE && Plies() == 2) sd.m_TwoPlyRefutation = m_aMoves[k];
            if constexpr (kMeasures) {
                if (m_bRegisterAnswer) {
                    // Known from the register: the level ends at once, without a report.
                    RecordStat();
                    return r;
                }
                const int8_t v = AfterUnmatedReply(m_aMoves[k], r);
                if (v == kLevelGoOn) continue;
                return v;
            }
            return r;
        }
        if (P->m_nControl.load(std::memory_order_relaxed) != 0) {
            int last = m_nCount;
            Publish();
            if (HandleControlRequest(b, m_aMoves, m_nCount, last, true) != TControlOutcome::Go) {
                DropStats();
                return RESULT_NO_MATE;
            }
        }
        if (!more) break;
    }
    if constexpr (kMeasures) {
        if (m_Top.top) {
            if (m_Top.refuted) return RESULT_NO_MATE;
            if (m_Top.doubtful) return kTopDoubtful;
            if (m_Top.repeated) return kTopRepetition;
        }
    }
    // Every reply mated, or checkmate; no legal reply out of check is stalemate.
    return m_bLegalReplyMade || inCheck ? RESULT_MATE : RESULT_NO_MATE;
}

template <int V, bool L, bool T> int8_t TDefenderLevel<V, L, T>::KnownVerdict(const TMove& reply) const {
    return P->GetMoveFlag(reply);
}

template <int V, bool L, bool T> void TDefenderLevel<V, L, T>::ReportRefutation(const TMove& reply) {
    TKeyMoveCallback report = P->m_pfnOnRefutationsFound;
    if (!report) return;
    char text[8] = {};
    MoveToText(reply, text, b.m_aBoard[reply.from & 63], b.m_aBoard[reply.to & 63] != EMPTY);
    report(reply.AsU32(), text, P->m_nId, P->m_sDescription.c_str());
}

template <int V, bool L, bool T> int8_t TDefenderLevel<V, L, T>::AfterUnmatedReply(const TMove& reply, int8_t r) {
    // A stop or pause for everybody cuts searches short: no refutation then.
    bool pending = false;
    if (P->m_nControl.load(std::memory_order_relaxed) != 0) {
        const TControlReading c = ReadControl(P);
        pending = c.value != 0 && c.target == -1;
    }
    if (r == RESULT_NO_MATE) {
        if (!pending) {
            P->SetMoveFlag(reply, false);
            DropStats();
            ReportRefutation(reply);
            m_Top.refuted = true;
        }
        if (!m_Top.top) {
            RecordStat();
            return RESULT_NO_MATE;
        }
        return kLevelGoOn;
    }
    if (!pending && (b.m_nRelaxStage >= 2 || b.m_nHeuristics == 0)) {
        // Without heuristics nothing was cut: Black holds, unless a stop cut it.
        P->SetMoveFlag(reply, false);
        ReportRefutation(reply);
    }
    DropStats();
    if (r == RESULT_REPETITION)
        m_Top.repeated = true;
    else
        m_Top.doubtful = true;
    return m_Top.top ? kLevelGoOn : r;
}

// With two plies left every reply is answered by the mate-in-one test alone:
// mate or no mate, never doubtful (no register below: neither the global
// register's flag, which a child of this level keeps or loses, nor the
// look-up form of the quicker-mate search; no one-colour pass). Then the
// level's answer does not depend on the order of the replies, and the reply
// that refuted the last such level (the same defence tends to refute many of
// White's tries) is tried first, its piece's batch before the scan.
template <int V, bool L, bool T> bool TDefenderLevel<V, L, T>::RefutationFirstApplies(bool oneColour) const {
    const bool lookupForm = sd.m_nQuickerMateNesting != 0 && sd.m_shAdditionalMoves != 0;
    return V == 0 && Plies() == 2 && !lookupForm && !(b.m_nFlags112 & F112_GLOBAL_REGISTER) && !oneColour &&
           !sd.m_TwoPlyRefutation.IsNull();
}

// Moves the last refutation to the front of the batch when the batch has it.
template <int V, bool L, bool T> bool TDefenderLevel<V, L, T>::PutRefutationFirst() {
    return MoveToFront(m_aMoves, m_nCount, sd.m_TwoPlyRefutation);
}

// Most levels that try the last refutation first end with it: the batch
// holds it alone, as the generator writes it, until more is needed.
template <int V, bool L, bool T> void TDefenderLevel<V, L, T>::TakeRefutationAlone() {
    const TMove& r = sd.m_TwoPlyRefutation;
    m_aMoves[0] = TMove{r.from, r.to, PROMO_NONE, 0};
    m_nCount = 1;
    m_bRefutationOnly = true;
}

// The batch that held only the refutation becomes the whole batch (its
// piece's moves, or the evasions in check), the refutation first, as the
// generator and the swap to the front give it.
// The searches since may have recorded another refutation: the batch's own
// first move is the one put in front.
template <int V, bool L, bool T> void TDefenderLevel<V, L, T>::CompleteRefutationBatch() {
    const TMove tried = m_aMoves[0];
    m_nCount = b.m_chBlackCheck != -1 ? GenerateBlackEvasions(b, m_aMoves)
                                      : GenerateBlackPieceMoves(b, tried.from, m_aMoves);
    MoveToFront(m_aMoves, m_nCount, tried);
    m_bRefutationOnly = false;
}

// The control handling in front of reply k: it reads the whole batch.
template <int V, bool L, bool T> TControlOutcome TDefenderLevel<V, L, T>::ControlBeforeReply(int& k) {
    if (P->m_nControl.load(std::memory_order_relaxed) == 0) return TControlOutcome::Go;
    if (m_bRefutationOnly) CompleteRefutationBatch();
    Publish();
    return HandleControlRequest(b, m_aMoves, m_nCount, k, true);
}

template <int V, bool L, bool T>
bool TDefenderLevel<V, L, T>::GenerateBatch(bool first, bool inCheck, bool oneColour, int8_t& verdict) {
    if (Plies() < 4) {
        // Piece by piece, unordered: the first refuting piece ends the level early.
        if (inCheck) {
            // The evasions begin with the king's steps: a refuting step waits for nothing else.
            const bool refutationFirst = first && RefutationFirstApplies(oneColour);
            if (refutationFirst && b.m_aBoard[sd.m_TwoPlyRefutation.from & 63] == BK &&
                IsPlainBlackPieceMove(b, sd.m_TwoPlyRefutation)) {
                TakeRefutationAlone();
                return false;
            }
            m_nCount = first ? GenerateBlackEvasions(b, m_aMoves) : 0;
            if (refutationFirst) PutRefutationFirst();
            return false;
        }
        m_nCount = 0;
        if (first && RefutationFirstApplies(oneColour)) {
            const TMove refutation = sd.m_TwoPlyRefutation;
            const int from = refutation.from;
            if (from < 64 && IsBlackPiece(b.m_aBoard[from])) {
                m_nFirstSquare = int8_t(from);
                if (IsPlainBlackPieceMove(b, refutation)) {
                    TakeRefutationAlone();
                    return true; // the scan from a1 follows
                }
                m_nCount = GenerateBlackPieceMoves(b, from, m_aMoves);
                if (PutRefutationFirst()) return true; // the scan from a1 follows
                m_nFirstSquare = -1;
                m_nCount = 0;
            }
        }
        // The scan goes on from m_nScan over Black's men, the first
        // refutation's square passed over: the squares from a bit mask.
        if (m_nScan >= 64) return false;
        uint64_t men = board_geometry::BlackSquares(b.m_aBoard) & (~uint64_t(0) << m_nScan);
        if (m_nFirstSquare >= 0) men &= ~(uint64_t(1) << m_nFirstSquare);
        for (; men; men &= men - 1) {
            const int square = std::countr_zero(men);
            m_nCount = GenerateBlackPieceMoves(b, square, m_aMoves);
            if (m_nCount != 0) {
                m_nScan = uint8_t(square + 1);
                return m_nScan < 64;
            }
        }
        m_nScan = 64;
        return false;
    }
    m_nCount = GenerateAllBlackMoves(b, m_aMoves);
    if (g_bPlainDefenceOrder.load(std::memory_order_relaxed)) {
        if (Plies() == b.m_nRootPlies - 1) RecordQueenHunt();
        return false;
    }
    // Variant 0 orders with the FindMate members, the top level of the
    // best-defence analysis (1) with the BestDefence members, its lower levels
    // (2) with the small FindMate members.
    constexpr EDefenceKind kind = V == 1 ? EDefenceKind::BestDefence : EDefenceKind::FindMate;
    const int r = SortDefenceMoves<kind, V == 2, L>(&b, m_nCount, m_aMoves);
    if (r < 0) {
        verdict = OrderingVerdict(r);
        return false;
    }
    m_nCount = uint8_t(r);
    if (Plies() == b.m_nRootPlies - 1) RecordQueenHunt();
    return false;
}

// A negative answer of the reply ordering is the node's verdict.
template <int V, bool L, bool T> int8_t TDefenderLevel<V, L, T>::OrderingVerdict(int r) {
    if (HandOverApplies(b) && int(Plies()) < int(P->m_shSkipPlyBound.load())) return RESULT_NO_MATE;
    if (r < RESULT_ABANDONED) {
        if (Plies() < sd.m_aDepthMark[Plies()]) {
            sd.m_aDepthMark[Plies() + 1] = sd.m_aDepthMark[Plies()];
            return int8_t(r);
        }
        return RESULT_DOUBTFUL;
    }
    LogResult(b, r == RESULT_DOUBTFUL ? RESULT_DOUBTFUL : RESULT_NO_MATE);
    return r == RESULT_DOUBTFUL ? RESULT_DOUBTFUL : RESULT_NO_MATE;
}

// At the first defender level: a white queen three squares diagonally from the
// black king pins a lone black rook next to it; the pinning square is marked
// for the levels below and the queen-trap searches.
template <int V, bool L, bool T> void TDefenderLevel<V, L, T>::RecordQueenHunt() {
    const uint8_t* n = b.m_aPieceCounts;
    const int bk = b.BlackKingSquare(), q = b.m_LastMove.to;
    if (KingDistance(b.WhiteKingSquare(), bk) != 2 || b.m_chBlackCheck != -1 ||
        (b.m_nHeuristics & SH_USEBLOCKBLACKPAWNSLEVEL) || sd.m_nMarkedSquare <= 63 || b.m_aBoard[q] != WQ)
        return;
    const int df = FileOf(q) - FileOf(bk), dr = RankOf(q) - RankOf(bk);
    if ((df != 3 && df != -3) || (dr != 3 && dr != -3)) return;
    if (n[CNT_WQ] != 1 || n[CNT_WR] || n[CNT_WB] || n[CNT_WN]) return;
    if (n[CNT_BR] != 1 || n[CNT_BQ] || n[CNT_BB] || n[CNT_BN]) return;
    const int step = (dr > 0 ? 8 : -8) + (df > 0 ? 1 : -1);
    if (b.m_aBoard[bk + step] != BR || b.m_aBoard[bk + 2 * step] != EMPTY) return;
    uint8_t capturer = 0;
    if (FindBlackCapturer(b, FileOf(q), RankOf(q), capturer)) return;
    TChessboard* passed = &ChildOnNextRecord(b);
    if (!MakeBlackNullMove(*passed)) return;
    if (!HasSafeCheckByPiece(*passed, q)) return;
    sd.m_nMarkedSquare = uint8_t(q);
    sd.m_nMarkedSquarePlies = b.m_nPlies;
}

// Bishops of opposite colours with nothing else that matters: the play goes on
// the white bishop's colour and the black bishop leaves the board.
template <int V, bool L, bool T> void TDefenderLevel<V, L, T>::SwitchToOneColourPlayRest(TChessboard& c) {
    const uint8_t* n = c.m_aPieceCounts;
    if (!c.m_bSlotsComplete || (c.m_nColorPlay & 3) || !(b.m_pPrev || P->m_bFromPlayedPosition) || c.m_nPlies <= 12)
        return;
    if (n[CNT_WQ] || n[CNT_BQ] || n[CNT_WR] || n[CNT_BR] || n[CNT_BN] || n[CNT_WB] != 1 || n[CNT_BB] != 1 ||
        c.m_chWhiteCheck != -1)
        return;
    int whiteBishop, blackBishop;
    LastBishopSquares(c, whiteBishop, blackBishop);
    if (whiteBishop < 0 || blackBishop < 0 || SquareColour(whiteBishop) == SquareColour(blackBishop)) return;
    const int w = SquareColour(whiteBishop);
    if (c.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK)
        for (uint8_t square : c.m_aFigureSquares)
            if (square == blackBishop) return;
    TMove scratch[16];
    const bool mobileBishop = GenerateBlackPieceMoves(c, blackBishop, scratch) > 4;
    if (!(n[CNT_BP] == 0 || mobileBishop) || !IsBishopDetachable(c, blackBishop) ||
        SquareColour(c.WhiteKingSquare()) != w || !IsWhiteKnightCoveringBlackKing(c) ||
        !ArePawnsOnOneSquareColour(c, w))
        return;
    if (n[CNT_WN]) {
        for (int s = 0; s < 64; ++s)
            if (c.m_aBoard[s] == WN && SquareColour(s) != w) return;
        if (!CanWhiteKnightReachBlackKing(c)) return;
    }
    c.m_nColorPlay = uint8_t((c.m_nColorPlay & ~3) | (w == 1 ? 1 : 2));
    RemoveFromCounts(c, blackBishop, BB);
    c.m_aBoard[blackBishop] = EMPTY;
    RecomputeSubproblemKey(c);
}

// The handling of one reply made on the child: kLevelGoOn when the reply is
// known mated without a search (go on with the next one), RESULT_MATE when
// it was proven mated here, else the level's result.
template <int V, bool L, bool T> int8_t TDefenderLevel<V, L, T>::SearchReply(TChessboard& child) {
    if ((child.m_nHeuristics & SH_ZUGZWANGTRIANGLES) && !IsSameAsReferenceExceptPawns(child, sd)) {
        child.m_nHeuristics &= ~SH_ZUGZWANGTRIANGLES;
        RecomputeSubproblemKey(child);
    }
    // The switch wants more than twelve plies: a two-ply level's child has one.
    if constexpr (!T) SwitchToOneColourPlay(child);
    // Only a mate the child's own level finds may tell that it took the
    // promoted piece: a mark left by any other search would pass over
    // promotions never searched.
    sd.m_pPromotionTakenAt = nullptr;

    const bool extended = sd.m_nQuickerMateNesting > 0 && sd.m_shAdditionalMoves > 0;
    bool knownMateToVerify = false; // a register mate the best-defence analysis searches again
    if (Plies() > 2 && child.m_nRootPlies > 9 && (child.m_nPlies > 2 || extended) &&
        IsPositionDeterminedByBoard(child)) {
        const int8_t r = ProbeTemporaryRegister(child, child.m_nPlies, 0);
        if (r >= REG_ANSWER_DOUBTFUL && !(r == REG_ANSWER_DOUBTFUL && b.m_nRelaxStage >= 2)) {
            if (r != REG_ANSWER_MATE) {
                if constexpr (L) {
                    sd.m_nDoubtfulReason = r != 0 ? -1 : 0;
                    LogMoveResult(child, r);
                }
                if constexpr (kMeasures) m_bRegisterAnswer = true;
                return r;
            }
            knownMateToVerify = !AcceptRegisterMate(child);
            if (!knownMateToVerify) {
                if constexpr (L) LogText(child, "Mate found (pos.in temp.reg.)");
                return kLevelGoOn;
            }
        }
    }

    if (!(child.m_nHeuristics & SH_ZUGZWANGTRIANGLES) && (V == 1 || !knownMateToVerify)) {
        const bool covered = (child.m_nFlags112 & F112_GLOBAL_REGISTER) && HasNoCastlingOrEnPassant(child) &&
                             HasGlobalRegister(child);
        bool quicker = false;
        if (!covered) {
            if constexpr (V == 0) {
                quicker = LookForQuickerMateWithAdditionalMoves(&child);
            } else {
                quicker = LookForBoundedQuickerMate<kProbeVariant>(&child);
                if constexpr (kMeasures) {
                    if (quicker) m_Top.measure.quick = 1;
                }
            }
        }
        if (quicker) {
            if constexpr (L) {
                if (sd.m_bAdditionalMovesUsed)
                    LogText(child, "QuickerMate with AdditionalMoves found (with glob.reg./Nalimov lookup)");
            }
            return RESULT_MATE;
        }
    }

    int8_t r;
    if (Plies() >= 17 && int(b.m_nRootPlies) - int(Plies()) <= 6 && sd.m_bUnblockRelaxed &&
        TestListedPiecesNextToLastMoveSquare(child)) {
        THeuristicsRestore restore(child);
        child.m_nHeuristics |= SH_DONTLETFIGUREUNBLOCK;
        RecomputeSubproblemKey(child);
        r = FindMateLevel<kWhiteVariant, L>(&child, kWhiteProbes);
        if (r <= 0) {
            restore.Restore();
            r = FindMateLevel<kWhiteVariant, L>(&child, kWhiteProbes);
        }
    } else if (IsPlainOnePlyNode<kWhiteVariant, false>(child)) {
        r = AnswerPlainOnePlyNode(child);
    } else {
        r = FindMateLevel<kWhiteVariant, L>(&child, kWhiteProbes);
    }
    if (r > 0) return RESULT_MATE;
    if (r == RESULT_NO_MATE || r == RESULT_DOUBTFUL || r == RESULT_ABANDONED) {
        LogResult(child, r);
        return r;
    }
    const uint16_t mark = sd.m_aDepthMark[Plies()];
    if (mark <= Plies()) return b.m_nRelaxStage == 1 ? RESULT_DOUBTFUL : RESULT_NO_MATE;
    sd.m_aDepthMark[Plies() + 1] = mark;
    return r;
}

// A register mate for the child stands as it is, or (false) the child is
// searched after all. The best-defence analysis measures every reply: a
// mate stands only for a position whose analysis is on record, whose cost
// the lookup then counts.
template <int V, bool L, bool T> bool TDefenderLevel<V, L, T>::AcceptRegisterMate(TChessboard& child) {
    if (!P->m_bUseAnalysedPositions) return true;
    if constexpr (V == 1) {
        const uint16_t cp = child.m_nPlies;
        int length = cp;
        if (cp > 1) {
            TOneColourMarker marker(child);
            const int16_t shortest = P->m_TempRegister.FindShortestKnownMate(
                uint16_t(cp - 2), child.m_aBoard, child.m_nHeuristics, child.m_nSubproblemKey);
            if (shortest > 0) length = shortest;
        }
        if (length <= ((b.m_nFlags112 & F112_SPLIT_FROM_11_PLIES) ? 13 : 11)) {
            m_Top.measure.quick = 1;
        } else if (!(child.m_nHeuristics & SH_ZUGZWANGTRIANGLES) && !(child.m_nColorPlay & 3) &&
                   LookForBoundedQuickerMate<kProbeVariant>(&child)) {
            return false; // the quicker-mate gate proves it and marks it quick
        }
    }
    if (sd.m_nQuickerMateNesting != 0) return true;
    return LookupAnalysedPosition(P, &child, child.m_nHeuristics, child.m_nSubproblemKey, V != 0);
}

// A promotion mated by taking the new piece at once: the other promotions of
// the same pawn move lead to the same position after that capture, so they
// are mated the same way.
template <int V, bool L, bool T>
void TDefenderLevel<V, L, T>::PassOverTakenPromotionSiblings(int& k) {
    const TMove reply = m_aMoves[k];
    auto sameMove = [&](const TMove& m) { return m.from == reply.from && m.to == reply.to; };
    int next = k + 1;
    while (next < m_nCount && sameMove(m_aMoves[next]))
        ++next;
    if (next >= m_nCount) return;
    int kept = next + 1;
    for (int j = next + 1; j < m_nCount; ++j)
        if (!sameMove(m_aMoves[j])) m_aMoves[kept++] = m_aMoves[j];
    m_nCount = uint8_t(kept);
    Publish();
    k = next - 1;
}

} // namespace

} // namespace findmate

void SetPlainDefenceOrder(bool plain) {
    findmate::g_bPlainDefenceOrder.store(plain);
}

template <int Variant, bool LogMoves> int8_t FindDefenceLevel(TChessboard* node) {
    // The two-ply levels of the solving search, most of its levels, run
    // with their plies a constant: the tests on them fold away.
    if constexpr (Variant == 0) {
        if (node->m_nPlies == 2) {
            findmate::TDefenderLevel<Variant, LogMoves, true> level(*node);
            return level.Run();
        }
    }
    findmate::TDefenderLevel<Variant, LogMoves, false> level(*node);
    return level.Run();
}

template <int Variant, bool LogMoves> int8_t FindDefenceLevelEdgeFirst(TChessboard* node) {
    findmate::THeuristicsRestore restore(*node);
    node->m_nHeuristics |= SH_KEEPKINGONTHEEDGE;
    node->m_pSearchData->m_bEdgeStrict = 1;
    findmate::RecomputeSubproblemKey(*node);
    int8_t r = FindDefenceLevel<Variant, LogMoves>(node);
    if (r <= 0) {
        restore.Restore();
        r = FindDefenceLevel<Variant, LogMoves>(node);
    }
    return r;
}

bool TestKingEdgeCutoff(TChessboard* node) {
    const TChessboard& c = *node;
    const TChessboard* parent = c.m_pPrev;
    if (!c.m_pSearchData->m_bHeuristicFallback || !parent || !parent->m_pPrev) return false;
    const TMove& blackMove = parent->m_LastMove;
    const int bk = c.BlackKingSquare();
    const int ff = FileOf(blackMove.from), fr = RankOf(blackMove.from);
    if (blackMove.to != bk || parent->m_pPrev->m_aBoard[blackMove.from] != BK || ff < 1 || ff > 6 || fr < 1 ||
        fr > 6)
        return false;
    const int wk = c.WhiteKingSquare();
    const bool noFlight = !BlackKingHasFlightSquare(*node, FileOf(bk), RankOf(bk));
    if (c.m_LastMove.to == wk && RankOf(wk) == 0 && (c.m_aBoard[wk + 8] & 0xDF) == BP &&
        KingDistance(wk, bk) == 2 && KingDistance(parent->WhiteKingSquare(), parent->BlackKingSquare()) > 2 &&
        noFlight)
        return true;
    const uint8_t* n = c.m_aPieceCounts;
    if (n[CNT_WR] || n[CNT_WQ] || n[CNT_BR] || n[CNT_BQ]) return false;
    if (!(FileOf(bk) == 0 || FileOf(bk) == 7 || RankOf(bk) == 0 || RankOf(bk) == 7)) return false;
    const bool oneColour = (c.m_nColorPlay & 3) && (c.m_nHeuristics & SH_ONECOLORPLAYPOSSIBLE);
    if (!((n[CNT_BB] == 1 && !n[CNT_BN]) || (oneColour && !n[CNT_BB] && !n[CNT_BN]))) return false;
    if (n[CNT_WB] > 1 || !c.m_bSlotsComplete) return false;
    if (n[CNT_WB] && n[CNT_BB]) {
        int whiteBishop, blackBishop;
        findmate::LastBishopSquares(c, whiteBishop, blackBishop);
        if (whiteBishop >= 0 && blackBishop >= 0 && SquareColour(whiteBishop) == SquareColour(blackBishop))
            return false;
    }
    return noFlight;
}

template int8_t FindDefenceLevel<0, false>(TChessboard*);
template int8_t FindDefenceLevel<0, true>(TChessboard*);
template int8_t FindDefenceLevelEdgeFirst<0, false>(TChessboard*);
template int8_t FindDefenceLevelEdgeFirst<0, true>(TChessboard*);
template int8_t FindDefenceLevel<1, false>(TChessboard*);
template int8_t FindDefenceLevel<1, true>(TChessboard*);
template int8_t FindDefenceLevel<2, false>(TChessboard*);
template int8_t FindDefenceLevel<2, true>(TChessboard*);
template int8_t FindDefenceLevelEdgeFirst<1, false>(TChessboard*);
template int8_t FindDefenceLevelEdgeFirst<1, true>(TChessboard*);
template int8_t FindDefenceLevelEdgeFirst<2, false>(TChessboard*);
template int8_t FindDefenceLevelEdgeFirst<2, true>(TChessboard*);
