// The game-server client's requests, sent through the real transport to
// loopback servers that stand for the primary and the fallback host.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Classes/data/data_manager_fixture.h"
#include "Classes/net/server_fixture.h"
#include "engine/platform/device.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/http_client.h"
#include "net/Http.h"
#include "support/loopback_http_server.h"
#include "support/temp_dir.h"

namespace {

using testing_support::LoopbackHttpServer;
using Fields = std::vector<std::pair<std::string, std::string>>;

// Both hosts are asked under this one path. The tests compare it with the whole request target, so
// a query string added to a POST would fail them.
const char* const kServerPath = "/lumenward/Network.php";
const char* const kOwnApp = "com.lumenward.Duskpads";

// One app-list entry; the other members of an entry are carried, never read.
struct Promotion {
    // A path on the server's side, such as "img/a.png". The client turns it into the local name,
    // "a_en.png" when the language is English.
    std::string imgName;
    std::string appName;
    // The address the picture is asked from. The client appends its own query to it, so the tests
    // pass a link without one.
    std::string downFileLink;
};

// The texts are pasted into the JSON unescaped, so a quote or backslash in a Promotion would break
// the reply. An empty vector gives {"ret":0,"msg":[]}.
std::string appListReply(const std::vector<Promotion>& promotions) {
    std::string msg;
    for (const Promotion& p : promotions) {
        if (!msg.empty())
            msg += ",";
        msg +=
            "{\"id\":\"1\",\"imgName\":\"" + p.imgName + "\",\"clickTimes\":\"0\",\"appName\":\"" +
            p.appName + "\",\"priority\":\"1\",\"link_android\":\"market://x\"," +
            "\"link_ios\":\"https://127.0.0.1/x\",\"downFileLink\":\"" + p.downFileLink + "\"}";
    }
    return "{\"ret\":0,\"msg\":[" + msg + "]}";
}

// One text per network lets whole lists be compared at once. Empty members keep their separators:
// an entry with nothing but en "1" becomes three spaces and "1".
std::vector<std::string> rows(const std::vector<Http::tagAwardVedio>& networks) {
    std::vector<std::string> rows;
    for (const Http::tagAwardVedio& n : networks)
        rows.push_back(n.id + " " + n.name + " " + n.cn + " " + n.en);
    return rows;
}

const std::vector<std::string> kBuiltInNetworks = {"1 ChartBoost 0 0", "2 Vungle 1 2",
                                                   "3 UnityAds 2 1"};
// Same ids and names as the built-in rows but other cn and en values, so a joined list shows which
// set was appended and in what order.
const std::vector<std::string> kFallbackNetworks = {"1 ChartBoost 2 3", "2 Vungle 4 2",
                                                    "3 UnityAds 3 1"};

// The first list is taken by value because it is extended here; the shared constants passed in
// stay as they are.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Gives each test two servers, a writable folder of its own and a client aimed at both. Requests
// wait in the shared HttpClient until answerAll(), so a test queues the replies first, then asks,
// then dispatches.
class HttpRequestsTest : public DataManagerFixture {
  protected:
    void SetUp() override {
        DataManagerFixture::SetUp();
        ASSERT_NE(primary_.port(), 0);
        ASSERT_NE(fallback_.port(), 0);
        ASSERT_FALSE(writable_.path().empty());
        // Read before it is replaced, because FileUtils is shared by the whole process and
        // TearDown has to put the old path back.
        previousWritablePath_ = eng::FileUtils::instance().getWritablePath();
        eng::FileUtils::instance().setWritablePath(writable_.path());
    }
    void TearDown() override {
        // Nothing left waiting reaches the next test.
        Http::release();
        // The release comes first so that replies drained here find no client to act on them.
        // Draining first could start retries or downloads.
        testing_support::dispatchUntilAnswered(eng::HttpClient::instance());
        // Put back after the draining, so that nothing handled there could write into the folder
        // used outside this fixture.
        eng::FileUtils::instance().setWritablePath(previousWritablePath_);
        DataManagerFixture::TearDown();
    }

    // The client as a fresh run builds it, with the hosts set now.
    Http& freshClient() {
        Http::release();
        return *Http::getInstance();
    }
    // Keeps the lists, the retry counter and the host reached by earlier calls, where
    // freshClient() starts over. After a release it builds a new client.
    Http& client() { return *Http::getInstance(); }
    void answerAll() {
        // Follow-up requests, such as retries and picture downloads, are sent and answered within
        // this call too, so counts taken afterwards are final.
        EXPECT_TRUE(testing_support::dispatchUntilAnswered(eng::HttpClient::instance()));
    }

