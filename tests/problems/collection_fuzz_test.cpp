// No input breaks the collection reader: every truncation of the example
// collection and random byte changes of it either load or end with an
// error, and whatever loads is written and read back unchanged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "problems/collection_file.h"
#include "problems/entry_writer.h"
#include "problems/text_helpers.h"
#include "support/collection_helpers.h"

namespace problems_collection_fuzz_test {

namespace {

// Loads the text as a file's text would be; when it loads, the saved form must
// load again to the same problems.
void LoadAndRoundTrip(const std::string& bytes, int& loaded) {
    const std::string text = FromTextMode(bytes);
    TProblemCollection first;
    if (!LoadCollectionText(text, first).empty()) return;
    ++loaded;
    std::string saved;
    try {
        saved = CollectionFileText(first, true);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "cannot save what was loaded: " << e.what() << "\ninput:\n" << text;
        return;
    }
    TProblemCollection second;
    ASSERT_EQ(LoadCollectionText(FromTextMode(saved), second), "") << "input:\n"
                                                                   << text << "\nsaved:\n"
                                                                   << saved;
    SCOPED_TRACE("input:\n" + text);
    ExpectSameCollection(first, second);
}

// Every setting, section and position form besides those of the example.
const char* const kRichCollection =
    "//!default #4 AllSolutions\n"
    "1 #4 NOGLOBREG GLOBREGMB 100 SCHEDULERLEVELS 3 LICHESSLEVELS 2 STOPRELAXHEURISTICSONFIRSTSOLUTION "
    "THREADS 8^3 ALLSOLUTIONSREQUIRES KRk ONLYIFAVAIL KBNk GUICHECKBESTDEFENCE 4 "
    "USEMAINVARIANTASSORTINDICATIONS "
    "STOPONDUAL STOPON3SOL STOPON4SOL MIRRORONLY REQUIRESSYZYGY ALLSOLUTIONSREQUIRESSYZYGY sh_keysquare(e4) "
    "SH_SEASNAKE() SH_ZUGZWANG off\n"
    "//#TAGS\n//#sea snake\n//!VARIANTS\n//!{v} 0-0-0[a b] Ke8-d7 Ra1:a7\n//!ENDVARIANTS\n"
    "//@SortIndications: 2.Qd1-h5+, e4, e1>g1, ~Ra1:a8\n"
    "{ D: \xC5\x82\xC3\xB3"
    "d\xC5\xBA /* not a comment */\n WHITE: Ke1, Ra1, Pe2 BLACK: Ke8 "
    "SWMONLY: 0-0-0, Ra1-a8 A: e2-e4 }\n"
    "2 s#3 /* a comment */ { FEN: 4k3/8/8/8/8/8/8/4K3 MOVES: e2-e4 d7-d5 e4:d5 Qd8:d5 EXPECTEDSORTWHITEMOVES: "
    "e1-e2 }\n";

const char* const kPatterns[] = {"\r", "\r\r", "\r\r\n", "\r \r", "\xEF\xBB\xBF", " 4294967296", "\n2147483648 #2 {FEN: 8/8/8/8/8/8/8/K6k }"};

} // namespace

TEST(CollectionFuzz, EveryTruncationOfTheExample) {
    CollectionTestScope scope;
    const std::string example = kExampleCollection;
    int loaded = 0;
    for (size_t length = 0; length <= example.size(); ++length)
        LoadAndRoundTrip(example.substr(0, length), loaded);
    EXPECT_GT(loaded, 0);
    const std::string rich = kRichCollection;
    TProblemCollection whole;
    ASSERT_EQ(LoadCollectionText(rich, whole), "");
    ASSERT_EQ(whole.m_mapProblems.size(), 2u);
    for (size_t length = 0; length <= rich.size(); ++length)
        LoadAndRoundTrip(rich.substr(0, length), loaded);
}

TEST(CollectionFuzz, RandomByteChanges) {
    CollectionTestScope scope;
    // Bytes that matter to the format, and any byte at all.
    const std::string interesting =
        "{}[]()/*#!@:,;-^_ \t\r\n\x1A\xA0\xEF\xC5\x82\x81sS0123456789KkQqNnBbRrPpxX";
    // BRENVOLT_FUZZ_ROUNDS and BRENVOLT_FUZZ_SEED widen a run by hand.
    const char* rounds = std::getenv("BRENVOLT_FUZZ_ROUNDS");
    const char* seed = std::getenv("BRENVOLT_FUZZ_SEED");
    std::mt19937 random(seed ? unsigned(std::atoi(seed)) : 20240607u);
    int loaded = 0;
    const int roundCount = rounds ? std::atoi(rounds) : 1500;
    for (int round = 0; round < roundCount; ++round) {
        std::string text = round % 2 ? kExampleCollection : kRichCollection;
        const int changes = 1 + int(random() % 4);
        for (int k = 0; k < changes; ++k) {
            const size_t at = random() % (text.size() + 1);
            const char byte =
                random() % 2 ? interesting[random() % interesting.size()] : char(random() % 256);
            switch (random() % 4) {
            case 0:
                if (at < text.size()) text[at] = byte;
                break;
            case 1:
                text.insert(text.begin() + std::ptrdiff_t(at), byte);
                break;
            case 2: {
                // Byte runs that single changes rarely make: stray carriage returns before a
                // line feed, a byte-order mark, an id beyond the format's range.
                const char* pattern = kPatterns[random() % (sizeof kPatterns / sizeof *kPatterns)];
                const size_t line = text.find('\n', at);
                text.insert(line == std::string::npos ? text.size() : line, pattern);
                break;
            }
            default:
                if (at < text.size()) text.erase(at, 1 + random() % 3);
                break;
            }
        }
        LoadAndRoundTrip(text, loaded);
        if (HasFailure()) break;
    }
    EXPECT_GT(loaded, 0);
}

}  // namespace problems_collection_fuzz_test
