#pragma once
// An httplib server whose requests are read whole before a worker sees them. A few watch
// threads share the connections out between them: each reads what arrives on its own, frames
// each request (RequestFramer), answers oversized or malformed ones at once, and closes
// connections that overrun their deadline; complete requests go to the worker pool. So a
// client that trickles its bytes or idles between requests holds a socket but never a worker,
// each client address has a connection cap, and no single address can occupy every worker.
#include "server/RequestFramer.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace tidewander::server {

struct ConnectionLimits {
    RequestLimits request;
    std::chrono::milliseconds requestDeadline{10'000};  // head and body, from their first byte
    std::chrono::milliseconds idleTimeout{5'000};       // for a request to begin
    std::chrono::milliseconds writeTimeout{5'000};      // for a stalled reader to take more
    size_t connectionsPerAddress = 128;
    size_t maxConnections = 1000;
    size_t requestsPerConnection = 100;
};

class GatedHttpServer : public httplib::Server {
public:
    // `errorBody(status)` is the body of the answers the gate writes itself. `watchers` threads
    // read the connections, `workers` threads serve the requests.
    GatedHttpServer(ConnectionLimits limits, size_t watchers, size_t workers,
                    std::function<std::string(int status)> errorBody);
    ~GatedHttpServer() override;

    // Serves on the bound socket until stopped, as listen_after_bind() does, with a backlog
    // deep enough for a burst of connections (the library's own is 5).
    bool Listen();

    // Workers inside a request right now.
    size_t BusyWorkers() const;

private:
    struct Connection;
    struct Watcher;
    struct Job {
        Connection* connection = nullptr;
        std::string request;
        bool closeAfter = false;  // the last request the connection may make
    };

    // Called on the accept thread for every new connection (the library's own hook).
    bool process_and_close_socket(socket_t sock) override;

    void Shutdown();
    void Wake(Watcher& watcher);
    void WatchLoop(Watcher& watcher);
    void Register(Watcher& watcher, std::unique_ptr<Connection> connection);
    void Rearm(Connection& connection);
    void OnReadable(Connection& connection);
    void Frame(Connection& connection, bool peerDone);
    void Refuse(Connection& connection, int status);
    // A whole answer with `status` that closes the connection.
    std::string RefusalAnswer(int status) const;
    void Close(Connection& connection);
    void TakeBack(Connection& connection, bool close);
    void ExpireDeadlines(Watcher& watcher);
    int MillisecondsToNextDeadline(const Watcher& watcher) const;

    void WorkerLoop();
    bool NextJob(std::unique_lock<std::mutex>& lock, Job& job);
    void Serve(Job& job);

    ConnectionLimits limits_;
    size_t busyPerAddress_;
    std::function<std::string(int)> errorBody_;
    std::vector<std::unique_ptr<Watcher>> watchers_;
    size_t nextWatcher_ = 0;  // the accept thread's, for handing connections out in turn

    // Guards everything below and each watcher's hand-over lists; shared with the workers and
    // the acceptor.
    mutable std::mutex mutex_;
    std::condition_variable jobsChanged_;
    bool stopping_ = false;
    std::deque<Job> jobs_;
    std::unordered_map<std::string, size_t> connectionsByAddress_;
    std::unordered_map<std::string, size_t> busyByAddress_;
    size_t connections_ = 0;
    size_t busyWorkers_ = 0;

    std::vector<std::thread> workers_;
};

}  // namespace tidewander::server
