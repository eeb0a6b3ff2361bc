/*
 * Runs HTTP transfers one at a time on a thread of its own. Sending copies a job into a queue and
 * wakes that thread, which takes the oldest job, performs it with a fresh curl handle and calls
 * its completion there. The mutex guards the queue, while the stop flag is atomic because the
 * worker also reads it in mid-transfer without the lock. Destruction sets the flag, wakes the
 * worker and waits for it to end.
 */
#include "engine/platform/http_curl_transport.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace eng {
namespace {

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// curl may call this many times per transfer, each with a piece that has no terminating NUL.
// Returning anything other than the piece's size would make curl fail the transfer.
size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::vector<uint8_t>*>(user);
    body->insert(body->end(), data, data + size * count);
    return size * count;
}

class CurlTransport final : public HttpTransport {
  public:
    CurlTransport() {
        static std::once_flag globalInit;
        std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        worker_ = std::thread([this] { run(); });
    }

    ~CurlTransport() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Set under the mutex so that it cannot fall between the worker's check and its sleep,
            // where the notify would be lost.
            stopping_ = true;
        }
        wake_.notify_one();
        // A completion must not destroy the transport: the worker would be joining itself.
        worker_.join();
    }

    void send(const HttpRequest& request, Completion done) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back({request, std::move(done)});
        }
        wake_.notify_one();
    }

  private:
    struct Job {
        HttpRequest request;
        Completion done;
    };

    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                // Tested before a job is taken, so jobs still waiting are dropped with their
                // completions uncalled.
                if (stopping_) {
                    return;
                }
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // The lock is released by now, so send does not wait for a transfer.
            HttpResponse response = perform(job.request);
            if (!stopping_) {
                job.done(std::move(response));
            }
        }
    }

    // Aborts the transfer under way once the transport is being destroyed.
    static int abortWhenStopping(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<CurlTransport*>(self)->stopping_ ? 1 : 0;
    }

    HttpResponse perform(const HttpRequest& request) {
        HttpResponse response;
        std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
        if (!curl) {
            response.errorText = "cannot start a transfer";
            return response;
        }
        curl_slist* headerList = nullptr;
        for (const std::string& line : request.headers) {
            if (curl_slist* grown = curl_slist_append(headerList, line.c_str())) {
                headerList = grown;
            }
        }
        std::unique_ptr<curl_slist, HeaderListDeleter> headers(headerList);
        char errorBuffer[CURL_ERROR_SIZE] = {};
        CURL* handle = curl.get();
        curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        // Web links only, redirects included: curl would also read file:// and more.
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 10L);
        curl_easy_setopt(handle, CURLOPT_TIMEOUT, 30L);
        curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendBody);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &response.body);
        // Without this curl would not call the progress function, and a stop would wait for the
        // transfer to finish or time out.
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
        if (request.method == HttpRequest::Method::Post) {
            // An empty body still needs a buffer, or curl reads the body from stdin.
            static const char kEmpty[] = "";
            const void* body = request.body.empty() ? static_cast<const void*>(kEmpty)
                                                    : static_cast<const void*>(request.body.data());
            curl_easy_setopt(handle, CURLOPT_POST, 1L);
            // The explicit size lets a body contain NUL bytes. curl does not copy the body, which
            // lives in the job until the transfer ends.
            curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body);
        }

        CURLcode result = curl_easy_perform(handle);
        if (result != CURLE_OK) {
            // The buffer began zeroed, so an empty one means curl wrote no detail and the general
            // text for the code is used.
            response.errorText = errorBuffer[0] ? errorBuffer : curl_easy_strerror(result);
            // A transfer that broke off halfway may have left part of a body.
            response.body.clear();
            return response;
        }
        long status = 0;
        // Without CURLOPT_FAILONERROR a 404 is also CURLE_OK and gets here with its body.
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        response.statusCode = static_cast<int>(status);
        return response;
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

}  // namespace

std::unique_ptr<HttpTransport> createCurlTransport() {
    return std::make_unique<CurlTransport>();
}

}  // namespace eng
