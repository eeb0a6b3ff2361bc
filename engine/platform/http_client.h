#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

// What came back for one request. `statusCode` is 0 when no HTTP answer
// arrived; then `errorText` says why (connection refused, timeout ...).
// `succeeded` is true only for an HTTP answer with a 2xx status; a 404 still
// carries its status and body, with `errorText` empty.
struct HttpResponse {
    int statusCode = 0;
    bool succeeded = false;
    std::string errorText;
    std::vector<uint8_t> body;
    std::string tag;  // the request's tag
};

// One request. `headers` are whole lines ("Content-Type: text/plain");
// `body` is sent only with POST. The callback runs on the GL thread, inside
// HttpClient::dispatchResponses; it may send further requests.
struct HttpRequest {
    enum class Method { Get, Post };
    using Callback = std::function<void(const HttpResponse&)>;

    std::string url;
    Method method = Method::Get;
    std::vector<std::string> headers;
    std::vector<uint8_t> body;
    std::string tag;
    Callback onResponse;
};

// Carries requests to the network. The client hands over a request without
// its callback (the callback and what it holds stay on the GL thread).
// `done` must be called exactly once per request, from any thread, possibly
// before send returns. `succeeded` and `tag` of the response it gets are
// filled in by the client. Destroying a transport drops what it has not
// answered: no `done` runs after its destructor returns.
class HttpTransport {
  public:
    using Completion = std::function<void(HttpResponse)>;

    virtual ~HttpTransport() = default;
    virtual void send(const HttpRequest& request, Completion done) = 0;
};

// Sends requests through a transport and hands the responses to their
// callbacks on the GL thread: finished responses wait in a queue until the
// frame loop calls dispatchResponses, so none arrives before that call, and
// they arrive in the order they finished. send and dispatchResponses are GL
// thread only; transports finish on any thread.
class HttpClient {
  public:
    explicit HttpClient(std::unique_ptr<HttpTransport> transport);
    ~HttpClient();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The shared client; sends with libcurl unless setTransport was called.
    static HttpClient& instance();
    // dispatchResponses of the shared client, when something made it: the
    // director's call once per frame, which starts no transport of its own.
    static void dispatchSharedResponses();

    // Replaces the transport. Only before the first request (hosts and tests
    // at start-up): asserts that no request is waiting for its answer.
    void setTransport(std::unique_ptr<HttpTransport> transport);

    void send(HttpRequest request);

    // Runs the callbacks of the responses that finished since the last call.
    // The director calls it once per frame. A response that finishes while
    // the callbacks run waits for the next call.
    void dispatchResponses();

    // Requests sent whose callbacks have not run yet.
    std::size_t pendingCount() const { return pending_.size(); }

  private:
    struct Finished {
        uint64_t ticket = 0;
        HttpResponse response;
    };
    // Shared with the transports' completions, so a late one cannot outlive it.
    struct FinishedQueue {
        std::mutex mutex;
        std::vector<Finished> responses;
    };
    struct Pending {
        std::string tag;
        HttpRequest::Callback onResponse;
    };

    std::unique_ptr<HttpTransport> transport_;
    std::shared_ptr<FinishedQueue> finished_ = std::make_shared<FinishedQueue>();
    std::map<uint64_t, Pending> pending_;
    uint64_t lastTicket_ = 0;
};

}  // namespace eng
