#include "engine/platform/http_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/headless/fake_http_transport.h"
#include "engine/platform/http_curl_transport.h"

namespace {

using ::testing::ElementsAre;

std::string text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}
std::vector<uint8_t> bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// A client on the fake transport that keeps every response it was handed.
class HttpClientTest : public ::testing::Test {
  protected:
    HttpClientTest() {
        auto transport = std::make_unique<eng::FakeHttpTransport>();
        fake_ = transport.get();
        client_ = std::make_unique<eng::HttpClient>(std::move(transport));
    }

    eng::HttpRequest request(const std::string& tag) {
        eng::HttpRequest request;
        request.url = "http://example.invalid/" + tag;
        request.tag = tag;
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
    const eng::HttpRequest& seen = fake_->pending(0);
    EXPECT_EQ(seen.url, "http://example.invalid/score");
    EXPECT_EQ(seen.method, eng::HttpRequest::Method::Post);
    EXPECT_THAT(seen.headers, ElementsAre("Content-Type: text/plain"));
    EXPECT_EQ(text(seen.body), "42");
    EXPECT_FALSE(seen.onResponse) << "the callback stays with the client";

    fake_->answer(0, 200, "ok");
    EXPECT_TRUE(responses_.empty());
    EXPECT_EQ(client_->pendingCount(), 1u);

    client_->dispatchResponses();
    ASSERT_EQ(responses_.size(), 1u);
    EXPECT_EQ(responses_[0].statusCode, 200);
    EXPECT_TRUE(responses_[0].succeeded);
    EXPECT_EQ(responses_[0].errorText, "");
    EXPECT_EQ(text(responses_[0].body), "ok");
    EXPECT_EQ(responses_[0].tag, "score");
    EXPECT_EQ(client_->pendingCount(), 0u);

    client_->dispatchResponses();
    EXPECT_EQ(responses_.size(), 1u);
}

TEST_F(HttpClientTest, OnlyA2xxStatusSucceeds) {
    struct Case {
        int status;
        bool succeeded;
    };
    for (Case c : {Case{200, true}, Case{204, true}, Case{299, true}, Case{301, false},
                   Case{404, false}, Case{500, false}}) {
        SCOPED_TRACE(c.status);
        responses_.clear();
        client_->send(request("status"));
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
    EXPECT_EQ(responses_[0].statusCode, 0);
    EXPECT_EQ(responses_[0].errorText, "Could not connect");
    EXPECT_EQ(responses_[0].tag, "down");
}

TEST_F(HttpClientTest, ResponsesArriveInTheOrderTheyFinished) {
    client_->send(request("first"));
    client_->send(request("second"));
    fake_->answer(1, 200, "");
    fake_->answer(0, 200, "");

    client_->dispatchResponses();
    ASSERT_EQ(responses_.size(), 2u);
    EXPECT_EQ(responses_[0].tag, "second");
    EXPECT_EQ(responses_[1].tag, "first");
}

TEST_F(HttpClientTest, ResponseFinishedDuringDispatchWaitsForTheNextOne) {
    eng::HttpRequest chained = request("first");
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

// A one-shot HTTP server on 127.0.0.1 (a free port): takes one connection,
// keeps the request it read and sends back a fixed response.
class LoopbackServer {
  public:
    explicit LoopbackServer(std::string response) : response_(std::move(response)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(listener_, 1) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serveOne(); });
    }
    ~LoopbackServer() {
        // Unblocks an accept that never got its connection.
        shutdown(listener_, SHUT_RDWR);
        if (thread_.joinable()) {
            thread_.join();
        }
        close(listener_);
    }

    int port() const { return port_; }
    // What the client sent; complete once the response went out.
    std::string received() {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }

  private:
    void serveOne() {
        int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0) {
            return;
        }
        std::string request;
        char buffer[4096];
        while (!complete(request)) {
            ssize_t got = recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) {
                break;
            }
            request.append(buffer, static_cast<size_t>(got));
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            received_ = request;
        }
        send(connection, response_.data(), response_.size(), MSG_NOSIGNAL);
        close(connection);
    }

    // The head has ended and as many body bytes as its Content-Length arrived.
    static bool complete(const std::string& request) {
        size_t headEnd = request.find("\r\n\r\n");
        if (headEnd == std::string::npos) {
            return false;
        }
        size_t bodyLength = 0;
        size_t field = request.find("Content-Length: ");
        if (field != std::string::npos && field < headEnd) {
            bodyLength = std::stoul(request.substr(field + 16));
        }
        return request.size() >= headEnd + 4 + bodyLength;
    }

    std::string response_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::string received_;
};

