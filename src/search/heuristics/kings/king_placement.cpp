#include "search/heuristics/kings/king_placement.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/checks/black_checking_moves.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/kings/sea_snake_guard.h"
#include "chess/predicates/mates/forcing_short_mates.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mates/short_mate_hashed.h"
#include "chess/predicates/mobility/free_piece_moves.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "chess/queries/reach_tests.h"

#include "search/analysers/searches/quick_mate.h"
#include "search/heuristics/kings/sea_snake_patterns.h"
#include "search/seasnake/king_route_squares.h"
#include "search/seasnake/reply_tests.h"

namespace {

bool IsPlacementOfficerCode(uint8_t code) {
    return (code & KIND_MASK) >= BISHOP && (code & KIND_MASK) != KING;
}

// White passes on the node's child: the check state of White cleared.
TChessboard* WhitePassChild(TChessboard& node) {
    if (node.m_nPlies == 0) return nullptr;
    TChessboard& child = ChildOnNextRecord(node);
    MakeWhiteNullMove(child);
    child.m_chWhiteCheck = -1;
    return &child;
}

// A copy of the node on its child record with `plies` left, standing in for
// the node (its parent kept), when the node has more plies than that.
TChessboard& CutTo(TChessboard& node, int plies) {
    if (node.m_nPlies <= plies) return node;
    TChessboard& copy = *NextStackRecord(node);
    copy = node;
    copy.m_nPlies = uint16_t(plies);
    return copy;
}

// Where the guard of the description stands, or -1.
int GuardSquare(const TChessboard& node, const SeaSnakeRecord& record) {
    const int first = record.m_chPendulumSquare2;
    if (first >= 64) return -1;
    if (node.m_aBoard[first] == record.m_chPendulumPiece) return first;
    const int second = record.m_chPendulumSquare1;
    if (second < 64 && node.m_aBoard[second] == record.m_chPendulumPiece) return second;
    const uint8_t s = FindSquareOfGuard(&node, record);
    return s < 64 ? s : -1;
}

// The capture stage of answer forms 1-3.
template <int Form> bool CaptureDecides(TChessboard& node, SquareList23* kingTargets) {
    // The approach runs placement form Approach + 1 (with no flag: no walk over black pawns).
    constexpr int Approach = Form == 3 ? 2 : 1;
    const SeaSnakeRecord& description = node.m_pSearchData->m_SeaSnake;
    for (int s = 0; s < 64; ++s) {
        if (!IsWhitePiece(node.m_aBoard[s])) continue;
        TMove captures[32];
        const uint8_t nc = GenerateCapturesOfPiece(node, s, captures);
        for (int c = 0; c < nc; ++c) {
            const uint8_t taken = node.m_aBoard[captures[c].to];
            TChessboard& child = ChildOnNextRecord(node);
            TMove move = captures[c];
            if (!MakeWhiteMove(child, move)) continue;
            const int t = captures[c].to;
            const bool blackInCheck = child.m_chBlackCheck != -1;
            if (!blackInCheck) {
                uint8_t capturer;
                if (IsBlackPawnCode(taken)) continue;
                if (KingDistance(t, child.BlackKingSquare()) == 1 &&
                    !IsAttackedByWhite(child, FileOf(t), RankOf(t)))
                    continue;
                if (FindBlackCapturer(child, FileOf(t), RankOf(t), capturer)) continue;
            }
            TMove replies[256];
            const int nr = GenerateBlackReplies(child, replies);
            bool dropped = false, byMate = false;
            int legal = 0;
            for (int i = 0; i < nr && !dropped; ++i) {
                const uint8_t replyTaken = child.m_aBoard[replies[i].to];
                const uint8_t mover = child.m_aBoard[replies[i].from];
                TChessboard& reply = ChildOnNextRecord(child);
                TMove m = replies[i];
                const int8_t result = MakeBlackMove(reply, m, 0);
                if (result == 0) continue;
                if (result < 0) {
                    dropped = true;
                    break;
                }
                ++legal;
                const int to = replies[i].to;
                if (IsBlackPawnCode(mover) && reply.m_chWhiteCheck == to &&
                    !IsSquareAttackedByBlack(reply, FileOf(to), RankOf(to))) {
                    TLiftedPiece pawn(reply, to);
                    if (ExpandKingRouteSquares<Approach>(reply, FileOf(to), RankOf(to), description,
                                                         kingTargets, nullptr))
                        continue;
                }
                bool answered;
                if (reply.m_nPlies <= 1)
                    answered = IsMateInOne(reply) != 0;
                else
                    answered = FindForcingMateInFiveCached(CutTo(reply, 9)) != 0;
                if (!answered) {
                    if (Form == 1 && IsPlacementOfficerCode(taken))
                        answered = FindQuickMateDeep(reply) != 0;
                    else if (!IsPlacementOfficerCode(replyTaken) && IsPlacementOfficerCode(taken))
                        answered = AllBlackRepliesLoseQuicklySeaSnake(child, description);
                }
                if (!answered) {
                    dropped = true;
                    break;
                }
                byMate = true;
            }
            if (dropped) continue;
            if (legal == 0 && !blackInCheck) continue;
            if (byMate || blackInCheck) return true;
        }
    }
    return false;
}

// The answer form's short mate.
template <int Form> bool ShortMate(TChessboard& node) {
    if (node.m_nPlies <= 1) return IsMateInOne(node) != 0;
    return FindShortMateHashed(CutTo(node, 9));
}

} // namespace

