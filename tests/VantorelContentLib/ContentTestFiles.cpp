/*
 * Gives the encoder tests private folders, repeatable file contents and a separate calculation of
 * the encoded form to compare with.
 */
#include "tests/VantorelContentLib/ContentTestFiles.h"

#include <atomic>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

namespace VantorelContentLib::testing {

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    // The process id keeps parallel test programs apart and the counter keeps folders within one
    // program apart, as in tw-content-4242-0 and tw-content-4242-1.
    path_ = std::filesystem::temp_directory_path() /
            ("tw-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // An earlier process with the same id may have left a folder behind.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // A destructor that throws would end the test program, so removal errors are dropped.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

Bytes PatternBytes(std::size_t length, std::uint32_t seed) {
    Bytes bytes(length);
    std::uint32_t state = seed * 2654435761u + 1;
    for (auto& b : bytes) {
        // Unsigned arithmetic wraps at 32 bits, so the sequence is the same on each run. With seed
        // 0 the state starts at 1, becomes 1015568748, and its top byte gives 60.
        state = state * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(state >> 24);
    }
    return bytes;
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    Bytes bytes(std::filesystem::file_size(path));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

::testing::AssertionResult SameBytes(const Bytes& actual, const Bytes& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return ::testing::AssertionFailure() << "lengths " << actual.size() << " and " << expected.size()
                                         << ", first difference at offset " << at;
}

Bytes EncodedForm(const Bytes& plain, const std::string& key) {
    const std::size_t n = plain.size();
    // Whole 4096-byte blocks are scrambled: 9000 bytes give 8192, and 300 give 0. From 20971520
    // bytes on it is just the first 256.
    const std::size_t scrambled = n >= 20971520 ? 256 : n / 4096 * 4096;
    Bytes encoded = plain;
    for (std::size_t k = 0; k < scrambled; ++k) encoded[k] ^= static_cast<std::uint8_t>(key[k % 16]);
    // Signature also holds a terminating zero; stopping at 16 leaves it out.
    encoded.insert(encoded.end(), Signature, Signature + 16);
    return encoded;
}

}  // namespace VantorelContentLib::testing
