/*
 * Sends one HTTP request through libcurl and gathers the reply in an HttpAnswer. Each Send uses a
 * handle of its own, so no connection or option carries over to the next call. While the transfer
 * runs, curl hands the body and header lines to two callbacks that write straight into the answer.
 * AppHeaders builds a header list that callers can pass to Send.
 */
#include "tests/server/HttpTestClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace tidewander::server::test {
namespace {
// curl may deliver a body in several pieces, hence the append. Returning less than the full size
// would abort the transfer.
size_t CollectBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

size_t CollectHeader(char* data, size_t size, size_t count, void* user) {
    std::string line(data, size * count);
    auto colon = line.find(':');
    // The status line and the closing blank line have no colon and are skipped. Names are stored
    // in lower case, and a repeated header keeps its last value.
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
        (*static_cast<std::map<std::string, std::string>*>(user))[name] = value;
    }
    return size * count;
}
}  // namespace

HttpTestClient::HttpTestClient(std::string baseUrl, std::string from)
    : baseUrl_(std::move(baseUrl)), from_(std::move(from)) {}

HttpAnswer HttpTestClient::Send(const std::string& method, const std::string& path,
                                const std::string& body,
                                const std::vector<std::string>& headers) const {
    HttpAnswer answer;
    CURL* curl = curl_easy_init();
    // Signed addresses arrive complete and are used as they are; other paths get the base address
    // in front.
    std::string url = path.starts_with("http") ? path : baseUrl_ + path;
    curl_slist* list = nullptr;
    for (const auto& header : headers) list = curl_slist_append(list, header.c_str());
    // No content type of its own, as the app sends none.
    list = curl_slist_append(list, "Content-Type:");
    // Keeps curl from sending "Expect: 100-continue" and waiting for a reply before a larger body.
    list = curl_slist_append(list, "Expect:");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    if (method == "HEAD") curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    if (!body.empty() || method == "POST" || method == "PATCH") {
        // curl does not copy these bytes, so body must stay alive until the transfer ends.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CollectHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer.headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Without this, curl would fold "../" out of the path and the traversal tests would not send
    // what they mean to.
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    if (!from_.empty()) curl_easy_setopt(curl, CURLOPT_INTERFACE, from_.c_str());
    // On a failed transfer the status keeps its initial value.
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    return answer;
}

// No key leaves the header out, while an empty key sends the header without a value.
std::vector<std::string> HttpTestClient::AppHeaders(const std::optional<std::string>& key) {
    std::vector<std::string> headers{"X-Vantorel-Agent: marivelle", "X-Vantorel-Version: 1.0.0"};
    // A header with an empty value needs curl's "name;" form.
    if (key) headers.push_back(key->empty() ? "X-Vantorel-Key;" : "X-Vantorel-Key: " + *key);
    return headers;
}

}  // namespace tidewander::server::test