template <int Form>
bool TestWhiteKingPlacement(TChessboard& node, int file, int rank, const SeaSnakeRecord& record,
                            SquareList23* kingTargets, uint8_t reportMode, uint8_t* resultFlag) {
    if (node.WhiteToMove()) {
        TChessboard* child = WhitePassChild(node);
        return child &&
               TestWhiteKingPlacement<Form>(*child, file, rank, record, kingTargets, reportMode, resultFlag);
    }
    if (node.m_nPlies == 0) return false;
    const TChessboard saved = node;
    const bool pawnPair = IsPawnPairBesideBlackKingPattern(node);
    const int target = SquareOf(file, rank);
    const uint8_t there = node.m_aBoard[target];
    if (there != EMPTY && there != WK) {
        node.m_aBoard[target] = EMPTY;
        RemoveFromCounts(node, target, there);
        if (node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) {
            bool figure = false;
            for (int i = 0; i < 8; ++i)
                figure |= node.m_aFigureSquares[i] == target;
            if (figure) {
                node.m_nHeuristics &= ~uint32_t(SH_DONTLETFIGUREUNBLOCK);
                node.m_nSubproblemKey = GetSubproblemKey(node);
            }
        }
    }
    node.m_aBoard[node.WhiteKingSquare()] = EMPTY;
    PutPiece(node, target, WK);
    {
        uint8_t checkers[32];
        const uint8_t n =
            ListWhiteCapturersOfSquare(node, node.m_chBlackKingFile, node.m_chBlackKingRank, checkers);
        int found = 0, first = -1;
        for (int i = 0; i < n; ++i) {
            const int s = checkers[i] & FOUND_SQUARE_MASK;
            if (node.m_aBoard[s] == WK) continue;
            if (first < 0) first = s;
            ++found;
        }
        if (found) node.m_chBlackCheck = int8_t(found > 1 ? 64 : first);
    }
    const int guard = GuardSquare(node, record);
    const SquareList23* stop = node.m_pSearchData ? &node.m_pSearchData->m_SeaSnakeSquares4 : nullptr;
    TMove moves[256];
    const int n = GenerateBlackReplies(node, moves);
    bool result = true;
    for (int i = 0; i < n && result; ++i) {
        const TMove& m = moves[i];
        const uint8_t piece = node.m_aBoard[m.from];
        if (m.from == guard || (pawnPair && piece == BK)) continue;
        if (IsBlackPawnCode(piece) && !(CanBlackPawnCaptureFrom(node, m.to) &&
                                        !BlackPieceCanGiveCheck(node) && CanBlackCheckAfterMove(node, m)))
            continue;
        if (stop && stop->Contains(m.from)) break;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = m;
        const int8_t made = MakeBlackMove(child, move, 0);
        if (made == 0) continue;
        if (made < 0) {
            result = false;
            break;
        }
        if (IsMateInOne(child)) continue;
        bool answered;
        if constexpr (Form == 1)
            answered = CanWhiteAnswerBlackMove<1>(child, m, kingTargets, record);
        else if (guard < 0)
            answered = CanWhiteAnswerBlackMove < Form == 2 ? 1 : Form - 1 > (child, m, kingTargets, record);
        else
            answered = CanWhiteAnswerBlackMove<Form>(child, m, kingTargets, record);
        if (!answered) result = false;
    }
    node = saved;
    if (reportMode && (Form == 2 || Form == 3)) {
        if (result && resultFlag) *resultFlag = 1;
        return false;
    }
    return result;
}

