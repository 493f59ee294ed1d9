// Where a request ends and what is refused before it is read whole; each case is fed at once
// and byte by byte, which must agree.
#include "server/RequestFramer.h"

#include <gtest/gtest.h>

#include <string>

namespace tidewander::server::test {
namespace {

using Step = RequestFramer::Step;

struct Framed {
    Step step;
    int status = 0;
    size_t length = 0;
    std::string head = {};  // the rewritten head, when there is one
};

Framed FrameWhole(const std::string& bytes) {
    RequestFramer framer{RequestLimits{}};
    Step step = framer.Scan(bytes);
    return {step, framer.RefusalStatus(), framer.RequestLength(), framer.RewrittenHead()};
}

Framed FrameTrickled(const std::string& bytes) {
    RequestFramer framer{RequestLimits{}};
    Step step = Step::NeedMore;
    for (size_t n = 1; n <= bytes.size() && step == Step::NeedMore; ++n)
        step = framer.Scan(std::string_view(bytes).substr(0, n));
    return {step, framer.RefusalStatus(), framer.RequestLength(), framer.RewrittenHead()};
}

std::string Lines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "X-Line-" + std::to_string(i) + ": v\r\n";
    return lines;
}

std::string Chunks(int count, size_t size) {
    std::string body;
    char hex[32];
    snprintf(hex, sizeof hex, "%zx", size);
    for (int i = 0; i < count; ++i) body += std::string(hex) + "\r\n" + std::string(size, 'a') + "\r\n";
    return body;
}

TEST(ServerRequestFramer, FramesRequestsAndRefusesWhatIsTooLargeOrMalformed) {
    const std::string get = "GET /user HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string post = "POST /auth/login HTTP/1.1\r\n";
    const std::string chunked = post + "Transfer-Encoding: chunked\r\n\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        Framed expected;
    } cases[] = {
        {"plain GET", get, {Step::Complete, 0, get.size()}},
        {"GET cut off", get.substr(0, 25), {Step::NeedMore}},
        {"pipelined: the first only", get + get, {Step::Complete, 0, get.size()}},
        {"declared body", post + "Content-Length: 5\r\n\r\nhello", {Step::Complete, 0, 53}},
        {"declared body still coming", post + "Content-Length: 5\r\n\r\nhel", {Step::NeedMore}},
        {"100 headers", "GET / HTTP/1.1\r\n" + Lines(100) + "\r\n", {Step::Complete, 0, 1408}},
        {"101 headers", "GET / HTTP/1.1\r\n" + Lines(101) + "\r\n", {Step::Refused, 431}},
        {"endless small headers", "GET / HTTP/1.1\r\n" + Lines(5000), {Step::Refused, 431}},
        {"one huge header", "GET / HTTP/1.1\r\nX: " + std::string(17000, 'a'), {Step::Refused, 431}},
        {"huge request line", "GET /" + std::string(9000, 'a'), {Step::Refused, 414}},
        {"length 1e12", post + "Content-Length: 1000000000000\r\n\r\n", {Step::Refused, 413}},
        {"length over 64 KiB", post + "Content-Length: 65537\r\n\r\n", {Step::Refused, 413}},
        {"negative length", post + "Content-Length: -5\r\n\r\n", {Step::Refused, 400}},
        {"length with junk", post + "Content-Length: 5x\r\n\r\n", {Step::Refused, 400}},
        {"length beyond 64 bits", post + "Content-Length: 99999999999999999999\r\n\r\n",
         {Step::Refused, 400}},
        {"two lengths", post + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nab",
         {Step::Refused, 400}},
        {"length beside chunking",
         post + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n", {Step::Refused, 400}},
        {"other coding", post + "Transfer-Encoding: gzip\r\n\r\n", {Step::Refused, 501}},
        {"space before the colon", post + "Content-Length : 5\r\n\r\nhello", {Step::Refused, 400}},
        {"chunked body", chunked + "5\r\nhello\r\n6;ext=1\r\n world\r\n0\r\n\r\n",
         {Step::Complete, 0, chunked.size() + 32}},
        {"chunked with trailer", chunked + "1\r\na\r\n0\r\nX-T: 1\r\n\r\n",
         {Step::Complete, 0, chunked.size() + 19}},
        {"chunk over 64 KiB", chunked + "10001\r\n", {Step::Refused, 413}},
        {"chunks adding up over 64 KiB", chunked + Chunks(17, 4096), {Step::Refused, 413}},
        {"tiny chunks", chunked + Chunks(60000, 1), {Step::Refused, 413}},
        {"bad chunk size", chunked + "zz\r\n", {Step::Refused, 400}},
        {"chunk without its CRLF", chunked + "1\r\nab\r\n", {Step::Refused, 400}},
        {"malformed range left out", "GET /m HTTP/1.1\r\nRange: bytes=5-3\r\nHost: x\r\n\r\n",
         {Step::Complete, 0, 46, "GET /m HTTP/1.1\r\nHost: x\r\n\r\n"}},
        {"two ranges left out", "GET /m HTTP/1.1\r\nRange: bytes=0-1,4-5\r\n\r\n",
         {Step::Complete, 0, 41, "GET /m HTTP/1.1\r\n\r\n"}},
        {"good range kept", "GET /m HTTP/1.1\r\nRange: bytes=2-5\r\n\r\n", {Step::Complete, 0, 37}},
    };
    for (const auto& c : cases) {
        for (const auto& framed : {FrameWhole(c.bytes), FrameTrickled(c.bytes)}) {
            EXPECT_EQ(framed.step, c.expected.step) << c.what;
            EXPECT_EQ(framed.status, c.expected.status) << c.what;
            if (c.expected.step == Step::Complete) {
                EXPECT_EQ(framed.length, c.expected.length) << c.what;
                EXPECT_EQ(framed.head, c.expected.head) << c.what;
            }
        }
    }
}

TEST(ServerRequestFramer, AsksForContinueOnceAndLeavesTheExpectationOut) {
    RequestFramer framer{RequestLimits{}};
    std::string head = "POST /a HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n";
    EXPECT_EQ(framer.Scan(head), Step::NeedMore);
    EXPECT_TRUE(framer.TakeContinueRequest());
    EXPECT_FALSE(framer.TakeContinueRequest());
    EXPECT_EQ(framer.Scan(head + "ok"), Step::Complete);
    EXPECT_EQ(framer.RewrittenHead(), "POST /a HTTP/1.1\r\nContent-Length: 2\r\n\r\n");

    framer.Reset();
    EXPECT_EQ(framer.Scan("GET / HTTP/1.1\r\n\r\n"), Step::Complete);
    EXPECT_TRUE(framer.RewrittenHead().empty());
}

}  // namespace
}  // namespace tidewander::server::test
