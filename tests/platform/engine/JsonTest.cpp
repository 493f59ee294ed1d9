#include "platform/engine/Json.h"

#include <gtest/gtest.h>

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
TW_RECORD(LoginBody, username, password, remember, ratio, inner, list)

TEST(JsonTest, WritesCompactJsonInDeclarationOrder) {
    LoginBody b{"zed", "pä$$", true, 0.5f, {3}, {1, 2}};
    EXPECT_EQ(JsonUtility::ToJson(b),
              R"({"username":"zed","password":"pä$$","remember":true,"ratio":0.5,"inner":{"x":3},"list":[1,2]})");
}

TEST(JsonTest, ReadsBackIgnoringUnknownAndKeepingDefaultsForMissing) {
    auto r = JsonUtility::FromJson<LoginBody>(R"({"unknown":[1],"password":"p","username":"u","inner":{"x":9,"y":1}})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->username, "u");
    EXPECT_EQ(r->password, "p");
    EXPECT_FALSE(r->remember);
    EXPECT_EQ(r->inner.x, 9);
}

TEST(JsonTest, MalformedOrWrongTypedTextFailsWithoutThrowing) {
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

}  // namespace
