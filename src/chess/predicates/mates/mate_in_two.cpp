#include "chess/predicates/mates/mate_in_two.h"

#include <algorithm>

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/make_move_summary.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/checks/white_checks.h"
#include "chess/predicates/mates/kept_refutations.h"
#include "chess/predicates/mates/short_search_register.h"
#include "chess/predicates/move_lists/move_list_services.h"

namespace {

// The members of the family: which first moves White tries, and whether a
// black reply not mated in one may still be met by a continuation.
enum class MateInTwoForm : uint8_t { All, TwoOrThree, Selective };

template <MateInTwoForm F> struct FormRules {
    static constexpr bool kContinuation = F == MateInTwoForm::TwoOrThree || F == MateInTwoForm::Selective;
    // The longest mate a register entry may report, and the shortest no-mate, for a hit.
    static constexpr uint16_t kKnownPlies = kContinuation ? 5 : 3;
    static constexpr bool kStoresNoMate = F == MateInTwoForm::All || F == MateInTwoForm::TwoOrThree;
};

constexpr int kListRoom = 248;

} // namespace

// The selective form's first moves: the checks; with the kings at most three
// squares apart the king's steps to two squares from the black king; then the
// captures of the black pieces that guard the black king's surroundings, those
// already listed left out.
int GenerateSelectiveFirstMoves(const TChessboard& b, TMove* list) {
    uint8_t n = GenerateWhiteChecks(b, list);
    if (KingDistance(b.WhiteKingSquare(), b.BlackKingSquare()) <= 3)
        n = AddWhiteKingApproachMoves(b, list, n);
    TMove captures[kListRoom];
    uint8_t m = 0;
    for (int s = 0; s < 64; ++s)
        if (IsWhitePiece(b.m_aBoard[s])) m = uint8_t(m + GenerateCapturesOfPiece(b, s, captures + m));
    m = KeepMovesOfGuardingPieces(b, captures, m);
    const uint8_t listed = n;
    for (uint8_t i = 0; i < m && n < kListRoom; ++i)
        if (std::none_of(list, list + listed, [&](const TMove& x) { return IsSameMove(x, captures[i]); }))
            list[n++] = captures[i];
    return n;
}

// A white check from `reply` (two plies or more left) after which Black has
// at most two legal replies, each met by a mate in one (or none: mate). The
// check is played in the reply's child slot.
bool IsMetByCheckingContinuation(TChessboard& reply) {
    TMove checks[kListRoom];
    const int n = GenerateWhiteChecks(reply, checks);
    for (int i = 0; i < n; ++i) {
        TChessboard& check = ChildOnNextRecord(reply);
        if (!MakeWhiteMove(check, checks[i]) || check.m_chBlackCheck == -1) continue;
        TMove evasions[kListRoom];
        uint8_t m = FilterLegalBlackMoves(check, evasions, GenerateBlackEvasions(check, evasions));
        if (m > 2) continue;
        bool met = true;
        for (uint8_t j = 0; j < m && met; ++j) {
            TChessboard& answer = ChildOnNextRecord(check);
            // A reply the move-maker refuses (a special-heuristic restriction) is not one Black has.
            int8_t made = MakeBlackMove(answer, evasions[j], 0);
            if (made == 0) continue;
            met = made > 0 && IsMateInOne(answer);
        }
        if (met) return true;
    }
    return false;
}

