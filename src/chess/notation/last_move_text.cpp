#include "chess/notation/last_move_text.h"

#include <cstdio>

#include "chess/board/attacks.h"
#include "chess/board/lines.h"
#include "chess/board/texts.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/legality.h"

namespace {

using board_geometry::Abs;
using board_geometry::LineIsClear;
using board_geometry::OnSameDiagonal;
using board_geometry::OnSameRankOrFile;

// The piece of code `code` on `s` reaches `to` in the position `a` (the
// squares between empty), as the disambiguation counts it.
bool Reaches(const uint8_t* a, uint8_t code, int s, int to, bool parentHadPiece) {
    int df = (to & 7) - (s & 7), dr = (to >> 3) - (s >> 3);
    switch (code & KIND_MASK) {
    case PAWN:
        return parentHadPiece && Abs(df) == 1 && dr == (IsWhitePiece(code) ? 1 : -1);
    case KNIGHT:
        return Abs(df) * Abs(dr) == 2;
    case BISHOP:
        return OnSameDiagonal(s, to) && LineIsClear(a, s, to);
    case QUEEN:
        if (OnSameDiagonal(s, to)) return LineIsClear(a, s, to);
        return OnSameRankOrFile(s, to) && LineIsClear(a, s, to);
    case ROOK:
        return OnSameRankOrFile(s, to) && LineIsClear(a, s, to);
    default:
        return false;
    }
}

bool IsCapture(const TChessboard& node, const TChessboard& parent) {
    const TMove& m = node.m_LastMove;
    if (parent.m_aBoard[m.to]) return true;
    return (node.m_aBoard[m.to] & KIND_MASK) == PAWN && m.Kind() == 0 && (m.from & 7) != (m.to & 7);
}

} // namespace

int ListAmbiguousOrigins(const TChessboard& node, SquareList23& list) {
    list.Clear();
    const TMove& m = node.m_LastMove;
    if (m.from > 63 || m.to > 63) return 0;
    const TChessboard& position = node.m_pPrev ? *node.m_pPrev : node;
    uint8_t piece = node.m_pPrev ? position.m_aBoard[m.from] : node.m_aBoard[m.to];
    if (!piece || (piece & KIND_MASK) == KING) return 0;
    bool parentHadPiece = position.m_aBoard[m.to] != 0;
    int tf = m.to & 7, tr = m.to >> 3;
    for (int s = 0; s < 64; ++s) {
        if (s == m.to || node.m_aBoard[s] != piece) continue;
        if (!Reaches(position.m_aBoard, piece, s, m.to, parentHadPiece)) continue;
        bool pinned = IsWhitePiece(piece) ? MoveExposesWhiteKing(position, s & 7, s >> 3, tf, tr)
                                          : MoveExposesBlackKing(position, s & 7, s >> 3, tf, tr);
        if (!pinned) list.Add(uint8_t(s));
    }
    return list.Count();
}

void GetLastMoveNotation(const TChessboard& node, char* buffer) {
    buffer[0] = 0;
    const TChessboard* parent = node.m_pPrev;
    const TMove& m = node.m_LastMove;
    if (!parent || m.from > 63 || m.to > 63) return;
    uint8_t piece = node.m_aBoard[m.to];
    if (m.Kind()) piece = uint8_t((piece & COLOUR_MASK) | PAWN);
    int kind = piece & KIND_MASK;
    if (kind == KING && Abs(m.to - m.from) == 2) {
        std::snprintf(buffer, 8, "%s", m.to - m.from == 2 ? "0-0" : "0-0-0");
        return;
    }
    SquareList23 others;
    int n = ListAmbiguousOrigins(node, others);
    char fromFile = char('a' + (m.from & 7)), fromRank = char('1' + (m.from >> 3));
    std::string text;
    if (kind != PAWN) text += KindLetter(kind);
    if (n == 1) text += (others[0] & 7) == (m.from & 7) ? fromRank : fromFile;
    if (n >= 2) text += std::string{fromFile, fromRank};
    if (IsCapture(node, *parent)) {
        if (kind == PAWN && n == 0)
            text += fromFile;
        else
            text += ':';
    } else if (n >= 2) {
        text += '-';
    }
    text += SquareName(m.to);
    if (m.Kind()) text += KindLetter(m.Kind());
    std::snprintf(buffer, 8, "%s", text.c_str());
}

std::wstring GetLastMoveNoMateText(TChessboard& node) {
    if (node.m_nPlies != 0) return std::wstring();
    std::wstring text =
        PickText(L"Ostatni ruch, brak mata. ", L"Last move, no mate. ", L"Останній хід, без мату. ");
    if (node.m_chBlackCheck == -1) return text;
    TMove replies[248] = {};
    uint8_t n = FilterLegalBlackMoves(node, replies, GenerateBlackEvasions(node, replies));
    text += n == 1 ? PickText(L"Obrona: ", L"Defence: ", L"Оборони: ")
                   : PickText(L"Obrony: ", L"Defences: ", L"Оборону: ");
    std::string moves; // long move texts are plain ASCII
    for (int i = 0; i < n; ++i) {
        const TMove& r = replies[i];
        uint8_t piece = node.m_aBoard[r.from];
        bool capture =
            node.m_aBoard[r.to] != 0 || ((piece & KIND_MASK) == PAWN && (r.from & 7) != (r.to & 7));
        if (i) moves += ", ";
        moves += MoveToString(r, piece, capture);
    }
    return text + std::wstring(moves.begin(), moves.end());
}
