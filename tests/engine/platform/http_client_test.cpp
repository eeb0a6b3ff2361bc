/*
 * Tests the HTTP client on two transports: a fake one whose answers the test triggers by hand, and
 * the curl one talking to a loopback server. On both, a finished request only leaves its response
 * waiting, and the callback runs when dispatchResponses() is called. The client owns its
 * transport, while each fixture keeps a raw pointer to it to steer or watch it. Tests therefore go
 * in a fixed order: send, finish, check that nothing has arrived, dispatch, check the response.
 */
#include "engine/platform/http_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/headless/fake_http_transport.h"
#include "engine/platform/http_curl_transport.h"
#include "support/loopback_http_server.h"
#include "support/temp_dir.h"

namespace {

using ::testing::ElementsAre;
using testing_support::LoopbackHttpServer;

std::string text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}
std::vector<uint8_t> bytes(const std::string& text) {
    // The iterators do not convert to uint8_t, so the braces pick the range constructor and copy
    // the characters.
    return {text.begin(), text.end()};
}

// A client on the fake transport that keeps every response it was handed.
class HttpClientTest : public ::testing::Test {
  protected:
    HttpClientTest() {
        auto transport = std::make_unique<eng::FakeHttpTransport>();
        // The pointer is taken before the move, which leaves transport empty. It stays valid as
        // long as client_ keeps the transport.
        fake_ = transport.get();
        client_ = std::make_unique<eng::HttpClient>(std::move(transport));
    }

    eng::HttpRequest request(const std::string& tag) {
        eng::HttpRequest request;
        // The .invalid domain is reserved and never resolves, so a request that slipped past the
        // fake could not reach a host.
        request.url = "http://example.invalid/" + tag;
        request.tag = tag;
        // The callback captures this, so it must not run after the fixture is gone.
        request.onResponse = [this](const eng::HttpResponse& response) {
            responses_.push_back(response);
        };
        return request;
    }

    eng::FakeHttpTransport* fake_ = nullptr;
    std::unique_ptr<eng::HttpClient> client_;
    std::vector<eng::HttpResponse> responses_;
};

TEST_F(HttpClientTest, ResponseArrivesOnDispatchAndNotBefore) {
    eng::HttpRequest post = request("score");
    post.method = eng::HttpRequest::Method::Post;
    post.headers = {"Content-Type: text/plain"};
    post.body = bytes("42");
    client_->send(post);

    ASSERT_EQ(fake_->pendingCount(), 1u);
    // The reference is read before answer(), which takes the request off the fake's list.
    const eng::HttpRequest& seen = fake_->pending(0);
    EXPECT_EQ(seen.url, "http://example.invalid/score");
    EXPECT_EQ(seen.method, eng::HttpRequest::Method::Post);
    EXPECT_THAT(seen.headers, ElementsAre("Content-Type: text/plain"));
    EXPECT_EQ(text(seen.body), "42");
    EXPECT_FALSE(seen.onResponse) << "the callback stays with the client";

    fake_->answer(0, 200, "ok");
    EXPECT_TRUE(responses_.empty());
    // The client counts a request as pending until its response is dispatched, not just until the
    // transport is done.
    EXPECT_EQ(client_->pendingCount(), 1u);

    client_->dispatchResponses();
    ASSERT_EQ(responses_.size(), 1u);
    EXPECT_EQ(responses_[0].statusCode, 200);
    EXPECT_TRUE(responses_[0].succeeded);
    EXPECT_EQ(responses_[0].errorText, "");
    EXPECT_EQ(text(responses_[0].body), "ok");
    EXPECT_EQ(responses_[0].tag, "score");
    EXPECT_EQ(client_->pendingCount(), 0u);

    // A response is delivered once; a second dispatch finds nothing.
    client_->dispatchResponses();
    EXPECT_EQ(responses_.size(), 1u);
}

TEST_F(HttpClientTest, OnlyA2xxStatusSucceeds) {
    struct Case {
        int status;
        bool succeeded;
    };
    // 204 and 299 test the range beyond plain 200, and 301 lies outside it. An error status still
    // keeps its page and leaves errorText empty, because an answer did arrive.
    for (Case c : {Case{200, true}, Case{204, true}, Case{299, true}, Case{301, false},
                   Case{404, false}, Case{500, false}}) {
        SCOPED_TRACE(c.status);
        responses_.clear();
        client_->send(request("status"));
        // Index 0 is the new request each time, since answered ones have left the list.
        fake_->answer(0, c.status, "page");
        client_->dispatchResponses();
        ASSERT_EQ(responses_.size(), 1u);
        EXPECT_EQ(responses_[0].statusCode, c.status);
        EXPECT_EQ(responses_[0].succeeded, c.succeeded);
        EXPECT_EQ(text(responses_[0].body), "page");
        EXPECT_EQ(responses_[0].errorText, "");
    }
}

