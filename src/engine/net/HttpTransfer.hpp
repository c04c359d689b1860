#pragma once
// One HTTP GET, driven by polling between frames so the game never waits on the network:
//
//     fw::HttpTransfer t({.url = address, .timeoutMs = 20000});
//     ...every frame: if (t.poll()) use(t.response());
//
// `wait` blocks until it is done instead (tools and tests). Only http and https are spoken, on the
// first address and on every redirection. The body arrives in reads of at most `readChunk` bytes.
// Works the same headless: there is no other network twin than a server on loopback.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw {

struct HttpGet {
    std::string url;
    std::vector<std::string> headers;  // whole lines, "Cookie: a=b"
    long timeoutMs = 20000;            // for the whole exchange, connection included
    int maxRedirects = 0;              // 0: a redirection is the answer
    bool keepAlive = true;
    // The longest body taken: a longer one (announced or as it arrives) ends the exchange with
    // `tooLong` set, so that a server can never fill the memory. 0: no limit.
    std::size_t maxBody = 0;
};

struct HttpResponse {
    bool completed = false;  // an answer arrived (whatever its status)
    long status = 0;
    std::string error;                                         // why it did not complete
    bool tooLong = false;                                      // the body passed `maxBody`
    std::vector<std::pair<std::string, std::string>> headers;  // of the last answer, in order
    std::string body;
    std::size_t reads = 0;  // how many pieces the body arrived in
    std::size_t largestRead = 0;

    // The first header of that name (case ignored), or nullptr.
    const std::string* header(std::string_view name) const;
};

class HttpTransfer {
public:
    static constexpr std::size_t readChunk = 32768;

    explicit HttpTransfer(HttpGet request);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Moves the exchange on without blocking; true once it has finished (answered or failed).
    bool poll();
    // Blocks until it has finished.
    void wait();
    bool finished() const { return finished_; }
    const HttpResponse& response() const { return response_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    HttpResponse response_;
    bool finished_ = false;
};

// A query value with every byte but the unreserved ones (letters, digits, "-._~") as %XX.
std::string percentEncode(std::string_view value);

}  // namespace fw
