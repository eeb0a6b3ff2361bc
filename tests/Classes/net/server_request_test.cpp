/*
 * Pins how a request is signed, encoded and sent, and how its reply is accepted and read. On the
 * way out, fields start from the request id, grow by add and end with sign. On the way back, the
 * tests take the steps one at a time: the body of a transfer, the envelope parsed from it, then
 * single members of the parsed document. The last test sends real requests to a loopback server
 * through the shared client.
 */
#include "net/ServerRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/net/server_fixture.h"
#include "net/ServerSettings.h"
#include "support/log_capture.h"
#include "support/loopback_http_server.h"
#include "support/scoped_env.h"

namespace {

using testing_support::LogCapture;
using testing_support::ScopedEnv;

// Only the request id is signed: the same id always carries the same signature.
TEST(ServerRequest, TheSignatureIsTheDigestOfTheIdAndTheKey) {
    for (const char* id : {"1000", "1001", "1005", "2001", "2004", "2005", "2006"}) {
        SCOPED_TRACE(id);
        const std::string signature = net::signature(id);
        EXPECT_EQ(signature, server_test::expectedSignature(id));
        EXPECT_EQ(signature.size(), 32u);
        EXPECT_EQ(signature.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_FALSE(server_test::holdsKey(signature));
    }
    EXPECT_NE(net::signature("1001"), net::signature("1005"));
    // The two texts differ in their fields but end in the same sig, which comes last; the fields
    // keep the order in which they were added.
    EXPECT_EQ(net::requestFields("1001").add("phonemodel", "a").sign("1001").text(),
              "reqestId=1001&phonemodel=a&sig=" + net::signature("1001"));
    EXPECT_EQ(net::requestFields("1001").add("phonemodel", "b").add("n", -7).sign("1001").text(),
              "reqestId=1001&phonemodel=b&n=-7&sig=" + net::signature("1001"));
}

TEST(ServerRequest, TheKeyIsFortyOnePrintableCharacters) {
    const std::string& key = net::signingKey();
    EXPECT_EQ(key.size(), 41u);
    // Space to tilde is the whole printable ASCII range, so a control byte or a byte above 126
    // fails.
    EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](char c) { return c >= ' ' && c <= '~'; }));
}

