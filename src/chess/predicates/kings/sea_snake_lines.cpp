#include "chess/predicates/kings/sea_snake_lines.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/checks/line_pin_tests.h"
#include "chess/predicates/mates/next_record_probes.h"
#include "chess/queries/square_finders.h"

#include "search/heuristics/kings/sea_snake_patterns.h" // Calls up: the sea-snake mate test after a virtual move.

namespace {

void Add(SquareList23& list, int square) {
    if (list.Count() < 23) list.Add(uint8_t(square));
}

// White's king moves, each followed by Black moving while White passes.
bool EveryKingMoveLeavesBlackAMove(TChessboard& node) {
    TMove moves[16];
    const uint8_t n = GenerateWhitePieceMoves(node, node.WhiteKingSquare(), moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (MakeWhiteMove(child, move) && !CanBlackMoveWhileWhitePasses(child)) return false;
    }
    return true;
}

// Black's capturers of the square (entries without marks).
int CountBlackCapturers(const TChessboard& node, int file, int rank, int& only) {
    uint8_t list[32];
    const uint8_t n = FindBlackAttackersOfSquare(node, file, rank, list);
    int count = 0;
    for (int i = 0; i < n; ++i)
        if (list[i] < 64) {
            only = list[i];
            ++count;
        }
    return count;
}

} // namespace

bool DoAllWhiteKingMovesLeaveBlackAMove(TChessboard& node) {
    if (node.m_nPlies < 2) return false;
    if (node.WhiteToMove()) {
        if (node.m_chWhiteCheck == -1 && !CanBlackMoveWhileWhitePasses(node)) return false;
        return EveryKingMoveLeavesBlackAMove(node);
    }
    if (node.m_chBlackCheck != -1) return false;
    TChessboard& child = ChildOnNextRecord(node);
    if (!MakeBlackNullMove(child)) return false;
    if (child.m_chWhiteCheck == -1 && !CanBlackMoveWhileWhitePasses(child)) return false;
    return EveryKingMoveLeavesBlackAMove(child);
}

uint8_t PickLeastValuableAttacker(const TChessboard& node, int count, const uint8_t* entries, int target) {
    uint8_t best = NO_SQUARE;
    int bestValue = 99;
    for (int i = 0; i < count; ++i) {
        const uint8_t e = entries[i];
        if (e & FOUND_XRAY) continue;
        const int s = e & FOUND_SQUARE_MASK;
        if ((e & FOUND_PINNED) && !CanPinnedPieceCaptureAlongLine(node, s, target)) continue;
        const int v = PieceValue(node.m_aBoard[s]);
        if (v < bestValue) {
            bestValue = v;
            best = uint8_t(s);
        }
    }
    return best;
}

bool IsSquareControlledAgainstBlack(TChessboard& node, int file, int rank, int guardFile, int guardRank,
                                    const SquareList23& watched) {
    uint8_t list[32];
    const uint8_t n = ListWhiteAttackersOfSquare2(node, file, rank, list);
    int cheapest = -1, cheapestValue = 99;
    for (int i = 0; i < n; ++i) {
        if (list[i] >= 64 || watched.Contains(list[i])) continue;
        const int v = PieceValue(node.m_aBoard[list[i]]);
        if (v < cheapestValue) {
            cheapestValue = v;
            cheapest = list[i];
        }
    }
    if (cheapest >= 0) {
        if (node.m_aBoard[cheapest] == WP &&
            (n > 1 || KingDistance(SquareOf(file, rank), node.BlackKingSquare()) != 1))
            return false;
        int only = -1;
        const int capturers = CountBlackCapturers(node, file, rank, only);
        if (capturers == 0 || (capturers == 1 && only == SquareOf(guardFile, guardRank))) return false;
    }
    return !TestMateAfterVirtualMove(node, guardFile, guardRank, file, rank);
}

