#include "search/analysers/shut_in_pieces.h"

#include <cstring>

#include "chess/predicates/boardtests_interim.h"
#include "chess/queries/shut_in_pieces.h"

namespace {

bool Held(const TChessboard& node, int f, int r) { return IsSquareHeldByBlackPawn(node, f, r); }

bool OnEdge(int f, int r) { return f == 0 || f == 7 || r == 0 || r == 7; }

// A bounce off an edge square leads to a second test from there; that test
// never qualifies for another bounce, and a deeper one is refused outright.
bool BishopShutIn(TChessboard& node, int s, int depth) {
    const uint8_t* a = node.m_aBoard;
    const int sf = FileOf(s), sr = RankOf(s);
    for (int dx = -1; dx <= 1; dx += 2)
        for (int dy = -1; dy <= 1; dy += 2) {
            const int nf = sf + dx, nr = sr + dy;
            if (!OnBoard(nf, nr)) continue;
            const int n = nr * 8 + nf;
            if (Held(node, nf, nr)) {
                if (a[n]) continue;
                for (int f = nf + dx, r = nr + dy; OnBoard(f, r); f += dx, r += dy) {
                    const uint8_t code = a[r * 8 + f];
                    if (Held(node, f, r)) {
                        if (code) break;
                        continue;
                    }
                    if (IsWhitePiece(code) && !TestWhitePieceStuck(node, f, r)) break;
                    return false;
                }
                continue;
            }
            const bool fileEdge = nf == 0 || nf == 7, rankEdge = nr == 0 || nr == 7;
            if (fileEdge && rankEdge) continue;
            if (!fileEdge && !rankEdge) return false;
            const int rf = fileEdge ? sf : nf + dx, rr = fileEdge ? nr + dy : sr;
            if (Held(node, rf, rr)) continue;
            if (!OnEdge(rf, rr) || depth > 0) return false;

            // Move the bishop to n and ask again from there.
            const uint8_t bishop = a[s], onN = a[n];
            node.m_aBoard[s] = EMPTY;
            RemoveFromCounts(node, s, bishop);
            if (onN) {
                node.m_aBoard[n] = EMPTY;
                RemoveFromCounts(node, n, onN);
            }
            PutPiece(node, n, bishop);
            const bool shut = BishopShutIn(node, n, depth + 1);
            node.m_aBoard[n] = EMPTY;
            RemoveFromCounts(node, n, bishop);
            PutPiece(node, s, bishop);
            if (onN) PutPiece(node, n, onN);
            if (!shut) return false;
        }
    return true;
}

} // namespace

bool IsWhiteBishopShutIn(TChessboard& node, int square) {
    if (unsigned(square) > 63 || node.m_aBoard[square] != WB) return false;
    uint8_t slots[sizeof node.m_aWhitePieceSquares];
    std::memcpy(slots, node.m_aWhitePieceSquares, sizeof slots);
    const bool shut = BishopShutIn(node, square, 0);
    // Lifting and putting back can swap a pair of slots; keep them as they were.
    std::memcpy(node.m_aWhitePieceSquares, slots, sizeof slots);
    return shut;
}

uint8_t ListShutInWhitePieces(TChessboard& node, uint8_t* out) {
    uint8_t count = 0;
    for (int s = 0; s < 64; ++s) {
        bool shut = false;
        switch (node.m_aBoard[s]) {
        case WB: shut = IsWhiteBishopShutIn(node, s); break;
        case WR: shut = IsWhiteRookShutInByBlackPawns(node, s); break;
        case WQ: shut = IsWhiteQueenShutIn(node, s); break;
        case WN: shut = AllKnightSquaresHeldByBlackPawns(node, s); break;
        default: break;
        }
        if (!shut) continue;
        if (out && count < 15) out[count] = uint8_t(s);
        ++count;
    }
    return count;
}
