// The project's sample collection, made from the published directmates by
// scripts/make_sample_problems.py: it loads, agrees with the table, and a
// save writes it back unchanged.
#include <gtest/gtest.h>

#include "chess/board/fen.h"
#include "problems/collection_file.h"
#include "problems/entry_writer.h"
#include "support/collection_helpers.h"
#include "support/shared_data.h"
#include "support/temp_dir.h"

namespace problems_sample_collection_test {

namespace {

std::string SamplePath() {
    return std::string(BRENVOLT_SOURCE_DIR) + "/sample_problems.cp";
}

int Square(const std::string& name) {
    return (name[1] - '1') * 8 + (name[0] - 'a');
}

} // namespace

TEST(SampleCollection, LoadsAndAgreesWithThePublishedTable) {
    CollectionTestScope scope;
    TProblemCollection collection;
    ASSERT_EQ(LoadCollectionFile(SamplePath(), collection), "");
    const std::vector<PublishedProblem> rows = ReadPublishedDirectmates();
    ASSERT_FALSE(rows.empty()) << "tests/data/directmates.tsv not found";
    ASSERT_EQ(collection.m_mapProblems.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const PublishedProblem& row = rows[i];
        SCOPED_TRACE(row.id);
        const TChessProblem& p = *collection.m_mapProblems.at(uint32_t(i + 1));
        EXPECT_EQ(p.m_nType, 1);
        EXPECT_EQ(p.m_nPlies, 2 * row.moves - 1);
        EXPECT_EQ(GetFENString(*p.m_pBoard, true), row.fen.substr(0, row.fen.find(' ')));
        const std::wstring id(row.id.begin(), row.id.end());
        EXPECT_EQ(p.m_sDescription.rfind(id + L" shortest=", 0), 0u);
        EXPECT_TRUE(p.m_nOptions & OPT_ANSWER);
        std::vector<std::string> keys;
        for (size_t b = 0, e; b < row.keys.size(); b = e + 1) {
            e = row.keys.find(' ', b);
            if (e == std::string::npos) e = row.keys.size();
            keys.push_back(row.keys.substr(b, e - b));
        }
        ASSERT_EQ(p.m_vAnswer.size(), keys.size());
        for (size_t k = 0; k < keys.size(); ++k) {
            EXPECT_EQ(p.m_vAnswer[k].from, Square(keys[k].substr(0, 2))) << keys[k];
            EXPECT_EQ(p.m_vAnswer[k].to, Square(keys[k].substr(2, 2))) << keys[k];
            const uint8_t promotion = keys[k].size() == 5 ? FigureFromLetter(keys[k][4]) : 0;
            EXPECT_EQ(p.m_vAnswer[k].promo, promotion) << keys[k];
        }
    }
    // The file is in the writer's own layout.
    EXPECT_EQ(CollectionFileText(collection, true), ReadWholeFile(SamplePath()));
}

}  // namespace problems_sample_collection_test
