#pragma once
// A bare TCP server on an ephemeral loopback port for exchanges no real HTTP server makes:
// it records each request's bytes exactly as they arrived and answers with a scripted
// reply (possibly nothing, or half a response) before closing the connection.
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RawLoopbackServer {
public:
    explicit RawLoopbackServer(std::string reply);
    ~RawLoopbackServer();

    std::string Url(const std::string& path) const;
    std::vector<std::string> Requests() const;

private:
    void Serve();
    std::string ReadRequest(int connection);

    std::string reply_;
    int listener_ = -1;
    int port_ = 0;
    int wakePipe_[2] = {-1, -1};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};
