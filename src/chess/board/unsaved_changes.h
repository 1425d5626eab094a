// Comparisons of the window's unsaved-changes test.
#pragma once
#include <cstring>
#include <string_view>
#include <type_traits>

#include "chess/notation/move.h"

// Two moves of a variant are the same when the moves are the same move and
// their texts are equal character for character.
template <class Char>
bool IsSameVariantMove(const TMove& a, std::basic_string_view<Char> textA, const TMove& b,
                       std::basic_string_view<Char> textB) {
    return IsSameMove(a, b) && textA == textB;
}

// A map of sort indications (move key to a list of plain entries) against its
// saved copy: the same number of keys and, pairing the entries in key order,
// lists of the same length with equal entries, every byte compared (the keys
// themselves are not compared).
template <class Map> bool SortIndicationsUnchanged(const Map& map, const Map& saved) {
    using Entry = typename Map::mapped_type::value_type;
    static_assert(std::is_trivially_copyable_v<Entry>, "entries are compared byte for byte");
    if (map.size() != saved.size()) return false;
    for (auto a = map.begin(), b = saved.begin(); a != map.end(); ++a, ++b) {
        if (a->second.size() != b->second.size()) return false;
        auto y = b->second.begin();
        for (const Entry& x : a->second)
            if (std::memcmp(&x, &*y++, sizeof(Entry)) != 0) return false;
    }
    return true;
}
