#include "online/tablebase_reply.h"

#include <cstring>

#include "chess/board/board.h"
#include "chess/board/fen.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/notation/move.h"

namespace {

enum class ValueKind { Absent, Null, Number };

struct TValue {
    ValueKind kind = ValueKind::Absent;
    long long number = 0;
};

// The value after a key found at `at`: blanks skipped; a comma or "null" is
// null; otherwise a decimal number read like atoi (no digits read as 0).
TValue ReadValueAfter(const std::string& text, size_t at, size_t keyLength) {
    TValue value;
    size_t p = at + keyLength;
    while (p < text.size() && text[p] == ' ')
        ++p;
    if (p >= text.size()) return value;
    if (text[p] == ',' || text.compare(p, 4, "null") == 0) {
        value.kind = ValueKind::Null;
        return value;
    }
    value.kind = ValueKind::Number;
    bool negative = false;
    if (text[p] == '-' || text[p] == '+') negative = text[p++] == '-';
    long long n = 0;
    for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p)
        if (n < 1000000000000LL) n = n * 10 + (text[p] - '0');
    value.number = negative ? -n : n;
    return value;
}

int16_t Low16(long long n) {
    return int16_t(uint16_t(uint64_t(n) & 0xFFFF));
}

int8_t WdlOfNumber(long long n) {
    return n > 0 ? 1 : n < 0 ? -1 : 0;
}

// A value for the key searched from `from` to the end of the text.
TValue FindValue(const std::string& text, const char* key, size_t from, bool& found) {
    const size_t at = text.find(key, from);
    found = at != std::string::npos;
    if (!found) return {};
    return ReadValueAfter(text, at, std::strlen(key));
}

uint8_t DtzOfValue(const TValue& v) {
    if (v.kind == ValueKind::Null) return kTablebaseDtzUnknown;
    const int16_t n = Low16(v.number);
    if (n >= 0) return n >= 255 ? 254 : uint8_t(n);
    return n >= -255 ? uint8_t(-n) : kTablebaseDtzUnknown;
}

void SetFailure(TLiChessResult& answer) {
    answer.m_nWdl = kTablebaseWdlUnknown;
    answer.m_nDtm = kTablebaseDtmUnknown;
    answer.m_nDtz = kTablebaseDtzUnknown;
    answer.m_nMoveCount = -1;
    answer.m_vMoves.clear();
}

void SetNoMoveList(TLiChessResult& answer) {
    answer.m_nMoveCount = -1;
    answer.m_vMoves.clear();
}

} // namespace

int8_t ParseWdlCategory(const char* text) {
    auto starts = [text](const char* word) { return std::strncmp(text, word, std::strlen(word)) == 0; };
    if (starts("\"win\"") || starts("\"cursed-win\"")) return 1;
    if (starts("\"loss\"") || starts("\"blessed-loss\"")) return -1;
    if (starts("\"draw\"")) return 0;
    return kTablebaseWdlUnknown;
}

uint8_t ParseDtz(const char* text) {
    const std::string s(text);
    return DtzOfValue(ReadValueAfter(s, 0, 0));
}

namespace {

// The dtz of the first "dtz" key from `from` on; unknown when no value follows.
uint8_t DtzFrom(const std::string& text, const char* key, size_t from) {
    const size_t at = text.find(key, from);
    if (at == std::string::npos) return kTablebaseDtzUnknown;
    const size_t length = std::strlen(key);
    if (ReadValueAfter(text, at, length).kind == ValueKind::Absent) return kTablebaseDtzUnknown;
    return ParseDtz(text.c_str() + at + length);
}

} // namespace

