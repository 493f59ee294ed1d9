#pragma once
// The server's own rules for account fields; each answers the message for a bad value, or
// nothing when the value is acceptable.
#include <cstdint>
#include <optional>
#include <string>

namespace tidewander::server::AccountValidation {

std::optional<std::string> CheckName(const std::string& name);
std::optional<std::string> CheckEmail(const std::string& email);
std::optional<std::string> CheckPassword(const std::string& password);
// Eight digits, year first (YYYYMMDD), a real date before the day of `now`.
std::optional<std::string> CheckBirthDate(const std::string& birthDate, std::int64_t now);
std::optional<std::string> CheckCode(const std::string& code);

}  // namespace tidewander::server::AccountValidation
