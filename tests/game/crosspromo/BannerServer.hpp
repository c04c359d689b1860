#pragma once
// A banner server on loopback for the tests: cpp-httplib on a port of its own, answering
// "banner_server.php" and the banner pictures with what the test sets, and keeping every request
// it was sent (path, query and the Cookie header).

#include <httplib.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SeenRequest {
    std::string path;
    std::string query;  // as sent, still encoded
    std::string cookie;
};

class BannerServer {
public:
    std::function<void(const httplib::Request&, httplib::Response&)> answer;   // banner_server.php
    std::function<void(const httplib::Request&, httplib::Response&)> picture;  // images/banners/*

    BannerServer() {
        // The routes hold copies of this lambda, as they outlive the constructor. The query is cut
        // from the raw target, so `x.php?v=1%20b` is recorded as `v=1%20b`.
        auto keep = [this](const httplib::Request& req) {
            std::lock_guard lock(mutex_);
            std::string query;
            const auto q = req.target.find('?');
            if (q != std::string::npos) query = req.target.substr(q + 1);
            requests_.push_back({req.path, query, req.get_header_value("Cookie")});
        };
        server_.Get("/promo/banner_server.php",
                    [this, keep](const httplib::Request& req, httplib::Response& res) {
                        keep(req);
                        if (answer) answer(req, res);
                    });
        server_.Get(R"(/promo/images/banners/(.*))",
                    [this, keep](const httplib::Request& req, httplib::Response& res) {
                        keep(req);
                        if (picture) picture(req, res);
                    });
        server_.Get(R"(/promo/moved/(\d+))", [keep](const httplib::Request& req, httplib::Response& res) {
            keep(req);
            // Counts down to the picture: moved/1 leads to moved/0 and then to banner7.png, so
            // moved/N takes N + 1 redirections.
            const int left = std::stoi(req.matches[1]);
            res.set_redirect(left > 0 ? "/promo/moved/" + std::to_string(left - 1)
                                      : "/promo/images/banners/banner7.png");
        });
        // The port is bound before the thread starts, and the constructor waits until the server
        // runs, so base() can be used as soon as the object exists.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~BannerServer() {
        // stop() makes the listening call return; without it join() would wait for ever.
        server_.stop();
        thread_.join();
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/promo/"; }
    std::vector<SeenRequest> requests() {
        std::lock_guard lock(mutex_);
        // Hands out a copy made under the lock, so a caller can walk it while requests still
        // arrive.
        return requests_;
    }
    std::size_t count(const std::string& pathPart) {
        std::size_t n = 0;
        for (const SeenRequest& r : requests())
            if (r.path.find(pathPart) != std::string::npos) ++n;
        return n;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<SeenRequest> requests_;
};
