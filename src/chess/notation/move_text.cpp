#include "chess/notation/move_text.h"

#include <atomic>
#include <cctype>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/board/texts.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"

namespace {

std::atomic<TRedoListSaveHook> g_pfnSaveRedoLists{nullptr};
std::atomic<TMoveTextCallback> g_pfnConsumeRedoMove{nullptr};

using board_geometry::Abs;
using board_geometry::Sign;

bool IsLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool IsFileLetter(char c) {
    return c >= 'a' && c <= 'h';
}
bool IsRankDigit(char c) {
    return c >= '1' && c <= '8';
}

[[noreturn]] void Refuse(const char* text) {
    throw ChessException(text);
}

uint8_t ColourToMove(const TChessboard& node) {
    return node.WhiteToMove() ? WHITE : BLACK;
}

// The move on a fresh copy of the node in its next stack record, with the
// replay form of the side's move-maker: its answer, 0 refused, 1 made, and
// for Black -1 made though White can no longer win (a legal move all the same).
int PlayReplay(TChessboard& node, TMove move) {
    TChessboard& child = ChildOnNextRecord(node);
    if (node.WhiteToMove()) return MakeWhiteMove<false>(child, move) ? 1 : 0;
    return MakeBlackMove<false>(child, move, 0);
}

// Every square strictly between from and to on their common line is empty;
// true when they share no line.
bool WayIsFree(const TChessboard& node, int from, int to) {
    int df = (to & 7) - (from & 7), dr = (to >> 3) - (from >> 3);
    if (df != 0 && dr != 0 && Abs(df) != Abs(dr)) return true;
    return board_geometry::LineIsClear(node.m_aBoard, from, to);
}

bool OnEnemyDoubleStep(const TChessboard& node, int pawnSquare, bool white) {
    const TMove& last = node.m_LastMove;
    if (!node.m_pPrev || last.to != pawnSquare) return false;
    return white ? last.from == pawnSquare + 16 && node.m_aBoard[pawnSquare] == BP
                 : last.from + 16 == pawnSquare && node.m_aBoard[pawnSquare] == WP;
}

} // namespace

TMove ParseMoveText(TChessboard& node, TMove& move, const std::string& input) {
    if (input.empty()) Refuse("Empty string");
    std::string text = input;
    if (text.front() == ' ' || text.back() == ' ') text = TrimSpaces(text);
    if (text.empty()) Refuse("Empty string");
    const bool white = node.WhiteToMove();
    const uint8_t own = white ? WHITE : BLACK, enemy = white ? BLACK : WHITE;

    size_t separator = text.find(':');
    if (separator == std::string::npos) separator = text.find('x');
    if (separator == 0) Refuse("Improper move description");
    if (text[0] != '0') {
        bool letterBefore = separator != std::string::npos && IsLetter(text[separator - 1]);
        if (letterBefore || text.size() < 5) Refuse("Short notation not supported.");
    }
    ParseFullMoveDescription(move, text, white);

    const uint8_t* a = node.m_aBoard;
    const int from = move.from, to = move.to;
    uint8_t kind = PAWN;
    if (text.size() > 3 && IsLetter(text[0]) && IsLetter(text[1])) kind = FigureFromLetter(text[0]);
    const uint8_t piece = a[from];
    if (piece != (own | kind)) Refuse("Improper move description");
    if (a[to] & own) Refuse("Improper move description");

    uint8_t attackers[32];
    int n = white ? ListWhiteAttackersOfSquare2(node, to & 7, to >> 3, attackers)
                  : ListBlackAttackersOfSquare2(node, to & 7, to >> 3, attackers);
    bool attacks = false;
    for (int i = 0; i < n && !attacks; ++i)
        attacks = attackers[i] == from;

    const int ahead = white ? 8 : -8;
    const bool pawn = kind == PAWN;
    if (!attacks) {
        const int startRank = white ? 1 : 6;
        // A push written with a capture mark ("e2xe4") takes nothing: refused.
        bool push =
            pawn && !a[to] && separator == std::string::npos &&
            (to == from + ahead || ((from >> 3) == startRank && to == from + 2 * ahead && !a[from + ahead]));
        if (!push) Refuse("Illegal move");
    } else if (pawn && (from & 7) != (to & 7) && !(a[to] & enemy)) {
        // Onto an empty square: only en passant, against the pawn that has just made its double step.
        const TMove& last = node.m_LastMove;
        bool enPassant = node.m_pPrev && (last.to & 7) == (to & 7) && Abs(int(last.to) - to) == 8 &&
                         a[last.to] == (enemy | PAWN) && Abs(int(last.from) - int(last.to)) == 16;
        if (!enPassant) Refuse("Illegal move");
    }

    // A promotion is a pawn reaching the last rank, and it names a bishop,
    // rook, queen or knight; the move-maker would otherwise put a second king
    // or a pawn on the last rank.
    const int lastRank = white ? 7 : 0;
    const bool promotes = pawn && (to >> 3) == lastRank;
    const int promotion = move.Kind();
    bool properKind = promotion == BISHOP || promotion == ROOK || promotion == QUEEN || promotion == KNIGHT;
    if (promotes ? !properKind : promotion != 0) Refuse("Illegal move");

    if (node.m_nPlies != 0 && PlayReplay(node, move) == 0) Refuse("Illegal move");
    return move;
}

