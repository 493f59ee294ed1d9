// The protected-media format: recognising arbitrary file contents, and encoding then decoding
// a plain file restores it byte for byte.
#include "VantorelContentLib/ContentFile.h"
#include "VantorelContentLib/Encoder.h"
#include "fuzz/FuzzSupport.h"
#include "platform/engine/Log.h"

#include <fstream>
#include <iterator>

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::LogCapture quiet(false);
    if (size == 0) return 0;
    const bool android = data[0] & 1;
    const std::string_view contents(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::filesystem::path file = fuzzing::RunFolder() / "clip.mp4";
    WriteAll(file, contents);

    VantorelContentLib::Encoder encoder(android);
    try {
        if (encoder.isFileEncoded(file.string())) {
            encoder.decodeFile(file.string());  // whatever it holds, it is decoded or refused
        } else {
            if (encoder.encodeFile(file.string()) && !encoder.isFileEncoded(file.string()))
                fuzzing::Fail("an encoded file is not recognised");
            if (encoder.decodeFile(file.string()) && ReadAll(file) != contents)
                fuzzing::Fail("decoding did not restore the file");
        }
        (void)encoder.listAssets(fuzzing::RunFolder().string());
    } catch (const VantorelContentLib::ContentIOError&) {
        // Reported failures are fine; crashes and wrong bytes are not.
    }
    quiet.Clear();
    return 0;
}
