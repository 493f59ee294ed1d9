#include "server/GatedHttpServer.h"

#include "platform/engine/Log.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace tidewander::server {
namespace {
using SteadyClock = std::chrono::steady_clock;

// After a refusal the connection is read and discarded for a moment, so that closing it with
// unread bytes does not reset it before the client has read the answer.
constexpr auto kLinger = std::chrono::milliseconds(1000);
constexpr size_t kMaxDiscardedBytes = 1 << 20;
constexpr size_t kReadChunk = 16 * 1024;

const char* Reason(int status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 408:
            return "Request Timeout";
        case 413:
            return "Payload Too Large";
        case 414:
            return "URI Too Long";
        case 431:
            return "Request Header Fields Too Large";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        default:
            return "Error";
    }
}

// Names the calling thread as profilers and `top -H` show it.
void NameThisThread(const char* name) {
    pthread_setname_np(pthread_self(), name);
}

// Writes what the socket takes now; the answers written this way are small.
void SendNow(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent <= 0) return;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
}

// Address and port of one end of a socket: getpeername or getsockname.
template <typename Query>
std::pair<std::string, int> EndOf(int fd, Query query) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    char text[INET6_ADDRSTRLEN] = "";
    if (query(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return {"", 0};
    if (address.ss_family == AF_INET) {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
        inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        return {text, ntohs(v4->sin_port)};
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
    return {text, ntohs(v6->sin6_port)};
}

// One framed request as the library reads it, on the connection's socket for the answer.
class RequestStream : public httplib::Stream {
public:
    RequestStream(int fd, const std::string& request, const std::string& address, int port,
                  std::chrono::milliseconds writeTimeout)
        : fd_(fd), request_(request), address_(address), port_(port),
          writeTimeoutMs_(static_cast<int>(writeTimeout.count())) {}

    using httplib::Stream::write;

    bool is_readable() const override { return offset_ < request_.size(); }

    // False once the client has gone or stopped taking bytes for the write timeout.
    bool is_writable() const override {
        pollfd watched{fd_, POLLOUT, 0};
        int ready = ::poll(&watched, 1, writeTimeoutMs_);
        return ready > 0 && (watched.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
    }

    ssize_t read(char* ptr, size_t size) override {
        size_t count = std::min(size, request_.size() - offset_);
        std::memcpy(ptr, request_.data() + offset_, count);
        offset_ += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* ptr, size_t size) override {
        size_t done = 0;
        while (done < size) {
            ssize_t sent = ::send(fd_, ptr + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent > 0) {
                done += static_cast<size_t>(sent);
            } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (!is_writable()) return -1;
            } else if (sent < 0 && errno == EINTR) {
                continue;
            } else {
                return -1;
            }
        }
        return static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = address_;
        port = port_;
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override {
        std::tie(ip, port) = EndOf(fd_, ::getsockname);
    }

    socket_t socket() const override { return fd_; }

private:
    int fd_;
    const std::string& request_;
    const std::string& address_;
    int port_;
    int writeTimeoutMs_;
    size_t offset_ = 0;
};

// The library hands each accepted socket to its task queue; ours runs the hand-over at once on
// the accept thread, since reading is the watch thread's work and serving the workers'.
class InlineQueue : public httplib::TaskQueue {
public:
    explicit InlineQueue(std::function<void()> onShutdown) : onShutdown_(std::move(onShutdown)) {}
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override { onShutdown_(); }

private:
    std::function<void()> onShutdown_;
};
}  // namespace

// One watch thread with the connections it reads: its epoll set, the event that wakes it, and
// the connections handed to it (by the acceptor) or back to it (by the workers).
struct GatedHttpServer::Watcher {
    Watcher() : epoll(::epoll_create1(EPOLL_CLOEXEC)), wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
        if (epoll < 0 || wake < 0) throw std::runtime_error("cannot watch connections");
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = wake;
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, wake, &event);
    }
    ~Watcher() {
        if (wake >= 0) ::close(wake);
        if (epoll >= 0) ::close(epoll);
    }
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    int epoll;
    int wake;
    std::thread thread;
    // Under the server's mutex.
    std::vector<std::unique_ptr<Connection>> admitted;
    std::vector<std::pair<Connection*, bool>> returned;  // connection, close it
    // The watch thread's own.
    std::unordered_map<int, std::unique_ptr<Connection>> open;
    bool workerWoken = false;  // for a request framed since the last batch began
};

