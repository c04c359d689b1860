/*
 * Runs one HTTP GET on a curl multi handle holding a single easy handle, so the exchange can
 * advance in steps without blocking. The constructor sets the options and queues the handle; poll
 * then drives libcurl, which calls onBody and onHeader to fill the response, and turns the final
 * result into a status or an error. The callbacks reach the response through raw pointers, so the
 * Impl and the response must stay where they are while the transfer lives.
 */
#include "engine/net/HttpTransfer.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace fw {

namespace {

void initialiseCurlOnce() {
    // libcurl asks for this once per process, before any handle exists.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool sameName(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts keep negative chars out of std::tolower, where they are undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

struct HttpTransfer::Impl {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // libcurl writes here during the transfer, so the buffer has to last as long as the easy
    // handle.
    char errorText[CURL_ERROR_SIZE] = {};
    HttpResponse* response = nullptr;
    std::size_t maxBody = 0;

    static size_t onBody(char* data, size_t size, size_t count, void* self) {
        Impl& impl = *static_cast<Impl*>(self);
        HttpResponse& r = *impl.response;
        // The room left is maxBody less what is stored, and the min keeps that unsigned
        // subtraction from wrapping. With a limit of 100 and 90 bytes stored, a piece of 10 is
        // taken and one of 11 is refused whole.
        const size_t n = size * count;
        // Past the limit: returning less than was handed over makes libcurl stop the transfer.
        if (impl.maxBody > 0 && n > impl.maxBody - std::min(impl.maxBody, r.body.size())) {
            r.tooLong = true;
            return n == 0 ? 1 : 0;
        }
        r.body.append(data, n);
        ++r.reads;
        r.largestRead = std::max(r.largestRead, n);
        return n;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* self) {
        HttpResponse& r = *static_cast<Impl*>(self)->response;
        const std::string_view line(data, size * count);
        // A new status line starts the headers of the next answer (after a redirection).
        if (line.starts_with("HTTP/")) r.headers.clear();
        // Only the first colon splits, so "Host: a:80" gives "Host" and "a:80". A line without
        // one, such as the blank line ending the headers, adds nothing.
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos)
            r.headers.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
        return size * count;
    }

    ~Impl() {
        // The easy handle must leave the multi handle before either is cleaned up, and the header
        // list goes last because the easy handle still points to it.
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
        curl_slist_free_all(headers);
    }
};

HttpTransfer::HttpTransfer(HttpGet request) : impl_(std::make_unique<Impl>()) {
    initialiseCurlOnce();
    impl_->response = &response_;
    impl_->multi = curl_multi_init();
    impl_->easy = curl_easy_init();
    if (!impl_->multi || !impl_->easy) {
        // Finishing here makes poll return at once, so the missing handles are never used.
        response_.error = "the HTTP client could not start";
        finished_ = true;
        return;
    }
    CURL* e = impl_->easy;
    for (const std::string& line : request.headers)
        impl_->headers = curl_slist_append(impl_->headers, line.c_str());
    // libcurl copies the URL, so it may go with the request when the constructor returns; the
    // header list is not copied, hence its place in Impl.
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, impl_->headers);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
    // Going past this count ends the transfer with an error, not with the last redirection as the
    // answer.
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(request.maxRedirects));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, request.keepAlive ? 0L : 1L);
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, static_cast<long>(readChunk));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, impl_->errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, impl_.get());
    impl_->maxBody = request.maxBody;
    // A body announced longer than the limit is refused before any of it arrives.
    if (request.maxBody > 0)
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBody));
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, impl_.get());
    // Nothing is sent yet: the exchange begins with the first poll.
    curl_multi_add_handle(impl_->multi, e);
}

HttpTransfer::~HttpTransfer() = default;

bool HttpTransfer::poll() {
    if (finished_) return true;
    int running = 0;
    if (curl_multi_perform(impl_->multi, &running) != CURLM_OK) {
        response_.error = "the HTTP client failed";
        finished_ = true;
        return true;
    }
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Success means the exchange worked, so a 404 is completed too, with its status kept.
        if (msg->data.result == CURLE_OK) {
            response_.completed = true;
            curl_easy_getinfo(impl_->easy, CURLINFO_RESPONSE_CODE, &response_.status);
        } else if (msg->data.result == CURLE_FILESIZE_EXCEEDED || response_.tooLong) {
            // Reached when the announced length was refused, or when onBody stopped the transfer,
            // which libcurl reports as a write error that only tooLong tells apart. The partial
            // body is dropped and its memory given back.
            response_.tooLong = true;
            response_.body.clear();
            response_.body.shrink_to_fit();
            response_.error = "the answer is longer than " + std::to_string(impl_->maxBody) + " bytes";
        } else {
            // The buffer holds the more detailed message but may be empty, so the general text for
            // the code stands in.
            response_.error = impl_->errorText[0] ? impl_->errorText : curl_easy_strerror(msg->data.result);
        }
        finished_ = true;
    }
    return finished_;
}

// Polling comes first, so a finished transfer returns without sleeping. Otherwise curl_multi_poll
// sleeps until there is network activity or 100 ms have passed, which keeps the loop from
// spinning.
void HttpTransfer::wait() {
    while (!poll()) curl_multi_poll(impl_->multi, nullptr, 0, 100, nullptr);
}

// The pointer leads into `headers` and lasts only until that list changes, as it may while the
// transfer is still running.
const std::string* HttpResponse::header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (sameName(key, name)) return &value;
    return nullptr;
}

std::string percentEncode(std::string_view value) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : value) {
        // Unsigned, so that the shift below gives an index from 0 to 15 for bytes above 127 too.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += ch;
        } else {
            out += '%';
            // High four bits first: a space, 0x20, becomes "%20". A multi-byte UTF-8 character is
            // written as one such group per byte.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace fw
