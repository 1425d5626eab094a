// Sort indications: composer's hints naming White moves the ordering tries
// first (or last, with '~') at a given move number, their text form and the
// rule by which a move matches one.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "chess/notation/move.h"

struct TSortIndication {
    uint8_t piece; // 0 any; else WHITE | kind of the moving piece
    uint8_t from;  // 255 any
    uint8_t to;
    uint8_t capture;    // 1 must capture, 0 must not, 255 either
    uint8_t check;      // 0 no demand, 1 check, 2 double check
    uint8_t promotion;  // 0 no demand, else the promotion kind
    int16_t moveNumber; // White's move number (1 = key move); 0 every move
    uint8_t worst;      // 1: a matching move is sorted last
    uint8_t fromText;   // 1 for a hint read from text: earlier moves must agree too

    // The item as the list text writes it ("2.Qd1-h5+", "~Nf3", "e1>g1").
    std::string SortIndicationToText() const;
    bool operator==(const TSortIndication&) const = default;
};
static_assert(sizeof(TSortIndication) == 10);

// Hints by move number, each list in the order read.
using TSortIndicationMap = std::map<int16_t, std::vector<TSortIndication>>;

// One item; throws NotationError with the user's-language message.
void ParseSortIndication(TSortIndication& hint, const std::string& text);
// Replaces the map by the hints of a list text (items separated by ',' when
// the text holds one, else by ';'); on an error the map is left as it was.
// With `leftOut` an item naming a square off the board is not an error: it is
// left out of the map and its text appended there (a stored line read today
// must not end the load of its file for one mistyped hint).
void ParseSortIndicationList(TSortIndicationMap& map, const std::string& text,
                             std::vector<std::string>* leftOut = nullptr);
// Every hint in move-number order, "; " between two.
std::string SortIndicationListToText(const TSortIndicationMap& map);
inline std::string SortIndicationToText(const TSortIndication& hint) {
    return hint.SortIndicationToText();
}

// Check kind a move gives: 0 none, 1 check, 2 double check.
inline uint8_t CheckKindOf(int8_t checkState) {
    return checkState == -1 ? 0 : checkState == 64 ? 2 : 1;
}

// Whether a move matches a hint: `movingPiece` is the code on the from square
// before the move, `capture` whether the to square was occupied, `checkKind`
// the check the move gives (CheckKindOf).
inline bool MatchesSortIndication(const TSortIndication& hint, const TMove& move, uint8_t movingPiece,
                                  bool capture, uint8_t checkKind) {
    return move.to == hint.to && (hint.from == 255 || hint.from == move.from) &&
           (hint.capture == 255 || hint.capture == (capture ? 1 : 0)) &&
           (hint.piece == 0 || hint.piece == movingPiece) && checkKind >= hint.check &&
           (hint.promotion == 0 || hint.promotion == move.Kind());
}
