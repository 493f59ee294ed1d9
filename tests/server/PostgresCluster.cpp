#include "tests/server/PostgresCluster.h"

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace tidewander::server::test {
namespace {

int FreePort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

// The account the cluster runs as: ourselves, or "postgres" when we are root.
const passwd* ClusterUser() { return ::geteuid() == 0 ? ::getpwnam("postgres") : nullptr; }

}  // namespace

std::optional<std::filesystem::path> PostgresCluster::ServerPrograms(std::string& why) {
    std::error_code ec;
    for (const auto& version : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
        const auto bin = version.path() / "bin";
        if (std::filesystem::exists(bin / "initdb") && std::filesystem::exists(bin / "pg_ctl")) return bin;
    }
    why = "the PostgreSQL server is not installed (Debian package postgresql)";
    return std::nullopt;
}

PostgresCluster::PostgresCluster() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tw-postgres-XXXXXX").string();
    if (::mkdtemp(pattern.data())) folder_ = pattern;
}

PostgresCluster::~PostgresCluster() {
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

bool PostgresCluster::Run(const std::string& program, std::initializer_list<std::string> args) {
    std::vector<std::string> argv{(programs_ / program).string()};
    argv.insert(argv.end(), args.begin(), args.end());
    const passwd* user = ClusterUser();
    const pid_t child = ::fork();
    if (child == 0) {
        if (user && (::setgid(user->pw_gid) != 0 || ::setuid(user->pw_uid) != 0)) ::_exit(126);
        if (::chdir(folder_.c_str()) != 0) ::_exit(126);
        std::vector<char*> raw;
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        // Quiet: the programs report on stdout and stderr; failures show in the exit status.
        ::freopen("/dev/null", "w", stdout);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    error_ = program + " failed (status " + std::to_string(status) + ")";
    return false;
}

bool PostgresCluster::Start() {
    std::string why;
    auto programs = ServerPrograms(why);
    if (!programs) {
        error_ = why;
        return false;
    }
    programs_ = *programs;
    if (::geteuid() == 0 && !ClusterUser()) {
        error_ = "running as root without a postgres user to run the cluster as";
        return false;
    }
    if (const passwd* user = ClusterUser()) {
        if (::chown(folder_.c_str(), user->pw_uid, user->pw_gid) != 0) {
            error_ = "cannot hand the cluster folder to the postgres user";
            return false;
        }
    }
    const std::string data = (folder_ / "data").string();
    if (!Run("initdb", {"-D", data, "-A", "trust", "-U", "postgres", "--no-sync"})) return false;
    port_ = FreePort();
    return Restart();
}

bool PostgresCluster::Restart() {
    const std::string options = "-p " + std::to_string(port_) + " -k " + folder_.string() +
                                " -c listen_addresses=127.0.0.1 -c fsync=off -c shared_buffers=16MB";
    running_ = Run("pg_ctl", {"-D", (folder_ / "data").string(), "-o", options, "-l",
                              (folder_ / "log").string(), "-w", "start"});
    return running_;
}

bool PostgresCluster::Stop() {
    if (!running_) return true;
    running_ = !Run("pg_ctl", {"-D", (folder_ / "data").string(), "-m", "immediate", "-w", "stop"});
    return !running_;
}

std::string PostgresCluster::CreateDatabase(const std::string& name) {
    Run("createdb", {"-h", "127.0.0.1", "-p", std::to_string(port_), "-U", "postgres", name});
    return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + name;
}

}  // namespace tidewander::server::test