struct GatedHttpServer::Connection {
    Connection(Watcher& reader, int socket, std::string peer, int peerPort, RequestLimits limits)
        : watcher(reader), fd(socket), address(std::move(peer)), port(peerPort), framer(limits) {}

    enum class State { Reading, Busy, Draining };

    Watcher& watcher;
    int fd;
    std::string address;
    int port;
    std::string buffer;  // bytes read and not yet handed on
    RequestFramer framer;
    State state = State::Reading;
    bool started = false;  // the current request's first byte is in
    bool peerDone = false;
    size_t served = 0;
    size_t discarded = 0;
    SteadyClock::time_point deadline;
};

GatedHttpServer::GatedHttpServer(ConnectionLimits limits, size_t watchers, size_t workers,
                                 std::function<std::string(int)> errorBody)
    : limits_(limits),
      busyPerAddress_(workers > 1 ? workers - 1 : 1),
      errorBody_(std::move(errorBody)) {
    for (size_t i = 0; i < std::max<size_t>(1, watchers); ++i)
        watchers_.push_back(std::make_unique<Watcher>());

    new_task_queue = [this] { return new InlineQueue([this] { Shutdown(); }); };
    // The library names these in its Keep-Alive answer header; the gate enforces them.
    set_keep_alive_max_count(limits_.requestsPerConnection);
    set_keep_alive_timeout(std::max<time_t>(
        1, std::chrono::duration_cast<std::chrono::seconds>(limits_.idleTimeout).count()));
    for (auto& each : watchers_)
        each->thread = std::thread([this, &watcher = *each] {
            NameThisThread("http-watch");
            WatchLoop(watcher);
        });
    for (size_t i = 0; i < std::max<size_t>(1, workers); ++i)
        workers_.emplace_back([this] {
            NameThisThread("http-worker");
            WorkerLoop();
        });
}

GatedHttpServer::~GatedHttpServer() {
    Shutdown();
}

bool GatedHttpServer::Listen() {
    NameThisThread("http-accept");
    constexpr int kBacklog = 512;
    ::listen(svr_sock_, kBacklog);
    return listen_after_bind();
}

size_t GatedHttpServer::BusyWorkers() const {
    std::lock_guard lock(mutex_);
    return busyWorkers_;
}

bool GatedHttpServer::process_and_close_socket(socket_t sock) {
    auto [address, port] = EndOf(sock, ::getpeername);
    ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) | O_NONBLOCK);
    // Headers and body go out in separate writes, which Nagle's algorithm would hold back for
    // the peer's delayed acknowledgement.
    int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    Watcher& watcher = *watchers_[nextWatcher_++ % watchers_.size()];
    auto connection = std::make_unique<Connection>(watcher, sock, address, port, limits_.request);
    bool admitted = false;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            ::close(sock);
            return false;
        }
        size_t& fromAddress = connectionsByAddress_[address];
        if (connections_ < limits_.maxConnections &&
            fromAddress < limits_.connectionsPerAddress) {
            ++fromAddress;
            ++connections_;
            watcher.admitted.push_back(std::move(connection));
            admitted = true;
        } else if (fromAddress == 0) {
            connectionsByAddress_.erase(address);
        }
    }
    if (admitted) {
        Wake(watcher);
        return true;
    }
    engine::Log::Warning("connection from {} refused: too many open connections", address);
    SendNow(sock, RefusalAnswer(503));
    ::close(sock);
    return false;
}

std::string GatedHttpServer::RefusalAnswer(int status) const {
    std::string body = errorBody_(status);
    return fmt::format(
        "HTTP/1.1 {} {}\r\nContent-Type: application/json\r\nCache-Control: no-store\r\n"
        "Content-Length: {}\r\nConnection: close\r\n\r\n{}",
        status, Reason(status), body.size(), body);
}

void GatedHttpServer::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
    }
    jobsChanged_.notify_all();
    for (auto& worker : workers_) worker.join();
    for (auto& watcher : watchers_) {
        Wake(*watcher);
        watcher->thread.join();
    }
    // Everything left is closed here: queued jobs, connections handed back, open ones.
    for (auto& watcher : watchers_) {
        for (auto& connection : watcher->admitted) ::close(connection->fd);
        for (auto& [fd, connection] : watcher->open) ::close(fd);
        watcher->admitted.clear();
        watcher->open.clear();
        watcher->returned.clear();
    }
    jobs_.clear();
}

void GatedHttpServer::Wake(Watcher& watcher) {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(watcher.wake, &one, sizeof one);
}