TEST_F(HttpClientTest, FailedRequestCarriesItsErrorAndNoStatus) {
    client_->send(request("down"));
    fake_->fail(0, "Could not connect");
    EXPECT_TRUE(responses_.empty());

    client_->dispatchResponses();
    ASSERT_EQ(responses_.size(), 1u);
    EXPECT_FALSE(responses_[0].succeeded);
    // Status 0 marks a request that got no HTTP answer at all.
    EXPECT_EQ(responses_[0].statusCode, 0);
    EXPECT_EQ(responses_[0].errorText, "Could not connect");
    EXPECT_EQ(responses_[0].tag, "down");
}

TEST_F(HttpClientTest, ResponsesArriveInTheOrderTheyFinished) {
    client_->send(request("first"));
    client_->send(request("second"));
    // The second request is answered while both are pending, so "first" is still at index 0 for
    // the next line.
    fake_->answer(1, 200, "");
    fake_->answer(0, 200, "");

    client_->dispatchResponses();
    ASSERT_EQ(responses_.size(), 2u);
    EXPECT_EQ(responses_[0].tag, "second");
    EXPECT_EQ(responses_[1].tag, "first");
}

TEST_F(HttpClientTest, ResponseFinishedDuringDispatchWaitsForTheNextOne) {
    eng::HttpRequest chained = request("first");
    // This callback runs inside dispatchResponses() and finishes another request there. If the
    // running dispatch picked that up too, a callback that keeps sending could hold it forever. So
    // "second" stays pending, with a count of 1, until the next dispatch.
    chained.onResponse = [this](const eng::HttpResponse& response) {
        responses_.push_back(response);
        client_->send(request("second"));
        fake_->answer(0, 200, "");
    };
    client_->send(chained);
    fake_->answer(0, 200, "");

    client_->dispatchResponses();
    ASSERT_EQ(responses_.size(), 1u);
    EXPECT_EQ(client_->pendingCount(), 1u);

    client_->dispatchResponses();
    ASSERT_EQ(responses_.size(), 2u);
    EXPECT_EQ(responses_[1].tag, "second");
}

TEST_F(HttpClientTest, RequestWithoutCallbackIsAnsweredQuietly) {
    eng::HttpRequest quiet = request("quiet");
    quiet.onResponse = nullptr;
    client_->send(quiet);
    fake_->answer(0, 200, "");
    client_->dispatchResponses();
    EXPECT_TRUE(responses_.empty());
    EXPECT_EQ(client_->pendingCount(), 0u);
}

// Wraps the real transport to tell the test when a request finished, so the
// test waits on that instead of guessing a time.
class SignallingTransport final : public eng::HttpTransport {
  public:
    SignallingTransport() : inner_(eng::createCurlTransport()) {}

    void send(const eng::HttpRequest& request, Completion done) override {
        // done runs first and the count goes up after it, so a woken test knows that the client
        // already has the response. The mutex is not held while done runs.
        inner_->send(request, [this, done](eng::HttpResponse response) {
            done(std::move(response));
            std::lock_guard<std::mutex> lock(mutex_);
            ++finished_;
            changed_.notify_all();
        });
    }

    bool waitForFinished(int count) {
        // count is a running total, because finished_ is never reset. The predicate is tested
        // before sleeping, so a request that finished early returns at once; false means that 20
        // seconds passed.
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20),
                                 [&] { return finished_ >= count; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int finished_ = 0;
    // Last, so it goes first and no completion runs into a destroyed mutex.
    std::unique_ptr<eng::HttpTransport> inner_;
};

class HttpCurlTransportTest : public ::testing::Test {
  protected:
    HttpCurlTransportTest() {
        auto transport = std::make_unique<SignallingTransport>();
        signalling_ = transport.get();
        client_ = std::make_unique<eng::HttpClient>(std::move(transport));
    }

