#pragma once
// The product name and version the server client sends in its agent and version headers.
#include <string_view>

namespace app {

struct ProductDetails {
    static constexpr std::string_view agentName = "marivelle";
    static constexpr std::string_view productName = "marivelle";
    static constexpr std::string_view versionNo = "1.0.0";

    static constexpr std::string_view ProductName() { return productName; }
    static constexpr std::string_view VersionNo() { return versionNo; }
};

}  // namespace app
