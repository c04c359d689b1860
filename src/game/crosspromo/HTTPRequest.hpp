#pragma once
// The banner client's HTTP: a text request that carries the first cookie the server set for the
// rest of the process, and a picture request of up to three attempts that follows at most two
// redirections. Both come in a polled form, moved on between frames, and a blocking one.

#include "engine/net/HttpTransfer.hpp"

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class HTTPRequest {
public:
    static inline long timeoutMs = 20000;  // of one exchange; tests shorten it
    static constexpr int pictureAttempts = 3;
    static constexpr int pictureRedirects = 2;
    // The longest answers taken. An impression answer is a small JSON object (a title, a
    // description, a few fields); a banner picture of the panel's size is well under a megabyte.
    // Past these the transfer stops and is not tried again.
    static constexpr std::size_t largestAnswer = 64 * 1024;
    static constexpr std::size_t largestPicture = 2 * 1024 * 1024;

    // The "Set-Cookie" value of the first answer that had one; sent with every later text request.
    static inline std::optional<std::string> cookie;

    // A text GET in progress. Its result is absent on any failure (no answer, time-out, an error
    // status, an answer longer than `largestAnswer`).
    class TextRequest {
    public:
        explicit TextRequest(const std::string& url);
        bool poll();  // true once finished
        void wait();
        const std::optional<std::string>& result() const { return result_; }
        const fw::HttpResponse& response() const { return transfer_.response(); }

    private:
        void finish();
        fw::HttpTransfer transfer_;
        std::optional<std::string> result_;
        bool done_ = false;
    };

    // A picture GET in progress: any status but 200, or a failure, tries again, up to three times.
    class BytesRequest {
    public:
        explicit BytesRequest(std::string url);
        bool poll();  // true once finished
        void wait();
        const std::optional<std::vector<std::uint8_t>>& result() const { return result_; }
        int attempts() const { return attempts_; }
        // Why it failed, for the log ("" while running or when it succeeded).
        const std::string& error() const { return error_; }
        bool tooLong() const { return tooLong_; }

    private:
        void startAttempt();
        bool attemptFinished();
        std::string url_;
        std::unique_ptr<fw::HttpTransfer> transfer_;
        std::optional<std::vector<std::uint8_t>> result_;
        std::string error_;
        bool tooLong_ = false;
        int attempts_ = 0;
        bool done_ = false;
    };

    static std::optional<std::string> getResponse(const std::string& url);
    static std::optional<std::vector<std::uint8_t>> getResponseBytes(const std::string& url);
    // Everything left in `stream`, read in chunks of 32768 bytes until a read gives nothing.
    static std::vector<std::uint8_t> ReadFully(std::istream& stream);
};
