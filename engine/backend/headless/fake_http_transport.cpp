/*
 * Queues requests with their completions and leaves it to the caller to decide when and how each
 * one ends. Both answer() and fail() build a response and pass it to finish(), which removes the
 * entry and runs its completion synchronously.
 */
#include "engine/backend/headless/fake_http_transport.h"

#include <cassert>
#include <utility>

namespace eng {

void FakeHttpTransport::send(const HttpRequest& request, Completion done) {
    pending_.push_back({request, std::move(done)});
}

// The reference points into the queue, so don't keep it across answer() or fail(), whose erase may
// invalidate it.
const HttpRequest& FakeHttpTransport::pending(std::size_t index) const {
    assert(index < pending_.size() && "no pending request at this index");
    return pending_[index].request;
}

void FakeHttpTransport::answer(std::size_t index, int statusCode, const std::string& body) {
    HttpResponse response;
    response.statusCode = statusCode;
    response.body.assign(body.begin(), body.end());
    finish(index, std::move(response));
}

void FakeHttpTransport::fail(std::size_t index, const std::string& errorText) {
    assert(!errorText.empty() && "a failure needs its error text");
    HttpResponse response;
    response.errorText = errorText;
    finish(index, std::move(response));
}

void FakeHttpTransport::finish(std::size_t index, HttpResponse response) {
    assert(index < pending_.size() && "no pending request at this index");
    // Taken out first: the completion may lead to another send.
    Completion done = std::move(pending_[index].done);
    // Destroys the entry, which is why the completion was moved to a local beforehand.
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(index));
    done(std::move(response));
}

}  // namespace eng