bool IsGeneratedPieceMove(TChessboard& node, const TMove& move) {
    if (move.from > 63 || move.to > 63) return false;
    uint8_t piece = node.m_aBoard[move.from];
    if (!(piece & ColourToMove(node))) return false;
    TMove moves[32] = {};
    int n = node.WhiteToMove() ? GenerateWhitePieceMoves(node, move.from, moves)
                               : GenerateBlackPieceMoves(node, move.from, moves);
    for (int i = 0; i < n; ++i)
        if (IsSameMove(moves[i], move)) return true;
    return false;
}

bool PlayMoveIfValid(TChessboard& node, const TMove& move) {
    return IsGeneratedPieceMove(node, move) && PlayReplay(node, move) != 0;
}

TChessboard* MakeMove(TChessboard* node, const std::string& input, TMoveTextCallback callback) {
    try {
        std::string text = input;
        if (std::optional<std::string> longForm = ShortToLongMoveText(*node, text)) text = *longForm;
        if (node->m_nPlies == 0) return nullptr;
        size_t start = text.find_first_not_of(' ');
        if (start == std::string::npos) return nullptr;
        text.erase(0, start);
        const bool white = node->WhiteToMove();
        const uint8_t own = white ? WHITE : BLACK;
        TMove move{};
        uint8_t kind = PAWN;
        if (text[0] == '0') {
            uint16_t castling;
            if (text.rfind("0-0-0", 0) == 0)
                castling = white ? CASTLE_WHITE_LONG : CASTLE_BLACK_LONG;
            else if (text.rfind("0-0", 0) == 0)
                castling = white ? CASTLE_WHITE_SHORT : CASTLE_BLACK_SHORT;
            else
                return nullptr;
            move = MakeMove4(castling & 0xFF, castling >> 8);
            kind = KING;
        } else {
            if (text.size() < 5) return nullptr;
            size_t pos = 0;
            if (IsLetter(text[1])) kind = FigureFromLetter(text[pos++]);
            if (text.size() < pos + 5) return nullptr;
            char ff = text[pos], fr = text[pos + 1], tf = text[pos + 3], tr = text[pos + 4];
            if (!IsFileLetter(ff) || !IsRankDigit(fr) || !IsFileLetter(tf) || !IsRankDigit(tr))
                return nullptr;
            move = MakeMove4((fr - '1') * 8 + (ff - 'a'), (tr - '1') * 8 + (tf - 'a'));
            char next = text.size() > pos + 5 ? text[pos + 5] : 0;
            bool promotes = kind == PAWN && (move.to >> 3) == (white ? 7 : 0);
            if (promotes != IsLetter(next)) return nullptr;
            if (promotes) move.promo = FigureFromLetter(next);
        }
        const uint8_t* a = node->m_aBoard;
        if (a[move.from] != (own | kind) || (a[move.to] & own)) return nullptr;
        if (!WayIsFree(*node, move.from, move.to)) return nullptr;
        // Only a refused move gives none: one after which White can no longer
        // win is legal, and a pasted list or a stored variant may hold it. The
        // move stands played on the next stack record.
        if (!PlayMoveIfValid(*node, move)) throw NotationError("Invalid move in MakeMove() : " + text);
        if (callback) callback(move, -1);
        return NextStackRecord(*node);
    } catch (...) {
        return nullptr;
    }
}

