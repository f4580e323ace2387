#include "engine/core/Json.h"
#include "tests/support/engine/Required.h"

#include <gtest/gtest.h>

#include <limits>

namespace Engine {
namespace {

TEST(Json, KeepsKeyOrderThroughText) {
    const std::string text = R"({"z":[1,-2.5,true,null,{}],"a":{"m":"x","b":[]},"":9007199254740993})";
    EXPECT_EQ(Json::Write(Tests::ParsedJson(text)), text);
    EXPECT_EQ(Json::Write(Tests::ParsedJson(R"( {"a":1, "b":2, "a":3} )")), R"({"a":3,"b":2})");
    // Escaped keys reach the parser in pieces.
    const std::string escaped = R"({"k\u00e9y":{"\n":1,"x\"":{}},"b\\":2})";
    EXPECT_EQ(Json::Write(Tests::ParsedJson(escaped)), escaped);
    // Lists side by side, each longer or shorter than the one before it, and dictionaries among them.
    const std::string rows = R"([[1,2,3],[4],[],[5,6,7,8,9],[{"a":[[],[1]],"b":{"c":[2,3]}},[6]],{"d":[7]}])";
    EXPECT_EQ(Json::Write(Tests::ParsedJson(rows)), rows);
    List longRows;
    for (const int length : {300, 2, 600, 0, 5})
        longRows.Add(List(std::vector<Value>(static_cast<size_t>(length), Value(length))));
    EXPECT_EQ(Tests::ParsedJson(Json::Write(longRows)), Value(longRows));
}

TEST(Json, ReadsEachNumberAsTheKindThatHoldsIt) {
    const std::pair<std::string, Value> numbers[] = {
        {"0", std::int64_t{0}},
        {"-0", std::int64_t{0}},
        {"-12", std::int64_t{-12}},
        {"999999999999999999", std::int64_t{999999999999999999}},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", 9223372036854775808.0},
        {"18446744073709551615", 18446744073709551615.0},
        {"18446744073709551616", 18446744073709551616.0},
        {"-9223372036854775809", -9223372036854775809.0},
        {"2.5", 2.5},
        {"-1.25e-3", -1.25e-3},
        {"1E+2", 100.0},
        {"12345.6789012345678901234567890", 12345.678901234567},
    };
    for (const auto& [text, number] : numbers) {
        const Value read = Tests::ParsedJson("[" + text + "]").AsList().At(0);
        EXPECT_EQ(read.Kind(), number.Kind()) << text;
        EXPECT_EQ(read, number) << text;
    }
}

TEST(Json, EscapesEverythingOutsidePrintableAscii) {
    const Value text = std::string("\"\\/\b\f\n\r\t\x01\x7F") + "é🏈";
    const std::string json = R"("\"\\/\b\f\n\r\t\u0001\u007f\u00e9\ud83c\udfc8")";
    EXPECT_EQ(Json::Write(text), json);
    EXPECT_EQ(Json::Parse(json), text);
}

