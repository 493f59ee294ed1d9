#pragma once
// The body of a 400 answer: {"errors":{"children":{<field>:{} or {"errors":[...]}, ...}}},
// one member per form field in the form's order, empty for a field without errors.
#include "platform/engine/Json.h"

#include <initializer_list>
#include <string>

namespace tidewander::server {

class FormErrors {
public:
    explicit FormErrors(std::initializer_list<const char*> fields);

    void Add(const std::string& field, const std::string& message);
    bool Empty() const { return empty_; }
    engine::Json ToJson() const { return body_; }

private:
    engine::Json body_;
    bool empty_ = true;
};

}  // namespace tidewander::server
