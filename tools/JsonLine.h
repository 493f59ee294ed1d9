#pragma once
// One JSON value as one compact line that never fails on text that is not valid UTF-8, such as
// a file name made of arbitrary bytes: each invalid byte b is written as the escape \udcXX
// (U+DC00 + b), the form that file-name decoders that keep raw bytes read back to the same byte.
#include "platform/engine/Json.h"

#include <string>

namespace tools {

std::string JsonLine(const engine::Json& value);

}  // namespace tools
