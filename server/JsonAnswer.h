#pragma once
// How every answer of the server is written: a JSON body with its status.
#include "platform/engine/Json.h"

#include <httplib.h>

#include <string>

namespace tidewander::server::JsonAnswer {

void Send(httplib::Response& res, int status, const engine::Json& body);
// {"error": message}
void Error(httplib::Response& res, int status, const std::string& message);

}  // namespace tidewander::server::JsonAnswer