void SetRedoListHooks(TRedoListSaveHook save, TMoveTextCallback consume) {
    g_pfnSaveRedoLists.store(save);
    g_pfnConsumeRedoMove.store(consume);
}

TChessboard* PlayMoveList(TChessboard* node, const std::string& text) {
    if (const TRedoListSaveHook save = g_pfnSaveRedoLists.load()) save();
    const TMoveTextCallback consume = g_pfnConsumeRedoMove.load();
    int number = 1;
    TChessboard* current = node;
    TChessboard* last = nullptr;
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
    };
    for (;;) {
        skipBlanks();
        std::string label = std::to_string(number) + ".";
        if (text.compare(i, label.size(), label) == 0) {
            i += label.size();
            skipBlanks();
        }
        if (i >= text.size()) return last;
        size_t end = text.find_first_of(" \t", i);
        if (end == std::string::npos) end = text.size();
        if (end - i > 14) return nullptr;
        std::string token = text.substr(i, end - i);
        i = end;
        TChessboard* child = MakeMove(current, token, consume);
        if (!child) return nullptr;
        if (child->WhiteToMove()) ++number;
        current = last = child;
    }
}

uint8_t FindPosFrom(const TChessboard& node, uint8_t piece, int to, char d) {
    if (piece < 64) piece = uint8_t(piece | ColourToMove(node));
    const int kind = piece & KIND_MASK;
    if (kind > KNIGHT || to < 0 || to > 63) throw NotationError("Error in FindPosFrom()");
    const bool white = IsWhitePiece(piece);
    const uint8_t* a = node.m_aBoard;
    SquareList23 candidates;
    candidates.Clear();
    auto add = [&](int s) {
        if (s >= 0 && s < 64 && a[s] == piece) candidates.Add(uint8_t(s));
    };
    const int tf = to & 7, tr = to >> 3;
    if (kind == KING) {
        add(white ? node.WhiteKingSquare() : node.BlackKingSquare());
    } else if (kind == PAWN) {
        const int back = white ? -8 : 8;       // towards the pawn's own side
        const int doubleRank = white ? 3 : 4;  // target of a double step
        const int passantRank = white ? 5 : 2; // target of an en-passant capture
        auto diagonals = [&] {
            if (tf > 0) add(to + back - 1);
            if (tf < 7) add(to + back + 1);
        };
        const int below = to + back;
        if (below < 0 || below > 63) throw NotationError("Error in FindPosFrom()");
        if (!a[to]) {
            if (a[below] == piece) {
                add(below);
            } else if (tr == doubleRank) {
                if (a[below] || a[below + back] != piece) throw NotationError("Error in FindPosFrom()");
                add(below + back);
            }
            if (tr == passantRank && OnEnemyDoubleStep(node, below, white)) diagonals();
        } else {
            diagonals();
        }
    } else if (kind == KNIGHT) {
        const int8_t* jumps = KnightJumps(to);
        for (int k = 0; k < KnightJumpCount(to); ++k)
            add(to + jumps[k]);
    } else {
        static constexpr int kRays[8][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1},
                                            {0, 1}, {0, -1}, {1, 0},  {-1, 0}};
        for (int k = 0; k < 8; ++k) {
            bool diagonal = k < 4;
            if (!(kind & (diagonal ? BISHOP : ROOK))) continue;
            int s = board_geometry::FirstPieceOnRay(a, to, kRays[k][0], kRays[k][1]);
            if (s >= 0) add(s);
        }
    }
    if (candidates.Count() == 1) return candidates[0];
    if (candidates.Count() > 1 && d != ' ') {
        int left = -1, count = 0;
        for (int i = 0; i < candidates.Count(); ++i) {
            int s = candidates[i];
            if (d == char('a' + (s & 7)) || d == char('1' + (s >> 3))) left = s, ++count;
        }
        if (count == 1) return uint8_t(left);
    }
    throw NotationError("Error in FindPosFrom()");
}

