#include "saxtrace.h"

#include <gtest/gtest.h>

#include <string>

// The quick reader and nlohmann's own make the same calls with the same
// values and places, or the quick one leaves the text to nlohmann; on the
// texts where they could differ most.
TEST(JsonSax, QuickReaderAgreesWithNlohmann)
{
    using namespace std::string_literals;
    struct Case
    {
        std::string text;
        bool quick; // the quick reader takes it
    };
    const Case cases[] = {
        {R"([{"Nome":"A","Genere":"Drosera"}])", true},
        {" \t\r\n[ {\"Nome\" : \"A\" } , { } ] \n", true},
        {"[]", true},
        {"{}", true},
        {"\"alone\"", true},
        {"17", true},
        {"null", true},
        {"\xEF\xBB\xBF[{\"Nome\":\"BOM\"}]", true},
        {"\xEF\xBB[1]", false},
        {"", false},
        {"   ", false},
        {"\xEF\xBB\xBF", false},
        {"[1] x", false},
        {"[1]]", false},
        {"[1]\0"s, false},
        {"[1,]", false},
        {"[01]", false},
        // Numbers: nlohmann's kinds go by how they are written.
        {"[0, -0, 1, -1, 9223372036854775807, -9223372036854775808, 9223372036854775808]", true},
        {"[18446744073709551615, -0.0, 0.5, 1e5, 1E+5, 2e-3, -1.25e-300, 1e-400, 123456789012345678901234567890e-10]", true},
        {"[18446744073709551616]", false}, // nlohmann: a fraction; simdjson: too big
        {"[-9223372036854775809]", false},
        {"[1e400]", false},
        {"[-1e400]", false},
        {"[1.]", false},
        {"[.5]", false},
        {"[+1]", false},
        // Texts: escapes, a zero character, surrogates, bad UTF-8.
        {R"(["\u0000", "a\"b", "\\", "\\\"", "\/\b\f\n\r\t", "\u00e9\u20ac", "\ud83c\udf31", "é€🌱"])", true},
        {R"({"k\"ey":"\"\\\\\""})", true},
        {R"(["\ud800"])", false},
        {R"(["\udc00"])", false},
        {R"(["\ud800\u0041"])", false},
        {R"(["\x"])", false},
        {"[\"a\tb\"]", false},
        {"[\"\x7f\"]", true},
        {"[\"\xed\xa0\x80\"]", false},
        {"[\"\xc0\xaf\"]", false},
        {"[\"\xf4\x90\x80\x80\"]", false},
        {"[\"\xff\"]", false},
        {"[\"open]", false},
        // Keys twice stay twice, in their order.
        {R"([{"Nome":"A","Nome":"B","x":1,"x":[2]}])", true},
        {"[true, false, null, [[]], {\"\":{}}]", true},
        {"[tru]", false},
        {"[nul]", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.text));
        bool quick = false;
        EXPECT_EQ(QuickAndCarefulDisagree(c.text, 0, &quick), "");
        EXPECT_EQ(quick, c.quick);
    }
}

// Nesting: simdjson has a limit of its own, beyond which nlohmann reads.
TEST(JsonSax, DeepNestingAgrees)
{
    for (const int depth : {1, 63, 64, 65, 200, 1023, 1024, 1025, 5000})
    {
        SCOPED_TRACE(depth);
        const std::string nest = std::string(static_cast<size_t>(depth), '[') +
                                 std::string(static_cast<size_t>(depth), ']');
        EXPECT_EQ(QuickAndCarefulDisagree(nest), "");
        EXPECT_EQ(QuickAndCarefulDisagree(R"([{"Nome":"A","x":)" + nest + "}]"), "");
    }
}

// When the reader's user stops at any call, both stop there alike.
TEST(JsonSax, StoppingAtAnyCallAgrees)
{
    const std::string text =
        R"([{"Nome":"A","x":[1,-2,3.5,{"y":null}],"z":true},{"Nome":"B\u00e9"},[],"s"])";
    for (size_t stop = 1; stop <= 30; ++stop)
    {
        SCOPED_TRACE(stop);
        bool quick = false;
        EXPECT_EQ(QuickAndCarefulDisagree(text, stop, &quick), "");
        EXPECT_TRUE(quick);
    }
}

// The quick reader reads the text where it lies when the string has room
// after it, and copies it otherwise: both ways read the same.
TEST(JsonSax, ReadsTextsWithAndWithoutRoomAfterThem)
{
    const std::string body = R"([{"Nome":"A"},12.5e1,"t"])";
    for (const size_t room : {0, 1, 63, 64, 65, 200})
    {
        SCOPED_TRACE(room);
        std::string text;
        text.reserve(body.size() + room);
        text = body;
        bool quick = false;
        EXPECT_EQ(QuickAndCarefulDisagree(text, 0, &quick), "");
        EXPECT_TRUE(quick);
    }
}