void GatedHttpServer::WatchLoop(Watcher& watcher) {
    epoll_event events[64];
    for (;;) {
        int count = ::epoll_wait(watcher.epoll, events, 64, MillisecondsToNextDeadline(watcher));
        std::vector<std::unique_ptr<Connection>> admitted;
        std::vector<std::pair<Connection*, bool>> returned;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            admitted.swap(watcher.admitted);
            returned.swap(watcher.returned);
        }
        for (int i = 0; i < count; ++i) {
            int fd = events[i].data.fd;
            if (fd == watcher.wake) {
                std::uint64_t value;
                [[maybe_unused]] ssize_t read = ::read(watcher.wake, &value, sizeof value);
                continue;
            }
            // A connection read as it came in may have framed its request before its first
            // event was taken; the worker hands it back when done.
            auto found = watcher.open.find(fd);
            if (found != watcher.open.end() && found->second->state != Connection::State::Busy)
                OnReadable(*found->second);
        }
        for (auto& [connection, close] : returned) TakeBack(*connection, close);
        for (auto& connection : admitted) Register(watcher, std::move(connection));
        ExpireDeadlines(watcher);
        // The worker woken for the batch's first request may have taken it before the next
        // one came, and then had no one to wake.
        if (std::exchange(watcher.workerWoken, false)) jobsChanged_.notify_one();
    }
}

void GatedHttpServer::Register(Watcher& watcher, std::unique_ptr<Connection> connection) {
    Connection& added = *connection;
    added.deadline = SteadyClock::now() + limits_.idleTimeout;
    watcher.open.emplace(added.fd, std::move(connection));
    epoll_event event{};
    event.events = EPOLLIN | EPOLLONESHOT;
    event.data.fd = added.fd;
    ::epoll_ctl(watcher.epoll, EPOLL_CTL_ADD, added.fd, &event);
    // A new client has mostly sent its request by now: reading it at once saves a turn of the
    // loop for each connection.
    OnReadable(added);
}

void GatedHttpServer::Rearm(Connection& connection) {
    epoll_event event{};
    event.events = EPOLLIN | EPOLLONESHOT;
    event.data.fd = connection.fd;
    ::epoll_ctl(connection.watcher.epoll, EPOLL_CTL_MOD, connection.fd, &event);
}

void GatedHttpServer::OnReadable(Connection& connection) {
    char chunk[kReadChunk];
    ssize_t got = ::recv(connection.fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return Rearm(connection);
    if (connection.state == Connection::State::Draining) {
        connection.discarded += got > 0 ? static_cast<size_t>(got) : 0;
        if (got <= 0 || connection.discarded > kMaxDiscardedBytes) return Close(connection);
        return Rearm(connection);
    }
    if (got < 0) return Close(connection);
    if (got == 0) {
        if (connection.buffer.empty()) return Close(connection);
        return Frame(connection, true);
    }
    if (!connection.started) {
        connection.started = true;
        connection.deadline = SteadyClock::now() + limits_.requestDeadline;
    }
    connection.buffer.append(chunk, static_cast<size_t>(got));
    Frame(connection, false);
}

void GatedHttpServer::Frame(Connection& connection, bool peerDone) {
    connection.peerDone = connection.peerDone || peerDone;
    RequestFramer::Step step = connection.framer.Scan(connection.buffer);
    if (connection.framer.TakeContinueRequest()) SendNow(connection.fd, "HTTP/1.1 100 Continue\r\n\r\n");
    if (step == RequestFramer::Step::Refused)
        return Refuse(connection, connection.framer.RefusalStatus());
    if (step == RequestFramer::Step::NeedMore) {
        // A request cut off by the client's end can never complete.
        if (connection.peerDone) return Close(connection);
        return Rearm(connection);
    }

    const RequestFramer& framer = connection.framer;
    std::string request;
    if (framer.RewrittenHead().empty()) {
        request.assign(connection.buffer, 0, framer.RequestLength());
    } else {
        request = framer.RewrittenHead();
        request.append(connection.buffer, framer.HeadLength(),
                       framer.RequestLength() - framer.HeadLength());
    }
    connection.buffer.erase(0, framer.RequestLength());
    connection.framer.Reset();
    connection.state = Connection::State::Busy;
    bool closeAfter = ++connection.served >= limits_.requestsPerConnection || connection.peerDone;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(Job{&connection, std::move(request), closeAfter});
    }
    // Waking a sleeping worker is the dearest step here, so this thread wakes one for the
    // first request of a batch (and one more at its end, in WatchLoop) and each worker that
    // takes a request wakes the next while more are waiting.
    if (!connection.watcher.workerWoken) {
        connection.watcher.workerWoken = true;
        jobsChanged_.notify_one();
    }
}

