/*
 * Checks an address with plain character searches on the view.
 */
#include "app/screens/EmailValidation.h"

#include <algorithm>

namespace app {

bool EmailValidation::ValidateEmail(std::string_view email) {
    if (std::count(email.begin(), email.end(), '@') != 1) return false;
    const std::string_view domain = email.substr(email.find('@') + 1);
    const auto lastDot = domain.rfind('.');
    return lastDot != std::string_view::npos && lastDot + 1 < domain.size();
}

}  // namespace app
