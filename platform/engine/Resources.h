#pragma once
// Resources by path: object templates (builders registered under a path and instantiated),
// and data assets (JSON files under the content folder's "Resources" folder, read into typed
// records). A missing or malformed asset is an empty result and an error line naming the file
// and the field.
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;
class Transform;

// Builds an object hierarchy and returns its root.
using TemplateBuilder = std::function<SceneObject*()>;

namespace Resources {

void RegisterTemplate(std::string path, TemplateBuilder builder);
bool HasTemplate(std::string_view path);
// Runs the template's builder (hooks run when it has finished) under `parent`. Unknown
// paths log an error and give nothing.
SceneObject* Instantiate(std::string_view path, Transform* parent = nullptr);
// Runs any builder the same way.
SceneObject* Instantiate(const TemplateBuilder& builder, Transform* parent = nullptr);

// The file of a data asset: "<content>/Resources/<path>.json".
std::string AssetFile(std::string_view path);
// The file of any other asset: "<content>/Resources/<path>" when it exists, else
// "<generated>/<path>" (where the build writes models, textures and sounds).
std::string FindFile(std::string_view path);
// The parsed JSON of a data asset (cached until unused assets are unloaded).
std::shared_ptr<const Json> LoadJson(std::string_view path);
// The text of "<content>/Resources/<path>" with its extension given or ".txt".
std::optional<std::string> LoadText(std::string_view path);

template <typename T>
std::optional<T> Load(std::string_view path) {
    auto json = LoadJson(path);
    if (!json) return std::nullopt;
    try {
        T value{};
        JsonUtility::Read(*json, value);
        return value;
    } catch (const JsonFieldError& e) {
        if (e.field.empty()) Log::Error("Resources: {}: {}", AssetFile(path), e.what());
        else Log::Error("Resources: {}: field '{}': {}", AssetFile(path), e.field, e.what());
    } catch (const std::exception& e) {
        Log::Error("Resources: {}: {}", AssetFile(path), e.what());
    }
    return std::nullopt;
}

// Drops cached assets nobody holds; completes in a later frame.
AsyncOperation UnloadUnusedAssets();
int cachedAssetCount();

}  // namespace Resources
}  // namespace engine
