// The small rules behind the routes: media names, app versions and account fields.
#include "server/AccountValidation.h"
#include "server/AppVersion.h"
#include "server/MediaNames.h"
#include "server/ServerConfig.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace tidewander::server {
namespace {

// A name is refused for a leading slash, an empty segment, a segment that starts with a dot, two
// dots in a row or a byte outside the accepted set. "clip..mp4" is refused although it leaves no
// folder, and "a%2e" because the percent sign itself is not accepted.
TEST(ServerMediaNames, AcceptsOnlyRelativeNamesInTheSafeSet) {
    for (const char* name : {"clip.mp4", "Sample_360.m3u8", "hls/show_000.ts", "a-b/c_d/e.f"})
        EXPECT_TRUE(MediaNames::IsSafe(name)) << name;
    for (const char* name :
         {"", "/etc/passwd", "../x", "a/../b", "a/..", "..", ".hidden", "a/.b", "a//b", "a/", "a b",
          "a\\b", "a?b", "a%2e", "clip..mp4", "\xc3\xa9.mp4"})
        EXPECT_FALSE(MediaNames::IsSafe(name)) << name;
    EXPECT_FALSE(MediaNames::IsSafe(std::string(256, 'a')));
    // The explicit length 3 keeps the NUL inside the string. Without it the constructor would stop
    // there and the test would check just "a".
    EXPECT_FALSE(MediaNames::IsSafe(std::string("a\0b", 3)));
}

// Parts compare as numbers, so 1.10.0 is not below 1.9.0 although it sorts earlier as text. A
// missing part counts as zero, which makes 1.0 equal to 1.0.0. An empty or malformed version
// counts as below the minimum.
TEST(ServerAppVersion, ComparesDottedNumbersPartByPart) {
    struct Case {
        const char* version;
        const char* minimum;
        bool below;
    } cases[] = {
        {"1.0.0", "1.0.0", false},  {"1.0", "1.0.0", false},       {"0.9.9", "1.0.0", true},
        {"1.10.0", "1.9.0", false}, {"1.2.3", "1.2.4", true},      {"", "1.0.0", true},
        {"1..0", "1.0.0", true},    {"1.0.0-beta", "1.0.0", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppVersion::IsBelow(c.version, c.minimum), c.below) << c.version;
}

TEST(ServerAccountValidation, EmailNeedsOneAtADottedDomainAndNoSpecialCharacters) {
    // The check answers with a problem, so a false result means the address is accepted.
    for (const char* email : {"a@b.co", "first.last+tag@sub.example.org"})
        EXPECT_FALSE(AccountValidation::CheckEmail(email)) << email;
    for (const char* email : {"", "@b.co", "a@b", "a@b.", "a@.b", "a@b..c", "a@@b.co", "a b@c.de",
                              "a@b.co\r\nBcc: x", "<a>@b.co", "a@b.c\x7f"})
        EXPECT_TRUE(AccountValidation::CheckEmail(email)) << email;
}

TEST(ServerAccountValidation, NamesAndPasswordsAreCountedInCharacters) {
    EXPECT_FALSE(AccountValidation::CheckName(std::string(100, 'a')));
    EXPECT_TRUE(AccountValidation::CheckName(std::string(101, 'a')));
    EXPECT_FALSE(AccountValidation::CheckName("Zoë Ångström"));
    EXPECT_TRUE(AccountValidation::CheckName("tab\there"));
}

TEST(ServerAccountValidation, NamesRefuseControlAndFormatCharactersAndBrokenText) {
    // Covers line breaks, DEL, a C1 control, direction overrides and isolates, a zero-width space
    // and a byte order mark. The last two are broken UTF-8: a byte that never occurs in it and a
    // three-byte sequence cut after two.
    for (const char* name : {"Ann\r\nBo", "Ann\x7f", "Ann\u0085Bo", "Ann\u202Eoj", "A\u200Bnn",
                             "Ann\u2066x\u2069", "\uFEFFAnn", "Ann\xff", "Ann\xe2\x80"})
        EXPECT_EQ(AccountValidation::CheckName(name),
                  "The name contains characters that are not allowed.")
            << name;
    for (const char* name : {"Zoë Ångström", "Ngũgĩ wa Thiong'o", "محمد", "李小龍", "Ann 🐋"})
        EXPECT_FALSE(AccountValidation::CheckName(name)) << name;
    EXPECT_TRUE(AccountValidation::CheckPassword("ééééééé"));  // seven characters, fourteen bytes
    // Eight characters are enough. A minimum of eight counted in bytes would have let the seven
    // above through.
    EXPECT_FALSE(AccountValidation::CheckPassword("éééééééé"));
}

TEST(ServerConfigFile, FileSetsNamedMembersKeepsTheRestAndNamesAWrongType) {
    // The process id keeps test programs that run side by side from writing the same file.
    auto file = std::filesystem::temp_directory_path() /
                ("tw-server-config-" + std::to_string(::getpid()) + ".json");
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before FromFile reads it.
    std::ofstream(file) << R"({"port": 9000, "minimumAppVersion": "2.0", "somethingElse": true})";
    ServerConfig config = ServerConfig::FromFile(file);
    EXPECT_EQ(config.port, 9000);
    EXPECT_EQ(config.minimumAppVersion, "2.0");
    EXPECT_EQ(config.address, "127.0.0.1");

    std::ofstream(file) << R"({"port": "9000"})";
    try {
        ServerConfig::FromFile(file);
        ADD_FAILURE() << "a wrong type was accepted";
    } catch (const std::runtime_error& e) {
        // The message has to name the member, so that whoever edits the file can find the wrong
        // entry.
        EXPECT_NE(std::string(e.what()).find("(member port)"), std::string::npos) << e.what();
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace tidewander::server
