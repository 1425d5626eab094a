#include "search/seasnake/generator/piece_candidates.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/board/trace.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/kings/sea_snake_guard.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "problems/problem.h"
#include "search/findmate/quicker_mate.h"
#include "search/seasnake/generator/board_routines.h"
#include "search/seasnake/generator/evasion_escapes.h"
#include "search/seasnake/generator/pendulum_approach.h"
#include "search/seasnake/reply_tests.h"

namespace {

using board_geometry::LineIsClear;
using board_geometry::OnlyPieceBetween;
using board_geometry::OnSameDiagonal;
using board_geometry::OnSameRankOrFile;

constexpr uint16_t kReleaseTracking = 0x1000;


// Where the piece of the root square stands now (from the first move on
// when the problem asks for it).
uint8_t CurrentSquareOf(const TChessboard& node, int rootSquare) {
    if (rootSquare > 63) return NO_SQUARE;
    const TChessProblem* problem = node.m_pProblem;
    if (problem && !problem->m_SeaSnakeOnlyAfter->empty()) return TraceSquareAfterFirstMove(node, rootSquare);
    return TraceRootPieceSquare(node, rootSquare);
}

// Black's legal moves on the record whose start square is not frozen.
int CountUnfrozenBlackMoves(TChessboard& record) {
    TMove moves[256];
    uint8_t n = 0;
    if (record.m_chBlackCheck != -1) {
        n = GenerateBlackEvasions(record, moves);
    } else {
        for (int s = 0; s < 64; ++s)
            if (IsBlackPiece(record.m_aBoard[s])) n = uint8_t(n + GenerateBlackPieceMoves(record, s, moves + n));
    }
    n = FilterLegalBlackMoves(record, moves, n);
    const SquareList64& frozen = record.m_pSearchData->m_aSeaSnakeFrozenPieces;
    int count = 0;
    for (uint8_t i = 0; i < n; ++i)
        if (!frozen.Contains(moves[i].from)) ++count;
    return count;
}

// Follows the white piece that left the released square q along the line of
// play marked for release tracking; its square now, or 255.
uint8_t FollowReleasedPiece(const TChessboard& node, int q) {
    TMove chain[kStackRecords];
    bool whiteMoved[kStackRecords];
    int count = 0;
    bool found = false;
    for (const TChessboard* cur = &node; cur && (cur->m_nFlags112 & kReleaseTracking) && count < kStackRecords;
         cur = cur->m_pPrev) {
        const TMove& last = cur->m_LastMove;
        const bool white = !cur->WhiteToMove();
        chain[count] = last;
        whiteMoved[count++] = white;
        if (white && last.from == q) {
            if (last.to > 63) return NO_SQUARE;
            found = true;
            break;
        }
        if (!white && last.to == q) return NO_SQUARE;
    }
    if (!found) return NO_SQUARE;
    int square = q;
    for (int i = count - 1; i >= 0; --i) {
        const TMove& m = chain[i];
        if (whiteMoved[i] && m.from == square && !m.IsNull()) {
            square = m.to;
        } else if (!whiteMoved[i] && m.to == square) {
            return NO_SQUARE;
        }
    }
    return square < 64 ? uint8_t(square) : NO_SQUARE;
}

void RemoveAt(TMove* list, uint8_t& count, int i) {
    for (int j = i + 1; j < count; ++j) list[j - 1] = list[j];
    --count;
}

} // namespace

bool CanTakePendulumPiece(TChessboard& node, int p, int a) {
    if (p < 0 || p > 63 || a < 0 || a > 63) return false;
    if (KingDistance(p, node.BlackKingSquare()) == 1) return false;
    const TSearchData& data = *node.m_pSearchData;
    if (!data.m_SeaSnakeSquares1.Contains(uint8_t(a))) {
        if (a == node.WhiteKingSquare()) {
            if (!IsSquareAttackedByBlack(node, FileOf(p), RankOf(p))) return true;
        } else if (!MoveExposesWhiteKing(node, FileOf(a), RankOf(a), FileOf(p), RankOf(p))) {
            return true;
        }
    }
    // A rook that pins a black piece to its king may still take on the pin line.
    if (node.m_aBoard[a] != WR) return false;
    const int king = node.BlackKingSquare();
    const bool sameFile = FileOf(a) == FileOf(king), sameRank = RankOf(a) == RankOf(king);
    if (!sameFile && !sameRank) return false;
    const int between = OnlyPieceBetween(node.m_aBoard, a, king);
    if (between < 0) return false;
    const uint8_t code = node.m_aBoard[between];
    if (!IsBlackPiece(code) || IsBlackRookOrQueen(code)) return false;
    return sameFile ? FileOf(p) == FileOf(a) : RankOf(p) == RankOf(a);
}

