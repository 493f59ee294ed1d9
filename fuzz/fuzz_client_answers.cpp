// What the app reads from server answers: error bodies and the answer records.
#include "app/server/ErrorHandler.h"
#include "app/server/ServerRecords.h"
#include "fuzz/FuzzSupport.h"
#include "platform/engine/Log.h"
#include "platform/json.h"

namespace {

// Reads every member, as the error handler and callers do.
void Walk(const platform::JsonNode& node, int depth) {
    // Also limits this function's own recursion. The root counts as 0, so depth 300 passes and 301
    // fails.
    if (depth > 300) fuzzing::Fail("deeper than the reader allows");
    (void)node.AsText();
    (void)node.AsNumber();
    (void)node.AsInt();
    for (const auto& member : node.Members()) Walk(member.second, depth + 1);
    for (const auto& element : node.Elements()) Walk(element, depth + 1);
}

// Text that does not fit the record is a normal outcome and is skipped. The written text is
// dropped: the point is that reading and writing finish without a crash.
template <typename Record>
void Read(std::string_view text) {
    auto record = engine::JsonUtility::FromJson<Record>(text);
    if (record) (void)engine::JsonUtility::ToJson(*record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::LogCapture quiet(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const std::string& message : app::ErrorHandler::ParseErrors(text))
        if (message.empty()) fuzzing::Fail("an empty error message");
    // The parsed document is a temporary that lives to the end of this statement, so its nodes
    // last through the whole walk.
    Walk(platform::JsonDocument::Parse(text).Root(), 0);
    Read<app::TokenData>(text);
    Read<app::URLData>(text);
    Read<app::UserInfo>(text);
    quiet.Clear();
    return 0;
}
