#pragma once
// A plain TCP connection to the stand-in server, for what a well-behaved client never sends:
// partial requests, trickled bytes, hostile framing, early closes.
#include <chrono>
#include <string>
#include <string_view>

namespace tidewander::server::test {

class RawConnection {
public:
    // Connects to 127.0.0.1:`port` from the loopback address `from` (any 127.x.y.z works).
    explicit RawConnection(int port, const std::string& from = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool IsConnected() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    // False once the server has closed or reset the connection.
    bool Send(std::string_view bytes);
    // What the server sends until it closes, or until `timeout` passes.
    std::string ReadAll(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // The status of the answer read so far, 0 when there is none.
    static int StatusOf(const std::string& answer);
    void Close();

private:
    int fd_ = -1;
};

}  // namespace tidewander::server::test
