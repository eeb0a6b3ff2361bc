/*
 * A small HTTP server on the loopback address that answers from a script and remembers what it was
 * asked. The constructor opens the listener and starts a thread that takes one connection at a
 * time: it reads a whole request, takes the next reply, records the request and sends the answer.
 * Tests add replies and read the requests from their own thread, so the script, the fallback reply
 * and the request list are guarded by one mutex. The destructor stops the thread before it closes
 * the listener.
 */
#include "support/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace testing_support {
namespace {

// The head has ended and as many body bytes as its Content-Length arrived.
bool complete(const std::string& request, size_t& headEnd, size_t& bodyLength) {
    headEnd = request.find("\r\n\r\n");
    if (headEnd == std::string::npos)
        return false;
    bodyLength = 0;
    // The leading line break keeps a field that merely ends in this name from matching. The match
    // is exact in case and spacing.
    const std::string field = "\r\nContent-Length: ";
    size_t at = request.find(field);
    // A match beyond the head is body text and does not count; without the field the body length
    // is 0.
    if (at != std::string::npos && at < headEnd)
        bodyLength = std::stoul(request.substr(at + field.size()));
    // The 4 is the blank line's "\r\n\r\n". With the head ending at 35 and a Content-Length of 5,
    // the request is complete at 44 bytes.
    return request.size() >= headEnd + 4 + bodyLength;
}

const char* reasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

}  // namespace

std::string LoopbackHttpServer::Request::query() const {
    // "/a?x=1" gives "x=1"; a target without a mark and one that ends in it both give an empty
    // string.
    size_t mark = target.find('?');
    return mark == std::string::npos ? std::string() : target.substr(mark + 1);
}

LoopbackHttpServer::LoopbackHttpServer(std::vector<Reply> script)
    : script_(script.begin(), script.end()) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the system picks a free one, and getsockname then reads back which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return;
    }
    port_ = ntohs(address.sin_port);
    // Started last, when the listener and the port are set. After a failed setup there is no
    // thread, which is why the destructor asks joinable.
    thread_ = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // Unblocks the accept that waits for a connection.
    shutdown(listener_, SHUT_RDWR);
    if (thread_.joinable())
        thread_.join();
    // Closed only after the join: earlier, the thread could call accept on a number already given
    // to another descriptor.
    if (listener_ >= 0)
        close(listener_);
}

std::string LoopbackHttpServer::origin() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void LoopbackHttpServer::addReplies(const std::vector<Reply>& replies) {
    std::lock_guard<std::mutex> lock(mutex_);
    script_.insert(script_.end(), replies.begin(), replies.end());
}

void LoopbackHttpServer::answerRestWith(Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    afterScript_ = std::move(reply);
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

LoopbackHttpServer::Reply LoopbackHttpServer::nextReply() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The fallback is copied, not moved out, so it can answer any number of further requests.
    if (script_.empty())
        return afterScript_;
    Reply reply = std::move(script_.front());
    script_.pop_front();
    return reply;
}

void LoopbackHttpServer::serve() {
    for (;;) {
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0)
            return;
        std::string received;
        size_t headEnd = 0;
        size_t bodyLength = 0;
        char buffer[4096];
        while (!complete(received, headEnd, bodyLength)) {
            const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
            // The client closed or the read failed. An incomplete request is then neither recorded
            // nor given a reply, so it uses up nothing of the script.
            if (got <= 0)
                break;
            received.append(buffer, static_cast<size_t>(got));
        }
        if (complete(received, headEnd, bodyLength)) {
            Request request;
            request.head = received.substr(0, headEnd);
            const size_t methodEnd = request.head.find(' ');
            const size_t targetEnd = request.head.find(' ', methodEnd + 1);
            request.method = request.head.substr(0, methodEnd);
            // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6
            // characters from 4 on.
            request.target = request.head.substr(methodEnd + 1, targetEnd - methodEnd - 1);
            request.body = received.substr(headEnd + 4, bodyLength);
            const Reply reply = nextReply();
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Recorded before the answer is sent, so a test that has received its response
                // finds the request in requests().
                requests_.push_back(std::move(request));
            }
            std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                                   reasonOf(reply.status) + "\r\n";
            for (const std::string& line : reply.headers)
                response += line + "\r\n";
            response += "Content-Length: " + std::to_string(reply.body.size()) +
                        "\r\nConnection: close\r\n\r\n" + reply.body;
            // Without MSG_NOSIGNAL, a client that had already gone could end the whole test
            // program with SIGPIPE.
            send(connection, response.data(), response.size(), MSG_NOSIGNAL);
        }
        close(connection);
    }
}

bool dispatchUntilAnswered(eng::HttpClient& client, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Dispatching comes before the deadline check, so responses are handed out at least once
        // even with a timeout of 0. They are delivered on the calling thread.
        client.dispatchResponses();
        if (client.pendingCount() == 0)
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace testing_support
