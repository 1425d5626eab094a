#include "search/ordering/frame_board_tests.h"

#include <algorithm>
#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/nullmove.h"
#include "chess/board/officer_counts.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/forcing/pass_chain.h"
#include "chess/predicates/kings/king_area.h"
#include "chess/predicates/kings/king_zone.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "chess/predicates/mobility/cover_mobility.h"
#include "chess/predicates/mobility/shut_in_pieces.h"
#include "chess/queries/black_pieces_to_square.h"
#include "chess/queries/reach_lines.h"
#include "chess/queries/square_geometry.h"
#include "search/analysers/searches/queen_manoeuvre.h"
#include "search/heuristics/mobility/ordering_predicates.h"
#include "search/heuristics/relaxation_predicates.h"
#include "search/probes/pawn_race_tests.h"
#include "search/seasnake/generator/pendulum_approach.h"

namespace {

using board_geometry::Sign;


// From the black king towards `key` and on to the edge: the white men before
// the blocker are passed over, the first black man must be one of the two
// blocker codes, and the first white `behind` after it is the answer.
uint8_t WalkBattery(const TChessboard& b, int key, uint8_t blocker1, uint8_t blocker2, uint8_t behind) {
    const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    const int df = Sign(FileOf(key) - kf), dr = Sign(RankOf(key) - kr);
    bool blocked = false;
    for (int f = kf + df, r = kr + dr; OnBoard(f, r); f += df, r += dr) {
        const uint8_t c = b.At(f, r);
        if (!blocked) {
            if (c == EMPTY || IsWhitePiece(c)) continue;
            if (c != blocker1 && c != blocker2) return NO_SQUARE;
            blocked = true;
            continue;
        }
        if (c == behind) return uint8_t(SquareOf(f, r));
    }
    return NO_SQUARE;
}

// A square next to the black king that holds no black man and that White does not attack.
bool IsFreeForBlackKing(const TChessboard& b, int f, int r) {
    const uint8_t c = b.At(f, r);
    return !(IsBlackPiece(c)) && !IsAttackedByWhite(b, f, r);
}

} // namespace

void FindKeyWhiteFigure(const TChessboard& node, uint8_t* out) {
    out[0] = NO_SQUARE;
    out[1] = 0;
    const TSearchData* sd = node.m_pSearchData;
    if (!sd) return;
    const int key = sd->m_nKeyWhiteFigureSquare;
    if (key > 63 || key == node.BlackKingSquare()) return;
    const bool onLine = sd->m_bKeyFigureOnLine != 0;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    const int df = FileOf(key) - kf, dr = RankOf(key) - kr;
    const bool sameFile = df == 0, sameRank = dr == 0;
    const bool diagonal = std::abs(df) == std::abs(dr);
    if (diagonal && !onLine) {
        out[0] = WalkBattery(node, key, BR, BN, WB);
        return;
    }
    if (!sameFile && !sameRank && !diagonal && onLine) {
        const TMove& last = node.m_LastMove;
        if (node.m_aBoard[key] != WR || last.from == last.to || last.to > 63 || last.from > 63) return;
        if (node.m_aBoard[last.to] != BK) return;
        if (FileOf(last.from) != FileOf(key) && RankOf(last.from) != RankOf(key)) return;
        TMove found[1];
        // The pass-chain test plays on the next stack records only and
        // restores them; the node itself is left as it was.
        if (FindShuffleForcingCheck(const_cast<TChessboard&>(node), found)) {
            out[0] = uint8_t(key);
            out[1] = 1;
        }
        return;
    }
    if ((sameFile || sameRank) && onLine) out[0] = WalkBattery(node, key, BN, BB, WR);
}

uint8_t LocateKeyWhiteFigure(TChessboard& node) {
    uint8_t key[2] = {NO_SQUARE, 0};
    if (node.m_nHeuristics & SH_KEYWHITEFIGURE) FindKeyWhiteFigure(node, key);
    TSearchData* sd = node.m_pSearchData;
    if (sd && sd->m_nKeyWhiteFigureSquare < 128) sd->m_nKeyWhiteFigureSquare3 = key[0];
    return key[0];
}