uint8_t ListPendulumCaptures(TChessboard& node, TMove* list) {
    uint8_t p = PendulumSquareOf(node);
    if (p == NO_SQUARE) {
        // The piece may have just left its square: the parent still finds it.
        if (!node.m_pPrev) return 0;
        const uint8_t q = PendulumSquareOf(*node.m_pPrev);
        if (q == NO_SQUARE || q != node.m_LastMove.from || node.m_LastMove.to > 63) return 0;
        p = node.m_LastMove.to;
    }
    if (node.m_chWhiteCheck != -1 && node.m_chWhiteCheck != p) return 0;
    uint8_t attackers[64];
    const uint8_t k = ListWhiteAttackersOfSquare2(node, FileOf(p), RankOf(p), attackers);
    SquareList23 takers;
    takers.Clear();
    for (uint8_t i = 0; i < k; ++i)
        if (attackers[i] < 64 && CanTakePendulumPiece(node, p, attackers[i])) takers.Add(attackers[i]);
    if (takers.Count() == 0) return 0;
    TMove moves[64];
    const uint8_t n = GenerateWhiteMovesToSquare(node, p, moves);
    uint8_t kept = 0;
    for (uint8_t i = 0; i < n; ++i)
        if (takers.Contains(moves[i].from)) list[kept++] = moves[i];
    return kept;
}

uint8_t ReleasedPawnMoves(TChessboard& node, TMove* list, uint8_t) {
    const TSearchData& data = *node.m_pSearchData;
    uint8_t k = 0;
    for (int i = 0; i < data.m_aSeaSnakeReleased.Count(); ++i) {
        int q = data.m_aSeaSnakeReleased[i];
        if (q > 63) continue;
        if (!IsWhitePiece(node.m_aBoard[q])) {
            q = FollowReleasedPiece(node, q);
            if (q > 63 || !IsWhitePiece(node.m_aBoard[q])) continue;
        }
        int k0;
        {
            TChessboard& before = ChildOnNextRecord(node);
            if (node.m_chWhiteCheck == -1) MakeWhiteNullMove(before);
            k0 = CountUnfrozenBlackMoves(before);
        }
        TMove moves[32];
        const uint8_t n = GenerateWhitePieceMoves(node, q, moves);
        for (uint8_t j = 0; j < n; ++j) {
            const TMove& m = moves[j];
            if (data.m_SeaSnakeSquares4.Contains(m.to) && IsBlackPiece(node.m_aBoard[m.to])) {
                list[k++] = m;
                continue;
            }
            TChessboard& child = ChildOnNextRecord(node);
            TMove played = m;
            if (!MakeWhiteMove(child, played)) continue;
            if (k0 >= CountUnfrozenBlackMoves(child)) list[k++] = m;
        }
    }
    const uint8_t fromList2 = k;
    const int tracked = int8_t(data.m_SeaSnakeSquares2.m_nCount);
    for (int i = 0; i < tracked && i < 23; ++i) {
        const uint8_t s = CurrentSquareOf(node, data.m_SeaSnakeSquares2[i]);
        if (s > 63) continue;
        k = uint8_t(k + GenerateWhitePieceMoves(node, s, list + k));
    }
    // A move of a piece near the black king that frees the boxed-in king is dropped.
    for (int i = fromList2; i < k;) {
        const TMove& m = list[i];
        bool frees = false;
        if (IsPieceNearBlackKing(node, FileOf(m.from), RankOf(m.from))) {
            TLiftedPiece lifted(node, node.BlackKingSquare());
            frees = CountBlackKingFlightSquares(node) == 0;
        }
        if (frees) frees = CountBlackKingFlightsAfterMove(node, m) > 0;
        if (frees) {
            RemoveAt(list, k, i);
        } else {
            ++i;
        }
    }
    return k;
}

