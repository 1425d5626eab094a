#include "app/solve/played/defence_choice.h"

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>

#include "app/solve/played/solve_scopes.h"
#include "app/solve/played/unique_line.h"
#include "chess/board/board.h"
#include "chess/board/castling.h"
#include "chess/board/search_data.h"
#include "chess/board/texts.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "platform/prompt.h"
#include "problems/problem.h"
#include "problems/window_moves.h"
#include "search/defence/short_mate.h"
#include "search/findmate/findmate_levels.h"
#include "search/findmate/register_access.h"
#include "solver/root/root_driver.h"

namespace solve::played {

namespace {

// The deepest elimination sweep: beyond it only the register is asked.
constexpr uint16_t kEliminationDepthLimit = 13;

bool IsChoiceStopped(const TChessboard& node) {
    return node.m_pProblem && node.m_pProblem->m_nControl.load(std::memory_order_relaxed) > 2;
}

// The reply is mated faster than the k plies looked for, as the level's tests tell.
bool IsMatedTooFast(TChessboard& child, uint16_t k, uint16_t level) {
    if (child.m_nPlies >= 2 && IsMateInOne(child)) return true;
    if (k <= 1) return false;
    if (level == 1 && IsMateInOne(child)) return true;
    if (level <= 3 && k > 3 && FindMateWithinThreePlies(child)) return true;
    return level <= 5 && k > 5 && IsShortMate(child);
}

// The key moves of White after the reply within k plies (a single-thread
// solve); the solve's traces in the child and the search data are undone.
int8_t SolveReplyForKeys(TChessboard& child, uint16_t k, TMoveList& keys) {
    TNodeStateScope state(child);
    keys.clear();
    const int8_t r = StartSolving(&child, k, &keys, 0, false, false, false, true, 1);
    state.Restore();
    return r;
}

// White mates after the reply within d plies, as the elimination sweep of depth d tests it.
bool IsEliminatedAtDepth(TChessboard& child, uint16_t d) {
    if (d == 1) return IsMateInOne(child) != 0;
    if (d == 3) return FindMateWithinThreePlies(child) != 0;
    child.m_nPlies = d;
    return FindMateLevel<0, false>(&child, true) == 1;
}

// The register sweep: 1 the register proves White's mate, 0 it answers
// otherwise, -1 it cannot be asked or knows nothing.
int RegisterVerdictOfReply(TChessboard& child) {
    const TSearchData* sd = child.m_pSearchData;
    const bool extended = sd && sd->m_nQuickerMateNesting > 0 && sd->m_shAdditionalMoves > 0;
    if (child.m_nRootPlies < 10 || (child.m_nPlies < 3 && !extended) || !IsPositionDeterminedByBoard(child))
        return -1;
    const uint16_t plies = child.m_nPlies;
    const int8_t r = findmate::ProbeTemporaryRegister(
        child, plies, extended ? uint16_t(plies + 2 * sd->m_shAdditionalMoves) : uint16_t(0));
    if (r == findmate::REG_ANSWER_UNKNOWN) return -1;
    return r == findmate::REG_ANSWER_MATE ? 1 : 0;
}

} // namespace

TMove ChooseStrongestLosingDefence(TChessboard& node, uint16_t k, const TMove* threat, TReplyList& out) {
    // The best-defence flag holds while the replies are solved; its old value comes back.
    TProblemSettingScope<&TChessProblem::m_bUseAnalysedPositions> flag(node.m_pProblem, 1);
    TMove replies[256];
    const int count = GenerateBlackReplies(node, replies);
    out.clear();
    TReplyList working;
    int fewest = 255;
    int best = -1;
    int marked = 0;
    TMoveList keys;
    for (uint16_t level = 1; best < 0 && (level < k || (k <= 1 && level == 1));) {
        bool restart = false;
        for (int j = 0; j < count && !restart; ++j) {
            if (IsChoiceStopped(node)) throw std::runtime_error(kThreadStoppedText);
            TChessboard& child = ChildOnNextRecord(node);
            TMove reply = replies[j];
            const int8_t made = MakeBlackMove(child, reply, 0);
            if (made == 0) continue;
            // A reply after which White cannot win at all: the choice starts over one level up.
            if (made < 0) {
                restart = true;
                continue;
            }
            if (IsMatedTooFast(child, k, level)) continue;
            TMoveWithText entry{replies[j], GetLastMoveText(child).text, 0};
            if (SolveReplyForKeys(child, k, keys) < 1) {
                restart = true;
                continue;
            }
            int n = int(keys.size());
            if (threat && n == 1 && IsSameMove(keys[0], *threat)) {
                entry.m_nMark = 1;
                ++marked;
            }
            // A single key that forces a unique line makes White's task easiest to see through.
            if (child.m_nPlies >= 5 && n == 1) n = KeyLeadsToUniqueLine(child, keys[0]) ? 0 : 1;
            if (n < fewest) {
                fewest = n;
                best = j;
                working.assign(1, entry);
            } else if (n == fewest &&
                       FindMoveWithText(working.cbegin(), working.cend(), entry) == working.cend()) {
                // A sweep after a restart meets the replies listed before it again: each is listed once.
                working.push_back(entry);
            }
        }
        if (restart) best = -1;
        level = uint16_t(level + 2);
    }
    out = working;
    if (best < 0) return TMove{};
    if (marked == 0) return replies[best];
    // The replies that parry the threat first, each group in generation order.
    SortMovesWithTextByMark(out);
    return out.front().m_Move;
}

TMove ChooseDefenceByElimination(TChessboard& node, bool warnWithoutData) {
    TMove replies[256];
    int count = GenerateBlackReplies(node, replies);
    count = FilterLegalBlackMoves(node, replies, uint8_t(count));
    if (count == 0) return TMove{};
    if (count == 1) return replies[0];
    std::set<int> candidates;
    for (int j = 0; j < count; ++j)
        candidates.insert(j);
    const uint16_t plies = node.m_nPlies;
    const uint16_t deepest =
        plies == 0 ? kEliminationDepthLimit : std::min<uint16_t>(plies - 1, kEliminationDepthLimit);
    bool registerAsked = false, registerAnswered = false;
    // Depths 1, 3, ..., then one sweep over the register (depth 0 here).
    for (uint16_t d = 1;; d = uint16_t(d + 2)) {
        const bool registerSweep = d > deepest;
        registerAsked |= registerSweep;
        for (auto it = candidates.begin(); it != candidates.end() && candidates.size() > 1;) {
            const int j = *it;
            TChessboard& child = ChildOnNextRecord(node);
            TMove reply = replies[j];
            const int8_t made = MakeBlackMove(child, reply, 0);
            if (made < 0) return replies[j];
            bool mated = made == 0;
            if (!mated && registerSweep) {
                const int verdict = RegisterVerdictOfReply(child);
                registerAnswered |= verdict >= 0;
                mated = verdict == 1;
            } else if (!mated) {
                mated = IsEliminatedAtDepth(child, d);
            }
            it = mated ? candidates.erase(it) : std::next(it);
        }
        if (candidates.size() <= 1 || registerSweep) break;
    }
    // Only a register sweep that learnt nothing leaves the answer in doubt.
    if (registerAsked && !registerAnswered && plies > 14 && warnWithoutData)
        platform::PostMessageBox(
            PickText("Ostrzeżenie", "Warning", "Увага"),
            PickText(
                "Brak danych w rejestrze tymczasowym.\n\nObrona czarnych, która zostanie wskazana, może być "
                "niepoprawna.",
                "No data in temporary register.\n\nDefence by black that will be presented may be incorrect.",
                "Немає даних у тимчасовому реєстрі.\n\nЗахист чорними, який буде представлений, може бути "
                "неправильним."),
            platform::MessageKind::Information);
    return candidates.empty() ? TMove{} : replies[*candidates.begin()];
}

TMoveWithText PreferQueenPromotion(TReplyList& list) {
    if (list.empty()) return TMoveWithText{};
    const TMoveWithText& first = list.front();
    const uint8_t kind = first.m_Move.Kind();
    if (kind != PROMO_NONE && kind != PROMO_QUEEN) {
        for (size_t i = 1; i < list.size(); ++i) {
            const TMoveWithText& other = list[i];
            if (other.m_Move.from == first.m_Move.from && other.m_Move.to == first.m_Move.to &&
                other.m_Move.Kind() == PROMO_QUEEN && (other.m_nMark == 0 || first.m_nMark != 0)) {
                SwapMovesWithText(list.front(), list[i]);
                break;
            }
        }
    }
    return list.front();
}

} // namespace solve::played