    // The pictures live on the primary server, so a download counts among primary_'s requests and
    // takes the next of its queued replies.
    std::string pictureLink() const { return primary_.origin() + "/pictures/get.php"; }
    std::string writablePath() const { return writable_.path(); }
    void writePicture(const std::string& name) {
        // The name is appended directly, which relies on the folder path ending in a separator.
        std::ofstream(writable_.path() + name, std::ios::binary) << std::string(2048, 'p');
    }
    bool pictureSaved(const std::string& name) const {
        return std::ifstream(writable_.path() + name).good();
    }
    // Read as binary, so the bytes compare exactly with what the server sent. A missing file reads
    // as an empty text.
    std::string savedBytes(const std::string& name) const {
        std::ifstream in(writable_.path() + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The default of -1 stands for no picture chosen yet; the next choice is then 0.
    int storedPicture() { return store().getIntegerForKey(Http::kPictureKey, -1); }
    void storePicture(int counter) { store().setIntegerForKey(Http::kPictureKey, counter); }

    // The request ids the server received, oldest first.
    static std::vector<std::string> idsOf(const LoopbackHttpServer& server) {
        // A request without the field still adds an empty text, so positions here match those in
        // requests().
        std::vector<std::string> ids;
        for (const LoopbackHttpServer::Request& request : server.requests()) {
            const std::string form = request.method == "GET" ? request.query() : request.body;
            std::string id;
            for (const auto& field : server_test::formFields(form))
                if (field.first == "reqestId")
                    id = field.second;
            ids.push_back(id);
        }
        return ids;
    }
    // Whether the key went out in any request or into any log line.
    bool keyLeaked() const {
        // Both servers are searched, since a retry may move to the fallback host. Log lines
        // dropped by an earlier logs_.clear() are not seen.
        for (const LoopbackHttpServer* server : {&primary_, &fallback_})
            for (const LoopbackHttpServer::Request& request : server->requests())
                if (server_test::holdsKey(request.head) || server_test::holdsKey(request.body))
                    return true;
        for (const std::string& line : logs_.lines())
            if (server_test::holdsKey(line))
                return true;
        return false;
    }

    // The servers must stay declared above the two ScopedEnv members: members are built in
    // declaration order, and the initialisers below read origin() from them.
    LoopbackHttpServer primary_;
    LoopbackHttpServer fallback_;
    testing_support::ScopedEnv primaryHost_{"TILES_GAME_SERVER", primary_.origin().c_str()};
    testing_support::ScopedEnv fallbackHost_{"TILES_GAME_SERVER_FALLBACK",
                                             fallback_.origin().c_str()};
    testing_support::TempDir writable_;
    std::string previousWritablePath_;
};

TEST_F(HttpRequestsTest, HttpMd5AndBin2hexGiveTheDigestInLowercaseHex) {
    const std::string text = "message digest";
    unsigned char digest[16] = {};
    // The call returns the hex text and also fills the digest buffer. The text is checked against
    // a fixed value, the buffer against a second MD5 implementation.
    EXPECT_EQ(Http::MD5(text.data(), static_cast<int>(text.size()), digest),
              "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_EQ(Http::bin2hex(digest, 16), server_test::botanMd5Hex(text));
    // 0x00 and 0x0f need their leading zero kept, and 0xa0 and 0xff would go wrong if a byte were
    // widened as a signed value.
    const unsigned char bytes[] = {0x00, 0x0f, 0xa0, 0xff};
    EXPECT_EQ(Http::bin2hex(bytes, 4), "000fa0ff");
}

TEST_F(HttpRequestsTest, AppAndVideoListsPostSignedFormsToTheServer) {
    struct Case {
        eng::Language language;
        const char* code;
    };
    for (const Case c : {Case{eng::Language::English, "en"}, Case{eng::Language::Chinese, "cn"}}) {
        SCOPED_TRACE(c.code);
        // Set before the client is built, so the new client runs under this language from its
        // start.
        eng::Device::overrideLanguage(c.language);
        // The server keeps the first round's requests, so the second round is looked up from this
        // offset: 0, then 2.
        const size_t before = primary_.requests().size();
        // A reply without "ret" and with an empty "msg" list counts as usable. Otherwise retries
        // would raise the count above before + 2.
        primary_.addReplies({{200, "{\"msg\":[]}"}, {200, "{\"msg\":[]}"}});
        freshClient().GetAppList();
        client().GetAwardVedioList();
        answerAll();

        const std::vector<LoopbackHttpServer::Request> requests = primary_.requests();
        ASSERT_EQ(requests.size(), before + 2);
        for (const LoopbackHttpServer::Request& request :
             {requests[before], requests[before + 1]}) {
            EXPECT_EQ(request.method, "POST");
            EXPECT_EQ(request.target, kServerPath);
            EXPECT_NE(request.head.find("\r\nContent-Type: application/x-www-form-urlencoded"),
                      std::string::npos);
        }
        // Compared as raw text to fix the order and spelling of the fields. The video form below
        // is compared decoded and carries one field more, the language.
        EXPECT_EQ(requests[before].body,
                  "reqestId=1001&phonemodel=12345&sig=" + server_test::expectedSignature("1001"));
        EXPECT_EQ(server_test::formFields(requests[before + 1].body),
                  (Fields{{"reqestId", "1005"},
                          {"phonemodel", "12345"},
                          {"language", c.code},
                          {"sig", server_test::expectedSignature("1005")}}));
    }
    EXPECT_TRUE(fallback_.requests().empty());
    EXPECT_FALSE(keyLeaked());
}

// The download's fields are form-encoded into its query, the file name too.
TEST_F(HttpRequestsTest, TheDownloadIsAGetWithAnEncodedQuery) {
    // 1500 bytes is above the 1023 that a body must exceed to be saved as a picture.
    const std::string picture(1500, 'x');
    primary_.addReplies(
        {{200, appListReply({{"img/my pic&\xc3\xbc.png", "com.other.app", pictureLink()}})},
         {200, picture}});
    freshClient().GetAppList();
    answerAll();

    const std::vector<LoopbackHttpServer::Request> requests = primary_.requests();
    ASSERT_EQ(requests.size(), 2u);
    const LoopbackHttpServer::Request& download = requests[1];
    EXPECT_EQ(download.method, "GET");
    EXPECT_EQ(download.path(), "/pictures/get.php");
    EXPECT_EQ(download.body, "");
    // The local name is sent, not the server's path: "img/" is gone and "_en" added. The space
    // becomes "+", "&" becomes "%26", and the two UTF-8 bytes become "%C3%BC".
    EXPECT_EQ(download.query(),
              "filename=my+pic%26%C3%BC_en.png&reqestId=1000&phonemodel=12345&sig=" +
                  server_test::expectedSignature("1000"));
    // Decoding the query gives back the name under which the picture is saved, so the encoding
    // stays out of the file system.
    EXPECT_EQ(server_test::formFields(download.query()).front().second, "my pic&\xc3\xbc_en.png");
    EXPECT_EQ(savedBytes("my pic&\xc3\xbc_en.png"), picture);
    EXPECT_FALSE(keyLeaked());
}

// Both lists are asked for before either answers: each reply is read as the
// answer to its own request, not to the one sent last.
TEST_F(HttpRequestsTest, EachReplyIsReadAsTheAnswerToItsOwnRequest) {
    // With the picture already there, the app list starts no download, and the two replies queued
    // below are enough.
    writePicture("a_en.png");
    // The second entry has a number as id, a list as name and no cn, so all three read as empty
    // and just en "1" is left.
    primary_.addReplies({{200,
                          "{\"msg\":[{\"id\":\"4\",\"name\":\"AdNet\",\"cn\":\"5\",\"en\":\"6\"},"
                          "{\"id\":7,\"name\":[\"Odd\"],\"en\":\"1\"}]}"},
                         {200, appListReply({{"img/a.png", "com.other.a", pictureLink()}})}});
    // The second call uses client(), because another freshClient() would release the client that
    // is waiting for the first reply.
    freshClient().GetAwardVedioList();
    client().GetAppList();
    answerAll();

    EXPECT_EQ(idsOf(primary_), (std::vector<std::string>{"1005", "1001"}));
    // Members that are not texts read as empty.
    EXPECT_EQ(rows(client().getAwardVedioList()),
              joined(kBuiltInNetworks, {"4 AdNet 5 6", "   1"}));
    EXPECT_EQ(storedPicture(), 0) << "the app list chose its first picture";

    // Nothing is queued at all, so the count can be checked without dispatching.
    client().GetAwardVedioList();
    EXPECT_EQ(eng::HttpClient::instance().pendingCount(), 0u) << "the list is loaded";
}

TEST_F(HttpRequestsTest, UnusableAppListsRetryTenTimesOnThePrimaryAndTenOnTheFallbackHost) {
    // Standing answers, used for every request, so the client's own limit is what ends the
    // retries: 1 request plus 20 retries, 11 here and 10 on the other host.
    primary_.answerRestWith({200, "{\"ret\":1,\"msg\":[]}"});
    fallback_.answerRestWith({200, "{\"ret\":1,\"msg\":[]}"});
    freshClient().GetAppList();
    answerAll();
    EXPECT_EQ(idsOf(primary_), std::vector<std::string>(11, "1001"))
        << "the request and retries 1 to 10";
    EXPECT_EQ(idsOf(fallback_), std::vector<std::string>(10, "1001")) << "retries 11 to 20";
    for (const LoopbackHttpServer::Request& request : fallback_.requests())
        EXPECT_EQ(request.target, kServerPath);
    EXPECT_TRUE(logs_.logged("Error in server return! code=1"));

    // The fallback host stays; the spent counter gives the video list up at once.
    client().GetAwardVedioList();
    answerAll();
    EXPECT_EQ(primary_.requests().size(), 11u);
    EXPECT_EQ(idsOf(fallback_).back(), "1005");
    // 10 retries plus this one request: the counter is shared by both lists, so the video list
    // gets no retries of its own here.
    EXPECT_EQ(fallback_.requests().size(), 11u);
    EXPECT_EQ(rows(client().getAwardVedioList()), joined(kBuiltInNetworks, kFallbackNetworks));
    EXPECT_FALSE(keyLeaked());
}

// Every kind of unusable reply is re-sent, 20 times in all; then the
// fallback networks follow the built-in ones and the list is not asked again.
TEST_F(HttpRequestsTest, UnusableVideoListsAreResentTwentyTimesThenFallBack) {
    // In turn: a nonzero code, a list or a number at the top, a code given as text, "msg" as an
    // object, no "msg", no JSON, and JSON cut short.
    const char* const unusable[] = {
        "{\"ret\":3,\"msg\":[]}", "[]", "5",        "{\"ret\":\"0\",\"msg\":[]}",
        "{\"msg\":{}}",           "{}", "not json", "{\"msg\":[",
    };
    std::vector<LoopbackHttpServer::Reply> replies;
    // 21 replies answer the request and its 20 retries. With 8 bodies in rotation, each one is
    // served at least twice.
    for (int i = 0; i < 21; ++i)
        replies.emplace_back(200, unusable[i % std::size(unusable)]);
    primary_.addReplies(replies);
    freshClient().GetAwardVedioList();
    answerAll();

    // All 21 went to the primary: unlike the app list, the video list does not change hosts after
    // ten retries.
    EXPECT_EQ(idsOf(primary_), std::vector<std::string>(21, "1005"));
    EXPECT_EQ(rows(client().getAwardVedioList()), joined(kBuiltInNetworks, kFallbackNetworks));
    EXPECT_TRUE(logs_.logged("Error in server return! code=3"));

    client().GetAwardVedioList();
    answerAll();
    EXPECT_EQ(primary_.requests().size(), 21u);
    EXPECT_TRUE(fallback_.requests().empty());
}

// No response or a failed transfer is not re-sent, and the video list may be
// asked for again.
TEST_F(HttpRequestsTest, ALostVideoListIsNotResentAndMayBeAskedAgain) {
    int closedPort = 0;
    {
        // Lives just long enough to be given a free port. Once the block ends nobody listens
        // there, so a connection to it is refused.
        LoopbackHttpServer closed;
        closedPort = closed.port();
    }
    ASSERT_NE(closedPort, 0);
    const std::string closedOrigin = "http://127.0.0.1:" + std::to_string(closedPort);

    // A 500, then a connection refused.
    primary_.addReplies({{500, "{\"msg\":[]}"}, {200, "{\"msg\":[]}"}});
    freshClient().GetAwardVedioList();
    answerAll();
    EXPECT_EQ(primary_.requests().size(), 1u);
    EXPECT_TRUE(logs_.logged("response failed"));
    client().GetAwardVedioList();
    answerAll();
    EXPECT_EQ(primary_.requests().size(), 2u) << "asked again";
    EXPECT_EQ(client().getAwardVedioList().size(), 3u);
    {
        // The client takes its host when it is built, so it keeps the closed port after this block
        // restores the variable. The request made below the block therefore never reaches
        // primary_.
        testing_support::ScopedEnv nobody("TILES_GAME_SERVER", closedOrigin.c_str());
        freshClient().GetAwardVedioList();
        logs_.clear();
        answerAll();
        EXPECT_TRUE(logs_.logged("error buffer: ")) << logs_;
    }
    client().GetAwardVedioList();
    EXPECT_EQ(eng::HttpClient::instance().pendingCount(), 1u) << "asked again";
    answerAll();

    // No response object at all, while the request waits.
    primary_.addReplies({{500, ""}, {500, ""}});
    freshClient().GetAwardVedioList();
    // Called directly with a null response while the first request is still queued. It clears the
    // busy state, so the next call queues a second request and two are pending.
    client().resolveHttpResult(&eng::HttpClient::instance(), nullptr);
    client().GetAwardVedioList();
    EXPECT_EQ(eng::HttpClient::instance().pendingCount(), 2u);
    answerAll();
    // The 2 from before plus the 2 answered with 500. The requests to the closed port are not
    // among them.
    EXPECT_EQ(primary_.requests().size(), 4u);

    // A failed app list leaves the waiting video list busy.
    freshClient().GetAwardVedioList();
    eng::HttpResponse lostAppList;
    lostAppList.statusCode = 500;
    // The tag carries the request id, which tells the client whose failure this is. "1001" is the
    // app list, so the video list must stay busy.
    lostAppList.tag = "1001";
    client().resolveHttpResult(&eng::HttpClient::instance(), &lostAppList);
    client().GetAwardVedioList();
    // Had the app list's failure freed the video list, the last call would have queued a second
    // request.
    EXPECT_EQ(eng::HttpClient::instance().pendingCount(), 1u);
    answerAll();
}

// Each app list chooses the next picture: "curImgId" + 1 modulo the list,
// once more when that is the game's own app.
TEST_F(HttpRequestsTest, AnAppListChoosesTheNextPicture) {
    struct Case {
        const char* what;
        int storedBefore;
        std::vector<std::string> apps;  // app i shows "img/p<i>.png"
        // The counter is stored without wrapping, and the index is taken from it: with 3 apps, 2 +
        // 1 is stored as 3 and chooses 3 % 3 = 0.
        int storedAfter;
        int chosen;
    };
    const std::string own = kOwnApp;
    // An own app costs one extra step, taken once. A single own entry goes from 5 to 6, then to 7,
    // and 7 % 1 = 0 still chooses it. The counter -7 is treated like -1.
    const Case cases[] = {
        {"the first choice", -1, {"a", "b", "c"}, 0, 0},
        {"the next one", 0, {"a", "b", "c"}, 1, 1},
        {"round to the first", 2, {"a", "b", "c"}, 3, 0},
        {"the own app passed over", 0, {"a", own, "c"}, 2, 2},
        {"the own app twice: the second is used", -1, {own, own, "c"}, 1, 1},
        {"a single own entry is still chosen", 5, {own}, 7, 0},
        {"a stored counter out of range starts over", -7, {"a", "b"}, 0, 0},
    };
    // The pictures are all present, so no choice starts a download, which would lower the counter
    // again and add a request.
    for (int i = 0; i < 3; ++i)
        writePicture("p" + std::to_string(i) + "_en.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storePicture(c.storedBefore);
        std::vector<Promotion> promotions;
        for (size_t i = 0; i < c.apps.size(); ++i)
            promotions.push_back({"img/p" + std::to_string(i) + ".png", c.apps[i], pictureLink()});
        primary_.addReplies({{200, appListReply(promotions)}});
        const size_t before = primary_.requests().size();
        logs_.clear();
        freshClient().GetAppList();
        answerAll();
        EXPECT_EQ(storedPicture(), c.storedAfter);
        // The log line holds the chosen index, a tab and the full path, which makes the choice
        // visible without a getter.
        EXPECT_TRUE(logs_.logged(std::to_string(c.chosen) + "\t" + writablePath() + "p" +
                                 std::to_string(c.chosen) + "_en.png"))
            << logs_;
        EXPECT_EQ(primary_.requests().size(), before + 1) << "the picture was there";
    }
}

// A missing picture is downloaded and "curImgId" left one lower, so that the
// next app list (appended to the first) chooses it again; then the counter
// moves on.
TEST_F(HttpRequestsTest, AMissingPictureIsDownloadedAndChosenAgain) {
    const std::vector<Promotion> promotions = {{"img/a.png", "com.other.a", pictureLink()},
                                               {"img/b.png", "com.other.b", pictureLink()}};
    const std::string picture(1024, 'a');
    // The replies are used in the order of the requests: list, picture a, list, list, picture b.
    // The second list needs no picture.
    primary_.addReplies({{200, appListReply(promotions)},
                         {200, picture},
                         {200, appListReply(promotions)},
                         {200, appListReply(promotions)},
                         {200, picture}});
    freshClient().GetAppList();
    answerAll();
    // The choice raised the counter from -1 to 0, and the missing file put it back to -1.
    EXPECT_EQ(storedPicture(), -1);
    EXPECT_EQ(savedBytes("a_en.png"), picture);

    client().GetAppList();
    answerAll();
    EXPECT_EQ(storedPicture(), 0) << "a chosen again, saved now";

    client().GetAppList();
    answerAll();
    // The third list makes 6 entries. The counter went to 1 for b, whose file was missing, and
    // back to 0.
    EXPECT_EQ(storedPicture(), 0) << "b is being downloaded";
    EXPECT_TRUE(pictureSaved("b_en.png"));
    EXPECT_EQ(idsOf(primary_), (std::vector<std::string>{"1001", "1000", "1001", "1001", "1000"}));
    EXPECT_EQ(server_test::formFields(primary_.requests()[4].query()).front().second, "b_en.png");
}

// Over 1023 bytes is a picture; shorter is the server's error text. A failed
// download is not saved and not sent again.
TEST_F(HttpRequestsTest, OnlyASucceededDownloadOfOver1023BytesIsSaved) {
    struct Case {
        int status;
        size_t size;
        bool saved;
    };
    // 1023 and 1024 sit on the two sides of the limit. The 404 has a body long enough for a
    // picture, so its status alone must refuse it.
    for (const Case c : {Case{200, 1023, false}, Case{200, 1024, true}, Case{404, 4096, false},
                         Case{500, 1023, false}}) {
        SCOPED_TRACE(std::to_string(c.status) + " " + std::to_string(c.size));
        // A file left by the case before would count as present, and no download would start.
        std::remove((writablePath() + "a_en.png").c_str());
        storePicture(-1);
        // The last byte differs from the rest, so a body cut short by one would be noticed.
        const std::string body = std::string(c.size - 1, 'e') + "!";
        primary_.addReplies(
            {{200, appListReply({{"img/a.png", "com.other.a", pictureLink()}})}, {c.status, body}});
        const size_t before = primary_.requests().size();
        logs_.clear();
        freshClient().GetAppList();
        answerAll();
        EXPECT_EQ(primary_.requests().size(), before + 2);
        EXPECT_EQ(pictureSaved("a_en.png"), c.saved);
        if (c.saved) {
            EXPECT_EQ(savedBytes("a_en.png"), body);
        }
        // A failed status is left out here: the test expects the text in the log just for a short
        // body that came with 200.
        if (c.status == 200 && !c.saved) {
            EXPECT_TRUE(logs_.logged(body)) << "the error text is logged";
        }
    }
}

TEST_F(HttpRequestsTest, GetNameGivesTheLocalFileName) {
    struct Case {
        const char* imgName;
        eng::Language language;
        const char* name;
    };
    // The folder is cut off at the "/", and the language suffix goes before the first "." of what
    // remains, or at the end if there is none. So "img/x.tar.gz" gives "x_cn.tar.gz".
    const Case cases[] = {
        {"img/star.png", eng::Language::English, "star_en.png"},
        {"img/star.png", eng::Language::Chinese, "star_cn.png"},
        {"a/b.png", eng::Language::English, "a/b_en.png"},  // no "/" at index 2 or later
        {"img/star", eng::Language::English, "star_en"},
        {"../x.png", eng::Language::English, "x_en.png"},  // the first "." lies before the name
        {"img/x.tar.gz", eng::Language::Chinese, "x_cn.tar.gz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.imgName);
        eng::Device::overrideLanguage(c.language);
        EXPECT_EQ(freshClient().getName(c.imgName), c.name);
    }
}

// Names come from the server: only a bare file name inside the writable path
// is written.
TEST_F(HttpRequestsTest, SaveFileWritesOnlyABareNameInsideTheWritablePath) {
    // The check is on the text, not on where the path leads: "a..b.png" is refused although it
    // names no other folder, and so is a backslash on any platform.
    for (const char* name : {"../x.png", "..", "a..b.png", "a/b.png", "a\\b.png", ""}) {
        SCOPED_TRACE(name);
        logs_.clear();
        EXPECT_FALSE(client().SaveFile(name, std::string(2048, 'x')));
        EXPECT_TRUE(logs_.logged("refused file name"));
    }
    EXPECT_FALSE(std::ifstream(writablePath() + "../x.png").good());
    // Four bytes are saved: the limit of 1023 belongs to the handling of downloads, not to
    // SaveFile.
    EXPECT_TRUE(client().SaveFile("x.png", "fine"));
    EXPECT_EQ(savedBytes("x.png"), "fine");
    // A folder in the file's place.
    std::filesystem::create_directory(writablePath() + "taken.png");
    logs_.clear();
    EXPECT_FALSE(client().SaveFile("taken.png", "data"));
    EXPECT_TRUE(logs_.logged("save file error.")) << logs_;
}

// Entries come from the server: a picture is downloaded only under a bare
// file name and from an http or https link; a refused entry is passed.
TEST_F(HttpRequestsTest, OnlyABareNameFromAWebLinkIsDownloaded) {
    struct Case {
        const char* what;
        std::string imgName;
        std::string link;
        bool downloads;
    };
    // "a/b.png" keeps its folder, because the "/" at index 1 is not cut off, and is then refused
    // as a name. The last case shows that the scheme is compared without regard to case.
    const Case cases[] = {
        {"a name with a folder", "a/b.png", pictureLink(), false},
        {"a file link", "img/p.png", "file://" + writablePath() + "x.png", false},
        {"another scheme", "img/p.png", "ftp://127.0.0.1/p.png", false},
        {"no link", "img/p.png", "", false},
        {"an upper-case scheme", "img/p.png", "HTTP" + pictureLink().substr(4), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove((writablePath() + "p_en.png").c_str());
        storePicture(-1);
        primary_.addReplies({{200, appListReply({{c.imgName, "com.other.a", c.link}})}});
        // Queued just for the case that downloads; in the others it would stay behind and answer
        // the next case's app list.
        if (c.downloads)
            primary_.addReplies({{200, std::string(2048, 'p')}});
        const size_t before = primary_.requests().size();
        freshClient().GetAppList();
        answerAll();
        EXPECT_EQ(primary_.requests().size(), before + (c.downloads ? 2 : 1));
        // Both start at -1 and step to 0. A download puts the counter back to -1 so the picture is
        // chosen again, while a refused entry keeps 0 and is not retried.
        EXPECT_EQ(storedPicture(), c.downloads ? -1 : 0) << "a refused entry moves on";
        if (!c.downloads) {
            EXPECT_TRUE(logs_.logged("refused")) << logs_;
        }
    }

    // A file name with a folder is not downloaded either.
    const size_t before = primary_.requests().size();
    // getFile is called directly, so its own check of the name is tested without an app list.
    client().getFile("../x.png");
    EXPECT_EQ(eng::HttpClient::instance().pendingCount(), 0u);
    answerAll();
    EXPECT_EQ(primary_.requests().size(), before);
}

TEST_F(HttpRequestsTest, AReplyAfterTheClientWasReleasedIsDropped) {
    primary_.addReplies({{200, "{\"msg\":[{\"id\":\"4\",\"name\":\"AdNet\"}]}"}});
    freshClient().GetAwardVedioList();
    Http::release();
    answerAll();
    // The server did answer, so the missing AdNet row below comes from the dropped reply and not
    // from a lost request. client() builds a new client here.
    EXPECT_EQ(primary_.requests().size(), 1u);
    EXPECT_EQ(rows(client().getAwardVedioList()), kBuiltInNetworks);
}

}  // namespace