template <int Form>
bool CanWhiteAnswerBlackMove(TChessboard& node, const TMove& blackMove, SquareList23* kingTargets,
                             const SeaSnakeRecord& record) {
    if (ShortMate<Form>(node)) return true;
    // The capture stage needs a black reply and a white answer after the capture.
    if (Form <= 3 && node.m_nPlies >= 3 && node.m_pSearchData && CaptureDecides<Form>(node, kingTargets))
        return true;
    const TChessboard* parent = node.m_pPrev;
    if (parent && !blackMove.IsNull() && parent->m_aBoard[blackMove.to] != EMPTY) return false;
    TMove moves[256];
    const int n = GenerateWhiteSearchMoves(node, moves);
    bool result = false;
    for (int i = 0; i < n; ++i) {
        const uint8_t taken = node.m_aBoard[moves[i].to];
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        if (IsPlacementOfficerCode(taken) && IsBlackPiece(taken) &&
            AllBlackRepliesLoseQuicklySeaSnake(child, record))
            return true;
        if (BlackHasHoldingReply(child, blackMove)) continue;
        if (!kingTargets) return true;
        result = true;
        if (moves[i].from == node.WhiteKingSquare() && kingTargets->Count() < 23)
            kingTargets->Add(moves[i].to);
    }
    return result;
}

bool BlackHasHoldingReply(TChessboard& node, const TMove& previous) {
    // White's move used the last ply without mating: nothing is left to hold.
    if (node.m_nPlies == 0) return true;
    TMove replies[256];
    const int n = GenerateBlackReplies(node, replies);
    for (int i = 0; i < n; ++i) {
        const TMove& r = replies[i];
        if (r.from == previous.to && r.to == previous.from) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = r;
        const int8_t result = MakeBlackMove(child, move, 0);
        if (result == 0) continue;
        if (result < 0) return true;
        if (IsMateInOne(child)) continue;
        if (child.m_nPlies > 1 && FindMateInTwoCached(CutTo(child, 5))) continue;
        if (r.to != previous.from) return true;
        const int plies = child.m_nPlies;
        if (plies <= 1) return true;
        if (plies == 3 ? HasBlackPieceMoveWithoutMateInOne(child) > 0
                       : HasBlackPieceMoveWithoutQuickMate(child) > 0)
            return true;
    }
    return false;
}

bool CanBlackCheckAfterMove(TChessboard& node, const TMove& move) {
    if (node.m_nPlies == 0) return false;
    TChessboard& child = ChildOnNextRecord(node);
    TMove m = move;
    TChessboard* at = &child;
    if (node.WhiteToMove()) {
        if (!MakeWhiteMove(child, m)) return false;
    } else {
        const int8_t result = MakeBlackMove(child, m, 0);
        if (result == 0) return false;
        if (result < 0) return true;
        if (child.m_nPlies == 0) return BlackPieceCanGiveCheck(child);
        const int check = child.m_chWhiteCheck;
        if (check == -1) {
            at = WhitePassChild(child);
            if (!at) return false;
        } else {
            if (check == 64 || !IsBlackPawnCode(child.m_aBoard[check]) ||
                !CanWhitePawnCaptureOnSquare(child, FileOf(check), RankOf(check)))
                return true;
            const int pf = FileOf(check), kf = child.m_chWhiteKingFile, kr = child.m_chWhiteKingRank;
            const int from = SquareOf(2 * pf - kf, kr);
            if (from < 0 || from >= 64 || IsDiscoveredCheckLineToWhiteKing(child, FileOf(from), kr))
                return true;
            TChessboard& grandchild = ChildOnNextRecord(child);
            TMove capture = MakeMove4(from, check);
            if (!MakeWhiteMove(grandchild, capture)) return true;
            at = &grandchild;
        }
    }
    return BlackPieceCanGiveCheck(*at);
}

template bool TestWhiteKingPlacement<1>(TChessboard&, int, int, const SeaSnakeRecord&, SquareList23*, uint8_t,
                                        uint8_t*);
template bool TestWhiteKingPlacement<2>(TChessboard&, int, int, const SeaSnakeRecord&, SquareList23*, uint8_t,
                                        uint8_t*);
template bool TestWhiteKingPlacement<3>(TChessboard&, int, int, const SeaSnakeRecord&, SquareList23*, uint8_t,
                                        uint8_t*);
template bool TestWhiteKingPlacement<4>(TChessboard&, int, int, const SeaSnakeRecord&, SquareList23*, uint8_t,
                                        uint8_t*);
template bool CanWhiteAnswerBlackMove<1>(TChessboard&, const TMove&, SquareList23*, const SeaSnakeRecord&);
template bool CanWhiteAnswerBlackMove<2>(TChessboard&, const TMove&, SquareList23*, const SeaSnakeRecord&);
template bool CanWhiteAnswerBlackMove<3>(TChessboard&, const TMove&, SquareList23*, const SeaSnakeRecord&);
template bool CanWhiteAnswerBlackMove<4>(TChessboard&, const TMove&, SquareList23*, const SeaSnakeRecord&);
