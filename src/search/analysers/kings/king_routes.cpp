#include "search/analysers/kings/king_routes.h"

#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/mates/control_requests.h"

bool SearchWhiteKingRoute(TChessboard& node, int pathLength, const uint8_t* path, int from, int to,
                          uint8_t* squareMap, uint8_t* route) {
    if (from < 0 || from > 63 || to < 0 || to > 63 || ControlRequestForThread(node)) return false;
    uint8_t parent[64];
    std::memset(parent, 255, sizeof parent);
    bool seen[64] = {};
    for (int i = 0; i < pathLength; ++i)
        if (path[i] < 64) seen[path[i]] = true;
    seen[from] = true;
    uint8_t queue[64];
    int head = 0, tail = 0;
    queue[tail++] = uint8_t(from);
    const int king = node.WhiteKingSquare();
    while (head < tail) {
        const int s = queue[head++];
        for (int dr = -1; dr <= 1; ++dr)
            for (int df = -1; df <= 1; ++df) {
                const int f = FileOf(s) + df, r = RankOf(s) + dr;
                if ((!df && !dr) || !OnBoard(f, r)) continue;
                const int t = SquareOf(f, r);
                if (seen[t]) continue;
                if (squareMap[t] == 255) {
                    const bool white = IsWhitePiece(node.m_aBoard[t]) && t != king;
                    squareMap[t] = white || IsSquareAttackedByBlackWithout(node, f, r, king) ? 1 : 0;
                }
                if (squareMap[t] == 1) continue;
                seen[t] = true;
                parent[t] = uint8_t(s);
                if (t == to) {
                    uint8_t reversed[64];
                    int n = 0;
                    for (int c = t; c != from; c = parent[c]) reversed[n++] = uint8_t(c);
                    std::memset(route, 255, 64);
                    for (int i = 0; i < n; ++i) route[i] = reversed[n - 1 - i];
                    return true;
                }
                queue[tail++] = uint8_t(t);
            }
    }
    return false;
}

bool DoesCaptureSecureKeySquare(TChessboard& node, int keySquare, const TMove& capture) {
    if (keySquare < 0 || keySquare > 63 || !node.m_pSearchData) return false;
    TChessboard& child = ChildOnNextRecord(node);
    TMove move = capture;
    if (!MakeWhiteMove(child, move)) return false;
    const int t = capture.to;
    if (t != keySquare && !IsSquareAttackedByWhite(child, FileOf(keySquare), RankOf(keySquare))) return false;
    uint8_t taker;
    if (FindBlackCapturer(child, FileOf(t), RankOf(t), taker)) return false;
    if (KingDistance(t, child.BlackKingSquare()) == 1 && !IsAttackedByWhite(child, FileOf(t), RankOf(t)))
        return false;
    // Black's answers: none may leave the key square without White's cover.
    TMove replies[256];
    const int n = GenerateBlackReplies(child, replies);
    const int kf = FileOf(keySquare), kr = RankOf(keySquare);
    return EveryMadeBlackMove(child, replies, n, [&](TChessboard& after, const TMove&) {
        return IsSquareAttackedByWhite(after, kf, kr) != 0;
    });
}