uint8_t FindWhiteBishopSquare(const TChessboard& node) {
    if (node.m_aPieceCounts[CNT_WB] == 0) return NO_SQUARE;
    if (node.m_bSlotsComplete) return node.m_aWhitePieceSquares[SLOT_B0];
    for (int sq = 0; sq < 64; ++sq)
        if (node.m_aBoard[sq] == WB) return uint8_t(sq);
    return NO_SQUARE;
}

uint8_t FindMostValuableFigureSquare(const TChessboard& node) {
    if (!(node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) || !node.m_pSearchData) return NO_SQUARE;
    const int count = std::min<int>(node.m_pSearchData->m_nUnblockFigures, 8);
    uint8_t best = NO_SQUARE;
    int bestValue = -1;
    for (int i = 0; i < count; ++i) {
        const uint8_t sq = node.m_aFigureSquares[i];
        if (sq & 0x80 || sq > 63) continue;
        int value = 0;
        switch (node.m_aBoard[sq] & KIND_MASK) {
        case KING: value = 10; break;
        case PAWN: value = 1; break;
        case BISHOP: value = 3; break;
        case ROOK: value = 5; break;
        case QUEEN: value = 9; break;
        case KNIGHT: value = 3; break;
        default: break;
        }
        if (value > bestValue) {
            bestValue = value;
            best = sq;
        }
    }
    return best;
}

int GetPawnCatchMode(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    const int whitePieces = WhiteOfficers(node);
    if (n[CNT_BP] == 0 || BlackOfficers(node) != 0 || whitePieces > 2) return 0;
    if (whitePieces == 2 && n[CNT_WR] + n[CNT_WQ] != 0) return 0;
    bool runner = false;
    for (int sq = 0; sq < 64 && !runner; ++sq) {
        if (node.m_aBoard[sq] != WP) continue;
        const int r = RankOf(sq);
        if (!HasBlackPawnInFrontSpan(node, FileOf(sq), r) && node.m_nPlies / 2 + 1 >= 7 - r) runner = true;
    }
    const int bk = node.BlackKingSquare(), kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    int limit = 0;
    if (n[CNT_WQ] != 0 || (n[CNT_WP] >= 3 && CountWhitePawnsNearBlackKing(node) >= 3)) {
        limit = 1;
    } else if (whitePieces == 2 && KingDistance(node.WhiteKingSquare(), bk) == 2 && kr >= 1 &&
               HasWhitePawnInArea(node, std::max(kf - 1, 0), std::max(kr - 2, 0), std::min(kf + 1, 7), kr - 1) &&
               CountWhiteGuardsAroundBlackKing(node) > 1) {
        limit = 1;
    }
    int free = 0;
    for (int f = kf - 1; f <= kf + 1 && free <= limit; ++f)
        for (int r = kr - 1; r <= kr + 1 && free <= limit; ++r)
            if ((f != kf || r != kr) && OnBoard(f, r) && IsFreeForBlackKing(node, f, r)) ++free;
    const bool advanced = FindAdvancedBlackPawn(node) != NO_SQUARE;
    if (runner) return free > limit && advanced ? -1 : 0;
    const bool offEdge = kf > 0 && kf < 7 && kr > 0 && kr < 7;
    const bool loneWhitePiece = n[CNT_WP] == 0 && whitePieces == 1 && offEdge;
    return (free > limit || loneWhitePiece) && advanced ? 1 : 0;
}

bool CaptureLeadsToPawnRace(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if (BlackOfficers(node) != 1) return false;
    const int heavy = n[CNT_WR] + n[CNT_WQ], minor = n[CNT_WB] + n[CNT_WN];
    if (!((heavy == 1 && minor == 0) || (heavy == 0 && minor == 2))) return false;
    int target = -1;
    for (int sq = 0; sq < 64 && target < 0; ++sq)
        if (IsBlackOfficer(node.m_aBoard[sq])) target = sq;
    if (target < 0) return false;
    uint8_t takers[16];
    const uint8_t k = FindWhiteCapturesOnSquare(node, FileOf(target), RankOf(target), takers);
    for (int i = 0; i < k; ++i) {
        const int from = takers[i] & 63;
        const bool promotes = node.m_aBoard[from] == WP && RankOf(target) == 7;
        TMove capture = MakeMove4(from, target, promotes ? QUEEN : 0);
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeWhiteMove(child, capture)) continue;
        if (GetPawnCatchMode(child) > 0) return true;
    }
    return false;
}

