#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/window/window_program.h"

namespace app_window_command_line_test {

using window::ParseWindowCommandLine;
using window::TWindowOptions;

// The words that are no option make the collection's name; "--" ends the
// options, so a file whose name begins with '-' can be opened too.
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
        {{"my", "problems.cp"}, true, false, "my problems.cp", ""},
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

} // namespace app_window_command_line_test
