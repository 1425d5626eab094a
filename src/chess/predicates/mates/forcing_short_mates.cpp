#include "chess/predicates/mates/forcing_short_mates.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/checks/battery_lines.h"
#include "chess/predicates/checks/check_moves.h"
#include "chess/predicates/checks/white_checking_play.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mates/mating_checks.h"
#include "chess/predicates/mates/next_record_probes.h"
#include "chess/predicates/mates/short_search_register.h"
#include "chess/queries/reach_lines.h"

namespace {

// Room of the move lists. White's moves (a uint8_t count) followed by the
// captures of every white man (at most eight per man, sixteen men) fit in
// 512; a side's moves or evasions in 256.
constexpr int kReplyRoom = 256;
constexpr int kContinuationRoom = 512;

enum class TAnswer : uint8_t { Yes, No, Deferred };

// The three searches of this file: the three-move search, the five-move search
// and the hashed short search of the king-edge heuristics, which differs from
// the five-move one at two leaves: a many-reply leaf takes only the plain mate
// in one (no capture extension), and the one deferred check is met by any
// white man that takes the checker, not by the pawns alone.
enum class TForm : uint8_t { Three, Five, Hashed };

bool IsWhiteLinePiece(uint8_t code) {
    return code == WB || code == WR || code == WQ;
}

// The move into `child` took a man (the parent held one on the arrival
// square) and hits the black king's lines: the square lies on a pin line of
// the black king, or the capturer (a bishop, rook or queen) forms a pin or a
// battery with it. The capturer is the man that left the from-square: a pawn
// that takes and promotes is no line piece, whatever now stands there.
bool IsLineCapture(const TChessboard& parent, const TChessboard& child, const TMove& move) {
    if (move.IsNull() || !parent.m_aBoard[move.to]) return false;
    return IsDiscoveredCheckLineAtSquare(child, move.to) ||
           (IsWhiteLinePiece(parent.m_aBoard[move.from]) && AimsAtBlackKingThroughOnePiece(child, move.to));
}

// A queen promotion that the black king cannot take (not next to it, or the
// square stays covered with the king lifted) and no other black man can take.
bool IsSafeQueenPromotion(TChessboard& child, const TMove& move) {
    if (move.Kind() != PROMO_QUEEN) return false;
    const int to = move.to, file = to & 7, rank = to >> 3;
    if (KingDistance(to, child.BlackKingSquare()) <= 1) {
        TLiftedPiece king(child, child.BlackKingSquare());
        if (!IsSquareAttackedByWhite(child, file, rank)) return false;
    }
    uint8_t capturer;
    return !FindBlackCapturer(child, file, rank, capturer);
}

// White's second moves: all White's moves (a quiet queen promotion is as
// forcing as a check) followed by the captures of every white man, square by
// square; the move-maker and the forcing test pick the ones followed.
int GenerateMovesAndCaptures(const TChessboard& b, TMove* list) {
    int n = GenerateWhiteSearchMoves(b, list);
    for (int s = 0; s < 64 && n + 8 <= kContinuationRoom; ++s)
        if (IsWhitePiece(b.m_aBoard[s])) n += GenerateCapturesOfPiece(b, s, list + n);
    return n;
}

// Black's legal replies of a node: the evasions, or every move plus the
// one-colour pass.
uint8_t LegalBlackReplies(TChessboard& c, TMove* replies) {
    return FilterLegalBlackMoves(c, replies, uint8_t(GenerateBlackReplies(c, replies)));
}

// Plays the white move on `c` (the child record of `g`); true when it is
// made and forcing (a check, a line capture, a safe queen promotion, or any
// move with `anyMove`), with Black's legal replies listed.
bool PlayForcingMove(TChessboard& g, TChessboard& c, TMove move, bool anyMove, TMove* replies,
                     uint8_t& count) {
    if (!MakeWhiteMove(c, move)) return false;
    if (c.m_chBlackCheck < 0 && !anyMove && !IsLineCapture(g, c, move) && !IsSafeQueenPromotion(c, move))
        return false;
    count = LegalBlackReplies(c, replies);
    return true;
}

// Every listed reply, played, leaves a mate in one; a reply that ends White's
// chances refutes.
bool EachReplyMatedInOne(TChessboard& c, TMove* replies, uint8_t count) {
    for (uint8_t i = 0; i < count; ++i) {
        TChessboard& w = ChildOnNextRecord(c);
        const int8_t made = MakeBlackMove(w, replies[i], 0);
        if (made == 0) continue;
        if (made < 0 || !IsMateInOne(w)) return false;
    }
    return true;
}

// The forcing second move of the three-move search answers the reply `g`.
TAnswer AnswerWithinFive(TChessboard& g, bool& deep) {
    if (IsMateInOne(g)) return TAnswer::Yes;
    if (g.m_nPlies < 3) return TAnswer::No;
    deep = true;
    // A forcing second move: a check that leaves Black at most two replies,
    // or a line capture or safe queen promotion after which Black still has a
    // move; each reply must allow a mate in one.
    TMove second[kContinuationRoom];
    const int n = GenerateMovesAndCaptures(g, second);
    for (int i = 0; i < n; ++i) {
        TChessboard& c = ChildOnNextRecord(g);
        TMove replies[kReplyRoom];
        uint8_t k;
        if (!PlayForcingMove(g, c, second[i], false, replies, k)) continue;
        if (c.m_chBlackCheck >= 0) {
            if (k == 0) return TAnswer::Yes;
            if (k > 2) continue;
        } else if (k == 0) {
            continue; // stalemate
        }
        if (EachReplyMatedInOne(c, replies, k)) return TAnswer::Yes;
    }
    return TAnswer::No;
}

// The continuations of the five-move search answer the reply `g`; with the
// checker capturable an unanswered reply is deferred.
template <TForm F> TAnswer AnswerWithinNine(TChessboard& g, bool& deep) {
    if (IsMateInOne(g)) return TAnswer::Yes;
    if (g.m_nPlies < 3) return TAnswer::No;
    deep = true;
    const bool capturable = CanWhiteCaptureLastMovedChecker(g);
    TMove cont[kContinuationRoom];
    const int n = capturable ? GenerateWhiteSearchMoves(g, cont) : GenerateMovesAndCaptures(g, cont);
    for (int i = 0; i < n; ++i) {
        TChessboard& c = ChildOnNextRecord(g);
        TMove replies[kReplyRoom];
        uint8_t k;
        if (!PlayForcingMove(g, c, cont[i], capturable, replies, k)) continue;
        const bool check = c.m_chBlackCheck >= 0;
        if (k == 0) {
            if (check) return TAnswer::Yes;
            continue;
        }
        if (k <= 2) {
            if (EachReplyMatedInOne(c, replies, k)) return TAnswer::Yes;
            continue;
        }
        if (check) continue;
        bool answered = true;
        for (uint8_t j = 0; j < k && answered; ++j) {
            TChessboard& w = ChildOnNextRecord(c);
            const int8_t made = MakeBlackMove(w, replies[j], 0);
            if (made == 0) continue;
            if (made < 0)
                answered = false;
            else if (IsMateInOne(w))
                continue;
            else if (w.m_nPlies <= 1)
                answered = false;
            else if (F == TForm::Five && IsMateInOneOrByCapture(w))
                continue;
            else if (!CanWhiteCaptureLastMovedChecker(w) && !capturable)
                answered = false;
            else
                answered = FindMateWithinThreePlies(w) != 0;
        }
        if (answered) return TAnswer::Yes;
    }
    return capturable ? TAnswer::Deferred : TAnswer::No;
}

// The one deferred reply is met by a move onto its arrival square (the
// five-move search: a pawn's; the hashed search: any white man's) after which
// every black reply loses quickly.
template <TForm F> bool ResolveDeferredReply(TChessboard& child, const TMove& deferred) {
    TChessboard& g = ChildOnNextRecord(child);
    TMove reply = deferred;
    if (MakeBlackMove(g, reply, 0) <= 0) return false;
    TMove takers[64];
    const int n = F == TForm::Hashed ? ListWhiteMovesToSquare(&g, deferred.to, takers)
                                     : GenerateWhitePawnMovesToSquare(g, takers, deferred.to);
    for (int i = 0; i < n; ++i) {
        TChessboard& c = ChildOnNextRecord(g);
        if (MakeWhiteMove(c, takers[i]) && AllBlackRepliesMatedShort(c)) return true;
    }
    return false;
}

struct TSearchResult {
    bool mate = false;
    bool deep = false;
    TMove first{};
};

// The frame of both searches: the first white move succeeds when every legal
// black reply is answered (no legal reply: mate in check, stalemate otherwise).
template <TForm F> TSearchResult SearchForcingMate(TChessboard& node) {
    TMove first[kReplyRoom];
    const int n = GenerateWhiteSearchMoves(node, first);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = first[i];
        if (!MakeWhiteMove(child, move)) continue;
        if (child.m_nPlies == 0) {
            // No ply is left for a reply: only a mate counts.
            if (child.m_chBlackCheck >= 0 && !BlackHasLegalMove(child))
                return {true, false, MakeMove4(first[i].from, first[i].to, first[i].promo)};
            continue;
        }
        TMove replies[kReplyRoom];
        const int m = GenerateBlackReplies(child, replies);
        TMove deferred[kReplyRoom];
        int deferredCount = 0;
        bool legal = false, failed = false, deep = false;
        for (int j = 0; j < m && !failed; ++j) {
            TChessboard& g = ChildOnNextRecord(child);
            const int8_t made = MakeBlackMove(g, replies[j], 0);
            if (made == 0) continue;
            legal = true;
            if (made < 0) {
                failed = true;
                break;
            }
            const TAnswer answer = F == TForm::Three ? AnswerWithinFive(g, deep) : AnswerWithinNine<F>(g, deep);
            if (answer == TAnswer::No)
                failed = true;
            else if (answer == TAnswer::Deferred)
                deferred[deferredCount++] = replies[j];
        }
        if (failed) continue;
        if (deferredCount >= 2) continue;
        if (deferredCount == 1 ? !ResolveDeferredReply<F>(child, deferred[0])
                               : !(legal || child.m_chBlackCheck >= 0))
            continue;
        return {true, deep, MakeMove4(first[i].from, first[i].to, first[i].promo)};
    }
    return {};
}

