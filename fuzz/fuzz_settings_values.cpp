// The settings store with arbitrary keys and values: whatever was flushed reads back the same
// after the store is opened again, and the store never reads garbage.
#include "fuzz/FuzzSupport.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"

#include <cmath>
#include <cstring>
#include <map>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::LogCapture quiet(false);
    const std::string path = (fuzzing::RunFolder() / "settings.db").string();
    // Keys left by an earlier input would otherwise be in the store while expected starts out
    // empty.
    std::filesystem::remove(path);
    std::map<std::string, std::variant<std::string, int, float>> expected;
    fuzzing::Bytes bytes(data, size);
    {
        // The inner scope destroys this store before the same file is opened again, so the checks
        // below read through a new store object.
        engine::SettingsStore store(path);
        while (!bytes.empty()) {
            const std::uint8_t op = bytes.Byte();
            // Keys may repeat. The latest write to a key wins even when it changes the value's
            // type, because the variant in expected is replaced whole.
            std::string key = bytes.Text(24);
            switch (op % 4) {
                case 0: {
                    std::string value = bytes.Text(200);
                    store.SetString(key, value);
                    expected[key] = value;
                    break;
                }
                case 1: {
                    int value = 0;
                    // Builds the integer from four bytes, highest first, shifting as unsigned
                    // because the value may be negative by then: ff ff ff fe becomes -2.
                    for (int i = 0; i < 4; ++i) value = static_cast<int>(static_cast<unsigned>(value) << 8 | bytes.Byte());
                    store.SetInt(key, value);
                    expected[key] = value;
                    break;
                }
                case 2: {
                    std::uint32_t raw = 0;
                    for (int i = 0; i < 4; ++i) raw = raw << 8 | bytes.Byte();
                    float value;
                    // Copying the bits lets the input reach each kind of float, infinities and
                    // not-a-number values included.
                    std::memcpy(&value, &raw, sizeof value);
                    store.SetFloat(key, value);  // not a number is refused
                    // After a refused value the key must still hold what it held before, so its
                    // earlier entry in expected stays.
                    if (!std::isnan(value)) expected[key] = value;
                    break;
                }
                default:
                    store.DeleteKey(key);
                    expected.erase(key);
            }
        }
        if (!store.Flush()) fuzzing::Fail("a flush failed");
    }
    engine::SettingsStore reopened(path);
    for (const auto& [key, value] : expected) {
        if (!reopened.HasKey(key)) fuzzing::Fail("a flushed key is gone");
        // get_if gives null for the types the variant does not hold, so just one of these three
        // comparisons applies to a key.
        if (auto* s = std::get_if<std::string>(&value); s && reopened.GetString(key) != *s) fuzzing::Fail("text changed");
        if (auto* i = std::get_if<int>(&value); i && reopened.GetInt(key) != *i) fuzzing::Fail("integer changed");
        // A not-a-number read back equals nothing and so fails here, while 0 and -0 count as
        // equal.
        if (auto* f = std::get_if<float>(&value); f && !(reopened.GetFloat(key) == *f))
            fuzzing::Fail("float changed");
    }
    quiet.Clear();
    return 0;
}