uint8_t PawnCheckingCaptures(TChessboard& node, uint8_t count, TMove* list) {
    TMove moves[256];
    const uint8_t n = GenerateAllWhiteMoves(node, moves);
    const int king = node.WhiteKingSquare();
    for (uint8_t i = 0; i < n; ++i) {
        const TMove& m = moves[i];
        if (m.from == king || !IsBlackPawnCode(node.m_aBoard[m.to]) || node.m_aBoard[m.from] == WP) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove played = m;
        if (!MakeWhiteMove(child, played) || child.m_chBlackCheck == -1) continue;
        TMove evasions[64];
        const uint8_t e = GenerateBlackEvasions(child, evasions);
        bool passes = true;
        for (uint8_t j = 0; j < e && passes; ++j) {
            TChessboard& reply = ChildOnNextRecord(child);
            TMove ev = evasions[j];
            const int8_t result = MakeBlackMove(reply, ev, 0);
            if (result < 0) {
                passes = false;
                break;
            }
            if (result == 0) continue;
            if (child.m_aBoard[ev.to] != EMPTY) {
                passes = false;
                break;
            }
            // The piece goes back; a renewed check must leave Black only the way back.
            TChessboard& back = ChildOnNextRecord(reply);
            TMove ret = MakeMove4(m.to, m.from);
            if (!MakeWhiteMove(back, ret) || back.m_chBlackCheck == -1) continue;
            TMove again[64];
            const uint8_t a = FilterLegalBlackMoves(back, again, GenerateBlackEvasions(back, again));
            passes = a == 1 && again[0].from == ev.to && again[0].to == ev.from;
        }
        if (passes) list[count++] = MakeMove4(m.from, m.to, m.promo);
    }
    return count;
}

uint8_t GuardKeepingMoves(TChessboard& node, uint8_t count, TMove* list) {
    const TChessProblem* problem = node.m_pProblem;
    if (!problem) return count;
    for (const auto& [whiteRoot, guarded] : *problem->m_SeaSnakeGuardMap) {
        const uint8_t g = CurrentSquareOf(node, whiteRoot);
        if (g > 63) continue;
        TMove moves[32];
        const uint8_t n = GenerateWhitePieceMoves(node, g, moves);
        for (uint8_t i = 0; i < n; ++i) {
            TChessboard& child = ChildOnNextRecord(node);
            TMove played = moves[i];
            if (!MakeWhiteMove(child, played)) continue;
            bool accepted = true;
            for (const auto& [blackRoot, squares] : guarded) {
                if (!accepted) break;
                if (CurrentSquareOf(child, blackRoot) != blackRoot) continue;
                TMove replies[32];
                const uint8_t r = GenerateBlackPieceMoves(child, blackRoot, replies);
                for (int v = 0; v < squares.Count() && accepted; ++v) {
                    bool reached = false;
                    for (uint8_t j = 0; j < r && !reached; ++j) reached = replies[j].to == squares[v];
                    uint8_t attacker;
                    if (reached && !FindWhiteAttacker(child, FileOf(squares[v]), RankOf(squares[v]), attacker))
                        accepted = false;
                }
            }
            if (accepted) list[count++] = MakeMove4(moves[i].from, moves[i].to, moves[i].promo);
        }
    }
    return count;
}

bool PendulumCanCheck(TChessboard& node, int s) {
    if (s < 0 || s > 63) return false;
    const uint8_t code = node.m_aBoard[s];
    if (!IsBlackPiece(code)) return false;
    const int king = node.WhiteKingSquare();
    const uint8_t* a = node.m_aBoard;
    int targets[2];
    int found = 0;
    auto tryCorner = [&](int c) {
        if (c == s || c == king || IsBlackPiece(a[c])) return;
        if (LineIsClear(a, s, c) && LineIsClear(a, c, king)) targets[found++] = c;
    };
    auto captureOnLine = [&]() {
        const int between = OnlyPieceBetween(a, s, king);
        if (between >= 0 && IsWhitePiece(a[between])) targets[found++] = between;
    };
    if (code & ROOK) {
        if (OnSameRankOrFile(s, king)) {
            captureOnLine();
        } else {
            tryCorner(SquareOf(FileOf(king), RankOf(s)));
            tryCorner(SquareOf(FileOf(s), RankOf(king)));
        }
    } else if (code & BISHOP) {
        if (SquareColour(s) != SquareColour(king)) return false;
        if (OnSameDiagonal(s, king)) captureOnLine();
        if (found == 0) {
            // Where a diagonal through s meets one through the king.
            const int sf = FileOf(s), sr = RankOf(s), kf = FileOf(king), kr = RankOf(king);
            const int pairs[2][2] = {{sf - sr, kf + kr}, {kf - kr, sf + sr}};
            for (const auto& pr : pairs) {
                const int diff = pr[0], sum = pr[1];
                const int f = (diff + sum) / 2, r = (sum - diff) / 2;
                if (OnBoard(f, r) && ((diff + sum) & 1) == 0) tryCorner(SquareOf(f, r));
            }
        }
    }
    for (int i = 0; i < found; ++i)
        if (!MoveExposesBlackKing(node, FileOf(s), RankOf(s), FileOf(targets[i]), RankOf(targets[i]))) return true;
    return false;
}