void GatedHttpServer::Refuse(Connection& connection, int status) {
    engine::Log::Warning("request from {} refused with {}", connection.address, status);
    SendNow(connection.fd, RefusalAnswer(status));
    ::shutdown(connection.fd, SHUT_WR);
    connection.buffer.clear();
    connection.state = Connection::State::Draining;
    connection.deadline = SteadyClock::now() + kLinger;
    if (connection.peerDone) return Close(connection);
    Rearm(connection);
}

void GatedHttpServer::Close(Connection& connection) {
    int fd = connection.fd;
    {
        std::lock_guard lock(mutex_);
        auto found = connectionsByAddress_.find(connection.address);
        if (found != connectionsByAddress_.end() && --found->second == 0)
            connectionsByAddress_.erase(found);
        --connections_;
    }
    Watcher& watcher = connection.watcher;
    ::epoll_ctl(watcher.epoll, EPOLL_CTL_DEL, fd, nullptr);
    ::close(fd);
    watcher.open.erase(fd);  // destroys `connection`
}

void GatedHttpServer::TakeBack(Connection& connection, bool close) {
    if (close) return Close(connection);
    connection.state = Connection::State::Reading;
    connection.started = !connection.buffer.empty();
    connection.deadline =
        SteadyClock::now() + (connection.started ? limits_.requestDeadline : limits_.idleTimeout);
    // A pipelined request may already be in.
    if (connection.started) return Frame(connection, false);
    Rearm(connection);
}

void GatedHttpServer::ExpireDeadlines(Watcher& watcher) {
    auto now = SteadyClock::now();
    std::vector<Connection*> expired;
    for (auto& [fd, connection] : watcher.open)
        if (connection->state != Connection::State::Busy && connection->deadline <= now)
            expired.push_back(connection.get());
    for (Connection* connection : expired) {
        if (connection->state == Connection::State::Reading && connection->started)
            Refuse(*connection, 408);
        else
            Close(*connection);
    }
}

int GatedHttpServer::MillisecondsToNextDeadline(const Watcher& watcher) const {
    auto next = SteadyClock::time_point::max();
    for (const auto& [fd, connection] : watcher.open)
        if (connection->state != Connection::State::Busy) next = std::min(next, connection->deadline);
    if (next == SteadyClock::time_point::max()) return -1;
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - SteadyClock::now());
    return static_cast<int>(std::clamp<std::int64_t>(wait.count(), 0, 60'000));
}

void GatedHttpServer::WorkerLoop() {
    std::unique_lock lock(mutex_);
    Job job;
    while (NextJob(lock, job)) {
        const bool more = !jobs_.empty();
        lock.unlock();
        // The next worker is woken by this one rather than by the watch thread.
        if (more) jobsChanged_.notify_one();
        Serve(job);
        lock.lock();
    }
}

bool GatedHttpServer::NextJob(std::unique_lock<std::mutex>& lock, Job& job) {
    for (;;) {
        if (stopping_) return false;
        // The first job whose address is below its share of the workers.
        auto eligible = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& waiting) {
            auto busy = busyByAddress_.find(waiting.connection->address);
            return busy == busyByAddress_.end() || busy->second < busyPerAddress_;
        });
        if (eligible != jobs_.end()) {
            job = std::move(*eligible);
            jobs_.erase(eligible);
            ++busyByAddress_[job.connection->address];
            ++busyWorkers_;
            return true;
        }
        jobsChanged_.wait(lock);
    }
}

void GatedHttpServer::Serve(Job& job) {
    Connection& connection = *job.connection;
    RequestStream stream(connection.fd, job.request, connection.address, connection.port,
                         limits_.writeTimeout);
    bool connectionClosed = false;
    bool written = process_request(stream, job.closeAfter, connectionClosed, {});
    bool heldBack = false;
    Watcher& watcher = connection.watcher;  // the connection may be gone once handed back
    {
        std::lock_guard lock(mutex_);
        auto busy = busyByAddress_.find(connection.address);
        if (--busy->second == 0) busyByAddress_.erase(busy);
        --busyWorkers_;
        watcher.returned.emplace_back(&connection, !written || connectionClosed || job.closeAfter);
        heldBack = !jobs_.empty();
    }
    Wake(watcher);
    // A job held back for this address's share may go now.
    if (heldBack) jobsChanged_.notify_one();
}

}  // namespace tidewander::server
