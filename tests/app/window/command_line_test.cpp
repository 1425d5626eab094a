#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/window/window_program.h"

namespace app_window_command_line_test {

using window::ParseWindowCommandLine;
using window::TWindowOptions;

// The word that is no option is the collection's name, and a second one is
// an error; "--" ends the options, so a file whose name begins with '-' can
// be opened too.
TEST(WindowCommandLine, OptionsAndTheCollectionName) {
    struct Case {
        std::vector<std::string> args;
        bool ok, help;
        const char* collection;
        const char* error;
    };
    const Case cases[] = {
        {{}, true, false, "", ""},
        {{"my problems.cp"}, true, false, "my problems.cp", ""},
        {{"my", "problems.cp"},
         false,
         false,
         "",
         "Only one collection file can be given, not \"my\" and "
         "\"problems.cp\" (put a name with blanks in quotes)."},
        {{"a.cp", "--", "-b.cp"},
         false,
         false,
         "",
         "Only one collection file can be given, not \"a.cp\" and "
         "\"-b.cp\" (put a name with blanks in quotes)."},
        {{"-h"}, true, true, "", ""},
        {{"a.cp", "--help"}, true, true, "a.cp", ""},
        {{"--", "--help"}, true, false, "--help", ""},
        {{"--smoke-png", "--help"}, true, false, "", ""}, // the picture's name
        {{"--helpme"}, false, false, "", "Unknown option --helpme."},
        {{"-x", "a.cp"}, false, false, "", "Unknown option -x."},
        {{"--write-assets"}, false, false, "", "The option --write-assets needs a folder name."},
    };
    for (const Case& c : cases) {
        TWindowOptions options;
        std::string error;
        const std::string shown = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(ParseWindowCommandLine(c.args, options, error), c.ok) << shown;
        EXPECT_EQ(options.m_bHelp, c.help) << shown;
        if (c.ok) EXPECT_EQ(options.m_sCommandLine, c.collection) << shown;
        EXPECT_EQ(error, c.error) << shown;
    }
}

// Qt's own options are left to Qt, so that the program's parse, which comes
// before Qt starts, judges only its own.
TEST(WindowCommandLine, QtsOwnOptionsAreLeftToQt) {
    const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
        {{"-platform", "offscreen", "a.cp"}, {"a.cp"}},
        {{"--platform", "xcb", "-style=fusion", "-reverse", "--bogus"}, {"--bogus"}},
        {{"-qmljsdebugger=port:1234", "-stylesheet", "x.qss", "-x"}, {"-x"}},
        {{"--", "-platform", "b.cp"}, {"--", "-platform", "b.cp"}},
        {{"--smoke-png", "p.png", "-display", ":1"}, {"--smoke-png", "p.png"}},
    };
    for (const auto& [args, kept] : cases) EXPECT_EQ(window::WithoutQtOptions(args), kept) << args[0];
}

} // namespace app_window_command_line_test