TEST(Json, EscapesACharacterWhereverItFallsInALongText) {
    // Plain runs are copied eight bytes at a time, so each escape is tried at every place in and around a word.
    for (const auto& [character, escaped] : std::initializer_list<std::pair<std::string, std::string>>{
             {"\"", R"(\")"}, {"\\", R"(\\)"}, {"\x1F", R"(\u001f)"}, {"\x7F", R"(\u007f)"}, {"é", R"(\u00e9)"}}) {
        for (size_t at = 0; at <= 17; ++at) {
            const std::string text = std::string(at, 'a') + character + std::string(17 - at, ' ');
            const std::string json = '"' + std::string(at, 'a') + escaped + std::string(17 - at, ' ') + '"';
            EXPECT_EQ(Json::Write(Value(text)), json) << escaped << " at " << at;
            EXPECT_EQ(Json::Parse(json), Value(text)) << escaped << " at " << at;
        }
    }
    EXPECT_EQ(Json::Write(Value(std::string("~ !#[]}{"))), R"("~ !#[]}{")");
    // As they stand in the text, a character beyond ASCII is read and a control character refused, wherever they fall.
    for (size_t at = 0; at <= 17; ++at) {
        const std::string before(at, 'a');
        const std::string after(17 - at, ' ');
        EXPECT_EQ(Json::Parse('"' + before + "é" + after + '"'), Value(before + "é" + after)) << at;
        EXPECT_FALSE(Json::Parse('"' + before + '\x1F' + after + '"')) << at;
    }
}

TEST(Json, WritesEveryKindAsStoredFilesHaveIt) {
    // Bytes that are not UTF-8 become the replacement character, one for each byte that cannot start a character.
    const std::string broken = std::string("a\x80"
                                           "b\xC3") +
                               "\xE2\x82" + "z\xF0\x9F\x8F" + "\xC0\xAF" + "\xED\xA0\x80";
    EXPECT_EQ(Json::Write(broken), R"("a\ufffdb\ufffd\ufffd\ufffdz\ufffd\ufffd\ufffd\ufffd\ufffd\ufffd\ufffd\ufffd")");
    const std::string run(300, 'x');
    EXPECT_EQ(Json::Write(List{run + "\n" + run}), "[\"" + run + "\\n" + run + "\"]");
    const List kinds{std::uint8_t{200},
                     -7,
                     4000000000u,
                     std::int64_t{-9007199254740993},
                     0.0,
                     -0.0,
                     1e15,
                     1e-5,
                     2.5f,
                     1e-4,
                     -1e300,
                     false,
                     nullptr,
                     Vector3(1, -0.5f, 3),
                     Color(1, 0, 0.25f, 1)};
    EXPECT_EQ(Json::Write(kinds), "[200,-7,4000000000,-9007199254740993,0,0,1E+15,1E-05,2.5,0.0001,-1E+300,false,null,"
                                  "[1,-0.5,3],[1,0,0.25,1]]");
}

TEST(Json, WritesLongAndShortTextsInAnyOrder) {
    // The writer keeps its room from one text to the next and lets go of room grown past a limit, so a series of
    // lengths writes within the room, grows it, and starts again after it has been let go.
    for (const size_t count : {3, 40'000, 90'000, 2, 20'000, 150'000, 150'000, 1}) {
        List items;
        std::string expected = "[";
        for (size_t i = 0; i < count; ++i) {
            items.Add(i % 3 == 0 ? Value(static_cast<int>(i)) : Value("t" + std::to_string(i)));
            expected += (i > 0 ? "," : "") + (i % 3 == 0 ? std::to_string(i) : "\"t" + std::to_string(i) + '"');
        }
        expected += ']';
        EXPECT_EQ(Json::Write(items), expected) << count;
    }
}

TEST(Json, NumbersReadBackExactly) {
    for (const double number : {1e-05, 1e21, 0.1 + 0.2, 1700000000.1234567, 5e-324, std::numeric_limits<double>::max()})
        EXPECT_EQ(Tests::ParsedJson(Json::Write(List{number})).AsList().At(0).ToDouble(), number);
    for (const float number : {1e-05f, -3.4e38f, 1e19f, -1e-45f}) {
        const std::string json = Json::Write(number);
        EXPECT_EQ(json.find_first_of("eE"), std::string::npos) << json;
        EXPECT_EQ(Tests::ParsedJson(json).ToFloat(), number);
    }
    EXPECT_EQ(Tests::ParsedJson("7").Kind(), Value::eKind::Long);
    EXPECT_EQ(Tests::ParsedJson("7.0").Kind(), Value::eKind::Double);
    EXPECT_EQ(Json::Write(List{std::numeric_limits<float>::infinity(), Vector2(0.1f, 2)}), "[null,[0.1,2]]");
}

TEST(Json, RefusesMalformedAndBottomlessText) {
    const std::string whole = R"({"a":[1.5e3,"\u00e9",true]})";
    for (size_t size = 0; size < whole.size(); ++size) EXPECT_FALSE(Json::Parse(whole.substr(0, size))) << size;
    for (const char* bad :
         {"{} x", "[1,]", "{'a':1}", "\"\xFF\"", "[1] ]", "[01]", "[-]", "[1.]", "[.5]", "[1e]", "[+1]", "[tru]",
          "[nul]", "[1 2]", "{\"a\" 1}", "{\"a\":1,}", "[\"\t\"]", "[\"\\x\"]", "[\"\\u00g0\"]"})
        EXPECT_FALSE(Json::Parse(bad)) << bad;
    // UTF-8 as it stands in the text: whole characters pass, and overlong, surrogate, cut or out-of-range ones do not.
    for (const char* character : {"\xC3\xA9", "\xE2\x82\xAC", "\xED\x9F\xBF", "\xF0\x9F\x8F\x88", "\xF4\x8F\xBF\xBF"})
        EXPECT_EQ(Json::Parse(std::string("[\"a") + character + "b\"]"), List{std::string("a") + character + "b"});
    for (const char* character : {"\x80", "\xC0\xAF", "\xC3", "\xE0\x9F\xBF", "\xE2\x82", "\xED\xA0\x80",
                                  "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80"})
        EXPECT_FALSE(Json::Parse(std::string("[\"a") + character + "b\"]")) << Json::Write(std::string(character));
    // A surrogate escape stands only as the first of a pair.
    EXPECT_EQ(Json::Parse(R"(["\uD83C\uDFC8"])"), List{"🏈"});
    for (const char* lone : {R"(["\ud83c"])", R"(["\ud83cx"])", R"(["\ud83c\u0041"])", R"(["\udfc8"])"})
        EXPECT_FALSE(Json::Parse(lone)) << lone;
    for (const size_t depth : {200, 100'000})
        EXPECT_FALSE(Json::Parse(std::string(depth, '[') + std::string(depth, ']'))) << depth;
    EXPECT_TRUE(Json::Parse(std::string(100, '[') + std::string(100, ']')));

    std::string error;
    EXPECT_FALSE(Json::Parse("{\n\"a\":\n?}", &error));
    EXPECT_TRUE(error.ends_with("line 3")) << error;
}

/// Its text is a JSON text of its own, written while the tree around it is being written.
struct WrittenAsJson : Object {
    std::string ToString() const override { return Json::Write(List{std::string(40, 'n'), 7}); }
};

TEST(Json, WritesObjectsThatWriteJsonThemselves) {
    const Value object = Make<WrittenAsJson>();
    const std::string inner = R"([\")" + std::string(40, 'n') + R"(\",7])";
    EXPECT_EQ(Json::Write(List{"a", object, List{object, 2}}), "[\"a\",\"" + inner + "\",[\"" + inner + "\",2]]");
}

TEST(Json, RefusesToWriteATreeThatContainsItself) {
    const Dictionary loop;
    loop.Set("self", loop);
    EXPECT_THROW(Json::Write(loop), std::length_error);
    loop.Clear();
}

}  // namespace
}  // namespace Engine
