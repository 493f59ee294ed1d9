// The stand-in server's request reader fed arbitrary bytes in arbitrary pieces.
#include "fuzz/FuzzSupport.h"
#include "server/RequestFramer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks a piece size from 1 to 97: a byte of 200 gives 1 + 200 % 97 = 7.
    const std::size_t piece = 1 + data[0] % 97;
    const std::string_view all(reinterpret_cast<const char*>(data + 1), size - 1);
    tidewander::server::RequestFramer framer(tidewander::server::RequestLimits{});
    std::size_t start = 0;  // where the current request begins
    // Each pass lengthens the view by one piece, clamped to the input's end, and scans the current
    // request from its beginning again. Empty contents still get one scan.
    for (std::size_t seen = std::min(piece, all.size());; seen = std::min(seen + piece, all.size())) {
        const std::string_view bytes = all.substr(start, seen - start);
        const auto step = framer.Scan(bytes);
        if (step == tidewander::server::RequestFramer::Step::Refused) {
            if (framer.RefusalStatus() < 400 || framer.RefusalStatus() > 599) fuzzing::Fail("refusal status");
            break;
        }
        if (step == tidewander::server::RequestFramer::Step::Complete) {
            // A length within the scanned bytes keeps start at or below seen, so the subtraction
            // above cannot wrap, and a length above zero moves start forward.
            if (framer.RequestLength() == 0 || framer.RequestLength() > bytes.size()) fuzzing::Fail("request length");
            if (framer.HeadLength() > framer.RequestLength()) fuzzing::Fail("head longer than request");
            start += framer.RequestLength();
            framer.Reset();
            if (start >= all.size()) break;
            // This passes over the end check below, because bytes already seen may hold further
            // complete requests.
            continue;
        }
        if (seen == all.size()) break;
    }
    return 0;
}
