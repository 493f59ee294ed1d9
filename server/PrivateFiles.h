#pragma once
// The server's data (account hashes, codes, the signing key) is for its own user only:
// folders 0700 and files 0600, whatever the umask.
#include <filesystem>

namespace tidewander::server::PrivateFiles {

// Creates the folder (and missing parents) and makes it owner-only; throws on failure.
void MakeFolder(const std::filesystem::path& folder);
// Creates the file empty when missing, and makes it owner-only; throws on failure.
void MakeFile(const std::filesystem::path& file);

}  // namespace tidewander::server::PrivateFiles
