/*
 * Builds scene objects from registered templates and reads content files. Templates sit in one map
 * for the whole process, while parsed JSON is cached in the current engine's state and shared with
 * callers. A missing template, an unreadable file or bad JSON is logged and comes back as null or
 * empty.
 */
#include "platform/engine/Resources.h"

#include "platform/engine/EngineState.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {
namespace {
Engine::State& S() { return Engine::Current().state(); }

// Created on first use, so registration works from static initialisers too; std::less<> lets find
// take a string_view without building a string.
std::map<std::string, TemplateBuilder, std::less<>>& Templates() {
    static std::map<std::string, TemplateBuilder, std::less<>> templates;
    return templates;
}

std::optional<std::string> ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

namespace Resources {

void RegisterTemplate(std::string path, TemplateBuilder builder) { Templates()[std::move(path)] = std::move(builder); }

bool HasTemplate(std::string_view path) { return Templates().find(path) != Templates().end(); }

SceneObject* Instantiate(std::string_view path, Transform* parent) {
    auto it = Templates().find(path);
    if (it == Templates().end()) {
        Log::Error("Resources: no template at '{}'", path);
        return nullptr;
    }
    return Instantiate(it->second, parent);
}

SceneObject* Instantiate(const TemplateBuilder& builder, Transform* parent) {
    Lifecycle::BeginBuild();
    SceneObject* root = nullptr;
    // Catching here lets EndBuild still run to match BeginBuild when a builder fails with a
    // standard exception.
    try {
        root = builder();
    } catch (const std::exception& e) {
        Log::Error("Resources: a template builder threw: {}", e.what());
    }
    if (root && parent) root->transform().SetParent(parent, false);
    Lifecycle::EndBuild();
    // The root may already be torn down by now, and a dead object must not be handed out.
    return root && root->IsAlive() ? root : nullptr;
}

std::string AssetFile(std::string_view path) {
    std::string file = Application::contentPath() + "/Resources/" + std::string(path);
    if (std::filesystem::path(file).extension() != ".json") file += ".json";
    return file;
}

std::string FindFile(std::string_view path) {
    std::string file = Application::contentPath() + "/Resources/" + std::string(path);
    std::error_code ec;
    // The error_code form reports failure without throwing; the fallback path is returned without
    // checking that it exists.
    if (std::filesystem::exists(file, ec)) return file;
    return Application::generatedContentPath() + "/" + std::string(path);
}

std::shared_ptr<const Json> LoadJson(std::string_view path) {
    auto& cache = S().assetCache;
    // Keyed by the path as given, so x and x.json read the same file into two entries. Failures
    // are not cached and are tried again next time.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::string file = AssetFile(path);
    auto text = ReadFile(file);
    if (!text) {
        Log::Error("Resources: {}: not found", file);
        return nullptr;
    }
    auto parsed = JsonUtility::Parse(*text);
    if (!parsed) {
        Log::Error("Resources: {}: {}", file, parsed.error);
        return nullptr;
    }
    auto shared = std::make_shared<const Json>(std::move(*parsed));
    cache.emplace(std::string(path), shared);
    return shared;
}

std::optional<std::string> LoadText(std::string_view path) {
    std::string file = Application::contentPath() + "/Resources/" + std::string(path);
    if (!std::filesystem::path(file).has_extension()) file += ".txt";
    auto text = ReadFile(file);
    if (!text) Log::Error("Resources: {}: not found", file);
    return text;
}

AsyncOperation UnloadUnusedAssets() {
    auto& s = S();
    auto op = std::make_shared<detail::AsyncOperationState>();
    op->earliestFrame = s.clock.frameCount + 1;
    op->work = [] {
        // A count of 1 means only the cache holds the asset; it is taken when the work runs, set
        // for the next frame at the earliest.
        std::erase_if(S().assetCache, [](const auto& entry) { return entry.second.use_count() == 1; });
    };
    s.operations.push_back(op);
    return AsyncOperation(op);
}

int cachedAssetCount() { return static_cast<int>(S().assetCache.size()); }

}  // namespace Resources
}  // namespace engine
