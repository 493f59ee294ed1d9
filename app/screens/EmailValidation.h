#pragma once
// The e-mail rule of the account forms: exactly one "@", and after it at least one "." with
// something after the last one. Nothing else is checked.
#include <string_view>

namespace app {

class EmailValidation {
public:
    static bool ValidateEmail(std::string_view email);
};

}  // namespace app
