/*
 * Collects header values by scanning the list once and comparing names letter by letter with case
 * folded; no match gives an empty list.
 */
#include "platform/http.h"

#include <algorithm>
#include <cctype>

namespace platform {

std::vector<std::string> HttpRequest::HeaderValues(std::string_view name) const {
    auto sameName = [name](const HttpHeader& header) {
        // Both ends are given, so "Content" does not match "Content-Type".
        return std::equal(header.name.begin(), header.name.end(), name.begin(), name.end(),
                          [](char a, char b) {
                              return std::tolower(static_cast<unsigned char>(a)) ==
                                     std::tolower(static_cast<unsigned char>(b));
                          });
    };
    std::vector<std::string> values;
    for (const auto& header : headers)
        if (sameName(header)) values.push_back(header.value);
    return values;
}

}  // namespace platform