bool IsRookAgainstSplitPawns(const TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_WP] != 1 || n[CNT_WR] != 1 || n[CNT_WQ] + n[CNT_WB] + n[CNT_WN] != 0) return false;
    if (BlackOfficers(node) != 0) return false;
    uint8_t rook = node.m_bSlotsComplete ? node.m_aWhitePieceSquares[SLOT_R0] : NO_SQUARE;
    if (!node.m_bSlotsComplete)
        for (int sq = 0; sq < 64 && rook == NO_SQUARE; ++sq)
            if (node.m_aBoard[sq] == WR) rook = uint8_t(sq);
    if (rook > 63 || RankOf(rook) != 0) return false;
    for (int f = FileOf(rook) - 1; f <= FileOf(rook) + 1; f += 2)
        if (OnBoard(f, 1) && IsBlackPawnCode(node.At(f, 1)) && !IsDiscoveredCheckLine(node, f, 1)) return false;
    if (KingDistance(rook, node.BlackKingSquare()) <= 1) return false;
    int advanced = 0, low = 0;
    bool files[8] = {};
    for (int sq = 0; sq < 64; ++sq) {
        if (!IsBlackPawnCode(node.m_aBoard[sq])) continue;
        files[FileOf(sq)] = true;
        if (RankOf(sq) >= 1 && RankOf(sq) <= 6) {
            ++advanced;
            if (sq < 17) ++low;
        }
    }
    for (int f = 0; f < 7; ++f)
        if (files[f] && files[f + 1]) return false;
    return advanced >= 2 && low >= 2;
}

bool AreBlackPawnsHarmless(TChessboard& node) {
    if (HasMobileBlackPiece(node)) return false;
    const int queenFile = FileOf(node.m_aWhitePieceSquares[SLOT_Q]);
    bool seen[8] = {}, accepted[8] = {};
    for (int sq = 8; sq < 56; ++sq) {
        const int f = FileOf(sq), r = RankOf(sq);
        if (!IsBlackPawnCode(node.m_aBoard[sq]) || seen[f]) continue;
        seen[f] = true;
        if ((f > 0 && accepted[f - 1]) || (f < 7 && accepted[f + 1])) return false;
        const uint8_t front = node.m_aBoard[sq - 8];
        if (IsBlackPiece(front) || front == WK) continue;
        const int d = std::abs(f - queenFile);
        if (d < 2 || std::abs(f - node.m_chWhiteKingFile) == 1 || r < 7 - d) return false;
        accepted[f] = true;
    }
    return true;
}

bool IsLockedPosition(const TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_BP] == 0 || n[CNT_WR] + n[CNT_WQ] + n[CNT_BR] + n[CNT_BQ] != 0) return false;
    // The first man above (f, r) on the file, the white king passed over, is a black pawn.
    auto blackPawnAbove = [&](int f, int r) {
        for (int rr = r + 1; rr < 8; ++rr) {
            const uint8_t c = node.At(f, rr);
            if (c == EMPTY || c == WK) continue;
            return IsBlackPawnCode(c);
        }
        return false;
    };
    static constexpr int kJumps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    static constexpr int kDiagonals[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    for (int sq = 0; sq < 64; ++sq) {
        const uint8_t c = node.m_aBoard[sq];
        const int f = FileOf(sq), r = RankOf(sq);
        if (c == WP) {
            if (r == 7) return false;
            const uint8_t front = node.At(f, r + 1);
            if (front == EMPTY || front == WK) return false;
            for (int df = -1; df <= 1; df += 2)
                if (OnBoard(f + df, r + 1) && IsBlackPiece(node.At(f + df, r + 1))) return false;
        } else if (c == WN || c == WB) {
            if (blackPawnAbove(f, r)) continue;
            if (c == WN) {
                for (const auto& j : kJumps)
                    if (OnBoard(f + j[0], r + j[1]) && node.At(f + j[0], r + j[1]) != WP) return false;
            } else {
                for (const auto& d : kDiagonals)
                    if (OnBoard(f + d[0], r + d[1]) && node.At(f + d[0], r + d[1]) != WP) return false;
            }
        } else if (c == BN) {
            if (!IsKnightSquareBlockedByBlack(node, f, r)) return false;
        } else if (c == BB) {
            for (const auto& d : kDiagonals) {
                if (!OnBoard(f + d[0], r + d[1])) continue;
                const uint8_t x = node.At(f + d[0], r + d[1]);
                if (!IsBlackPiece(x) || x == BK) return false;
            }
        }
    }
    const int wk = node.WhiteKingSquare(), bk = node.BlackKingSquare();
    if (KingDistance(wk, bk) == 2) {
        SquareList23 between{};
        ListCommonNeighbourSquares(wk, bk, between);
        for (int i = 0; i < between.Count(); ++i) {
            const int s = between[i];
            uint8_t taker = 0;
            if (!IsBlackPiece(node.m_aBoard[s]) && !FindWhiteCapturer(node, FileOf(s), RankOf(s), taker))
                return false;
        }
    }
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    int freeSquares = 0, free = -1;
    for (int f = kf - 1; f <= kf + 1; ++f)
        for (int r = kr - 1; r <= kr + 1; ++r)
            if ((f != kf || r != kr) && OnBoard(f, r) && IsFreeForBlackKing(node, f, r)) {
                ++freeSquares;
                free = SquareOf(f, r);
            }
    if (freeSquares != 1) return false;
    for (int f = FileOf(free) - 1; f <= FileOf(free) + 1; ++f)
        for (int r = RankOf(free) - 1; r <= RankOf(free) + 1; ++r) {
            if (!OnBoard(f, r) || SquareOf(f, r) == free || SquareOf(f, r) == bk) continue;
            if (!IsBlackPiece(node.At(f, r)) && !IsAttackedByWhite(node, f, r)) return false;
        }
    return HasWhiteKingFlightSquare(node) != 0;
}

