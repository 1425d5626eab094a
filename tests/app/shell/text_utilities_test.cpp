#include "app/shell/text_utilities.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "chess/board/texts.h"

namespace app_shell_text_utilities_test {

template <class E> std::string TextOf(E thrown) {
    try {
        throw thrown;
    } catch (...) {
        return shell::HandledExceptionText();
    }
}

// Every kind of exception the engine and the file code throw gives a text,
// and an unknown one gives the general message instead of escaping.
TEST(HandledExceptionText, NamesEveryKindOfException) {
    const int saved = LanguageId();
    SetLanguageId(1);
    EXPECT_EQ(TextOf(std::string("Error opening file: x.cp")), "Error opening file: x.cp");
    EXPECT_EQ(TextOf(std::wstring(L"Błąd")), "Błąd");
    EXPECT_EQ(TextOf(std::runtime_error("disk full")), "disk full");
    EXPECT_EQ(TextOf(42), "An error occurred");
    SetLanguageId(2);
    EXPECT_EQ(TextOf(42), "Сталась помилка");
    SetLanguageId(saved);
}

}  // namespace app_shell_text_utilities_test
