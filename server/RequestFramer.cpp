/*
 * Finds where an HTTP request ends in a buffer that grows between calls, and refuses malformed or
 * oversized ones with a status code. Scan expects the same request from its first byte each time,
 * with more appended; scanned_ remembers how far earlier calls got. The head leads either to a
 * body of known length or to chunks and trailers, and then to Done. A refusal or completion sticks
 * until Reset.
 */
#include "server/RequestFramer.h"

#include "server/ByteRange.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <utility>
#include <vector>

namespace tidewander::server {
namespace {
// The library answers 414 itself for a longer request line; longer than this gets no further.
constexpr size_t kMaxRequestLineBytes = 8192;
constexpr size_t kMaxChunkSizeLineBytes = 1024;

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The whole text must be digits: a sign, a list such as "5,5" or a number too large for 64 bits
// gives no value.
std::optional<std::uint64_t> Decimal(std::string_view text) {
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The hexadecimal size at the start of a chunk-size line (extensions after ';' are ignored).
std::optional<std::uint64_t> ChunkSize(std::string_view line) {
    size_t digits = 0;
    while (digits < line.size() && std::isxdigit(static_cast<unsigned char>(line[digits])))
        ++digits;
    std::string_view rest = Trimmed(line.substr(digits));
    // Fifteen hex digits fill at most 60 bits, so the conversion below cannot overflow. "1a;x=1"
    // gives 26.
    if (digits == 0 || digits > 15 || (!rest.empty() && rest.front() != ';')) return std::nullopt;
    std::uint64_t value = 0;
    std::from_chars(line.data(), line.data() + digits, value, 16);
    return value;
}
}  // namespace

bool RequestFramer::TakeContinueRequest() {
    // Reading the flag clears it, so the caller is told to send the interim answer only once per
    // request.
    return std::exchange(continueWanted_, false);
}

void RequestFramer::Reset() {
    *this = RequestFramer(limits_);
}

RequestFramer::Step RequestFramer::Refuse(int status) {
    refusal_ = status;
    return Step::Refused;
}

RequestFramer::Step RequestFramer::Scan(std::string_view bytes) {
    if (refusal_ != 0) return Step::Refused;
    if (phase_ == Phase::Done) return Step::Complete;
    if (phase_ == Phase::Head) {
        Step step = ScanHead(bytes);
        // ParseHead also answers NeedMore when it accepts a head, but has then moved the phase on.
        // Scanning continues in that case, because the body may already be in the buffer.
        if (step != Step::NeedMore || phase_ == Phase::Head) return step;
    }
    if (phase_ == Phase::Body) {
        if (bytes.size() - headLength_ < bodyLength_) return Step::NeedMore;
        // Bytes after this length are not part of the request.
        requestLength_ = headLength_ + static_cast<size_t>(bodyLength_);
        phase_ = Phase::Done;
        return Step::Complete;
    }
    return ScanChunks(bytes);
}

RequestFramer::Step RequestFramer::ScanHead(std::string_view bytes) {
    // Lines end in LF; the head ends at the first line that is a bare CRLF after the request
    // line, which is where the library stops reading headers too.
    size_t from = scanned_;
    for (size_t newline; (newline = bytes.find('\n', from)) != std::string_view::npos;
         from = newline + 1) {
        if (newline + 1 > limits_.maxHeaderBytes) return Refuse(431);
        bool blank = newline == from + 1 && bytes[from] == '\r';
        // An empty first line does not end the head, as no request line has been seen yet.
        if (from > 0 && blank) {
            headLength_ = newline + 1;
            return ParseHead(bytes.substr(0, headLength_));
        }
        if (from == 0 && newline > kMaxRequestLineBytes) return Refuse(414);
        if (from > 0 && ++lines_ > limits_.maxHeaderCount) return Refuse(431);
    }
    // Points to the start of the unfinished line, so the next call searches it again from there
    // and finished lines are not counted twice.
    scanned_ = from;
    // The limits apply to unfinished input too, otherwise a line that never ends could grow
    // without bound.
    if (from == 0 && bytes.size() > kMaxRequestLineBytes) return Refuse(414);
    if (bytes.size() > limits_.maxHeaderBytes) return Refuse(431);
    return Step::NeedMore;
}

RequestFramer::Step RequestFramer::ParseHead(std::string_view head) {
    std::vector<std::string_view> kept;
    bool rewritten = false;
    std::optional<std::uint64_t> declared;
    int codings = 0;
    bool chunked = false;
    bool expectsContinue = false;
    int ranges = 0;
    bool rangeValid = true;

    size_t requestLineEnd = head.find('\n') + 1;
    size_t from = requestLineEnd;
    // The last two bytes are the blank line's CRLF, so the loop stops before them.
    while (from + 2 < head.size()) {
        size_t newline = head.find('\n', from);
        std::string_view line = head.substr(from, newline + 1 - from);
        from = newline + 1;
        // Lines without CR are skipped by the library; they take no part here either.
        if (line.size() < 2 || line[line.size() - 2] != '\r') {
            kept.push_back(line);
            continue;
        }
        std::string_view content = line.substr(0, line.size() - 2);
        size_t colon = content.find(':');
        if (colon == 0 || colon == std::string_view::npos) return Refuse(400);
        std::string_view name = content.substr(0, colon);
        // This refuses "Name : value" and also continuation lines that begin with a space.
        if (name.find_first_of(" \t") != std::string_view::npos) return Refuse(400);
        std::string_view value = Trimmed(content.substr(colon + 1));

        if (SameName(name, "Content-Length")) {
            auto length = Decimal(value);
            // Repeated lengths are accepted only when they agree.
            if (!length || (declared && *declared != *length)) return Refuse(400);
            declared = length;
        } else if (SameName(name, "Transfer-Encoding")) {
            ++codings;
            chunked = SameName(value, "chunked");
        } else if (SameName(name, "Range")) {
            ++ranges;
            rangeValid = rangeValid && ByteRange::Parse(value).has_value();
        } else if (SameName(name, "Expect") && SameName(value, "100-continue")) {
            expectsContinue = true;
            rewritten = true;
            continue;  // answered here, so the library must not answer it again
        }
        kept.push_back(line);
    }

    // A length and a transfer coding together would give two different ends for the body.
    if (codings > 0 && declared) return Refuse(400);
    if (codings > 1) return Refuse(400);
    if (codings == 1 && !chunked) return Refuse(501);
    if (declared && *declared > limits_.maxBodyBytes) return Refuse(413);

    // A malformed range is ignored rather than refused: the file is served whole.
    if (ranges > 1 || !rangeValid) {
        rewritten = true;
        // Every Range line goes, even a valid one among several.
        std::erase_if(kept, [](std::string_view line) {
            size_t colon = line.find(':');
            return colon != std::string_view::npos && SameName(line.substr(0, colon), "Range");
        });
    }
    if (rewritten) {
        rewrittenHead_.assign(head.substr(0, requestLineEnd));
        for (std::string_view line : kept) rewrittenHead_.append(line);
        rewrittenHead_.append("\r\n");
    }

    bodyLength_ = declared.value_or(0);
    // Without a body there is nothing for the client to wait with, so no go-ahead is wanted.
    continueWanted_ = expectsContinue && (chunked || bodyLength_ > 0);
    phase_ = chunked ? Phase::ChunkSize : Phase::Body;
    scanned_ = headLength_;
    // The counter starts again because ScanChunks uses it for trailer lines.
    lines_ = 0;
    return Step::NeedMore;
}

RequestFramer::Step RequestFramer::ScanChunks(std::string_view bytes) {
    // Framing overhead is bounded too: many tiny chunks must not buy a larger read.
    const size_t maxRaw = 4 * limits_.maxBodyBytes + kMaxChunkSizeLineBytes;
    while (true) {
        if (scanned_ - headLength_ > maxRaw) return Refuse(413);
        if (phase_ == Phase::ChunkData) {
            // Waits until the chunk and its closing CRLF are both there, so the check below reads
            // only received bytes.
            if (bytes.size() - scanned_ < chunkLeft_ + 2) return Step::NeedMore;
            if (bytes.substr(scanned_ + chunkLeft_, 2) != "\r\n") return Refuse(400);
            scanned_ += static_cast<size_t>(chunkLeft_) + 2;
            phase_ = Phase::ChunkSize;
            continue;
        }
        size_t newline = bytes.find('\n', scanned_);
        if (newline == std::string_view::npos) {
            size_t pending = bytes.size() - scanned_;
            if (phase_ == Phase::ChunkSize && pending > kMaxChunkSizeLineBytes) return Refuse(400);
            if (phase_ == Phase::Trailer && headLength_ + pending > limits_.maxHeaderBytes)
                return Refuse(431);
            return Step::NeedMore;
        }
        std::string_view line = bytes.substr(scanned_, newline + 1 - scanned_);
        if (line.size() < 2 || line[line.size() - 2] != '\r') return Refuse(400);
        scanned_ = newline + 1;
        if (phase_ == Phase::Trailer) {
            if (line.size() == 2) {
                requestLength_ = scanned_;
                phase_ = Phase::Done;
                return Step::Complete;
            }
            if (++lines_ > limits_.maxHeaderCount) return Refuse(431);
            continue;
        }
        auto size = ChunkSize(line.substr(0, line.size() - 2));
        if (!size) return Refuse(400);
        // bodyLength_ never exceeds the limit, so the subtraction cannot wrap, while adding first
        // could. With a limit of 100 and 90 bytes taken, a chunk of 11 is refused.
        if (*size > limits_.maxBodyBytes - bodyLength_) return Refuse(413);
        bodyLength_ += *size;
        chunkLeft_ = *size;
        // A chunk of size zero ends the data; trailer lines follow up to an empty one.
        phase_ = *size == 0 ? Phase::Trailer : Phase::ChunkData;
    }
}

}  // namespace tidewander::server