uint8_t FindAdvancedBlackPawn(const TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    for (int sq = 8; sq < 32; ++sq) {
        if (!IsBlackPawnCode(node.m_aBoard[sq])) continue;
        const int f = FileOf(sq), r = RankOf(sq);
        const bool onKingLine = r == kr || std::abs(f - kf) == std::abs(r - kr);
        if (f >= 1 && f <= 6 && f != kf && onKingLine && IsDiscoveredCheckLine(node, f, r)) continue;
        if (IsBlackPawnPathClear(node, f, r - 1)) return uint8_t(sq);
        for (int df = -1; df <= 1; df += 2) {
            const int tf = f + df;
            if (!OnBoard(tf, r - 1) || node.At(tf, r - 1) != WP) continue;
            if (IsBlackPawnPathClear(node, tf, r - 1) && !IsAttackedByWhite(node, tf, r - 1)) return uint8_t(sq);
        }
    }
    return NO_SQUARE;
}

uint8_t FindRunawayBlackPawn(const TChessboard& node) {
    uint8_t candidate = NO_SQUARE;
    for (int sq = 8; sq < 32; ++sq) {
        if (!IsBlackPawnCode(node.m_aBoard[sq])) continue;
        const int f = FileOf(sq), r = RankOf(sq);
        const uint8_t front = node.m_aBoard[sq - 8];
        if (front == WQ) return NO_SQUARE;
        if (IsWhitePiece(front)) continue;
        if (candidate != NO_SQUARE && r > RankOf(candidate)) break;
        if (!HasWhitePawnInArea(node, std::max(f - 1, 0), 0, std::min(f + 1, 7), r - 1)) {
            if (KingDistance(node.WhiteKingSquare(), sq) > r + 1) {
                if (IsSquareAttackedByBlack(node, f, r - 1)) return NO_SQUARE;
                if (candidate == NO_SQUARE) candidate = uint8_t(sq);
            }
        } else {
            for (int df = -1; df <= 1; df += 2)
                if (OnBoard(f + df, r - 1) && node.At(f + df, r - 1) == WP) return NO_SQUARE;
        }
    }
    return candidate;
}

