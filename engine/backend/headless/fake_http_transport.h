#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "engine/platform/http_client.h"

namespace eng {

// The headless transport: nothing goes to the network. Each request waits
// here until the test answers it (a status and a body) or fails it (an error
// text); the client then delivers it on its next dispatchResponses.
// Requests are kept in the order sent; answering one removes it, so the
// indices of those after it move down by one.
class FakeHttpTransport final : public HttpTransport {
  public:
    void send(const HttpRequest& request, Completion done) override;

    std::size_t pendingCount() const { return pending_.size(); }
    // The request at `index` (0 = oldest); asserts the index exists.
    const HttpRequest& pending(std::size_t index) const;

    void answer(std::size_t index, int statusCode, const std::string& body);
    void fail(std::size_t index, const std::string& errorText);

  private:
    struct Entry {
        HttpRequest request;
        Completion done;
    };

    void finish(std::size_t index, HttpResponse response);

    std::deque<Entry> pending_;
};

}  // namespace eng