    // Sends, waits until the transport finished, and checks that the response
    // still waits for dispatch.
    eng::HttpResponse exchange(eng::HttpRequest request) {
        std::vector<eng::HttpResponse> responses;
        // The callback refers to a local vector, so the dispatch has to happen before this
        // function returns.
        request.onResponse = [&](const eng::HttpResponse& r) { responses.push_back(r); };
        client_->send(std::move(request));
        // Raising exchanged_ first asks for one more completion than before, so a second exchange
        // in the same test does not return on the first one's signal.
        EXPECT_TRUE(signalling_->waitForFinished(++exchanged_));
        EXPECT_TRUE(responses.empty());
        client_->dispatchResponses();
        EXPECT_EQ(responses.size(), 1u);
        // The check above does not stop the function, so an empty vector must not be indexed.
        return responses.empty() ? eng::HttpResponse{} : responses[0];
    }

    SignallingTransport* signalling_ = nullptr;
    std::unique_ptr<eng::HttpClient> client_;
    int exchanged_ = 0;
};

TEST_F(HttpCurlTransportTest, PostsToALoopbackServerAndDeliversItsAnswer) {
    LoopbackHttpServer server({{201, "saved"}});
    ASSERT_NE(server.port(), 0);
    eng::HttpRequest post;
    post.url = server.origin() + "/scores?song=7";
    post.method = eng::HttpRequest::Method::Post;
    post.headers = {"X-Player: p1"};
    post.body = bytes("{\"score\":42}");
    post.tag = "upload";

    eng::HttpResponse response = exchange(post);
    EXPECT_EQ(response.statusCode, 201);
    EXPECT_TRUE(response.succeeded);
    EXPECT_EQ(response.errorText, "");
    EXPECT_EQ(text(response.body), "saved");
    EXPECT_EQ(response.tag, "upload");

    ASSERT_EQ(server.requests().size(), 1u);
    const LoopbackHttpServer::Request received = server.requests()[0];
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.target, "/scores?song=7");
    // The leading line break makes sure that the header starts a line of its own.
    EXPECT_NE(received.head.find("\r\nX-Player: p1"), std::string::npos) << received.head;
    EXPECT_EQ(received.body, "{\"score\":42}");
}

TEST_F(HttpCurlTransportTest, GetOfAMissingPageKeepsStatusAndBody) {
    LoopbackHttpServer server({{404, "nope"}});
    ASSERT_NE(server.port(), 0);
    // The method is left unset; the server seeing "GET" below shows that this is the default.
    eng::HttpRequest get;
    get.url = server.origin() + "/missing";

    eng::HttpResponse response = exchange(get);
    EXPECT_EQ(response.statusCode, 404);
    EXPECT_FALSE(response.succeeded);
    EXPECT_EQ(text(response.body), "nope");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].target, "/missing");
}

TEST_F(HttpCurlTransportTest, RefusedConnectionFailsWithAnErrorText) {
    int port = 0;
    {
        // A port that was free a moment ago and has no listener now.
        LoopbackHttpServer closed;
        port = closed.port();
    }
    ASSERT_NE(port, 0);
    eng::HttpRequest get;
    get.url = "http://127.0.0.1:" + std::to_string(port) + "/";

    eng::HttpResponse response = exchange(get);
    EXPECT_FALSE(response.succeeded);
    EXPECT_EQ(response.statusCode, 0);
    // Only the presence of a text is checked, since its wording is left to the transport.
    EXPECT_NE(response.errorText, "");
    EXPECT_TRUE(response.body.empty());
}

// The transport reads http and https only, redirects included: curl alone
// would also read a local file.
TEST_F(HttpCurlTransportTest, OnlyHttpAndHttpsAreRead) {
    testing_support::TempDir folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string secret = folder.path() + "secret.txt";
    FILE* file = std::fopen(secret.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("private", file);
    // Closing flushes the text to disk. With an empty file, a transport that did read it would go
    // unnoticed.
    std::fclose(file);

    eng::HttpRequest direct;
    direct.url = "file://" + secret;
    eng::HttpResponse read = exchange(direct);
    EXPECT_FALSE(read.succeeded);
    EXPECT_NE(read.errorText, "");
    EXPECT_TRUE(read.body.empty());

    // Here the first hop is plain http, and only its Location header points at the local file.
    LoopbackHttpServer server({{302, "", {"Location: file://" + secret}}});
    ASSERT_NE(server.port(), 0);
    eng::HttpRequest redirected;
    redirected.url = server.origin() + "/picture";
    read = exchange(redirected);
    EXPECT_FALSE(read.succeeded);
    // The redirect answer could have a body of its own, so the check looks for the file's text
    // rather than for emptiness.
    EXPECT_EQ(std::string(read.body.begin(), read.body.end()).find("private"), std::string::npos);
    // One request shows that the server was reached, so the failure belongs to the redirect and
    // not to the connection.
    EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
