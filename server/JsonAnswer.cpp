/*
 * Serialises a JSON body into an httplib response that must not be cached; errors take the same
 * path.
 */
#include "server/JsonAnswer.h"

namespace tidewander::server::JsonAnswer {

void Send(httplib::Response& res, int status, const engine::Json& body) {
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    // Invalid UTF-8 becomes U+FFFD here, where dump's default would throw.
    res.set_content(body.dump(-1, ' ', false, engine::Json::error_handler_t::replace),
                    "application/json");
}

void Error(httplib::Response& res, int status, const std::string& message) {
    Send(res, status, engine::Json{{"error", message}});
}

}  // namespace tidewander::server::JsonAnswer
