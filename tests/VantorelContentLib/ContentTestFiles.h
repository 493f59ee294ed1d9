#pragma once
// Temporary folders and byte-exact expectations for the encoder's tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace VantorelContentLib::testing {

using Bytes = std::vector<std::uint8_t>;

inline constexpr char DefaultKey[] = "Rb7tWpLo2xNeYs4H";
inline constexpr char Signature[] = "c3e97a2d4f1b8065";

// A fresh folder, removed with everything in it when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& relative) const { return (path_ / relative).string(); }

private:
    std::filesystem::path path_;
};

// Deterministic bytes that differ from one offset to the next.
Bytes PatternBytes(std::size_t length, std::uint32_t seed = 1);
void WriteBytes(const std::string& path, const Bytes& bytes);
Bytes ReadBytes(const std::string& path);

// Equal bytes; on a difference, names the lengths and the first offset that differs.
::testing::AssertionResult SameBytes(const Bytes& actual, const Bytes& expected);

// The encoded form computed straight from the format's rule, independently of the encoder.
Bytes EncodedForm(const Bytes& plain, const std::string& key = DefaultKey);

}  // namespace VantorelContentLib::testing
