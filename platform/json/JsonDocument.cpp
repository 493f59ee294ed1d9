#include "platform/json.h"

namespace platform {

JsonDocument JsonDocument::Parse(std::string_view text) {
    JsonDocument document;
    engine::Json parsed = engine::Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_discarded())
        document.document_ = std::make_shared<const engine::Json>(std::move(parsed));
    return document;
}

JsonNode JsonDocument::Root() const {
    return document_ ? JsonNode(document_, document_.get()) : JsonNode();
}

}  // namespace platform
