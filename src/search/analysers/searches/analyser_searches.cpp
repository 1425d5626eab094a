#include "search/analysers/searches/analyser_searches.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/mates/black_defences.h"
#include "chess/predicates/mates/short_search_register.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "search/analysers/candidate/analyser_services.h"
#include "search/analysers/candidate/line_repetition.h"
#include "chess/board/piece_kinds.h"

namespace {

constexpr int kLines[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr int kJumps[8][2] = {{-1, -2}, {1, -2}, {-2, -1}, {2, -1}, {-2, 1}, {2, 1}, {-1, 2}, {1, 2}};

// The value rule of a capture by a piece worth `own` on `square`.
bool GainsOn(const TChessboard& node, int square, int own) {
    const uint8_t target = node.m_aBoard[square];
    if (PieceValue(target) > own) return true;
    uint8_t taker;
    return !FindBlackCapturer(node, FileOf(square), RankOf(square), taker) &&
           KingDistance(square, node.BlackKingSquare()) > 1;
}

// Moving along (df, dr) off `square` keeps the white king covered.
bool LineKeepsKingSafe(const TChessboard& node, int square, int df, int dr) {
    const int kf = node.m_chWhiteKingFile, kr = node.m_chWhiteKingRank;
    const int f = FileOf(square), r = RankOf(square);
    const int ddf = f - kf, ddr = r - kr;
    const bool aligned = ddf == 0 || ddr == 0 || ddf == ddr || ddf == -ddr;
    if (!aligned || (ddf == 0 && ddr == 0)) return true;
    const int sf = board_geometry::Sign(ddf), sr = board_geometry::Sign(ddr);
    if ((df == sf && dr == sr) || (df == -sf && dr == -sr)) return true; // stays on the pin line
    return !IsDiscoveredCheckLineToWhiteKing(node, f, r);
}

} // namespace

bool CanWhitePieceCaptureBlackFigure(TChessboard& node, int square) {
    if (square < 0 || square > 63) return false;
    const uint8_t code = node.m_aBoard[square];
    if (!IsWhitePiece(code)) return false;
    const bool sweeping = (node.m_nHeuristics & SH_SWEEPINGWHITEROOK) != 0;
    const int f = FileOf(square), r = RankOf(square);
    switch (code) {
    case WK: {
        TLiftedPiece king(node, square);
        for (const auto& d : kLines) {
            const int x = f + d[0], y = r + d[1];
            if (OnBoard(x, y) && IsBlackOfficer(node.At(x, y)) && !IsSquareAttackedByBlack(node, x, y))
                return true;
        }
        return false;
    }
    case WP:
        for (int dx = -1; dx <= 1; dx += 2) {
            const int x = f + dx, y = r + 1;
            if (OnBoard(x, y) && IsBlackOfficer(node.At(x, y)) && LineKeepsKingSafe(node, square, dx, 1))
                return true;
        }
        return false;
    case WN:
        if (sweeping) return false;
        for (const auto& d : kJumps) {
            const int x = f + d[0], y = r + d[1];
            if (OnBoard(x, y) && IsBlackOfficer(node.At(x, y)) && GainsOn(node, y * 8 + x, 3)) return true;
        }
        return false;
    default:
        break;
    }
    if (sweeping && code != WR) return false;
    const int own = PieceValue(code);
    for (int k = 0; k < 8; ++k) {
        const bool diagonal = k >= 4;
        if (diagonal ? !IsWhiteBishopOrQueen(code) : !IsWhiteRookOrQueen(code)) continue;
        if (!LineKeepsKingSafe(node, square, kLines[k][0], kLines[k][1])) continue;
        int x = f + kLines[k][0], y = r + kLines[k][1];
        while (OnBoard(x, y) && node.At(x, y) == EMPTY)
            x += kLines[k][0], y += kLines[k][1];
        if (!OnBoard(x, y)) continue;
        if (IsBlackOfficer(node.At(x, y)) && GainsOn(node, y * 8 + x, own)) return true;
    }
    return false;
}

bool SearchWhiteMovesRecursive(TChessboard& node, int excluded) {
    if (node.m_nPlies <= 1) return false;
    TMove moves[256];
    const int count = GenerateWhiteSearchMoves(node, moves);
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        const int check = child.m_chBlackCheck;
        if (check >= 0 && check < 64) {
            const int cf = FileOf(check), cr = RankOf(check);
            uint8_t taker;
            if (KingDistance(check, child.BlackKingSquare()) == 1 && !IsAttackedByWhite(child, cf, cr))
                continue;
            if (FindBlackCapturer(child, cf, cr, taker)) continue;
            // A pawn that has just made its double step, taken en passant.
            if (child.m_aBoard[check] == WP && move.to == move.from + 16) {
                bool taken = false;
                for (int dx = -1; dx <= 1 && !taken; dx += 2) {
                    const int x = cf + dx;
                    if (OnBoard(x, cr) && IsBlackPawnCode(child.At(x, cr))) // a blocked pawn takes too
                        taken = TestBlackMovePin(child, MakeMove4(cr * 8 + x, check - 8)) == 0;
                }
                if (taken) continue;
            }
        }
        TMove defence{};
        const uint8_t verdict = FindOnlyBlackDefence(child, &defence, int8_t(excluded));
        if (verdict == 2) return true;
        if (verdict == 0) continue;
        TChessboard& after = ChildOnNextRecord(child);
        if (MakeBlackMove(after, defence, 0) != 1) continue;
        // The forcing line's positions are the same only with both sides' castling rights alike.
        if (RepeatsEarlierPosition(after, ECastlingCompared::BothSides)) continue;
        if (SearchWhiteMovesRecursive(after, excluded)) return true;
    }
    return false;
}

