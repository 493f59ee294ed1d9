/*
 * Checks the fields of an account form, returning a message for the first rule a value breaks and
 * an empty optional when it passes. The checks share no state and do not call one another, so a
 * caller may run them in whatever order suits the form. Some limits count characters and others
 * bytes, which matters when one is changed.
 */
#include "server/AccountValidation.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <chrono>
#include <string_view>

namespace tidewander::server::AccountValidation {
namespace {
constexpr size_t kMaxNameCharacters = 100;
constexpr size_t kMinPasswordCharacters = 8;
constexpr size_t kMaxPasswordBytes = 1024;

// Skips UTF-8 continuation bytes, those of the form 10xxxxxx: "é" is the two bytes 0xC3 0xA9 and
// counts once.
size_t CountCharacters(const std::string& utf8) {
    size_t count = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

// Malformed UTF-8, or a character of the Unicode control (Cc) or format (Cf) categories:
// line breaks, NEL, zero-width and bidirectional controls that would disguise a name.
bool HasRefusedCharacter(std::string_view text) {
    auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        // U8_NEXT moves i past the sequence it reads, hence no increment in the loop header, and
        // leaves c negative when the bytes are malformed.
        U8_NEXT(text.data(), i, length, c);
        if (c < 0) return true;
        auto category = u_charType(c);
        if (category == U_CONTROL_CHAR || category == U_FORMAT_CHAR) return true;
    }
    return false;
}

bool AllDigits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return !text.empty();
}

bool IsAddressCharacter(unsigned char c) {
    if (c <= 0x20 || c == 0x7F) return false;
    for (char refused : std::string_view("<>()[],;:\"\\@"))
        if (c == static_cast<unsigned char>(refused)) return false;
    return true;
}
}  // namespace

std::optional<std::string> CheckName(const std::string& name) {
    if (name.find_first_not_of(' ') == std::string::npos) return "Please enter your name.";
    if (CountCharacters(name) > kMaxNameCharacters)
        return "The name must be at most 100 characters long.";
    if (HasRefusedCharacter(name)) return "The name contains characters that are not allowed.";
    return std::nullopt;
}

std::optional<std::string> CheckEmail(const std::string& email) {
    const std::string message = "Please enter a valid e-mail address.";
    size_t at = email.find('@');
    if (email.empty() || email.size() > 254 || at == std::string::npos || at == 0) return message;
    std::string_view local = std::string_view(email).substr(0, at);
    std::string_view domain = std::string_view(email).substr(at + 1);
    for (unsigned char c : local)
        if (!IsAddressCharacter(c)) return message;
    // The search for a dot must come first: it proves the domain is not empty, which front() and
    // back() require.
    if (domain.find('.') == std::string_view::npos || domain.front() == '.' ||
        domain.back() == '.' || domain.find("..") != std::string_view::npos)
        return message;
    // The refused set includes @, so a second one after the split is caught here.
    for (unsigned char c : domain)
        if (!IsAddressCharacter(c)) return message;
    return std::nullopt;
}

std::optional<std::string> CheckPassword(const std::string& password) {
    // The minimum counts characters but the maximum counts bytes: eight "é" pass here as 8 while
    // taking up 16 bytes.
    if (CountCharacters(password) < kMinPasswordCharacters)
        return "The password must be at least 8 characters long.";
    if (password.size() > kMaxPasswordBytes) return "The password is too long.";
    return std::nullopt;
}

std::optional<std::string> CheckBirthDate(const std::string& birthDate, std::int64_t now) {
    using namespace std::chrono;
    if (birthDate.size() != 8 || !AllDigits(birthDate)) return "Please enter a valid birth date.";
    // With eight digits confirmed, stoi and stoul cannot throw. The parts may still name no real
    // day: 20230229 splits into 2023, 02 and 29, which ok() refuses.
    year_month_day date{year(std::stoi(birthDate.substr(0, 4))),
                        month(std::stoul(birthDate.substr(4, 2))),
                        day(std::stoul(birthDate.substr(6, 2)))};
    if (!date.ok() || date.year() < year(1900)) return "Please enter a valid birth date.";
    // Cuts `now` down to midnight UTC, so a birth date equal to the current UTC day is refused.
    sys_days today = floor<days>(sys_seconds(seconds(now)));
    if (sys_days(date) >= today) return "The birth date must be in the past.";
    return std::nullopt;
}

std::optional<std::string> CheckCode(const std::string& code) {
    if (code.size() != 6 || !AllDigits(code)) return "The code must be six digits.";
    return std::nullopt;
}

}  // namespace tidewander::server::AccountValidation