bool BlackPawnWinsRace(TChessboard& node, int square) {
    if (square < 0 || square > 63) return false;
    const int r = RankOf(square);
    const bool whitePieces = WhiteOfficers(node) != 0;
    for (int sq = (7 - r) * 8; sq < 64; ++sq) {
        if (node.m_aBoard[sq] != WP) continue;
        const int pf = FileOf(sq), pr = RankOf(sq);
        if (!IsUnstoppablePassedPawn(node, pf, pr)) continue;
        if (pr > 7 - r) return false;
        int next = -1;
        for (int df = -1; df <= 1 && next < 0; df += 2)
            if (OnBoard(pf + df, pr + 1) && IsBlackPiece(node.At(pf + df, pr + 1))) next = SquareOf(pf + df, pr + 1);
        if (next < 0 && pr < 7 && node.At(pf, pr + 1) == EMPTY) next = SquareOf(pf, pr + 1);
        if (next >= 0 && CanRunawayBlackPawnStop(node, sq, next)) return false;
        if (whitePieces && pr >= 7 - r && CanWhitePieceReachPawnPath(node, square)) return false;
    }
    return true;
}

bool IsBlackPawnPathClear(const TChessboard& node, int file, int rank) {
    if (!OnBoard(file, rank)) return false;
    for (int f = file - 1; f <= file + 1; ++f) {
        if (f < 0 || f > 7) continue;
        for (int r = 0; r < rank; ++r) {
            const uint8_t c = node.At(f, r);
            if (c == WK || c == WP) return false;
        }
    }
    const int king = node.WhiteKingSquare();
    // The shut-in tests lift pieces and put them back; they are listed once,
    // only when a white piece covers the path.
    uint8_t shutIn[16];
    int shutInCount = -1;
    for (int r = rank; r >= 0; --r) {
        if (IsWhitePiece(node.At(file, r)) || KingDistance(king, SquareOf(file, r)) <= 1) return false;
        uint8_t guards[2 * kMaxMenPerSide];
        const uint8_t n = ListWhiteAttackersOfSquare2(node, file, r, guards);
        for (uint8_t i = 0; i < n; ++i) {
            if (guards[i] & FOUND_XRAY) continue;
            const int g = guards[i] & FOUND_SQUARE_MASK;
            const uint8_t code = node.m_aBoard[g];
            if (code == WK || code == WP) return false;
            if (shutInCount < 0)
                shutInCount = std::min<int>(ListShutInWhitePieces(const_cast<TChessboard&>(node), shutIn), 16);
            bool stuck = false;
            for (int k = 0; k < shutInCount && !stuck; ++k)
                stuck = shutIn[k] == g;
            if (!stuck) return false;
        }
    }
    return true;
}

uint8_t ListBlackMovesTo(TChessboard& node, int file, int rank, TMove* out, uint8_t skip) {
    if (!OnBoard(file, rank)) return 0;
    const int target = SquareOf(file, rank);
    uint8_t n = 0;
    for (int sq = 0; sq < 64 && n < 64; ++sq) {
        const uint8_t c = node.m_aBoard[sq];
        if (!IsBlackPiece(c) || sq == skip || sq == target) continue;
        if (c != BK && IsPinnedAgainstBlackKing(node, FileOf(sq), RankOf(sq))) continue;
        TMove moves[64];
        const uint8_t k = GenerateBlackPieceMoves(node, sq, moves);
        for (uint8_t i = 0; i < k && n < 64; ++i)
            if (moves[i].to == target) out[n++] = moves[i];
        // A piece that bears on the square already does not approach it.
        if (PieceAttacksSquare(node, target, sq)) continue;
        TMove toward[kTowardMovesRoom];
        const uint8_t t = GenerateBlackMovesTowardSquare(node, sq, target, toward);
        for (uint8_t i = 0; i < t && n < 64; ++i)
            if (toward[i].to != target) out[n++] = toward[i];
    }
    return n;
}

void CollectRemoteKingSquares(TChessboard& node) {
    TSearchData* sd = node.m_pSearchData;
    if (!sd) return;
    sd->m_RouteExcludedSquares.Clear();
    if (node.m_nPlies < 17 || node.m_aPieceCounts[CNT_WQ] == 0 || node.m_chWhiteCheck != -1) return;
    TChessboard& pass = ChildOnNextRecord(node);
    MakeWhiteNullMove(pass);
    TMove kingMoves[16];
    uint8_t k = GenerateBlackPieceMoves(pass, pass.BlackKingSquare(), kingMoves);
    k = FilterLegalBlackMoves(pass, kingMoves, k);
    if (k != 1) return;
    TChessboard& after = ChildOnNextRecord(pass);
    if (MakeBlackMove(after, kingMoves[0], 0) <= 0) return;
    TMoveVector tree;
    if (!FindMateWithMoveVector(after, 11, tree, node.m_aBoard, true)) return;
    SquareList64 found{};
    CollectRemoteKingLineSquares(after, tree, found);
    for (int i = 0; i < found.Count(); ++i)
        sd->m_RouteExcludedSquares.Add(found[i]);
}

