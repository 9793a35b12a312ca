/*
 * Outside JSON is followed on its way into a record and back: parsing under depth and length
 * limits, turning whole floats into integers, typed reads with a fallback, and the dump to text. A
 * refused text comes back as a discarded record, not as an exception. The limits belong to the
 * parser and not to the record, so the normalising test can build a far deeper value by hand.
 */
#include "core/record.h"

#include <gtest/gtest.h>

namespace ardanel {
namespace {

TEST(Record, TypedGettersNeverThrowAndFallBack) {
    const Record rec = parse_json(R"({"i": 5, "f": 5.0, "half": 2.5, "t": "7", "b": true,
        "big": 1e300, "neg0": -0.0, "list": [1], "obj": {"a": 1}, "nul": null})");
    struct Case {
        const char* key;
        int64_t want;
    };
    // The fallback -1 is not a value of any key, so it shows which reads were refused. 5.0 and
    // -0.0 are whole and pass, while 2.5, the text "7" and true are not converted, and 1e300 lies
    // outside 64 bits.
    const Case cases[] = {{"i", 5},    {"f", 5},    {"half", -1},   {"t", -1},
                          {"b", -1},   {"big", -1}, {"neg0", 0},    {"list", -1},
                          {"obj", -1}, {"nul", -1}, {"missing", -1}};
    for (const auto& c : cases) EXPECT_EQ(get_int(rec, c.key, -1), c.want) << c.key;

    EXPECT_DOUBLE_EQ(get_double(rec, "half", 0), 2.5);
    EXPECT_DOUBLE_EQ(get_double(rec, "i", 0), 5.0);
    EXPECT_DOUBLE_EQ(get_double(rec, "t", 9.5), 9.5);
    EXPECT_EQ(get_string(rec, "t"), "7");
    EXPECT_EQ(get_string(rec, "i", "x"), "x");
    EXPECT_TRUE(get_bool(rec, "b"));
    // "t" holds the text "7", which is not taken as true: the answer is the fallback.
    EXPECT_TRUE(get_bool(rec, "t", true));
    EXPECT_EQ(get_object(rec, "obj").size(), 1u);
    EXPECT_TRUE(get_object(rec, "list").empty());
    // The value is an object, yet an array comes back, so a caller can loop over the answer
    // without checking its kind.
    EXPECT_TRUE(get_array(rec, "obj").is_array());
    // Reads on records that are not objects at all.
    EXPECT_EQ(get_int(Record::array({1, 2}), "i", 3), 3);
    EXPECT_EQ(get_string(Record("text"), "k", "d"), "d");
}

TEST(Record, NormalisesWholeFloatsAtEveryDepth) {
    Record rec = parse_json(R"({"a": 3.0, "b": [1.0, 2.5, {"c": -0.0, "d": 1e19, "e": -4.0}],
        "f": "5.0"})");
    normalize_numbers(rec);
    EXPECT_TRUE(rec["a"].is_number_integer());
    // 2.5 has a fraction and 1e19 is past the 64-bit limit of about 9.22e18, so both stay floats.
    // The text "5.0" stays text, and -0.0 loses its sign.
    EXPECT_EQ(dump_json(rec), R"({"a":3,"b":[1,2.5,{"c":0,"d":1e+19,"e":-4}],"f":"5.0"})");
}

// With the default brackets the innermost list is empty, so the depth is exactly the number of
// levels.
std::string _nested(int depth, const std::string& open = "[", const std::string& close = "]") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

TEST(Record, OutsideTextTooDeepOrTooLongIsUnparsable) {
    // A text can be unreadable for two reasons, and over_limit tells them apart: refused by a
    // limit, or simply broken. The length cap is inclusive, as {"a": 1} is exactly 8 bytes and
    // {"a": 12} is 9.
    struct Case {
        const char* name;
        std::string text;
        size_t max_bytes;
        bool readable;
        bool over_limit;
    } cases[] = {
        {"64 levels", _nested(64), SIZE_MAX, true, false},
        {"65 levels", _nested(65), SIZE_MAX, false, true},
        {"objects 65 deep", R"({"a":)" + _nested(64, R"({"a":)", "}") + "}", SIZE_MAX, false, true},
        {"one key 100 000 deep", R"({"k": )" + _nested(100000) + "}", SIZE_MAX, false, true},
        {"1 000 000 deep", _nested(1000000), SIZE_MAX, false, true},
        {"deep text inside a string", R"({"k": ")" + std::string(1000, '[') + R"("})", SIZE_MAX,
         true, false},
        {"at the length cap", R"({"a": 1})", 8, true, false},
        {"past the length cap", R"({"a": 12})", 8, false, true},
        {"broken, not over a limit", R"({"a": )", SIZE_MAX, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from the opposite of the wanted answer makes a parse that leaves the flag
        // untouched fail.
        bool over = !c.over_limit;
        // Only the byte limit is given, so the 64 levels in the table are the default depth.
        const Record rec = parse_json(c.text, {.bytes = c.max_bytes}, &over);
        EXPECT_EQ(!rec.is_discarded(), c.readable);
        EXPECT_EQ(over, c.over_limit);
    }
}

TEST(Record, NormalisingAnyDepthIsSafe) {
    // Built by hand: the parser refuses this depth.
    Record deep = 2.0;
    // Moving the record in and out keeps each round cheap; a copy would repeat all the levels
    // built so far.
    for (int i = 0; i < 200000; ++i) {
        Record outer = Record::array();
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    normalize_numbers(deep);
    // A pointer walks down the levels, with no recursion and no copy, to the 2.0 at the centre,
    // which must now be an integer.
    const Record* inner = &deep;
    while (inner->is_array()) inner = &(*inner)[0];
    EXPECT_TRUE(inner->is_number_integer());
}

TEST(Record, ParseAndDumpAreSafe) {
    EXPECT_TRUE(parse_json("{\"a\": ").is_discarded());
    EXPECT_TRUE(parse_json("").is_discarded());
    // These two bytes are not valid UTF-8, on which a strict dump would throw.
    const Record bad = std::string("\xff\xfe");
    EXPECT_NO_THROW(dump_json(bad));
}

TEST(Record, DepthLimitedParse) {
    // The 1 in the middle keeps the object form valid JSON too, so only the depth can refuse it.
    auto nested = [](int depth, const char* open, const char* close) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += open;
        s += "1";
        for (int i = 0; i < depth; ++i) s += close;
        return s;
    };
    EXPECT_FALSE(parse_json(nested(64, "[", "]"), {.depth = 64}).is_discarded());
    EXPECT_TRUE(parse_json(nested(65, "[", "]"), {.depth = 64}).is_discarded());
    EXPECT_TRUE(parse_json(nested(65, "{\"a\":", "}"), {.depth = 64}).is_discarded());
    EXPECT_TRUE(parse_json(std::string(100000, '['), {.depth = 64}).is_discarded());
    // Brackets inside texts, escaped quotes included, are not nesting.
    const std::string text = "{\"t\": \"[[[[\\\"[[[[\"}";
    // The object itself uses the one level allowed, so counting any bracket in the text would
    // refuse it. A scan that missed the backslash would end the text at the inner quote and count
    // the second run.
    EXPECT_EQ(parse_json(text, {.depth = 1})["t"], "[[[[\"[[[[");
    EXPECT_TRUE(parse_json("{\"a\": ", {.depth = 64}).is_discarded());
}

}  // namespace
}  // namespace ardanel
