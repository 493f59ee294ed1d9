/*
 * Works out where the server keeps its files and loads its settings from JSON. The path getters
 * compute their answer on each call, so changing dataFolder later also moves every location that
 * was not set on its own.
 */
#include "server/ServerConfig.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tidewander::server {

std::string DefaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A variable that is set but empty counts as unset: with XDG_DATA_HOME="" and HOME=/srv/tw the
    // result is /srv/tw/.local/share/tidewander-server.
    if (xdg && *xdg) return (std::filesystem::path(xdg) / "tidewander-server").string();
    if (home && *home)
        return (std::filesystem::path(home) / ".local/share/tidewander-server").string();
    // A relative path, so here the data lands wherever the process was started.
    return "tidewander-server-data";
}

std::string DefaultRenderedMediaFolder() { return TW_RENDERED_MEDIA_DIR; }

std::filesystem::path ServerConfig::MediaFolder() const {
    return mediaFolder.empty() ? std::filesystem::path(dataFolder) / "media"
                               : std::filesystem::path(mediaFolder);
}

std::filesystem::path ServerConfig::SigningKeyFile() const {
    return signingKeyFile.empty() ? std::filesystem::path(dataFolder) / "signing.key"
                                  : std::filesystem::path(signingKeyFile);
}

std::filesystem::path ServerConfig::OutboxFolder() const {
    return std::filesystem::path(dataFolder) / "outbox";
}

std::filesystem::path ServerConfig::DatabaseFile() const {
    return std::filesystem::path(dataFolder) / "accounts.db";
}

ServerConfig ServerConfig::FromFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto result = engine::JsonUtility::FromJson<ServerConfig>(text);
    if (!result) {
        std::string where = result.field.empty() ? "" : " (member " + result.field + ")";
        throw std::runtime_error(file.string() + where + ": " + result.error);
    }
    return *result;
}

}  // namespace tidewander::server
