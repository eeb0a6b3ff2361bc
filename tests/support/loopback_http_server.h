#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/http_client.h"

namespace testing_support {

// An HTTP/1.1 server on 127.0.0.1 at a free port, for tests that send through
// the real transport. One connection at a time, on its own thread: it reads one
// request, records it, answers with the next reply of its script (once the
// script is spent, with the reply set by answerRestWith, at first a 404) and
// closes the connection. Nothing outside the machine is ever reached.
class LoopbackHttpServer {
  public:
    struct Reply {
        Reply(int status = 200, std::string body = {}, std::vector<std::string> headers = {})
            : status(status), body(std::move(body)), headers(std::move(headers)) {}

        int status;
        std::string body;
        std::vector<std::string> headers;  // extra lines ("Location: /next")
    };
    struct Request {
        std::string method;  // "GET", "POST"
        std::string target;  // path and query as sent
        std::string head;    // the request line and the header lines
        std::string body;

        std::string path() const { return target.substr(0, target.find('?')); }
        // What follows "?", empty without one.
        std::string query() const;
    };

    explicit LoopbackHttpServer(std::vector<Reply> script = {});
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // 0 when no port could be opened.
    int port() const { return port_; }
    // "http://127.0.0.1:<port>", a host as the clients' settings take it.
    std::string origin() const;

    void addReplies(const std::vector<Reply>& replies);
    void answerRestWith(Reply reply);

    // The requests answered so far, oldest first.
    std::vector<Request> requests() const;

  private:
    void serve();
    Reply nextReply();

    int listener_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::deque<Reply> script_;
    Reply afterScript_{404, ""};
    std::vector<Request> requests_;
    std::thread thread_;
};

// Runs the client's callbacks until no request sent waits for its answer,
// replies that send further requests included. False when some still wait
// after `timeout`.
bool dispatchUntilAnswered(eng::HttpClient& client,
                           std::chrono::seconds timeout = std::chrono::seconds(20));

}  // namespace testing_support
