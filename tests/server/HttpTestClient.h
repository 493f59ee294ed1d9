#pragma once
// A small blocking libcurl client for talking to the stand-in server on loopback.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tidewander::server::test {

struct HttpAnswer {
    long status = 0;  // 0 when no answer arrived
    std::string body;
    std::map<std::string, std::string> headers;  // names in lower case
};

class HttpTestClient {
public:
    // `from` is the loopback address requests leave from (127.0.0.1 unless given).
    explicit HttpTestClient(std::string baseUrl, std::string from = {});

    // `path` goes behind the base unless it is already an absolute address.
    HttpAnswer Send(const std::string& method, const std::string& path,
                    const std::string& body = {},
                    const std::vector<std::string>& headers = {}) const;

    // The headers the app sends: agent and version, plus the key when one is given.
    static std::vector<std::string> AppHeaders(
        const std::optional<std::string>& key = std::nullopt);

private:
    std::string baseUrl_;
    std::string from_;
};

}  // namespace tidewander::server::test
