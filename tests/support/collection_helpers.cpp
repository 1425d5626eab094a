#include "support/collection_helpers.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/legacy_code_page.h"
#include "problems/collection_file.h"
#include "problems/entry_writer.h"
#include "problems/text_helpers.h"

CollectionTestScope::CollectionTestScope(int language) : m_nCodePage(platform::LegacyCodePage()) {
    SetLanguageId(language);
}

CollectionTestScope::~CollectionTestScope() {
    platform::SetLegacyCodePage(m_nCodePage);
}

const char* const kExampleCollection = "UTF-8\n"
                                       "\n"
                                       "//!default #3 AllSolutions\n"
                                       "// plain comment\n"
                                       "12 #3 NoMirror THREADS 4^2 GUICHECK SAFEMODE Requires KQk "
                                       "sh_dontletfigureunblock(c3, d2) SH_FINDFORCEDMATE off\n"
                                       "//#TAGS\n"
                                       "//#mat idealny\n"
                                       "//#my tag\n"
                                       "//!VARIANTS\n"
                                       "//!{Main variant} Qd1-h5[threat] e7-e6 Qh5-f7\n"
                                       "//!ENDVARIANTS\n"
                                       "//@SortIndications: 1.Qd1-h5; ~Nf3\n"
                                       "{\n"
                                       "\tDescription: Test problem\n"
                                       "\tW: Ke1, Qd1, Sg1, e2\n"
                                       "\tB: Ke8, e7\n"
                                       "\tAnswer: Qd1-h5, Ng1-f3\n"
                                       "}\n"
                                       "7 s#2 {\n"
                                       "\tFEN: 4k3/8/8/8/8/8/8/4K2R\n"
                                       "\tSWM: 0-0, Rh1-h7\n"
                                       "}\n"
                                       "20\n"
                                       "{\n"
                                       "\tD: A game\n"
                                       "\tFEN: 4k3/8/8/8/8/8/8/4K3\n"
                                       "\tMOVES: e2-e4 e7-e5 Ng1-f3\n"
                                       "}\n"
                                       "// end\n";

std::string LoadCollectionText(const std::string& text, TProblemCollection& collection,
                               const std::string& path) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    std::string error;
    try {
        LoadProblemText(text, path, collection);
    } catch (const std::exception& e) {
        error = e.what();
    }
    ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
    return error;
}

std::string LoadCollectionFile(const std::string& path, TProblemCollection& collection) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    std::string error;
    try {
        LoadProblemFile(path, collection, false);
    } catch (const std::exception& e) {
        error = e.what();
    }
    ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
    return error;
}

std::vector<TMove> PlayedMoves(const TChessProblem& problem) {
    std::vector<TMove> moves;
    for (const TChessboard* n = problem.m_pCurrentNode; n && n != problem.m_pBoard; n = n->m_pPrev)
        moves.insert(moves.begin(), n->m_LastMove);
    return moves;
}

namespace {

void ExpectSameMoves(const std::vector<TMove>& a, const std::vector<TMove>& b, const char* what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].from, b[i].from) << what << " " << i;
        EXPECT_EQ(a[i].to, b[i].to) << what << " " << i;
        EXPECT_EQ(a[i].promo, b[i].promo) << what << " " << i;
    }
}

} // namespace

void ExpectSameProblem(const TChessProblem& a, const TChessProblem& b) {
    SCOPED_TRACE("problem " + std::to_string(a.m_nId));
    EXPECT_EQ(a.m_nId, b.m_nId);
    EXPECT_EQ(a.m_nType, b.m_nType);
    EXPECT_EQ(a.m_nPlies, b.m_nPlies);
    EXPECT_EQ(a.m_nPliesCopy, b.m_nPliesCopy);
    EXPECT_EQ(a.m_nOptions, b.m_nOptions);
    EXPECT_EQ(a.m_chThreadsOption, b.m_chThreadsOption);
    EXPECT_EQ(a.m_chLevelsOption, b.m_chLevelsOption);
    EXPECT_EQ(a.m_shSchedulerLevelsOption, b.m_shSchedulerLevelsOption);
    EXPECT_EQ(a.m_shLichessLevels, b.m_shLichessLevels);
    EXPECT_EQ(a.m_nGlobRegMB, b.m_nGlobRegMB);
    EXPECT_EQ(a.m_bStopRelaxOnFirstSolution, b.m_bStopRelaxOnFirstSolution);
    if (a.m_nOptions & (OPT_GUICHECK | OPT_GUICHECKBESTDEFENCE)) {
        EXPECT_EQ(a.m_shGuiCheckDepth, b.m_shGuiCheckDepth);
    }
    EXPECT_EQ(a.m_bUseMainVariantAsSortIndications, b.m_bUseMainVariantAsSortIndications);
    EXPECT_EQ(a.m_setRequires, b.m_setRequires);
    EXPECT_EQ(a.m_setAllSolutionsRequires, b.m_setAllSolutionsRequires);
    EXPECT_EQ(a.m_mapSpecialHeuristics, b.m_mapSpecialHeuristics);
    EXPECT_EQ(a.m_mapTags, b.m_mapTags);
    // Hints off the board match no move and are not written.
    EXPECT_EQ(WritableSortIndications(*a.m_mapSortIndications),
              WritableSortIndications(*b.m_mapSortIndications));
    EXPECT_EQ(a.m_sDescription, b.m_sDescription);
    ASSERT_EQ(a.m_mapVariants.size(), b.m_mapVariants.size());
    for (auto ia = a.m_mapVariants.begin(), ib = b.m_mapVariants.begin(); ia != a.m_mapVariants.end();
         ++ia, ++ib) {
        EXPECT_EQ(ia->first, ib->first);
        EXPECT_EQ(ia->second.m_sName, ib->second.m_sName);
        ASSERT_EQ(ia->second.m_vMoves.size(), ib->second.m_vMoves.size());
        for (size_t i = 0; i < ia->second.m_vMoves.size(); ++i) {
            const TVariantMove &ma = ia->second.m_vMoves[i], &mb = ib->second.m_vMoves[i];
            EXPECT_EQ(ma.m_sText, mb.m_sText);
            EXPECT_EQ(ma.m_sComment, mb.m_sComment);
            EXPECT_TRUE(IsSameMove(ma.m_Move, mb.m_Move));
        }
    }
    EXPECT_EQ(0, std::memcmp(a.m_pBoard->m_aBoard, b.m_pBoard->m_aBoard, 64));
    EXPECT_EQ(a.m_pBoard->m_nPlies, b.m_pBoard->m_nPlies);
    EXPECT_EQ(a.m_pBoard->m_nRootPlies, b.m_pBoard->m_nRootPlies);
    ExpectSameMoves(a.m_vAnswer.m_vMoves, b.m_vAnswer.m_vMoves, "answer");
    ExpectSameMoves(a.m_vExpectedSortWhiteMoves.m_vMoves, b.m_vExpectedSortWhiteMoves.m_vMoves,
                    "expected moves");
    ExpectSameMoves(PlayedMoves(a), PlayedMoves(b), "played moves");
}

void ExpectSameCollection(const TProblemCollection& a, const TProblemCollection& b) {
    ASSERT_EQ(a.m_mapProblems.size(), b.m_mapProblems.size());
    for (auto ia = a.m_mapProblems.begin(), ib = b.m_mapProblems.begin(); ia != a.m_mapProblems.end();
         ++ia, ++ib)
        ExpectSameProblem(*ia->second, *ib->second);
}
