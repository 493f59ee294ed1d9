// Data assets as the app loads them: level pairings, build settings, viewer profiles and
// animator definitions from arbitrary text. A record that loads writes back and loads again
// to the same text.
#include "app/core/AppBuildSettings.h"
#include "app/core/LevelPairing.h"
#include "fuzz/FuzzSupport.h"
#include "platform/engine/Log.h"
#include "platform/engine/animation/AnimatorDefinition.h"

namespace {

template <typename Record>
void RoundTrip(std::string_view text) {
    auto record = engine::JsonUtility::FromJson<Record>(text);
    if (!record) return;
    const std::string written = engine::JsonUtility::ToJson(*record);
    auto again = engine::JsonUtility::FromJson<Record>(written);
    if (!again) fuzzing::Fail("a record that was read could not be read back");
    if (engine::JsonUtility::ToJson(*again) != written) fuzzing::Fail("a record changed on its way back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::LogCapture quiet(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RoundTrip<app::LevelPairing>(text);
    RoundTrip<app::AppBuildSettings>(text);
    RoundTrip<engine::AnimatorDefinition>(text);
    quiet.Clear();
    return 0;
}