template <TForm F> bool FindForcingMateCached(TChessboard& node) {
    TSearchData* sd = node.m_pSearchData;
    if constexpr (F == TForm::Three) {
        // Inside a quicker-mate search a mate may use the extra moves that search allows.
        if (IsShortRegisterGateOpen(node, TQuickerMateGate::ExtraMoves) && IsRegisterSafeNode(node)) {
            TShortResult known;
            if (LookUpShortResult(node, known)) {
                if (known.m_nMate >= 1 && known.m_nMate <= 5) return true;
                if (known.m_nNoMate > 4) return false;
            }
        }
    }
    if (node.m_nPlies == 0) return false;
    const TSearchResult found = SearchForcingMate<F>(node);
    if (node.m_nRootPlies > 9 && node.m_nPlies >= 3 && MayStoreShortResult(node) &&
        IsRegisterSafeNode(node)) {
        const uint16_t deepPlies = F == TForm::Three ? 5 : 9;
        StoreShortResult(node, found.mate && found.deep ? deepPlies : 3, found.mate);
    }
    // The hashed search answers yes or no only.
    if (F != TForm::Hashed && found.mate && sd) sd->m_MatingMove = found.first;
    return found.mate;
}

} // namespace

bool FindForcingMateInThreeCached(TChessboard& node) {
    return FindForcingMateCached<TForm::Three>(node);
}

