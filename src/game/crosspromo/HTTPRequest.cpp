/*
 * Wraps fw::HttpTransfer in two kinds of GET that can be polled between frames or waited for. Each
 * request starts its transfer on construction; poll moves it on and, when the transfer ends, runs
 * the finishing step once, after which done_ keeps the result fixed. Text requests share one
 * cookie for the whole process, while picture requests neither send nor store it. The blocking
 * helpers build a request, wait for it and return its result.
 */
#include "game/crosspromo/HTTPRequest.hpp"

#include <sstream>

namespace {

fw::HttpGet textGet(const std::string& url) {
    fw::HttpGet get;
    get.url = url;
    get.timeoutMs = HTTPRequest::timeoutMs;
    get.maxBody = HTTPRequest::largestAnswer;
    // Read when the request is built, so a cookie that arrives later only reaches requests made
    // after it.
    if (HTTPRequest::cookie) get.headers.push_back("Cookie: " + *HTTPRequest::cookie);
    return get;
}

}  // namespace

HTTPRequest::TextRequest::TextRequest(const std::string& url) : transfer_(textGet(url)) {}

bool HTTPRequest::TextRequest::poll() {
    if (!done_ && transfer_.poll()) finish();
    return done_;
}

// Waiting ends the transfer only; the poll after it runs finish, which fills the result.
void HTTPRequest::TextRequest::wait() {
    transfer_.wait();
    poll();
}

void HTTPRequest::TextRequest::finish() {
    done_ = true;
    const fw::HttpResponse& r = transfer_.response();
    // Leaving here keeps result_ empty, which is how callers see a failure; no cookie is taken
    // from such an answer.
    if (!r.completed || r.status >= 400) return;
    // The first cookie is kept for the whole run and never replaced.
    if (!cookie)
        if (const std::string* set = r.header("Set-Cookie")) cookie = *set;
    result_ = r.body;
}

HTTPRequest::BytesRequest::BytesRequest(std::string url) : url_(std::move(url)) {
    startAttempt();
}

void HTTPRequest::BytesRequest::startAttempt() {
    ++attempts_;
    fw::HttpGet get;
    get.url = url_;
    get.timeoutMs = timeoutMs;
    get.maxRedirects = pictureRedirects;
    get.maxBody = largestPicture;
    transfer_ = std::make_unique<fw::HttpTransfer>(get);
}

// Returns true when the request is settled, for good or ill, and false when another attempt has
// been started in place of the old transfer.
bool HTTPRequest::BytesRequest::attemptFinished() {
    const fw::HttpResponse& r = transfer_->response();
    if (r.completed && r.status == 200) {
        std::istringstream body(r.body);
        result_ = ReadFully(body);
        return true;
    }
    error_ = r.completed ? "status " + std::to_string(r.status) : r.error;
    // The same picture would be as long again.
    if (r.tooLong) {
        tooLong_ = true;
        return true;
    }
    // attempts_ already counts the attempt that just ended, so with a limit of 3 the third failure
    // settles the request.
    if (attempts_ >= pictureAttempts) return true;
    startAttempt();
    return false;
}

bool HTTPRequest::BytesRequest::poll() {
    if (!done_ && transfer_->poll()) done_ = attemptFinished();
    return done_;
}

void HTTPRequest::BytesRequest::wait() {
    // One wait covers one attempt; poll may start the next, so this goes round until done_ is set.
    while (!done_) {
        transfer_->wait();
        poll();
    }
}

std::optional<std::string> HTTPRequest::getResponse(const std::string& url) {
    TextRequest request(url);
    request.wait();
    return request.result();
}

std::optional<std::vector<std::uint8_t>> HTTPRequest::getResponseBytes(const std::string& url) {
    BytesRequest request(url);
    request.wait();
    return request.result();
}

std::vector<std::uint8_t> HTTPRequest::ReadFully(std::istream& stream) {
    std::vector<std::uint8_t> collected;
    char chunk[fw::HttpTransfer::readChunk];
    for (;;) {
        stream.read(chunk, sizeof chunk);
        const std::streamsize n = stream.gcount();
        // The last read may come up short yet still deliver bytes, so the count decides and not
        // the stream's state: 40000 bytes arrive as 32768, 7232 and then 0.
        if (n <= 0) break;
        collected.insert(collected.end(), chunk, chunk + n);
    }
    return collected;
}
