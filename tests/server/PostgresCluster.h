#pragma once
// A throwaway PostgreSQL cluster for tests: initdb into a temporary folder, started on a free
// loopback port with its socket in that folder, stopped and removed when it goes away. Run as
// the "postgres" user when the tests run as root (the server refuses root).
#include <filesystem>
#include <optional>
#include <string>

namespace tidewander::server::test {

class PostgresCluster {
public:
    // Empty when the PostgreSQL server programs are not installed; `why` says so.
    static std::optional<std::filesystem::path> ServerPrograms(std::string& why);

    PostgresCluster();
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // False (with the reason in error()) when the cluster could not be started.
    bool Start();
    // Stops the server at once (as a crash would) and starts it again on the same port.
    bool Stop();
    bool Restart();
    // A new empty database; its address for the stand-in server.
    std::string CreateDatabase(const std::string& name);
    const std::string& error() const { return error_; }
    int port() const { return port_; }

private:
    bool Run(const std::string& program, std::initializer_list<std::string> args);

    std::filesystem::path programs_, folder_;
    int port_ = 0;
    bool running_ = false;
    std::string error_;
};

}  // namespace tidewander::server::test