std::optional<std::string> ShortToLongMoveText(const TChessboard& node, const std::string& input) {
    for (size_t i = 0; i < input.size(); ++i)
        if ((input[i] == '-' || input[i] == ':') && i != 1) return std::nullopt;
    size_t start = input.find_first_not_of(' ');
    if (start == std::string::npos) return std::nullopt;
    std::string text = input.substr(start);
    // "0-0" and "0-0-0" are already the long form; read as a piece letter
    // the '0' would throw and the castling would never be played.
    if (text[0] == '0') return std::nullopt;
    const bool pawn = text.size() == 2 || IsFileLetter(text[0]);
    const uint8_t kind = pawn ? uint8_t(PAWN) : FigureFromLetter(text[0]);

    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '#' || text.back() == '+' || text.back() == 'x'))
        text.pop_back();
    char promotion = 0;
    if (!text.empty() &&
        (text.back() == 'B' || text.back() == 'N' || text.back() == 'Q' || text.back() == 'R')) {
        promotion = text.back();
        text.pop_back();
    }
    if (text.size() < 2) return std::nullopt;

    int to;
    char d = ' ';
    if (text.size() == 2 && IsFileLetter(text[0]) && IsFileLetter(text[1])) {
        // A white pawn capture by files alone ("ed"): the lowest rank where a
        // white pawn on the first file can take a black pawn on the second,
        // directly or en passant.
        const int from = text[0] - 'a', target = text[1] - 'a';
        if (Abs(from - target) != 1) return std::nullopt;
        const uint8_t* a = node.m_aBoard;
        to = -1;
        for (int r = 1; r < 7 && to < 0; ++r) {
            if (a[r * 8 + from] != WP) continue;
            if (IsBlackPiece(a[(r + 1) * 8 + target]) && (a[(r + 1) * 8 + target] & KIND_MASK) == PAWN)
                to = (r + 1) * 8 + target;
            else if (r == 4 && OnEnemyDoubleStep(node, r * 8 + target, true))
                to = (r + 1) * 8 + target;
        }
        if (to < 0) return std::nullopt;
        d = text[0];
    } else {
        char file = text[text.size() - 2], rank = text.back();
        // A pasted text may name no square at all ("j9").
        if (!IsFileLetter(file) || !IsRankDigit(rank)) return std::nullopt;
        to = (rank - '1') * 8 + (file - 'a');
        if (text.size() - 1 >= 3) {
            size_t at = text.size() - 3;
            // "exd5", "Nbxd2": the file or rank that tells two capturers apart
            // stands before the capture mark; without it such a capture fails.
            if (text[at] == 'x' && at > 0) --at;
            char c = text[at];
            if (IsFileLetter(c) || IsRankDigit(c)) d = c;
        }
    }
    int from = FindPosFrom(node, kind, to, d);
    std::string result;
    if (!pawn) result += KindLetter(kind);
    result += SquareName(from) + "-" + SquareName(to);
    if (promotion) result += promotion;
    return result;
}

bool IsPlausibleVariantMove(const TChessboard& node, const TMove& move, const std::string& text) {
    if (move.from > 63 || move.to > 63 || text.empty()) return false;
    uint8_t kind;
    if (text.size() < 2 || (!IsLetter(text[1]) && text[1] != '-')) {
        kind = PAWN;
    } else if (text[0] == '0') {
        kind = KING;
    } else {
        try {
            kind = FigureFromLetter(text[0]);
        } catch (const ChessException&) {
            return false;
        }
    }
    const uint8_t own = ColourToMove(node);
    const uint8_t piece = node.m_aBoard[move.from];
    if (!(piece & own) || (node.m_aBoard[move.to] & own)) return false;
    const int ff = move.from & 7, fr = move.from >> 3, tf = move.to & 7, tr = move.to >> 3;
    if ((piece & KIND_MASK) != KING) {
        bool pinned = own == WHITE ? MoveExposesWhiteKing(node, ff, fr, tf, tr)
                                   : MoveExposesBlackKing(node, ff, fr, tf, tr);
        if (pinned) return false;
    }
    if ((piece & kind) != kind) return false;
    if (kind == KNIGHT) return true;
    int df = tf - ff, dr = tr - fr;
    // A move off every line of its from square cannot be walked square by square.
    if (df != 0 && dr != 0 && Abs(df) != Abs(dr)) return false;
    return board_geometry::LineIsClear(node.m_aBoard, move.from, move.to);
}