TEST(ServerRequest, ValuesAreFormEncoded) {
    struct Case {
        std::string value;
        std::string encoded;
    };
    // A space turns into a plus, so a real plus has to become %2B. Text beyond ASCII is encoded
    // byte by byte, three bytes for the one character here. The last value is built with its
    // length, since a plain literal would end at the zero byte.
    const Case cases[] = {
        {"Mira_7-x.png*", "Mira_7-x.png*"},
        {"a b", "a+b"},
        {"a&b=c+d%", "a%26b%3Dc%2Bd%25"},
        {"x/y?z#~", "x%2Fy%3Fz%23%7E"},
        {"\xe5\xa4\xa9", "%E5%A4%A9"},
        {std::string("a\0b", 3), "a%00b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(net::formEncode(c.value), c.encoded);
        const auto fields = server_test::formFields("v=" + net::formEncode(c.value));
        // An & left bare in the value would split it into two fields: the third case would come
        // back as "a" and "b=c d%".
        ASSERT_EQ(fields.size(), 1u);
        EXPECT_EQ(fields[0].second, c.value) << "a server reads back what was sent";
    }
}

TEST(ServerRequest, HostsComeFromTheEnvironmentElseTheBuild) {
    // With no value from the environment the built-in hosts show through, and these must be
    // loopback addresses.
    ScopedEnv game("TILES_GAME_SERVER", nullptr);
    ScopedEnv fallback("TILES_GAME_SERVER_FALLBACK", nullptr);
    ScopedEnv ranking("TILES_RANKING_SERVER", nullptr);
    for (const std::string& host :
         {net::gameServerHost(), net::gameServerFallbackHost(), net::rankingServerHost()}) {
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(host.rfind("http://127.0.0.1:", 0), 0u) << host;
    }
    // Three different ports show that each host reads its own variable. Locals are destroyed in
    // reverse, so these go before the ones above for the same names.
    ScopedEnv gameSet("TILES_GAME_SERVER", "http://127.0.0.1:1");
    ScopedEnv fallbackSet("TILES_GAME_SERVER_FALLBACK", "http://127.0.0.1:2");
    ScopedEnv rankingSet("TILES_RANKING_SERVER", "http://127.0.0.1:3");
    EXPECT_EQ(net::gameServerHost(), "http://127.0.0.1:1");
    EXPECT_EQ(net::gameServerFallbackHost(), "http://127.0.0.1:2");
    EXPECT_EQ(net::rankingServerHost(), "http://127.0.0.1:3");
}

TEST(ServerRequest, TheEnvelopeDecidesWhetherAReplyIsUsable) {
    struct Case {
        const char* body;
        bool usable;
        const char* logged;  // a line it must log, or null
    };
    // A missing ret counts as success, like 0. Another integer refuses the reply and logs the
    // code; a ret that is not an integer, a body that is no object and broken or empty text are
    // refused too. A null in the last column leaves the log unchecked.
    const Case cases[] = {
        {R"({"ret":3,"msg":[]})", false, "Error in server return! code=3"},
        {R"({"ret":-1})", false, "Error in server return! code=-1"},
        {R"({"msg":[]})", true, nullptr},
        {R"({"ret":0,"msg":[1]})", true, nullptr},
        {R"([])", false, nullptr},
        {R"(5)", false, nullptr},
        {R"({"ret":"0"})", false, nullptr},
        {R"({"ret":0.5})", false, nullptr},
        {R"({"ret":0,"msg":)", false, nullptr},
        {"", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // A new capture for each case, so that a line logged for an earlier body cannot satisfy
        // this one.
        LogCapture logs;
        rapidjson::Document document;
        EXPECT_EQ(net::readEnvelope(c.body, document), c.usable);
        if (c.logged) {
            EXPECT_TRUE(logs.logged(c.logged));
        }
        if (c.usable) {
            EXPECT_TRUE(document.IsObject());
        }
    }
}

// Deep nesting cannot exhaust the stack: the parse has no recursion.
TEST(ServerRequest, ADeeplyNestedReplyIsReadWithoutRecursion) {
    const std::string deep = "{\"msg\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
    rapidjson::Document document;
    EXPECT_TRUE(net::readEnvelope(deep, document));
}

TEST(ServerRequest, ReplyBodiesAreTakenOnlyFromSucceededTransfers) {
    LogCapture logs;
    // A marker text: a refused reply must leave the caller's string as it was.
    std::string body = "untouched";
    EXPECT_FALSE(net::takeReplyBody(nullptr, body));
    EXPECT_TRUE(logs.lines().empty());

    eng::HttpResponse failed;
    failed.statusCode = 0;
    failed.errorText = "Connection refused";
    EXPECT_FALSE(net::takeReplyBody(&failed, body));
    EXPECT_TRUE(logs.logged("response code: 0"));
    EXPECT_TRUE(logs.logged("response failed"));
    EXPECT_TRUE(logs.logged("error buffer: Connection refused"));

    // This answer has a body, but succeeded is not set, so its "x" must not reach the caller.
    eng::HttpResponse missing;
    missing.statusCode = 404;
    missing.body = {'x'};
    EXPECT_FALSE(net::takeReplyBody(&missing, body));
    EXPECT_EQ(body, "untouched");

    eng::HttpResponse answered;
    answered.statusCode = 200;
    answered.succeeded = true;
    answered.body = {'{', '}'};
    logs.clear();
    EXPECT_TRUE(net::takeReplyBody(&answered, body));
    EXPECT_EQ(body, "{}");
    EXPECT_TRUE(logs.logged("response code: 200"));
    // The logged text is the body's length, a line break, a space and the body, hence 2 for "{}".
    net::logReplyBody(body);
    EXPECT_TRUE(logs.logged("2\r\n {}"));
}

TEST(ServerRequest, MembersAreReadByKind) {
    rapidjson::Document document;
    ASSERT_TRUE(net::readEnvelope(
        R"({"i":17,"t":"17","blank":"  42x","none":"","neg":"-3","big":"99999999999",
            "f":1.5,"b":true,"a":[],"s":"text"})",
        document));
    struct Case {
        const char* name;
        bool read;
        int value;
    };
    // Text is read as a leading number: blanks before it are skipped, "42x" gives 42, an empty
    // text gives 0, and 99999999999 is cut to the largest 32-bit int. A fraction, a bool, an array
    // or an absent member is refused.
    const Case cases[] = {
        {"i", true, 17},     {"t", true, 17},     {"blank", true, 42},       {"none", true, 0},
        {"neg", true, -3},   {"big", true, 2147483647}, {"f", false, -1}, {"b", false, -1},
        {"a", false, -1},    {"absent", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refused members must leave this -1 in place, so a caller's default survives.
        int value = -1;
        EXPECT_EQ(net::readIntOrText(document, c.name, value), c.read);
        EXPECT_EQ(value, c.value);
    }
    EXPECT_EQ(net::textMember(document, "s"), "text");
    // A member of another kind reads as empty text, just like an absent one; the caller cannot
    // tell the two apart.
    EXPECT_EQ(net::textMember(document, "i"), "");
    EXPECT_EQ(net::textMember(document, "absent"), "");
}

// A POST carries the form; a GET carries nothing but its URL. Each reply
// comes back with the id of the request it answers, and only while the
// client that sent it lives.
TEST(ServerRequest, RequestsGoThroughTheSharedClientTaggedWithTheirId) {
    testing_support::LoopbackHttpServer server({{200, "posted"}, {200, "got"}, {200, "late"}});
    ASSERT_NE(server.port(), 0);
    std::vector<std::string> replies;
    auto keep = [&](const eng::HttpResponse* response) {
        replies.push_back(response->tag + ":" +
                          std::string(response->body.begin(), response->body.end()));
    };
    const net::ClientLifetime client = net::makeClientLifetime();
    net::sendRequest(client, server.origin() + "/p", eng::HttpRequest::Method::Post, "2001",
                     "a=1&b=2", keep);
    // The body handed over here must be dropped: the server's record of this request is checked to
    // be empty.
    net::sendRequest(client, server.origin() + "/g?x=1", eng::HttpRequest::Method::Get, "1000",
                     "ignored", keep);
    net::ClientLifetime gone = net::makeClientLifetime();
    net::sendRequest(gone, server.origin() + "/late", eng::HttpRequest::Method::Post, "2005", "",
                     keep);
    // The owner goes after sending but before replies are dispatched. The request still reaches
    // the server, which counts three, while only two replies reach the callback.
    gone.reset();
    ASSERT_TRUE(testing_support::dispatchUntilAnswered(eng::HttpClient::instance()));

    EXPECT_EQ(replies, (std::vector<std::string>{"2001:posted", "1000:got"}));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, "a=1&b=2");
    EXPECT_NE(requests[0].head.find("Content-Type: application/x-www-form-urlencoded"),
              std::string::npos);
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].target, "/g?x=1");
    EXPECT_EQ(requests[1].body, "");
}

}  // namespace
