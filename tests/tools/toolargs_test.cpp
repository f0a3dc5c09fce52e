/*
 * Runs ParseToolArgs on small command lines and compares either the reason for a refusal or the
 * whole result, which Shape flattens into one string. The second test holds the usage text and the
 * help of each command to the command table.
 */
#include "commands.h"
#include "toolargs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ParseCase
{
    std::vector<std::string> args; // after "tarsenio-dat COMMAND"
    const char* why;               // nullptr: parsed
    std::string parsed;            // positional|values|flags
};

// Values and flags come out in the order of their containers, not as typed: -h comes last in the
// first case, yet --help is listed before --raw.
std::string Shape(const ToolArgs& a)
{
    std::string s;
    for (const std::string& p : a.positional)
        s += p + ",";
    s += "|";
    for (const auto& [name, value] : a.values)
        s += name + "=" + value + ",";
    s += "|";
    for (const std::string& f : a.flags)
        s += f + ",";
    return s;
}

} // namespace

TEST(ToolArgs, ParsesOrSaysWhy)
{
    // Neither --output nor -h is listed here, yet the first case expects them to be stored as -o
    // and --help.
    ToolOptions accepted;
    accepted.flags = {"--raw"};
    accepted.valued = {{"-o", nullptr},
                   {"--format", [](const std::string& v) {
                        // An empty string accepts the value; other text is the reason, expected
                        // back unchanged in why.
                        return v == "csv" ? std::string() : "unknown format " + v;
                    }}};
    accepted.mostPositional = 1;
    // A repeated option keeps its last value, and the first error wins: "xml" is reported, not the
    // --bogus after it.
    const ParseCase cases[] = {
        {{"a.dat", "--raw", "--output", "x", "-h"}, nullptr, "a.dat,|-o=x,|--help,--raw,"},
        {{"-o", "x", "-o", "-"}, nullptr, "|-o=-,|"},
        {{"-"}, nullptr, "-,||"},
        {{"a.dat", "--format", "csv"}, nullptr, "a.dat,|--format=csv,|"},
        {{"a.dat", "--format", "xml", "--bogus"}, "unknown format xml", ""},
        {{"a.dat", "--format"}, "--format needs a value", ""},
        {{"--bogus", "a.dat"}, "unknown option --bogus", ""},
        {{"a.dat", "b.dat"}, "unexpected argument b.dat", ""},
    };
    for (const ParseCase& c : cases)
    {
        std::vector<std::string> words = {"tarsenio-dat", "cmd"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        // argv points into the strings of words, so words must not change from here on.
        for (std::string& w : words)
            argv.push_back(&w[0]);
        ToolArgs args;
        std::string why;
        const bool ok = ParseToolArgs(static_cast<int>(argv.size()), argv.data(), accepted, args, why);
        SCOPED_TRACE(words.size() > 2 ? words[2] : "");
        EXPECT_EQ(ok, c.why == nullptr);
        if (c.why)
            EXPECT_EQ(why, c.why);
        else
            EXPECT_EQ(Shape(args), c.parsed);
    }
}

TEST(ToolArgs, UsageHasALineForEveryCommand)
{
    const std::string& usage = ToolUsageText();
    // rfind with position 0 can match at the very start alone, which makes it a test for a prefix.
    EXPECT_EQ(usage.rfind("usage: tarsenio-dat export CATALOGUE.dat ", 0), 0u);
    for (const ToolCommand& c : ToolCommands())
    {
        EXPECT_NE(usage.find(std::string("tarsenio-dat ") + c.synopsis + "\n"), std::string::npos);
        EXPECT_EQ(std::string(c.help).rfind(std::string("usage: tarsenio-dat ") + c.name + " ", 0), 0u)
            << c.name << "'s help does not begin with its usage";
    }
}
