/*
 * Pins down how parsed JSON is read through nodes. Each test parses a literal text, takes the
 * document's root and walks down by member name or index. Together they fix the order of members,
 * the fallbacks for absent or mismatched values, the conversions between kinds, the nesting limit
 * and how long a node stays usable.
 */
#include "platform/json.h"

#include <gtest/gtest.h>

using platform::JsonDocument;
using platform::JsonNode;

namespace {

TEST(JsonDocument, Members_WalkInDocumentOrder) {
    auto root = JsonDocument::Parse(R"({"zeta":1,"alpha":{"x":true},"mid":"m"})").Root();
    std::vector<std::string> names;
    for (const auto& [name, value] : root.Members()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(root.Count(), 3u);
    EXPECT_TRUE(root.Members()[1].second["x"].AsBool());
}

TEST(JsonDocument, MissingMembersAndWrongKinds_ReadAsEmptyAtAnyDepth) {
    auto root = JsonDocument::Parse(R"({"list":[1,2],"text":"t"})").Root();
    // Covers an absent member, a chain below an absent member, an index one past the end, a name
    // looked up in a string, a name looked up in an array and an index used on an object.
    const std::vector<JsonNode> missing = {root["absent"],         root["absent"]["deeper"][3],
                                           root["list"][2],        root["text"]["member"],
                                           root["list"]["member"], root[0]};
    for (const auto& node : missing) {
        EXPECT_FALSE(node.Exists());
        EXPECT_EQ(node.AsText(), "");
        EXPECT_EQ(node.Count(), 0u);
        EXPECT_TRUE(node.Members().empty());
        EXPECT_TRUE(node.Elements().empty());
        // An accessor given a fallback returns it for such a node, so callers can chain lookups
        // without testing each level.
        EXPECT_EQ(node.AsInt(-1), -1);
    }
    EXPECT_EQ(root["list"][1].AsInt(), 2);
}

TEST(JsonDocument, Values_ReadAsTextNumberAndFlag) {
    struct Case {
        const char* json;
        std::string text;
        double number;
        long long integer;
        bool flag;
    };
    // A -1 in the number columns is the fallback passed below. 2.75 truncates to 2 as an integer,
    // while 1e300 and 18446744073709551615 do not fit a long long and so give the fallback, though
    // AsNumber still reads them. Arrays and objects read as their own compact text with member
    // order kept.
    const std::vector<Case> cases = {
        {R"("Zo\u00eb")", "Zo\xC3\xAB", -1, -1, false},
        {"42", "42", 42, 42, false},
        {"-7", "-7", -7, -7, false},
        {"2.75", "2.75", 2.75, 2, false},
        {"1e300", "1e+300", 1e300, -1, false},
        {"18446744073709551615", "18446744073709551615", 18446744073709551615.0, -1, false},
        {"true", "true", -1, -1, true},
        {"null", "", -1, -1, false},
        {R"([1,"a"])", R"([1,"a"])", -1, -1, false},
        {R"({"b":1,"a":2})", R"({"b":1,"a":2})", -1, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Wrapping each value as a member shows that an explicit null still exists, unlike an
        // absent member, although its text is empty.
        auto value = JsonDocument::Parse(std::string("{\"v\":") + c.json + "}").Root()["v"];
        ASSERT_TRUE(value.Exists());
        EXPECT_EQ(value.AsText(), c.text);
        EXPECT_EQ(value.AsNumber(-1), c.number);
        EXPECT_EQ(value.AsInt(-1), c.integer);
        EXPECT_EQ(value.AsBool(false), c.flag);
    }
}

TEST(JsonDocument, TextThatIsNotJson_GivesAnInvalidDocumentWithAMissingRoot) {
    // The last text is a complete object followed by a stray brace, so trailing characters make
    // the whole document invalid.
    for (const char* text : {"", "not json", "{\"a\":", "{\"a\":1}}"}) {
        SCOPED_TRACE(text);
        auto document = JsonDocument::Parse(text);
        EXPECT_FALSE(document.IsValid());
        EXPECT_FALSE(document.Root().Exists());
        EXPECT_FALSE(document.Root()["a"].Exists());
    }
}

TEST(JsonDocument, NestingPastTheDepthLimit_IsMalformed) {
    auto nested = [](int depth, char open, char close) {
        return std::string(static_cast<size_t>(depth), open) +
               std::string(static_cast<size_t>(depth), close);
    };
    // Objects nest through a member: depth 2 gives {"a":{"a":1}}.
    auto objects = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "{\"a\":";
        return text + "1" + std::string(static_cast<size_t>(depth), '}');
    };
    EXPECT_TRUE(JsonDocument::Parse(nested(JsonDocument::kMaxDepth, '[', ']')).IsValid());
    EXPECT_TRUE(JsonDocument::Parse(objects(JsonDocument::kMaxDepth)).IsValid());
    EXPECT_FALSE(JsonDocument::Parse(nested(JsonDocument::kMaxDepth + 1, '[', ']')).IsValid());
    EXPECT_FALSE(JsonDocument::Parse(objects(JsonDocument::kMaxDepth + 1)).IsValid());
    // Far beyond the limit, the parser still has to return an invalid document rather than run out
    // of stack by recursing.
    EXPECT_FALSE(JsonDocument::Parse(nested(200'000, '[', ']')).IsValid());
    // Brackets inside strings, escaped quotes included, are text.
    std::string inString = "{\"a\":\"\\\"" + std::string(1000, '[') + "\"}";
    EXPECT_EQ(JsonDocument::Parse(inString).Root()["a"].AsText(), "\"" + std::string(1000, '['));
}

TEST(JsonDocument, FormErrors_WalkFieldsInOrderSkippingEmptyOnes) {
    auto children = JsonDocument::Parse(R"({"errors":{"children":{
        "name":{},
        "email":{"errors":["E-mail already used.","E-mail invalid."]},
        "password":{"errors":["Too short."]}}}})")
                        .Root()["errors"]["children"];
    std::vector<std::string> messages;
    // The empty "name" object has no "errors", so its Elements() is empty and the inner loop adds
    // nothing.
    for (const auto& [field, value] : children.Members())
        for (const auto& message : value["errors"].Elements())
            messages.push_back(field + ": " + message.AsText());
    EXPECT_EQ(messages,
              (std::vector<std::string>{"email: E-mail already used.", "email: E-mail invalid.",
                                        "password: Too short."}));
}

TEST(JsonDocument, Node_KeepsItsDocumentAlive) {
    // The document is a temporary destroyed at the end of this statement, so the node itself has
    // to keep the parsed data alive.
    JsonNode name = JsonDocument::Parse(R"({"user":{"name":"Ana"}})").Root()["user"]["name"];
    EXPECT_EQ(name.AsText(), "Ana");
}

}  // namespace
