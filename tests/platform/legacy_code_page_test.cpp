// The legacy 8-bit code page of collection files without the UTF-8 header.
#include <gtest/gtest.h>

#include "platform/legacy_code_page.h"

namespace platform_legacy_code_page_test {

TEST(LegacyCodePage, EveryByteMapsAndBack) {
    const int saved = platform::LegacyCodePage();
    for (int codePage : {1250, 1251, 1252}) {
        ASSERT_TRUE(platform::SetLegacyCodePage(codePage));
        std::string all;
        for (int b = 1; b < 256; ++b)
            all.push_back(char(b));
        const std::wstring wide = platform::LegacyToWide(all);
        ASSERT_EQ(wide.size(), all.size());
        EXPECT_EQ(platform::WideToLegacy(wide), all) << codePage;
    }
    platform::SetLegacyCodePage(1250);
    EXPECT_EQ(platform::LegacyToWide("\xB3\xF3\xB9\x9C\x8C"), L"łóąśŚ");
    EXPECT_EQ(platform::LegacyToWide("\x81"), L"\x81"); // undefined in 1250: the control character
    EXPECT_EQ(platform::WideToLegacy(L"Ж€x"), "?\x80x");
    platform::SetLegacyCodePage(1251);
    EXPECT_EQ(platform::LegacyToWide("\xC6"), L"Ж");
    EXPECT_FALSE(platform::SetLegacyCodePage(437));
    EXPECT_EQ(platform::LegacyCodePage(), 1251);
    platform::SetLegacyCodePage(saved);
}

}  // namespace platform_legacy_code_page_test
