#include "chess/predicates/mates/black_defences.h"

#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "chess/predicates/heuristic_tests/cut_rule_predicates.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mobility/black_mobility.h"

uint8_t FindOnlyBlackDefence(TChessboard& node, TMove* out, int8_t excluded) {
    uint8_t flights;
    {
        TLiftedPiece king(node, node.BlackKingSquare());
        flights = CountBlackKingFlightSquares(node);
    }
    if (flights > (excluded >= 0 ? 2 : 1)) return 0;
    // In the order of GenerateBlackReplies, generated only as far as needed.
    TBlackReplyStream replies(node, TMove{});
    const int check = node.m_chBlackCheck;
    int defences = 0;
    for (TMove listed; replies.Next(listed);) {
        if (excluded >= 0 && listed.to == excluded) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = listed;
        const bool kingMove = node.m_aBoard[reply.from] == BK;
        const int8_t made = MakeBlackMove(child, reply, 0);
        if (made == 0) continue;
        if (made < 0) return 0;
        if (check != -1 && listed.to != check && !kingMove && IsMateInOne(child)) continue;
        if (out) *out = listed;
        if (++defences == 2) return 0;
    }
    if (defences == 1) return 1;
    return check != -1 ? 2 : 0;
}

bool FindOnlyRealBlackDefence(TChessboard& node, TMove* out) {
    if (node.m_nPlies == 0) return false; // no reply can be played
    TMove replies[248];
    const int n = GenerateBlackReplies(node, replies);
    int defences = 0;
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = replies[i];
        const int8_t made = MakeBlackMove(child, reply, 0);
        if (made == 0) continue;
        if (made < 0) return false;
        if (IsMateInOne(child)) continue;
        bool mated = false;
        if (child.m_nPlies >= 2 && child.m_nPlies <= 5) {
            mated = FindMateInTwoCached(child) != 0;
        } else if (child.m_nPlies > 5) {
            // A longer line is looked up as if five plies were left.
            TChessboard& shorter = ChildOnNextRecord(child);
            shorter.m_nPlies = 5;
            shorter.m_pPrev = &node;
            mated = FindMateInTwoCached(shorter) != 0;
        }
        if (mated || IsMovedBlackPieceEnPrise(child)) continue;
        if (out) *out = replies[i];
        if (++defences == 2) return false;
    }
    return defences == 1;
}

uint8_t CountBlackPiecesEscapingMateInOne(TChessboard& node) {
    if (node.WhiteToMove()) {
        TChessboard& passed = ChildOnNextRecord(node);
        MakeWhiteNullMove(passed);
        return CountBlackPiecesEscapingMateInOne(passed);
    }
    const TChessboard* parent = node.m_pPrev;
    const bool forcedPass =
        parent && node.m_LastMove.from == node.m_LastMove.to && parent->m_chWhiteCheck != -1;
    // Without a ply left no reply can be played and answered: only the legal
    // moves themselves can be asked.
    const bool listOnly = forcedPass || node.m_nPlies == 0;
    uint8_t mobile = 0;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackPiece(code) || (code & KIND_MASK) == PAWN) continue;
        bool escapes = forcedPass && s == parent->m_chWhiteCheck;
        if (!escapes) {
            TMove moves[32];
            const uint8_t n = FilterLegalBlackMoves(node, moves, GenerateBlackPieceMoves(node, s, moves));
            if (listOnly) {
                escapes = n != 0;
            } else {
                for (uint8_t i = 0; i < n && !escapes; ++i) {
                    TChessboard& child = ChildOnNextRecord(node);
                    TMove move = moves[i];
                    const int8_t made = MakeBlackMove(child, move, 0);
                    escapes = made < 0 || (made > 0 && !IsMateInOne(child));
                }
            }
        }
        if (escapes && ++mobile == 2) return 2;
    }
    return mobile;
}
