#pragma once
// An HTTP server on an ephemeral loopback port that serves one file and, while its gate is
// closed, stops answering once it has sent `gateAt` bytes: a stream whose server stops
// answering mid-way, and answers again when the gate opens.
#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

class GatedFileServer {
public:
    GatedFileServer(std::filesystem::path file, std::size_t gateAt);
    ~GatedFileServer();

    std::string Url() const;
    // Lets the rest of the file go.
    void OpenGate();
    bool gateReached() const;

private:
    std::string bytes_;
    std::size_t gateAt_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    bool reached_ = false;
    bool stopping_ = false;
};