void CollectRemoteKingLineSquares(TChessboard& position, const TMoveVector& level, SquareList64& list) {
    for (const TMoveVectorEntry& entry : level) {
        const bool white = position.WhiteToMove();
        TChessboard& next = ChildOnNextRecord(position);
        TMove move = entry.m_Move;
        if (move.from == move.to) {
            if (white ? position.m_chWhiteCheck != -1 : position.m_chBlackCheck != -1) continue;
            if (white) {
                MakeWhiteNullMove(next);
            } else if (!MakeBlackNullMove(next)) {
                continue;
            }
        } else if (white ? !MakeWhiteMove(next, move) : MakeBlackMove(next, move, 0) <= 0) {
            continue;
        }
        if (white && next.m_chBlackCheck == -1) {
            const int bk = next.BlackKingSquare();
            for (int j = 0; j < 64; ++j) {
                if (j == bk || list.Contains(uint8_t(j))) continue;
                const int jf = FileOf(j), jr = RankOf(j);
                // A black man that may come: anything but a pawn, or a pawn near its king.
                auto mayCome = [&](int from) {
                    return !IsBlackPawnCode(next.m_aBoard[from]) || KingDistance(from, bk) <= 2;
                };
                bool listed = false;
                uint8_t pieces[16];
                const uint8_t np = FindBlackPiecesThatCanGoTo(next, jf, jr, pieces);
                for (int i = 0; i < np && !listed; ++i)
                    if (!(pieces[i] & XRAY_ENTRY) && pieces[i] < 64 && mayCome(pieces[i])) listed = true;
                if (!listed && KingDistance(j, bk) > 3) {
                    TMove moves[64];
                    const uint8_t nm = ListBlackMovesTo(next, jf, jr, moves, NO_SQUARE);
                    for (int i = 0; i < nm && !listed; ++i)
                        if (mayCome(moves[i].from)) listed = true;
                }
                if (listed) list.Add(uint8_t(j));
            }
        }
        CollectRemoteKingLineSquares(next, entry.m_vAnswers, list);
    }
}

TTablebaseAnswerCount AnswerCountFromTablebase(const TChessboard& node, TMove* moves, int count,
                                               const TTablebaseValueMap& answer) {
    // Each move of the list gets the class of its answer entry: 1 mate in
    // time, 2 won at an unknown distance, 3 slow or drawn, 0 not rated.
    // Entries naming moves the list lacks are never counted.
    const int plies = node.m_nPlies;
    auto classOf = [&](const TMove& move) {
        for (const auto& [key, entries] : answer) {
            if (key < 0) continue;
            for (const TMove& e : entries) {
                if (!IsSameMove(e, move)) continue;
                if (key > 0 && key <= plies) return 1;
                if (key == TB_WON_UNKNOWN) return 2;
                return 3;
            }
        }
        return 0;
    };
    uint8_t classes[256];
    const int n = std::clamp(count, 0, 256);
    bool mateInTime = false, wonUnknown = false;
    for (int i = 0; i < n; ++i) {
        classes[i] = uint8_t(classOf(moves[i]));
        mateInTime |= classes[i] == 1;
        wonUnknown |= classes[i] == 2;
    }
    const bool winning = mateInTime || wonUnknown;
    int kept = 0, mating = 0;
    for (int i = 0; i < n; ++i) {
        const bool keep = winning ? (classes[i] == 1 || classes[i] == 2) : classes[i] != 3;
        if (!keep) continue;
        classes[kept] = classes[i];
        moves[kept++] = moves[i];
        mating += classes[i] == 1;
    }
    if (mateInTime && wonUnknown) {
        // Mates in time first, each group in its order.
        TMove sorted[256];
        int m = 0;
        for (int pass = 1; pass <= 2; ++pass)
            for (int i = 0; i < kept; ++i)
                if (classes[i] == pass) sorted[m++] = moves[i];
        std::copy(sorted, sorted + m, moves);
    }
    return {kept, mating};
}
