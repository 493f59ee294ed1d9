/*
 * Checks the mapping between JSON text and plain structs whose fields are listed with TW_RECORD.
 * Reading returns a result that is either the filled struct or an error text with the path of the
 * field at fault, and the tests look at both. Much of the weight is on numbers: one that does not
 * fit its field has to fail rather than turn into another number.
 */
#include "platform/engine/Json.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace engine;

namespace {

struct Inner {
    int x = 0;
};
TW_RECORD(Inner, x)

struct LoginBody {
    std::string username;
    std::string password;
    bool remember = false;
    float ratio = 0;
    Inner inner;
    std::vector<int> list;
};
// The listed names are also the JSON keys, so renaming a field changes the text that is read and
// written.
TW_RECORD(LoginBody, username, password, remember, ratio, inner, list)

struct Numbers {
    int count = 0;
    std::int64_t total = 0;
    std::uint32_t size = 0;
    float ratio = 0;
    double precise = 0;
    std::vector<int> list;
};
TW_RECORD(Numbers, count, total, size, ratio, precise, list)

struct Stage {
    float length = 1;
    std::vector<std::vector<float>> keys;
};
TW_RECORD(Stage, length, keys)

struct Track {
    std::vector<Stage> stages;
};
TW_RECORD(Track, stages)

struct Machine {
    std::vector<Track> tracks;
};
// Machine, Track and Stage nest lists inside lists, which gives the field path tests several
// indices to report.
TW_RECORD(Machine, tracks)

TEST(JsonTest, WritesCompactJsonInDeclarationOrder) {
    // Non-ASCII text is expected as it stands, not as an escape, and 0.5 has an exact binary form,
    // so it prints without extra digits.
    LoginBody b{"zed", "pä$$", true, 0.5f, {3}, {1, 2}};
    EXPECT_EQ(JsonUtility::ToJson(b),
              R"({"username":"zed","password":"pä$$","remember":true,"ratio":0.5,"inner":{"x":3},"list":[1,2]})");
}

TEST(JsonTest, ReadsBackIgnoringUnknownAndKeepingDefaultsForMissing) {
    // The keys come in another order than the fields, and an unknown one appears both at the top
    // and inside the nested record.
    auto r = JsonUtility::FromJson<LoginBody>(R"({"unknown":[1],"password":"p","username":"u","inner":{"x":9,"y":1}})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->username, "u");
    EXPECT_EQ(r->password, "p");
    EXPECT_FALSE(r->remember);
    EXPECT_EQ(r->inner.x, 9);
}

TEST(JsonTest, MalformedOrWrongTypedTextFailsWithoutThrowing) {
    // An empty field means that the failure belongs to no single field: the text breaks off, or
    // its top level is not an object.
    struct Case {
        const char* text;
        const char* field;
    } cases[] = {
        {R"({"username":)", ""},
        {R"([1,2])", ""},
        {R"({"remember":"yes"})", "remember"},
        {R"({"inner":{"x":"a"}})", "inner.x"},
    };
    for (const auto& c : cases) {
        auto r = JsonUtility::FromJson<LoginBody>(c.text);
        EXPECT_FALSE(r) << c.text;
        EXPECT_FALSE(r.error.empty()) << c.text;
        EXPECT_EQ(r.field, c.field) << c.text;
    }
}

TEST(JsonTest, NumbersThatDoNotFitTheirFieldFailNamingItInsteadOfBecomingOtherNumbers) {
    // Many of these would pass unnoticed through a plain cast: 4294967297 is 2^32 + 1 and would
    // become 1 in 32 bits, 2.7 would become 2, and -1 would become 4294967295 as unsigned.
    // 9223372036854775808 is one more than a signed 64-bit integer holds. Booleans are not taken
    // as 0 or 1.
    struct Case {
        const char* text;
        const char* field;
        const char* reason;
    } cases[] = {
        {R"({"count":4294967297})", "count", "4294967297 is out of range for a 32-bit integer"},
        {R"({"count":99999999999})", "count", "out of range for a 32-bit integer"},
        {R"({"count":-2147483649})", "count", "out of range for a 32-bit integer"},
        {R"({"count":1e30})", "count", "out of range for a 32-bit integer"},
        {R"({"count":2.7})", "count", "expected a whole number, got 2.7"},
        {R"({"count":true})", "count", "expected an integer, got a boolean (true)"},
        {R"({"count":"3"})", "count", "expected an integer, got a string"},
        {R"({"total":9223372036854775808})", "total", "out of range for a 64-bit integer"},
        {R"({"total":9.3e18})", "total", "out of range for a 64-bit integer"},
        {R"({"size":-1})", "size", "out of range for a 32-bit unsigned integer"},
        {R"({"ratio":1e39})", "ratio", "out of range for a 32-bit float"},
        {R"({"ratio":-1e39})", "ratio", "out of range for a 32-bit float"},
        {R"({"ratio":false})", "ratio", "expected a number, got a boolean (false)"},
        {R"({"list":[1,2.5]})", "list[1]", "expected a whole number"},
        {R"({"list":[1,null]})", "list[1]", "expected an integer, got null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = JsonUtility::FromJson<Numbers>(c.text);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.field, c.field);
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
}

TEST(JsonTest, NumbersThatFitAreReadExactlyAtTheEdgesOfTheirRange) {
    // The 3.0 in the list is accepted for an integer because its fraction is zero; what counts is
    // the value, not the way it is written. 1e300 fits only because precise is a double.
    auto r = JsonUtility::FromJson<Numbers>(
        R"({"count":-2147483648,"total":9223372036854775807,"size":4294967295,"ratio":-3.4e38,"precise":1e300,"list":[2147483647,3.0]})");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r->count, INT32_MIN);
    EXPECT_EQ(r->total, INT64_MAX);
    EXPECT_EQ(r->size, UINT32_MAX);
    EXPECT_FLOAT_EQ(r->ratio, -3.4e38f);
    EXPECT_DOUBLE_EQ(r->precise, 1e300);
    EXPECT_EQ(r->list, (std::vector<int>{INT32_MAX, 3}));
    // The other way round, a number written as an integer is fine for a float.
    auto whole = JsonUtility::FromJson<Numbers>(R"({"ratio":5,"total":-9223372036854775808})");
    ASSERT_TRUE(whole) << whole.error;
    EXPECT_FLOAT_EQ(whole->ratio, 5.f);
    EXPECT_EQ(whole->total, INT64_MIN);
}

TEST(JsonTest, FieldPathsNameEveryArrayIndexOnTheWay) {
    // Indices count from 0, and valid elements before the bad one count too: in the first case the
    // empty stage is 0, so the wrong length is in stages[1]. When the list itself has the wrong
    // type, as in the last case, the path ends at its name without an index.
    struct Case {
        const char* text;
        const char* field;
    } cases[] = {
        {R"({"tracks":[{"stages":[{},{"length":"long"}]}]})", "tracks[0].stages[1].length"},
        {R"({"tracks":[{},{"stages":[{"keys":[[0,1],[2,"a"]]}]}]})", "tracks[1].stages[0].keys[1][1]"},
        {R"({"tracks":[3]})", "tracks[0]"},
        {R"({"tracks":{"stages":[]}})", "tracks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = JsonUtility::FromJson<Machine>(c.text);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.field, c.field) << r.error;
    }
}

TEST(JsonTest, MalformedTextAndInvalidUtf8ReportLineAndColumn) {
    // Columns start at 1 and count characters, not bytes: in the third case the two accented
    // letters take two bytes each, and the brace at byte 23 is reported at column 21. A bad word
    // or number is reported where it starts, and text that ends too early just past its last
    // character.
    struct Case {
        std::string text;
        const char* where;
    } cases[] = {
        {"{\n  \"name\": tru\n}", "line 2, column 11"},
        {"{\"name\": \"ok\",\n \"bad\": \"a\xff\"}", "line 2, column 11"},
        {"{\"na\xC3\xAFve\": \"\xC3\xA9\", \"x\": }", "line 1, column 21"},
        {"{\"name\":", "line 1, column 9"},
        {"{\n\"length\":\n  1e400}", "line 3, column 3: number out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = JsonUtility::FromJson<LoginBody>(c.text);
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find(std::string("malformed JSON at ") + c.where), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\xff'), std::string::npos) << "the invalid byte is not repeated";
    }
}

}  // namespace
