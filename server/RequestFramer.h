#pragma once
// Finds where one HTTP/1.1 request ends in the bytes read so far from a connection, and
// refuses, before the request is read whole, what the server will not take: a head with too
// many or too large header lines (431), a body over the limit whether its length is declared
// or chunked (413), a length that is not a plain number or a length beside chunking (400), a
// transfer coding other than chunked (501). Scanning resumes where the previous call stopped,
// so a client that trickles its bytes costs no rescanning.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tidewander::server {

struct RequestLimits {
    size_t maxHeaderCount = 100;
    size_t maxHeaderBytes = 16 * 1024;  // request line, header lines and chunked trailers
    size_t maxBodyBytes = 64 * 1024;
};

class RequestFramer {
public:
    enum class Step { NeedMore, Complete, Refused };

    explicit RequestFramer(RequestLimits limits) : limits_(limits) {}

    // `bytes` holds the connection's unread bytes, this request at the front; each call sees
    // the bytes of the previous one and more.
    Step Scan(std::string_view bytes);

    // Complete: the request is the first RequestLength() bytes. When RewrittenHead() is not
    // empty it replaces the first HeadLength() bytes (malformed Range and handled Expect
    // headers are left out of it).
    size_t RequestLength() const { return requestLength_; }
    size_t HeadLength() const { return headLength_; }
    const std::string& RewrittenHead() const { return rewrittenHead_; }
    // Refused: the status to answer before closing.
    int RefusalStatus() const { return refusal_; }
    // True once, as soon as the head is in, when the client waits for "100 Continue" before
    // sending its body.
    bool TakeContinueRequest();

    // Starts over for the next request on the connection.
    void Reset();

private:
    enum class Phase { Head, Body, ChunkSize, ChunkData, Trailer, Done };

    Step Refuse(int status);
    Step ScanHead(std::string_view bytes);
    Step ParseHead(std::string_view head);
    Step ScanChunks(std::string_view bytes);

    RequestLimits limits_;
    Phase phase_ = Phase::Head;
    size_t scanned_ = 0;       // bytes already looked at in the current phase
    size_t lines_ = 0;         // header and trailer lines so far
    size_t headLength_ = 0;
    std::uint64_t bodyLength_ = 0;   // declared length, or chunk data so far
    std::uint64_t chunkLeft_ = 0;
    size_t requestLength_ = 0;
    std::string rewrittenHead_;
    bool continueWanted_ = false;
    int refusal_ = 0;
};

}  // namespace tidewander::server
