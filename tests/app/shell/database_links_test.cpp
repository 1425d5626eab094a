#include <gtest/gtest.h>

#include "app/shell/database_links.h"
#include "platform/ini_file.h"
#include "platform/prompt.h"
#include "support/recording_prompt.h"
#include "support/temp_dir.h"

namespace app_shell_database_links_test {

namespace {

using shell::TDescriptionSegment;

struct DatabaseLinks : ::testing::Test {
    DatabaseLinks() { shell::SetDatabaseLinkHost('Y', "db.example"); }
    ~DatabaseLinks() override { shell::SetDatabaseLinkHost('Y', ""); }
};

TEST_F(DatabaseLinks, KeysBecomeLinkSegments) {
    std::vector<TDescriptionSegment> s;
    ASSERT_TRUE(shell::BuildDatabaseLink(L"word Y123, P456", s));
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].Text, L"word ");
    EXPECT_TRUE(s[0].Url.empty());
    EXPECT_EQ(s[1].Text, L"Y123");
    EXPECT_EQ(s[1].Url, "http://db.example/?id=123");
    EXPECT_EQ(s[2].Text, L", ");
    EXPECT_EQ(s[3].Text, L"P456");
    EXPECT_NE(s[3].Url.find("PROBID='P456'"), std::string::npos);

    for (const wchar_t* plain : {L"XY123", L"y123", L"Y x", L"Yz", L"no keys here"})
        EXPECT_FALSE(shell::BuildDatabaseLink(plain, s)) << plain;
    ASSERT_TRUE(shell::BuildDatabaseLink(L"yacpdb=77", s));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].Url, "http://db.example/?id=77");
    ASSERT_TRUE(shell::BuildDatabaseLink(L"(Y5)", s));
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[2].Text, L")");
    ASSERT_TRUE(shell::BuildDatabaseLink(L"see http://a.example/x?y=1, then", s));
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[1].Url, "http://a.example/x?y=1");
}

TEST_F(DatabaseLinks, AddressSplitAndShortening) {
    std::vector<TDescriptionSegment> s;
    ASSERT_TRUE(shell::SplitTextAtUrl(L"xhttps://b.example/ yhttp://a.example/p, q", s));
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[1].Url, "http://a.example/p,");
    ASSERT_TRUE(shell::BuildDatabaseLink(L"word Y123, P456", s));
    EXPECT_FALSE(shell::TruncateTextSegments(s, L"word Y1", false));
    EXPECT_EQ(s.size(), 4u);
    EXPECT_TRUE(shell::TruncateTextSegments(s, L"word Y1", true));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[1].Text, L"Y1");
}

TEST_F(DatabaseLinks, HostsComeFromTheOptionsFile) {
    TempDir dir;
    platform::WriteIniString(dir.File("options.ini"), "chess", "LinkHostM", "m.example");
    shell::ReadDatabaseLinkHosts(dir.File("options.ini"));
    std::vector<TDescriptionSegment> s;
    ASSERT_TRUE(shell::BuildDatabaseLink(L"M12", s));
    EXPECT_EQ(s[0].Url, "http://m.example/meson/pidsearch.pl?pid=12&type=search");
    EXPECT_EQ(shell::GetDatabaseLinkHost('Y'), "");
    shell::SetDatabaseLinkHost('M', "");
}

TEST_F(DatabaseLinks, OnlyWebAddressesAreLaunched) {
    RecordingPrompt ui;
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "http://", "http://a b",
                                "ftp://x", "http:///x", "-http://x"})
        EXPECT_FALSE(platform::OpenLink(refused)) << refused;
    EXPECT_TRUE(ui.m_Launched.empty());
    EXPECT_TRUE(platform::OpenLink("https://db.example/?id=1"));
    EXPECT_EQ(ui.m_Launched, (std::vector<std::string>{"https://db.example/?id=1"}));
}

} // namespace

}  // namespace app_shell_database_links_test
