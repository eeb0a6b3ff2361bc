/*
 * Keeps each request's callback under a ticket number and gives the transport a completion that
 * holds just that ticket and the queue of finished responses. Dispatching empties the queue and
 * matches each ticket back to its callback. The mutex guards the queue alone; the map of waiting
 * callbacks has no lock, so it belongs to one thread.
 */
#include "engine/platform/http_client.h"

#include <cassert>
#include <utility>

#include "engine/platform/http_curl_transport.h"

namespace eng {

HttpClient::HttpClient(std::unique_ptr<HttpTransport> transport)
    : transport_(std::move(transport)) {
    assert(transport_ && "an HttpClient needs a transport");
}

HttpClient::~HttpClient() {
    // The transport goes first, so nothing finishes into a half-destroyed client.
    transport_.reset();
}

namespace {
// Set once instance() made the shared client; GL thread only.
HttpClient* g_shared = nullptr;
}  // namespace

HttpClient& HttpClient::instance() {
    static HttpClient shared(createCurlTransport());
    g_shared = &shared;
    return shared;
}

void HttpClient::dispatchSharedResponses() {
    if (g_shared != nullptr)
        g_shared->dispatchResponses();
}

void HttpClient::setTransport(std::unique_ptr<HttpTransport> transport) {
    assert(pending_.empty() && "setTransport with requests in flight");
    assert(transport && "an HttpClient needs a transport");
    transport_ = std::move(transport);
}

void HttpClient::send(HttpRequest request) {
    uint64_t ticket = ++lastTicket_;
    pending_[ticket] = Pending{request.tag, std::move(request.onResponse)};
    // A moved-from std::function may still hold something, so it is cleared before the transport
    // can copy the request.
    request.onResponse = nullptr;
    std::shared_ptr<FinishedQueue> finished = finished_;
    transport_->send(request, [finished, ticket](HttpResponse response) {
        std::lock_guard<std::mutex> lock(finished->mutex);
        finished->responses.push_back({ticket, std::move(response)});
    });
}

void HttpClient::dispatchResponses() {
    std::vector<Finished> ready;
    {
        std::lock_guard<std::mutex> lock(finished_->mutex);
        // Taking the whole batch at once frees the lock before callbacks run, so a worker can
        // queue more meanwhile.
        ready.swap(finished_->responses);
    }
    for (Finished& item : ready) {
        auto found = pending_.find(item.ticket);
        if (found == pending_.end()) {
            assert(!"a transport answered a request twice");
            continue;
        }
        // Moved out and erased first, because the callback may call send and change the map.
        Pending pending = std::move(found->second);
        pending_.erase(found);

        HttpResponse& response = item.response;
        response.tag = std::move(pending.tag);
        // A 204 succeeds; a 304, or a status of 0, does not.
        response.succeeded =
            response.errorText.empty() && response.statusCode >= 200 && response.statusCode < 300;
        if (pending.onResponse) {
            pending.onResponse(response);
        }
    }
}

}  // namespace eng
