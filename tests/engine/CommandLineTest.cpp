/*
 * Checks how an argument list is split into positional words, options with a value and bare flags,
 * guided by two sets of known names. The constructor does the parsing, and the tests then query
 * either the result or the problem that stopped it.
 */
#include "engine/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using engine::CommandLine;
using Strings = std::vector<std::string>;

// A name in kValues takes the argument after it, while a name in kFlags stands alone.
const std::set<std::string> kValues = {"--out", "--count"};
const std::set<std::string> kFlags = {"--json", "-h"};

TEST(CommandLineTest, SplitsPositionalValuesOptionsAndFlags) {
    // The second --count swallows the --json behind it, so the flag is set by the earlier --json
    // alone.
    CommandLine line({"in.txt", "--out", "dir", "-v", "--json", "--count", "1", "--count", "--json", "-h"},
                     kValues, kFlags);
    ASSERT_TRUE(line.Valid()) << line.Error();
    EXPECT_EQ(line.Error(), "");
    EXPECT_EQ(line.Positional(),
              (Strings{"in.txt", "-v"}));  // single-dash names are options only when listed
    EXPECT_EQ(line.Value("--out"), "dir");
    EXPECT_EQ(line.Value("--count"), "--json");  // a value is taken as it is; the last one counts
    EXPECT_TRUE(line.Flag("--json"));
    EXPECT_TRUE(line.Flag("-h"));
    EXPECT_FALSE(line.Value("--missing"));
    // --out was given, but as an option with a value, so it does not count as a flag.
    EXPECT_FALSE(line.Flag("--out"));
}

TEST(CommandLineTest, StopsAtTheFirstProblemAndNamesIt) {
    struct Case {
        Strings arguments;
        CommandLine::Problem problem;
        const char* faulty;
        const char* error;
        Strings positional;  // read before the problem
    };
    // In the first case reading stops at --bogus: "b" is not collected, and the --out without a
    // value at the end goes unreported.
    const Case cases[] = {
        {{"a", "--bogus", "b", "--out"},
         CommandLine::Problem::UnknownOption,
         "--bogus",
         "unknown option --bogus",
         {"a"}},
        {{"a", "--out"}, CommandLine::Problem::MissingValue, "--out", "--out needs a value", {"a"}},
        {{"--json", "--count"}, CommandLine::Problem::MissingValue, "--count", "--count needs a value", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        CommandLine line(c.arguments, kValues, kFlags);
        EXPECT_FALSE(line.Valid());
        EXPECT_EQ(line.problem(), c.problem);
        EXPECT_EQ(line.faultyArgument(), c.faulty);
        EXPECT_EQ(line.Error(), c.error);
        EXPECT_EQ(line.Positional(), c.positional);
    }
}

TEST(CommandLineTest, ReadsArgvFromTheGivenIndex) {
    char program[] = "tool", command[] = "pack", source[] = "src", out[] = "--out", dir[] = "d";
    char* argv[] = {program, command, source, out, dir};
    // Starting at index 2 skips the program and the command. With an argc of 2 the same start
    // leaves nothing to read.
    CommandLine line(5, argv, 2, kValues);
    EXPECT_EQ(line.Positional(), (Strings{"src"}));
    EXPECT_EQ(line.Value("--out"), "d");
    EXPECT_TRUE(CommandLine(2, argv, 2, kValues).Positional().empty());
}

}  // namespace