void ParseTablebaseReply(const std::string& text, TLiChessResult& answer) {
    static constexpr const char* kWdl = "\"wdl\":";
    static constexpr const char* kCategory = "\"category\":";
    static constexpr const char* kDtm = "\"dtm\":";
    static constexpr const char* kDtz = "\"dtz\":";
    static constexpr const char* kMoves = "\"moves\":";
    static constexpr const char* kUci = "\"uci\":";
    answer.m_nMoveCount = 0;
    answer.m_vMoves.clear();

    bool found = false;
    const TValue wdl = text.empty() ? TValue{} : FindValue(text, kWdl, 0, found);
    const size_t category = text.find(kCategory);
    if (wdl.kind != ValueKind::Absent) {
        answer.m_nWdl = wdl.kind == ValueKind::Null ? kTablebaseWdlUnknown : WdlOfNumber(wdl.number);
    } else if (category == std::string::npos) {
        SetFailure(answer);
        return;
    } else {
        answer.m_nWdl = ParseWdlCategory(text.c_str() + category + std::strlen(kCategory));
        answer.m_nDtm = kTablebaseDtmUnknown;
    }
    const TValue dtm = FindValue(text, kDtm, 0, found);
    if (dtm.kind == ValueKind::Number) {
        answer.m_nDtm = Low16(dtm.number);
    } else if (dtm.kind == ValueKind::Null) {
        answer.m_nDtm = kTablebaseDtmUnknown;
    } else if (category == std::string::npos) {
        SetFailure(answer);
        return;
    } else {
        answer.m_nDtm = kTablebaseDtmUnknown; // a category without a distance: the value stands alone
    }
    answer.m_nDtz = DtzFrom(text, kDtz, 0);

    const size_t moves = text.find(kMoves);
    if (moves == std::string::npos) {
        SetNoMoveList(answer);
        return;
    }
    std::vector<TLiChessMove> entries;
    for (size_t uci = text.find(kUci, moves); uci != std::string::npos; uci = text.find(kUci, uci + 1)) {
        if (entries.size() >= size_t(kTablebaseMaxMoves)) {
            SetFailure(answer); // more moves than any legal position has
            return;
        }
        size_t p = uci + std::strlen(kUci);
        while (p < text.size() && text[p] == ' ')
            ++p;
        if (p < text.size() && text[p] == '"') ++p;
        if (p + 5 > text.size()) {
            SetNoMoveList(answer);
            return;
        }
        TLiChessMove entry{};
        try {
            entry.from = String2Square(text.substr(p, 2));
            entry.to = String2Square(text.substr(p + 2, 2));
        } catch (const NotationError&) {
            SetNoMoveList(answer); // an answer naming no square is outside data we cannot use
            return;
        }
        switch (text[p + 4]) {
        case '"':
            entry.promotion = 0;
            break;
        case 'q':
            entry.promotion = 12;
            break;
        case 'r':
            entry.promotion = 8;
            break;
        case 'b':
            entry.promotion = 4;
            break;
        case 'n':
            entry.promotion = 16;
            break;
        default:
            SetNoMoveList(answer);
            return;
        }
        const TValue moveWdl = FindValue(text, kWdl, uci, found);
        if (found) {
            if (moveWdl.kind == ValueKind::Absent) {
                SetNoMoveList(answer);
                return;
            }
            entry.wdl = moveWdl.kind == ValueKind::Null ? kTablebaseWdlUnknown : WdlOfNumber(moveWdl.number);
        } else {
            const size_t moveCategory = text.find(kCategory, uci);
            if (moveCategory == std::string::npos) {
                SetNoMoveList(answer);
                return;
            }
            entry.wdl = ParseWdlCategory(text.c_str() + moveCategory + std::strlen(kCategory));
        }
        const TValue moveDtm = FindValue(text, kDtm, uci, found);
        if (moveDtm.kind == ValueKind::Absent) {
            SetNoMoveList(answer);
            return;
        }
        entry.dtm = moveDtm.kind == ValueKind::Null ? kTablebaseDtmUnknown : Low16(moveDtm.number);
        entry.dtz = DtzFrom(text, kDtz, uci);
        entries.push_back(entry);
    }
    answer.m_nMoveCount = int16_t(entries.size());
    answer.m_vMoves = std::move(entries);
}

bool IsAcceptedTablebaseAnswer(const TLiChessResult& answer, bool stored) {
    const int8_t wdl = answer.m_nWdl;
    const bool knownWdl = wdl == 1 || wdl == 0 || wdl == -1;
    if (!knownWdl && !(wdl == kTablebaseWdlUnknown && (stored || answer.m_nDtm != kTablebaseDtmUnknown)))
        return false;
    if (answer.m_nMoveCount < 0 || answer.m_nMoveCount > 255) return false;
    if (answer.m_vMoves.size() != size_t(answer.m_nMoveCount)) return false;
    for (const TLiChessMove& e : answer.m_vMoves) {
        if (!(e.wdl == 1 || e.wdl == 0 || e.wdl == -1 || e.wdl == kTablebaseWdlUnknown)) return false;
        if (e.from == e.to || e.from >= 64 || e.to >= 64) return false;
    }
    return true;
}

// Kept on purpose: the answer comes from an outside peer nobody vouches for, and an illegal move it names must never reach the board.
bool DropIllegalTablebaseMoves(const std::string& fen, TLiChessResult& answer) {
    std::string text = fen;
    for (char& c : text)
        if (c == '_') c = ' ';
    const size_t blank = text.find(' ');
    const bool whiteToMove =
        !(blank != std::string::npos && blank + 1 < text.size() && text[blank + 1] == 'b');
    TStandaloneBoard board;
    bool castlingDiffers = false, enPassant = false;
    if (!SetFromFEN(board, text, castlingDiffers, enPassant)) return false;
    board.m_nPlies = board.m_nRootPlies = whiteToMove ? 21 : 20;
    TMove legal[256];
    uint8_t count = whiteToMove ? GenerateAllWhiteMoves(board, legal) : GenerateAllBlackMoves(board, legal);
    count =
        whiteToMove ? FilterLegalWhiteMoves(board, legal, count) : FilterLegalBlackMoves(board, legal, count);
    std::vector<TLiChessMove> kept;
    kept.reserve(answer.m_vMoves.size());
    for (const TLiChessMove& e : answer.m_vMoves) {
        const TMove move = MakeMove4(e.from, e.to, e.promotion);
        for (int i = 0; i < count; ++i)
            if (IsSameMove(legal[i], move)) {
                kept.push_back(e);
                break;
            }
    }
    if (answer.m_nMoveCount >= 0) answer.m_nMoveCount = int16_t(kept.size());
    answer.m_vMoves = std::move(kept);
    return true;
}
