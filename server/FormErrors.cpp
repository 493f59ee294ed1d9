/*
 * Builds the error body by first entering each form field as an empty object, then appending
 * messages under the field they concern as checks fail.
 */
#include "server/FormErrors.h"

namespace tidewander::server {

FormErrors::FormErrors(std::initializer_list<const char*> fields) {
    engine::Json children = engine::Json::object();
    for (const char* field : fields) children[field] = engine::Json::object();
    body_["errors"]["children"] = std::move(children);
}

void FormErrors::Add(const std::string& field, const std::string& message) {
    body_["errors"]["children"][field]["errors"].push_back(message);
    empty_ = false;
}

}  // namespace tidewander::server
