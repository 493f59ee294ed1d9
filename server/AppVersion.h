#pragma once
// Dotted application versions ("1.2.10") compared part by part as numbers.
#include <optional>
#include <string_view>
#include <vector>

namespace tidewander::server::AppVersion {

// Nothing when the text is not digits separated by single dots.
std::optional<std::vector<long>> Parse(std::string_view text);
// True when `version` is missing, malformed or lower than `minimum`.
bool IsBelow(std::string_view version, std::string_view minimum);

}  // namespace tidewander::server::AppVersion