namespace {

template <MateInTwoForm F> int GenerateFirstMoves(const TChessboard& b, TMove* list) {
    if constexpr (F == MateInTwoForm::Selective) return GenerateSelectiveFirstMoves(b, list);
    return GenerateWhiteSearchMoves(b, list);
}

struct SearchOutcome {
    bool mate = false;
    bool continued = false; // the mating move needed a continuation
};

// The search on `b`, White to move with at least three plies. The child and the
// reply are built in `childRecord` and `replyRecord`, or, when these are null,
// in the next stack records. Black's replies come with the refutations of the
// earlier tries first.
template <MateInTwoForm F>
SearchOutcome SearchMateWithinBudget(TChessboard& b, TChessboard* childRecord, TChessboard* replyRecord) {
    TMove white[kListRoom];
    const int n = GenerateFirstMoves<F>(b, white);
    TKeptRefutations kept;
    // Every move is made on a fresh copy of `b`: its summary serves them all.
    TMoveSummary summary;
    const TMoveSummary* lanes = n > 0 ? SummarizeWhiteLanes(summary, b) : nullptr;
    for (int i = 0; i < n; ++i) {
        TChessboard& child = childRecord ? *childRecord : *NextStackRecord(b);
        child = b;
        child.m_pPrev = &b;
        if (!MakeWhiteMove<true, true>(child, white[i], lanes)) continue;
        bool legalReply = false, continued = false;
        // Most replies to a check are the king's steps, most of them into an
        // attack: those are the move-maker's refusals, told from White's
        // attacks read once, before the reply is copied.
        TBlackKingStepVerdicts kingSteps(child);
        const bool refuted = RefutedWithKeptFirst(child, kept, [&](TMove black) {
            const int step = kingSteps.Verdict(black);
            if (step == 0) return false;
            TChessboard& reply = replyRecord ? *replyRecord : *NextStackRecord(child);
            reply = child;
            reply.m_pPrev = &child;
            const int8_t made = MakeBlackMove(reply, black, step > 0 ? 1 : 0);
            if (made == 0) return false;
            legalReply = true;
            if (made < 0) return true;
            if (IsMateInOne(reply)) return false;
            if constexpr (FormRules<F>::kContinuation) {
                if (reply.m_nPlies > 1) {
                    continued = true;
                    return !IsMetByCheckingContinuation(reply);
                }
            }
            return true;
        });
        // No legal reply: mate when Black is in check, stalemate otherwise.
        if (!refuted && (legalReply || child.m_chBlackCheck >= 0)) return {true, continued};
    }
    return {};
}

template <MateInTwoForm F> SearchOutcome SearchMateInTwo(TChessboard& node) {
    if (node.m_nPlies >= 3) return SearchMateWithinBudget<F>(node, nullptr, nullptr);
    // Fewer plies: the next stack records below the node would be the node
    // itself and its parent, so the two upper levels are built here.
    TChessboard b = node, child, reply;
    b.m_nPlies = 3;
    return SearchMateWithinBudget<F>(b, &child, &reply);
}

template <MateInTwoForm F> uint8_t FindMateCached(TChessboard& node) {
    using R = FormRules<F>;
    const bool longSolve = node.m_nRootPlies > 9;
    if (IsShortRegisterGateOpen(node, TQuickerMateGate::SavedMoves) && IsRegisterSafeNode(node)) {
        TShortResult known;
        if (LookUpShortResult(node, known)) {
            if (known.m_nMate >= 1 && known.m_nMate <= R::kKnownPlies) return 1;
            if (known.m_nNoMate >= R::kKnownPlies) return 0;
        }
    }
    const SearchOutcome found = SearchMateInTwo<F>(node);
    if ((found.mate || R::kStoresNoMate) && longSolve && node.m_nPlies >= 3 && MayStoreShortResult(node) &&
        IsRegisterSafeNode(node))
        StoreShortResult(node, found.continued ? 5 : 3, found.mate);
    return found.mate ? 1 : 0;
}

} // namespace

uint8_t FindMateInTwoCached(TChessboard& node) {
    return FindMateCached<MateInTwoForm::All>(node);
}

uint8_t FindMateInTwoOrThreeCached(TChessboard& node) {
    return FindMateCached<MateInTwoForm::TwoOrThree>(node);
}

uint8_t FindSelectiveMateInTwoOrThreeCached(TChessboard& node) {
    return FindMateCached<MateInTwoForm::Selective>(node);
}

uint8_t IsMateInTwoByReplies(TChessboard& node) {
    return SearchMateInTwo<MateInTwoForm::All>(node).mate ? 1 : 0;
}

uint8_t FindMateWithinThreePlies(TChessboard& node) {
    if (node.m_nPlies <= 1) return IsMateInOne(node);
    if (node.m_nPlies <= 3) return FindMateInTwoCached(node);
    TChessboard& sibling = *NextStackRecord(node);
    sibling = node;
    sibling.m_nPlies = 3;
    return FindMateInTwoCached(sibling);
}
