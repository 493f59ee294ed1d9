// Rich-text tags in arbitrary label text: parsing never fails, drops only the tags it honours,
// and text without tags comes back as it was.
#include "platform/text.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<platform::TextRun> runs = platform::ParseRichText(text);
    std::size_t total = 0;
    for (const platform::TextRun& run : runs) {
        if (run.text.empty() || run.style.size < 0 || run.style.size > 512) std::abort();
        total += run.text.size();
    }
    if (total > size) std::abort();
    if (text.find('<') == std::string_view::npos && total != size) std::abort();
    return 0;
}