bool IsSquareCoveredByLeastValuableAttacker(TChessboard& node, int file, int rank, int guardFile, int guardRank,
                                            uint8_t& single, SquareList23& list) {
    uint8_t attackers[32];
    const uint8_t n = ListWhiteAttackersOfSquare2(node, file, rank, attackers);
    const uint8_t picked = PickLeastValuableAttacker(node, n, attackers, SquareOf(guardFile, guardRank));
    if (picked != NO_SQUARE) {
        if (node.m_aBoard[picked] == WP) {
            Add(list, picked);
            single = 0;
            return false;
        }
        single = n == 1 ? 1 : 0; // a battery behind the attacker is a second one
        int only = -1;
        const int capturers = CountBlackCapturers(node, file, rank, only);
        if (capturers == 0) {
            Add(list, picked);
            return false;
        }
        if (capturers == 1 && only == SquareOf(guardFile, guardRank)) return false;
    }
    return !TestMateAfterVirtualMove(node, guardFile, guardRank, file, rank);
}

bool IsLineOpenToWhiteMajor(TChessboard& node, int file, int rank, int targetFile, int targetRank, uint8_t& single,
                            SquareList23& list) {
    static constexpr int kDirections[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    const int target = SquareOf(targetFile, targetRank);
    for (const auto& d : kDirections) {
        for (int f = file + d[0], r = rank + d[1]; OnBoard(f, r); f += d[0], r += d[1]) {
            const int s = SquareOf(f, r);
            const uint8_t code = node.m_aBoard[s];
            if (IsBlackPiece(code)) break;
            if (code == EMPTY && KingDistance(s, target) <= 1) continue;
            if (IsWhitePiece(code) && (code & ROOK)) return true;
            if (IsSquareCoveredByLeastValuableAttacker(node, f, r, targetFile, targetRank, single, list)) return true;
            if (code != EMPTY) break;
        }
    }
    return false;
}

bool TestSquareListAgainstLines(TChessboard& node, int file, int rank, SquareList23& squares,
                                const SquareList23& watched, SquareList23& spoilers, const SquareList64& ignored) {
    Add(squares, SquareOf(file, rank));
    uint8_t single = 0;
    if (IsLineOpenToWhiteMajor(node, file, rank, file, rank, single, spoilers)) return false;
    static constexpr int kNeighbours[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    for (const auto& d : kNeighbours) {
        const int f = file + d[0], r = rank + d[1];
        if (!OnBoard(f, r)) continue;
        const uint8_t code = node.At(f, r);
        if (IsWhitePiece(code)) {
            if (IsSquareHeldByBlack(node, f, r, watched, spoilers, ignored)) return false;
        } else if (code == EMPTY && IsSquareControlledAgainstBlack(node, f, r, file, rank, watched)) {
            Add(squares, SquareOf(f, r));
            if (IsLineOpenToWhiteMajor(node, f, r, file, rank, single, spoilers)) return false;
        }
    }
    return true;
}

bool TestLinesThroughSquare(TChessboard& node, int file, int rank, SquareList23& squares,
                            const SquareList23& watched) {
    const int v = IsSquareControlledAgainstBlack(node, file, rank, file, rank, watched) ? 1 : 0;
    SquareList64 work{};
    work.Add(uint8_t(SquareOf(file, rank)));
    bool fileScanned[8] = {}, rankScanned[8] = {};
    int foundFile = -1, foundRank = -1;
    for (int i = 0; i < work.Count(); ++i) {
        const int s = work[i];
        const int sf = FileOf(s), sr = RankOf(s);
        for (int scan = 0; scan < 2; ++scan) {
            const bool fileScan = scan == 0;
            if (fileScan ? fileScanned[sf] : rankScanned[sr]) continue;
            (fileScan ? fileScanned[sf] : rankScanned[sr]) = true;
            int found = 0;
            for (int dir = -1; dir <= 1; dir += 2) {
                const int df = fileScan ? 0 : dir, dr = fileScan ? dir : 0;
                for (int f = sf + df, r = sr + dr; OnBoard(f, r); f += df, r += dr) {
                    const uint8_t code = node.At(f, r);
                    if (IsBlackPiece(code)) break;
                    if (IsSquareControlledAgainstBlack(node, f, r, file, rank, watched)) {
                        Add(squares, SquareOf(f, r));
                        if (work.Count() < 64) work.Add(uint8_t(SquareOf(f, r)));
                        ++found;
                        int& noted = fileScan ? foundFile : foundRank;
                        const int line = fileScan ? f : r;
                        if (noted >= 0 && noted != line) return false;
                        noted = line;
                    }
                    if (code != EMPTY) break;
                }
            }
            if (v + found > 2) return false;
        }
    }
    return true;
}