bool GuardMoveVerdict(TChessboard& node) {
    auto withoutSeaSnake = [&](auto search) {
        const uint32_t heuristics = node.m_nHeuristics, key = node.m_nSubproblemKey;
        node.m_nHeuristics &= ~uint32_t(SH_SEASNAKE);
        node.m_nSubproblemKey = GetSubproblemKey(node);
        const bool result = search();
        node.m_nHeuristics = heuristics;
        node.m_nSubproblemKey = key;
        return result;
    };
    switch (node.m_nPlies) {
    case 1: return IsMateInOne(node) != 0;
    case 3: return FindMateInTwoCached(node) != 0;
    case 5: return withoutSeaSnake([&] { return LookForQuickerMate<5>(&node); });
    case 7: return withoutSeaSnake([&] { return LookForQuickerMate<7>(&node); });
    case 9: return withoutSeaSnake([&] { return LookForQuickerMate<9>(&node); });
    case 11: return withoutSeaSnake([&] { return LookForQuickerMate<11>(&node); });
    default: break;
    }
    const TMove last = node.m_LastMove;
    if (last.from > 63 || last.to > 63 || last.IsNull()) return false;
    // The checking piece must have been freed from a pin by White's last move, or be pinned now.
    bool pinned = false;
    const TChessboard* parent = node.m_pPrev;
    const TChessboard* grandparent = parent ? parent->m_pPrev : nullptr;
    if (grandparent && IsBlackPiece(grandparent->m_aBoard[last.from]))
        pinned = MoveExposesBlackKing(*grandparent, FileOf(last.from), RankOf(last.from), FileOf(last.to),
                                      RankOf(last.to));
    if (!pinned) pinned = IsPinnedAgainstBlackKing(node, FileOf(last.to), RankOf(last.to)) != 0;
    if (!pinned) return false;
    TMove evasions[64];
    const uint8_t n = GenerateWhiteEvasions(node, evasions);
    for (uint8_t i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove played = evasions[i];
        if (!MakeWhiteMove(child, played)) continue;
        const int answer =
            played.to == last.to ? HasBlackReplyAvoidingQuickerMate(child) : HasBlackEscapeAfterEvasion(child);
        if (answer == 0) return true;
    }
    return false;
}

bool IsPendulumSquare1Free(TChessboard& node) {
    const uint8_t square1 = node.m_pSearchData->m_SeaSnake.m_chPendulumSquare1;
    if (square1 > 63) return false;
    const uint8_t p = PendulumSquareOf(node);
    if (p == NO_SQUARE || p == square1) return !IsSquareAttackedByBlack(node, FileOf(square1), RankOf(square1));
    TLiftedPiece lifted(node, p);
    return !IsSquareAttackedByBlack(node, FileOf(square1), RankOf(square1));
}

bool CanWhitePieceMoveTo(const TChessboard& node, int from, int to) {
    if (from < 0 || from > 63 || to < 0 || to > 63 || from == to) return false;
    if (IsWhitePiece(node.m_aBoard[to])) return false;
    const uint8_t code = node.m_aBoard[from];
    bool reaches = false;
    switch (code) {
    case WB: reaches = OnSameDiagonal(from, to); break;
    case WR: reaches = OnSameRankOrFile(from, to); break;
    case WQ: reaches = OnSameDiagonal(from, to) || OnSameRankOrFile(from, to); break;
    case WN: {
        const int df = std::abs(FileOf(from) - FileOf(to)), dr = std::abs(RankOf(from) - RankOf(to));
        reaches = (df == 1 && dr == 2) || (df == 2 && dr == 1);
        break;
    }
    default: return false;
    }
    if (!reaches) return false;
    if (code != WN && !LineIsClear(node.m_aBoard, from, to)) return false;
    return !MoveExposesWhiteKing(node, FileOf(from), RankOf(from), FileOf(to), RankOf(to));
}
