// A reply of the game server or the ranking server: the input is handed, as a
// 200 answer, to every reply handler of both online clients. What the
// handlers send again fails at once, so each input ends within its run.
#include <memory>
#include <string>
#include <utility>

#include "engine/platform/http_client.h"
#include "net/DekaronHttp.h"
#include "net/Http.h"
#include "support/fuzz_engine.h"

namespace {

// Fails every request as soon as it is sent: nothing leaves the process.
class OfflineTransport final : public eng::HttpTransport {
  public:
    void send(const eng::HttpRequest&, Completion done) override {
        eng::HttpResponse response;
        response.errorText = "offline";
        done(std::move(response));
    }
};

eng::HttpResponse answer(const char* requestId, const uint8_t* data, size_t size) {
    eng::HttpResponse response;
    response.statusCode = 200;
    response.succeeded = true;
    response.body.assign(data, data + size);
    response.tag = requestId;
    return response;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpEngine();
    eng::HttpClient::instance().setTransport(std::make_unique<OfflineTransport>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::HttpClient& client = eng::HttpClient::instance();
    Http* game = Http::getInstance();
    for (const char* requestId : {"1001", "1005"}) {
        const eng::HttpResponse reply = answer(requestId, data, size);
        game->resolveHttpResult(&client, &reply);
    }
    const eng::HttpResponse picture = answer("1000", data, size);
    game->onDownFileCompleted(&client, &picture, "fuzz_en.png");

    DekaronHttp* ranking = DekaronHttp::getInstance();
    const eng::HttpResponse seasons = answer("2001", data, size);
    ranking->requestConfigListEvt(&client, &seasons);
    const eng::HttpResponse room = answer("2004", data, size);
    ranking->requestRoomEvt(&client, &room);
    const eng::HttpResponse own = answer("2005", data, size);
    ranking->requestMySelfRankingEvt(&client, &own);
    const eng::HttpResponse name = answer("2006", data, size);
    ranking->requestNameEvt(&client, &name);

    // Re-sends fail at once; their handlers send nothing more.
    while (client.pendingCount() > 0)
        client.dispatchResponses();
    Http::release();
    DekaronHttp::release();
    return 0;
}
