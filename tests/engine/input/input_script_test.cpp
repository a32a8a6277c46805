// The input script's text: what each line becomes, and the message and line number of a bad one.
#include "engine/input/input_script.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {
namespace {

// One action as "line N: TIME VERB ARGS", so that a case reads like the script it came from.
std::string Describe(const InputAction& a) {
    std::string args;
    using Kind = InputAction::Kind;
    // There is no default case: a new Kind has to be added here, or its description ends after the
    // time.
    switch (a.kind) {
        case Kind::Press:
            args = fmt::format("press {} {}", a.position.x, a.position.y);
            break;
        case Kind::Move:
            args = fmt::format("move {} {}", a.position.x, a.position.y);
            break;
        case Kind::Release:
            args = "release";
            break;
        case Kind::Touches:
            args = fmt::format("touches {}", a.count);
            break;
        case Kind::Key:
            // The name comes from the parsed key and not from the script's text, so different
            // spellings meet in one: enter is described as return, and P as p.
            args = "key " + KeyName(a.key);
            break;
        case Kind::Click:
            // The brackets make the ends of the name visible, so a stray space at either side
            // would fail the comparison.
            args = "click [" + a.name + "]";
            break;
        case Kind::PressOn:
            args = "press-on [" + a.name + "]";
            break;
        case Kind::Capture:
            args = "capture [" + a.name + "]";
            break;
    }
    return fmt::format("line {}: {} {}", a.line, a.time, args);
}

// Keeps the order of the parsed actions, so comparing the whole list checks their number and order
// as well as their content.
std::vector<std::string> DescribeAll(const ParsedInputScript& parsed) {
    std::vector<std::string> out;
    for (const InputAction& a : parsed.actions) out.push_back(Describe(a));
    return out;
}

struct GoodLine {
    const char* text;
    const char* action;  // empty: the line holds no action
};

TEST(InputScriptParse, GoodLines) {
    const GoodLine cases[] = {
        {"0.5 press 10 20", "line 1: 0.5 press 10 20"},
        {"0.6 move 11.5 -3", "line 1: 0.6 move 11.5 -3"},  // the pointer may leave the screen
        {"0.7 release", "line 1: 0.7 release"},
        {"1 touches 2", "line 1: 1 touches 2"},
        {"1 touches 0", "line 1: 1 touches 0"},
        {"1.0 key space", "line 1: 1 key space"},
        {"1 key P", "line 1: 1 key p"},
        {"1 key F12", "line 1: 1 key f12"},
        {"1 key 7", "line 1: 1 key 7"},
        {"1 key enter", "line 1: 1 key return"},
        {"2 click StartGame", "line 1: 2 click [StartGame]"},
        {"2 click Start Button", "line 1: 2 click [Start Button]"},
        {"2 press-on @StartGame", "line 1: 2 press-on [@StartGame]"},
        {"2 press-on  Done   Button  ", "line 1: 2 press-on [Done   Button]"},
        {"2 click Done # the done button", "line 1: 2 click [Done]"},
        {"3 capture shots/01-start.png", "line 1: 3 capture [shots/01-start.png]"},
        {"3 capture  my shots/a b.png  # kept", "line 1: 3 capture [my shots/a b.png]"},
        {"3 capture /tmp/x.png\r", "line 1: 3 capture [/tmp/x.png]"},
        {"  3\tpress\t1   2  # tabs and spaces", "line 1: 3 press 1 2"},
        {"0 release\r", "line 1: 0 release"},
        {".25 release", "line 1: 0.25 release"},
        {"1e1 release", "line 1: 10 release"},
        {"# a comment", ""},
        {"#0.5 press 1 2", ""},
        {"", ""},
        {"   \t  ", ""},
    };
    for (const GoodLine& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedInputScript parsed = ParseInputScript(c.text);
        // A failure here leaves the test and skips the remaining rows. The message is read only in
        // that case, when there is an error to read it from.
        ASSERT_FALSE(parsed.error) << parsed.error->message;
        const std::vector<std::string> expected =
            *c.action ? std::vector<std::string>{c.action} : std::vector<std::string>{};
        EXPECT_EQ(DescribeAll(parsed), expected);
    }
}

TEST(InputScriptParse, SortsByTimeKeepingFileOrderForEqualTimesAndKeepsLineNumbers) {
    const ParsedInputScript parsed = ParseInputScript(
        "# taps, written out of order\n"
        "1.0 key a\n"
        "\n"
        "0.5 press 1 2\n"
        "1.0 key b\n"
        "0.5 release\n"
        "0 touches 3\n"
        "1.0 key c");  // no newline at the end
    ASSERT_FALSE(parsed.error);
    EXPECT_EQ(DescribeAll(parsed), (std::vector<std::string>{
                                       "line 7: 0 touches 3",
                                       "line 4: 0.5 press 1 2",
                                       "line 6: 0.5 release",
                                       "line 2: 1 key a",
                                       "line 5: 1 key b",
                                       "line 8: 1 key c",
                                   }));
}

struct BadLine {
    // A view carries its length, so a row can hold a NUL byte; a plain C string would end there
    // and the rest of the line would be lost.
    std::string_view text;
    const char* message;
};

// Each bad line comes third, after a good line and a comment, so its number is counted, not assumed.
TEST(InputScriptParse, MalformedLineGivesItsNumberAndWhatIsWrong) {
    // A time must be one whole word that is a finite number of at least 0, so 1s and inf are
    // refused along with -0.5. Action names are case-sensitive, unlike key names. The rows with a
    // NUL give their length explicitly, e.g. 13 + 1 + 4 = 18 for the click, and the last one shows
    // that a NUL is refused even inside a comment.
    const BadLine cases[] = {
        {"abc press 1 2", "expected a time in seconds (0 or more), got 'abc'"},
        {"-0.5 press 1 2", "expected a time in seconds (0 or more), got '-0.5'"},
        {"inf press 1 2", "expected a time in seconds (0 or more), got 'inf'"},
        {"1s press 1 2", "expected a time in seconds (0 or more), got '1s'"},
        {"1", "expected an action after the time"},
        {"1 jump", "unknown action 'jump'"},
        {"1 Press 1 2", "unknown action 'Press'"},
        {"1 press 5", "press takes two numbers: X Y"},
        {"1 press", "press takes two numbers: X Y"},
        {"1 press 5 6 7", "press takes two numbers: X Y"},
        {"1 press nan 6", "press takes two numbers: X Y"},
        {"1 move x 6", "move takes two numbers: X Y"},
        {"1 release now", "release takes nothing after it"},
        {"1 touches", "touches takes a whole number, 0 or more"},
        {"1 touches 1.5", "touches takes a whole number, 0 or more"},
        {"1 touches -1", "touches takes a whole number, 0 or more"},
        {"1 touches 2 3", "touches takes a whole number, 0 or more"},
        {"1 key banana", "unknown key 'banana'"},
        {"1 key", "key takes one key name, e.g. 'space'"},
        {"1 key a b", "key takes one key name, e.g. 'space'"},
        {"1 click", "click takes an object name or @Type"},
        {"1 click # nothing but a comment", "click takes an object name or @Type"},
        {"1 press-on", "press-on takes an object name or @Type"},
        {"1 press-on @", "press-on takes an object name or @Type"},
        {"1 capture", "capture takes a file name"},
        {"1 capture   # where to?", "capture takes a file name"},
        {"1 Capture a.png", "unknown action 'Capture'"},
        {std::string_view("1 capture a.png\0/../../b.png", 28), "the line holds a NUL byte"},
        {std::string_view("1 click Start\0Game", 18), "the line holds a NUL byte"},
        {std::string_view("1 release # \0", 13), "the line holds a NUL byte"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.text);
        // Appending the view copies its full length, NUL bytes included; going through a C string
        // would cut the line short and hide the case under test.
        const ParsedInputScript parsed =
            ParseInputScript(std::string("0 release\n# next\n").append(c.text).append("\n"));
        // Stops the test when there is no error, since the next checks read through it.
        ASSERT_TRUE(parsed.error);
        EXPECT_EQ(parsed.error->line, 3);
        EXPECT_EQ(parsed.error->message, c.message);
        EXPECT_TRUE(parsed.actions.empty()) << "a script with a bad line plays nothing";
    }
}

TEST(InputScriptParse, TheFirstMalformedLineIsTheOneReported) {
    const ParsedInputScript parsed = ParseInputScript("0 press 1 2\r\n0.5 fly\r\n1 jump\r\n");
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(parsed.error->line, 2);
    EXPECT_EQ(parsed.error->message, "unknown action 'fly'");
}

}  // namespace
}  // namespace engine