// Wraps the real transport to tell the test when a request finished, so the
// test waits on that instead of guessing a time.
class SignallingTransport final : public eng::HttpTransport {
  public:
    SignallingTransport() : inner_(eng::createCurlTransport()) {}

    void send(const eng::HttpRequest& request, Completion done) override {
        inner_->send(request, [this, done](eng::HttpResponse response) {
            done(std::move(response));
            std::lock_guard<std::mutex> lock(mutex_);
            ++finished_;
            changed_.notify_all();
        });
    }

    bool waitForFinished(int count) {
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
        request.onResponse = [&](const eng::HttpResponse& r) { responses.push_back(r); };
        client_->send(std::move(request));
        EXPECT_TRUE(signalling_->waitForFinished(1));
        EXPECT_TRUE(responses.empty());
        client_->dispatchResponses();
        EXPECT_EQ(responses.size(), 1u);
        return responses.empty() ? eng::HttpResponse{} : responses[0];
    }

    SignallingTransport* signalling_ = nullptr;
    std::unique_ptr<eng::HttpClient> client_;
};

TEST_F(HttpCurlTransportTest, PostsToALoopbackServerAndDeliversItsAnswer) {
    LoopbackServer server(
        "HTTP/1.1 201 Created\r\nContent-Length: 5\r\nConnection: close\r\n\r\nsaved");
    ASSERT_NE(server.port(), 0);
    eng::HttpRequest post;
    post.url = "http://127.0.0.1:" + std::to_string(server.port()) + "/scores?song=7";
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

    std::string received = server.received();
    EXPECT_EQ(received.rfind("POST /scores?song=7 HTTP/1.1\r\n", 0), 0u) << received;
    EXPECT_NE(received.find("\r\nX-Player: p1\r\n"), std::string::npos) << received;
    EXPECT_EQ(received.substr(received.size() - 12), "{\"score\":42}") << received;
}

TEST_F(HttpCurlTransportTest, GetOfAMissingPageKeepsStatusAndBody) {
    LoopbackServer server(
        "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\nConnection: close\r\n\r\nnope");
    ASSERT_NE(server.port(), 0);
    eng::HttpRequest get;
    get.url = "http://127.0.0.1:" + std::to_string(server.port()) + "/missing";

    eng::HttpResponse response = exchange(get);
    EXPECT_EQ(response.statusCode, 404);
    EXPECT_FALSE(response.succeeded);
    EXPECT_EQ(text(response.body), "nope");
    EXPECT_EQ(server.received().rfind("GET /missing HTTP/1.1\r\n", 0), 0u);
}

TEST_F(HttpCurlTransportTest, RefusedConnectionFailsWithAnErrorText) {
    int port = 0;
    {
        // A port that was free a moment ago and has no listener now.
        LoopbackServer closed("");
        port = closed.port();
    }
    ASSERT_NE(port, 0);
    eng::HttpRequest get;
    get.url = "http://127.0.0.1:" + std::to_string(port) + "/";

    eng::HttpResponse response = exchange(get);
    EXPECT_FALSE(response.succeeded);
    EXPECT_EQ(response.statusCode, 0);
    EXPECT_NE(response.errorText, "");
    EXPECT_TRUE(response.body.empty());
}

}  // namespace