uint8_t CountRooksBearingOnKingZone(const TChessboard& node) {
    uint8_t squares[10];
    int n = 0;
    if (node.m_bSlotsComplete) {
        for (int k = SLOT_R0; k <= SLOT_R1; ++k)
            if (node.m_aWhitePieceSquares[k] < 64 && node.m_aBoard[node.m_aWhitePieceSquares[k]] == WR)
                squares[n++] = node.m_aWhitePieceSquares[k];
    } else {
        for (int s = 0; s < 64 && n < 10; ++s)
            if (node.m_aBoard[s] == WR) squares[n++] = uint8_t(s);
    }
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    uint8_t count = 0;
    for (int i = 0; i < n; ++i) {
        const int f = FileOf(squares[i]), r = RankOf(squares[i]);
        auto fileOpen = [&] {
            // Strictly between the square next to the rook and the rank next to the king.
            const int step = kr > r ? 1 : -1;
            const int end = kr - step;
            for (int y = r + 2 * step; step > 0 ? y < end : y > end; y += step)
                if (node.At(f, y)) return false;
            return true;
        };
        auto rankOpen = [&] {
            const int step = kf > f ? 1 : -1;
            const int end = kf - step;
            for (int x = f + 2 * step; step > 0 ? x < end : x > end; x += step)
                if (node.At(x, r)) return false;
            return true;
        };
        const int df = board_geometry::Abs(f - kf), dr = board_geometry::Abs(r - kr);
        if (df <= 1 && (dr <= 2 || fileOpen()))
            ++count;
        else if (dr <= 1 && (df <= 2 || rankOpen()))
            ++count;
    }
    return count;
}

bool FindMateInTwoStoringMove(TChessboard& node) {
    TMove moves[256];
    const int count = GenerateWhiteSearchMoves(node, moves);
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        TMove replies[256];
        const int n = GenerateBlackReplies(child, replies);
        bool anyReply = false, refuted = false;
        for (int j = 0; j < n && !refuted; ++j) {
            TChessboard& grandchild = ChildOnNextRecord(child);
            TMove reply = replies[j];
            const int8_t made = MakeBlackMove(grandchild, reply, 0);
            if (made == 0) continue;
            anyReply = true;
            refuted = made < 0 || grandchild.m_nPlies == 0 || !IsMateInOne(grandchild);
        }
        if (refuted || (!anyReply && child.m_chBlackCheck == -1)) continue;
        found = true;
        node.m_pSearchData->m_MatingMove = moves[i];
    }
    if (node.m_nRootPlies > 9 && node.m_nPlies >= 3 && node.m_pProblem && MayStoreShortResult(node) &&
        IsRegisterSafeNode(node))
        StoreShortResult(node, 3, found);
    return found;
}
