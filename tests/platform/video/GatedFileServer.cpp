/*
 * Serves a file from memory in small chunks and blocks the sending thread once a chunk would start
 * at or past the gate. The flags are shared between that thread and the test under one mutex, and
 * a condition variable wakes the sender when the gate opens or the server shuts down.
 */
#include "tests/platform/video/GatedFileServer.h"

#include <fstream>
#include <iterator>

GatedFileServer::GatedFileServer(std::filesystem::path file, std::size_t gateAt) : gateAt_(gateAt) {
    std::ifstream in(file, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    server_.Get("/video.mp4", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(bytes_.size(), "video/mp4", [this](size_t offset, size_t length, httplib::DataSink& sink) {
            if (offset >= gateAt_) {
                std::unique_lock lock(mutex_);
                reached_ = true;
                changed_.notify_all();
                changed_.wait(lock, [this] { return open_ || stopping_; });
                if (stopping_) return false;
            }
            // A chunk stops at the gate, at 16 KiB or at the file's end. With the gate at 40000,
            // offset 32768 sends 7232 bytes and the next call waits.
            size_t end = offset < gateAt_ ? std::min(offset + length, gateAt_) : offset + length;
            end = std::min(end, std::min(offset + 16 * 1024, bytes_.size()));
            return sink.write(bytes_.data() + offset, end - offset);
        });
    });
    // Binding before the thread starts makes the port known to Url() as soon as the constructor
    // returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
}

GatedFileServer::~GatedFileServer() {
    {
        // A sender waiting at a closed gate must be released first, or the join below would wait
        // for it forever.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    server_.stop();
    thread_.join();
}

std::string GatedFileServer::Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/video.mp4"; }

void GatedFileServer::OpenGate() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
}

bool GatedFileServer::gateReached() const {
    std::lock_guard lock(mutex_);
    return reached_;
}