bool FindForcingMateInFiveCached(TChessboard& node) {
    return FindForcingMateCached<TForm::Five>(node);
}

bool RunShortMateHashedSearch(TChessboard& node) {
    return FindForcingMateCached<TForm::Hashed>(node);
}

bool IsMateInOneOrByCapture(TChessboard& node) {
    if (node.m_nPlies == 0) return false;
    const int king = node.BlackKingSquare();
    if (node.m_chWhiteCheck >= 0) {
        TMove evasions[kReplyRoom];
        const uint8_t n = GenerateWhiteEvasions(node, evasions);
        for (uint8_t i = 0; i < n; ++i) {
            TChessboard& c = ChildOnNextRecord(node);
            TMove move = evasions[i];
            if (!MakeWhiteMove(c, move)) continue;
            if (c.m_chBlackCheck >= 0) {
                if (!BlackHasLegalMove(c)) return true;
                continue;
            }
            // The replies need a ply of their own and a mate in one after them.
            if (node.m_nPlies < 3 || move.IsNull() || !node.m_aBoard[move.to]) continue;
            const bool hits = KingDistance(move.to, king) <= 1 || IsLineCapture(node, c, move);
            if (hits && AllBlackRepliesAllowMateInOne(c)) return true;
        }
        return false;
    }
    if (SearchCheckingCandidates<CheckCandidateTest::MateByMoveMaker>(node)) return true;
    if (node.m_nPlies < 3) return false;
    for (int s = 0; s < 64; ++s) {
        if (!IsWhitePiece(node.m_aBoard[s])) continue;
        TMove captures[16];
        const uint8_t n = GenerateCapturesOfPiece(node, s, captures);
        for (uint8_t i = 0; i < n; ++i) {
            TChessboard& c = ChildOnNextRecord(node);
            TMove move = captures[i];
            if (!MakeWhiteMove(c, move)) continue;
            if (IsLineCapture(node, c, move) && AllBlackRepliesAllowMateInOne(c)) return true;
        }
    }
    return false;
}
