/*
 * Sends the ranking client's four kinds of request to a loopback server and checks the posted
 * fields, the busy flags, the results the replies leave and the log. The usual path is exchange():
 * it queues a reply, starts the request, then runs the HTTP client until the answer has been
 * handed to the handler. A request with no queued reply gets a 404. The client is a singleton that
 * lives through a test unless newClient() replaces it, and the server's request list keeps
 * growing, so tests compare counts with one taken before.
 */
#include "net/DekaronHttp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/data/data_manager_fixture.h"
#include "Classes/net/server_fixture.h"
#include "data/DekaronDataManager.h"
#include "engine/platform/http_client.h"
#include "support/loopback_http_server.h"
#include "support/scoped_env.h"

namespace {

using testing_support::LoopbackHttpServer;
using Fields = std::vector<std::pair<std::string, std::string>>;
using Reply = LoopbackHttpServer::Reply;

// Each request kind posts to this one path; the "reqestId" field tells them apart.
constexpr const char* kPath = "/lumenward/RankingList.php";

// The client talks to a loopback ranking server through the real transport.
// Every test ends by checking that the signing key was neither sent nor logged.
class DekaronHttpTest : public DataManagerFixture {
  protected:
    // Port 0 means the server is not listening, and no request could be answered.
    void SetUp() override {
        DataManagerFixture::SetUp();
        ASSERT_NE(server_.port(), 0);
    }

    // Reads the requests and the log before the base class takes its fixture down.
    void TearDown() override {
        for (const LoopbackHttpServer::Request& request : server_.requests()) {
            // Head and body are searched together, so the key would be found in the request line
            // or a header too.
            EXPECT_FALSE(server_test::holdsKey(request.head + request.body)) << request.body;
        }
        for (const std::string& line : logs_.lines()) {
            // The line itself is left out of the message, since printing it would show the key.
            EXPECT_FALSE(server_test::holdsKey(line)) << "a log line holds the key";
        }
        DataManagerFixture::TearDown();
    }

    // The client, built on first use with the loopback server's host.
    DekaronHttp& client() { return *DekaronHttp::getInstance(); }
    // A new client, as at the start of a run.
    DekaronHttp& newClient() {
        // References from earlier client() calls must not be used after this.
        DekaronHttp::release();
        return client();
    }

    // Waits until the requests under way are answered and their handlers have run; until then a
    // result or busy flag still shows the state from before the reply.
    void dispatch() {
        ASSERT_TRUE(testing_support::dispatchUntilAnswered(eng::HttpClient::instance()));
    }
    // Answers the next request with `reply`, runs the request and its reply.
    void exchange(const Reply& reply, const std::function<void()>& request) {
        // The reply is queued before the request starts, so that the server has it ready when the
        // post comes in.
        server_.addReplies({reply});
        request();
        dispatch();
    }
    size_t sent() const { return server_.requests().size(); }
    // Needs at least one request to have arrived.
    LoopbackHttpServer::Request lastRequest() const { return server_.requests().back(); }

    // Reads the mode's cycle start straight from the store; 0 also stands for a key that was never
    // written.
    int storedStart(int mode) {
        return store().getIntegerForKey("dekaron_start_time_" + std::to_string(mode), 0);
    }

    // Must stay declared before host_, which takes its value from the server's origin. Members are
    // built in this order and destroyed in reverse, so the variable is restored before the server
    // goes away.
    LoopbackHttpServer server_;
    testing_support::ScopedEnv host_{"TILES_RANKING_SERVER", server_.origin().c_str()};
};

// The four kinds of request, for the cases that treat them alike.
struct Kind {
    // Names the kind in the trace of a failing case.
    const char* what;
    std::function<void(DekaronHttp&)> request;
    // The result the request leaves: the own ranking, the room id, the name
    // result, or for the list its number of seasons.
    std::function<int(const DekaronHttp&)> result;
    // True from the request until its reply has been handled, also when that reply is an error.
    std::function<bool(const DekaronHttp&)> busy;
};

// The result is a count of seasons, so a list that failed gives 0 where the other kinds give -1.
const Kind kList{"configuration list", [](DekaronHttp& c) { c.requestConfigList(); },
                 [](const DekaronHttp& c) { return static_cast<int>(c.getConfigureMap().size()); },
                 [](const DekaronHttp& c) { return c.isListBusy(); }};
const Kind kRoom{"room", [](DekaronHttp& c) { c.requestRoom(101); },
                 [](const DekaronHttp& c) { return c.getRoomID(); },
                 [](const DekaronHttp& c) { return c.isRoomBusy(); }};
const Kind kRanking{"own ranking", [](DekaronHttp& c) { c.requestMySelfRanking(101, 500); },
                    [](const DekaronHttp& c) { return c.getMySelfRanking(); },
                    [](const DekaronHttp& c) { return c.isRankingBusy(); }};
const Kind kName{"name", [](DekaronHttp& c) { c.requestName(102, "Ann"); },
                 [](const DekaronHttp& c) { return c.getNameResult(); },
                 [](const DekaronHttp& c) { return c.isNameBusy(); }};

// The fields are compared as a list of pairs, so a change of order fails as well as a change of
// value.
TEST_F(DekaronHttpTest, EachRequestPostsItsFieldsInOrderAndSigned) {
    DekaronDataManager& dekaron = *DekaronDataManager::getInstance();
    // The values hold characters that have a meaning in a form body: a bare & would split the
    // field, and a bare + would be read back as a space. They arrive intact only if the client
    // escapes them.
    dekaron.setRoomNumberWithID(101, "7 & 8");
    dekaron.setRoomNumberWithID(102, "12");
    // Room 103 keeps its default "0".
    dekaron.setUserName("Zoë & Kim");
    dekaron.setHeadImageID(104);
    dm().setIdentifyByDevice("dev+1");

    struct Case {
        const char* what;
        std::function<void(DekaronHttp&)> request;
        const char* id;
        Fields fields;  // without the last, "sig"
        // Whether the posted body may be found in the log: the list request keeps its body out,
        // the others write it.
        bool bodyLogged;
    };
    const Case cases[] = {
        {"2001 the seasons, with the three rooms",
         [](DekaronHttp& c) { c.requestConfigList(); },
         "2001",
         {{"reqestId", "2001"},
          {"RoomID1", "7 & 8"},
          {"RoomID2", "12"},
          {"RoomID3", "0"},
          {"UID", "dev+1"}},
         false},
        {"2004 a room, with the stored name and portrait",
         [](DekaronHttp& c) { c.requestRoom(103); },
         "2004",
         {{"reqestId", "2004"},
          {"UID", "dev+1"},
          {"HeadType", "104"},
          {"Name", "Zoë & Kim"},
          {"RankingType", "103"}},
         true},
        {"2005 the own ranking in a ZeroError game",
         [](DekaronHttp& c) {
             // The argument and the field differ on purpose: 101 picks the room, "7 & 8", while
             // the game type gives "RankingType" its 102.
             DekaronDataManager::getInstance()->setGameType(GameType::ZeroError);
             c.requestMySelfRanking(101, 98765);
         },
         "2005",
         {{"reqestId", "2005"},
          {"RankingType", "102"},
          {"RoomID", "7 & 8"},
          {"UID", "dev+1"},
          {"Integral", "98765"}},
         true},
        {"2005 in a classic game: no game type",
         [](DekaronHttp& c) {
             // A classic game leaves "RankingType" empty but still sends it; the argument 102
             // picks room "12". The score -3 shows that the sign is kept.
             DekaronDataManager::getInstance()->setGameType(GameType::Classic);
             c.requestMySelfRanking(102, -3);
         },
         "2005",
         {{"reqestId", "2005"},
          {"RankingType", ""},
          {"RoomID", "12"},
          {"UID", "dev+1"},
          {"Integral", "-3"}},
         true},
        {"2006 the name given, not the stored one",
         [](DekaronHttp& c) { c.requestName(105, "A b&c=d ü"); },
         "2006",
         {{"reqestId", "2006"},
          {"UID", "dev+1"},
          {"HeadType", "105"},
          {"Name", "A b&c=d ü"},
          {"RoomID1", "7 & 8"},
          {"RoomID2", "12"},
          {"RoomID3", "0"}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves just this case's lines for the bodyLogged check.
        logs_.clear();
        // The reply also ends the request. Without it the second 2005 case would find the ranking
        // still busy and send nothing.
        exchange(Reply(200, R"({"ret":0})"), [&] { c.request(client()); });
        const LoopbackHttpServer::Request request = lastRequest();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, kPath);
        Fields expected = c.fields;
        // The signature comes last, after the fields, and the helper works it out from the request
        // id.
        expected.emplace_back("sig", server_test::expectedSignature(c.id));
        EXPECT_EQ(server_test::formFields(request.body), expected);
        EXPECT_EQ(logs_.logged(request.body), c.bodyLogged) << logs_;
    }
}

// A repeat while busy is dropped, not put off: after the reply the server has seen one post, and
// another goes out only when it is asked for again.
TEST_F(DekaronHttpTest, ARequestUnderWayIsNotSentAgain) {
    for (const Kind& kind : {kList, kRoom, kRanking, kName}) {
        SCOPED_TRACE(kind.what);
        server_.addReplies({Reply(200, R"({"ret":0})")});
        const size_t before = sent();
        kind.request(client());
        EXPECT_TRUE(kind.busy(client()));
        // The second call, made before dispatch() has handled any reply, so the kind is still
        // busy.
        kind.request(client());
        dispatch();
        EXPECT_EQ(sent(), before + 1);
        EXPECT_FALSE(kind.busy(client()));

        // Answered, it goes again.
        exchange(Reply(200, R"({"ret":0})"), [&] { kind.request(client()); });
        EXPECT_EQ(sent(), before + 2);
    }
}

// The busy check stops the second post but not the reset before it, so a caller that asks again
// sees an empty result until the reply comes.
TEST_F(DekaronHttpTest, ABusyListOrRankingRequestStillClearsItsResult) {
    rapidjson::Document seasons;
    seasons.Parse(R"([{"RankingType":"101"},{"RankingType":"102"}])");

    client().requestConfigList();
    // Fills the map by hand while the request is still under way; waiting for a real reply would
    // clear the busy flag that this test needs.
    client().readConfigList(seasons);
    ASSERT_EQ(client().getConfigureMap().size(), 2u);
    client().requestConfigList();
    EXPECT_TRUE(client().getConfigureMap().empty()) << "emptied while busy";
    dispatch();  // the list ends on the server's 404

    exchange(Reply(200, R"({"Ranking":5})"), [&] { client().requestMySelfRanking(101, 1); });
    ASSERT_EQ(client().getMySelfRanking(), 5);
    // One reply for the two calls below, as the second is not sent.
    server_.addReplies({Reply(200, R"({"Ranking":6})")});
    client().requestMySelfRanking(101, 1);
    client().requestMySelfRanking(101, 1);
    EXPECT_EQ(client().getMySelfRanking(), -1) << "cleared while busy";
    dispatch();
    EXPECT_EQ(client().getMySelfRanking(), 6);
    // Five calls were made, but the repeated list and the repeated ranking never reached the
    // server.
    EXPECT_EQ(sent(), 3u) << "the list and two rankings";
}

// What each reply leaves in the client's result; the busy flag is cleared
// and nothing is sent again in every case.
TEST_F(DekaronHttpTest, RepliesSetTheResultOnlyWhenUsable) {
    struct Case {
        const char* what;
        // One of the constants above, held by reference, so cases of a kind share the same object.
        const Kind& kind;
        Reply reply;
        int result;
    };
    // A result is taken when the transfer succeeded and "ret" is absent or the number 0; the text
    // "0" is refused. A room id may be text or a whole number, a ranking must be a number, and a
    // name needs a JSON object but no "ret". Anything else leaves -1, or an empty season list.
    const Case cases[] = {
        {"a room as text", kRoom, Reply(200, R"({"ret":0,"RoomID":"17"})"), 17},
        {"a room as a number", kRoom, Reply(200, R"({"RoomID":17})"), 17},
        {"a room as a fraction", kRoom, Reply(200, R"({"RoomID":17.5})"), -1},
        {"a room as an array", kRoom, Reply(200, R"({"RoomID":[17]})"), -1},
        {"no room", kRoom, Reply(200, R"({"ret":0})"), -1},
        {"a room with an error code", kRoom, Reply(200, R"({"ret":3,"RoomID":17})"), -1},
        {"a room with a text ret", kRoom, Reply(200, R"({"ret":"0","RoomID":17})"), -1},
        {"a room in a failed transfer", kRoom, Reply(500, R"({"RoomID":17})"), -1},
        {"a ranking", kRanking, Reply(200, R"({"ret":0,"Ranking":42})"), 42},
        {"a ranking as text", kRanking, Reply(200, R"({"Ranking":"42"})"), -1},
        {"a ranking with an error code", kRanking, Reply(200, R"({"ret":2,"Ranking":42})"), -1},
        {"a ranking in a failed transfer", kRanking, Reply(404, R"({"Ranking":42})"), -1},
        {"a name answered", kName, Reply(200, R"({"ret":0})"), 0},
        {"a name answered without ret", kName, Reply(200, R"({"msg":"ok"})"), 0},
        {"a name refused", kName, Reply(200, R"({"ret":1})"), -1},
        {"a name answered with no JSON", kName, Reply(200, "ok"), -1},
        {"a name answered with an array", kName, Reply(200, "[0]"), -1},
        {"a name in a failed transfer", kName, Reply(500, R"({"ret":0})"), -1},
        {"seasons", kList, Reply(200, R"({"msg":[{"RankingType":"101"}]})"), 1},
        {"seasons not in an array", kList, Reply(200, R"({"msg":{"RankingType":"101"}})"), 0},
        {"seasons with an error code", kList, Reply(200, R"({"ret":9,"msg":[{}]})"), 0},
        {"seasons in a failed transfer", kList, Reply(500, R"({"msg":[{}]})"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = sent();
        // A new client for each case, so a result cannot be left over from the one before. Its
        // room id is 0 until it asks, so a -1 was set by this request or its reply.
        exchange(c.reply, [&] { c.kind.request(newClient()); });
        EXPECT_EQ(c.kind.result(client()), c.result);
        EXPECT_FALSE(c.kind.busy(client()));
        EXPECT_EQ(sent(), before + 1) << "never retried";
    }
}

// Two ways to fail: a reply that arrives with an error code logs that code, while a failed
// transfer logs its HTTP status and the failure.
TEST_F(DekaronHttpTest, FailuresAreLoggedWithTheirReason) {
    exchange(Reply(200, R"({"ret":3,"RoomID":17})"), [&] { client().requestRoom(101); });
    EXPECT_TRUE(logs_.logged("Error in server return! code=3")) << logs_;
    exchange(Reply(500, "down"), [&] { client().requestName(101, "Ann"); });
    EXPECT_TRUE(logs_.logged("response code: 500")) << logs_;
    EXPECT_TRUE(logs_.logged("response failed")) << logs_;
}

// Calls the handlers directly with a null response, as no server reply can produce one, while the
// real transfer is still under way.
TEST_F(DekaronHttpTest, NoResponseClearsBusyAndLeavesTheResultUnset) {
    using Handler = void (DekaronHttp::*)(eng::HttpClient*, const eng::HttpResponse*);
    // The pairs hold references and not copies, because the address comparison with kList below
    // depends on it.
    const std::pair<const Kind&, Handler> kinds[] = {
        {kList, &DekaronHttp::requestConfigListEvt},
        {kRoom, &DekaronHttp::requestRoomEvt},
        {kRanking, &DekaronHttp::requestMySelfRankingEvt},
        {kName, &DekaronHttp::requestNameEvt},
    };
    for (const auto& [kind, handler] : kinds) {
        SCOPED_TRACE(kind.what);
        kind.request(newClient());
        // Without a busy client the check after the handler would pass for nothing.
        ASSERT_TRUE(kind.busy(client()));
        (client().*handler)(&eng::HttpClient::instance(), nullptr);
        EXPECT_FALSE(kind.busy(client()));
        // The list counts its seasons, so its unset result is 0 and not -1.
        EXPECT_EQ(kind.result(client()), &kind == &kList ? 0 : -1);
        // Finishes the real transfer now, so its late answer does not run into the next pass.
        dispatch();  // the transfer under way ends on the server's 404
    }
}

// The old client is released with its request under way. The reply with room 17 must neither reach
// the new client nor touch the released one.
TEST_F(DekaronHttpTest, AReplyAfterReleaseReachesNoClient) {
    server_.addReplies({Reply(200, R"({"RoomID":17})")});
    client().requestRoom(101);
    DekaronHttp& next = newClient();
    dispatch();
    // Room 0 is the state before any request; a -1 would mean that a failed reply had been handled
    // here.
    EXPECT_EQ(next.getRoomID(), 0) << "the new client asked nothing";
    EXPECT_FALSE(next.isRoomBusy());
}

// One season in a reply, read against the store's cycle starts
// ("dekaron_start_time_<mode>", 0 until a mode moved).
TEST_F(DekaronHttpTest, ASeasonFindsItsCurrentCycle) {
    // With the values of kOpen, cycles start at 100, 400, 700, 1000 and so on, each open for 200 s
    // and closed for 100 s. At 1250 the time into the cycle is (1250 - 100) % 300 = 250, so the
    // start is 1000. As 250 is over the interval 200, the type becomes 2 and 300 - 250 = 50 s
    // remain.
    struct Case {
        const char* what;
        const char* dateTime;  // the reply's "DateTime" member, or empty
        const char* season;
        int rankingType;
        int type;
        // Seconds to the end of the interval while open, or to the end of the cycle once closed.
        // Before the begin time it exceeds the interval: at 50 the remainder is -50, which gives
        // 200 + 50 = 250.
        float remaining;
        // The start of the current cycle, or the begin time as sent when no cycle is read.
        int beginTime;
        // Moves forward only, so a stored 2000 stays although the season's cycle started at 1000.
        // Without a usable "DateTime", or for a type that is no challenge mode, it is left alone.
        int startStored;  // the mode's cycle start afterwards
        int startBefore;
    };
    const char* kOpen = R"("BeginDateTime":"100","Cycle":"300","Interval":"200","Type":"1")";
    auto season = [](const char* mode, const char* rest) {
        return std::string(R"({"RankingType":")") + mode + "\"," + rest + "}";
    };
    // The cases keep pointers into these two strings, so the strings must live as long as the
    // table.
    const std::string hand = season("101", kOpen);
    const std::string noMode = season("104", kOpen);
    // The far apart times differ by 4294967295, too much for 32 bits. That modulo 7 is 3, so 5 - 3
    // = 2 s remain and the cycle began at 2147483644. A cycle of 0 or less is not divided by: the
    // season keeps its begin time and type, with 0 s left.
    const Case cases[] = {
        {"at a cycle start: open, all of it left", R"("DateTime":1000,)", hand.c_str(), 101, 1, 200,
         1000, 1000, 0},
        {"past the interval: closed till the cycle ends", R"("DateTime":1250,)", hand.c_str(), 101,
         2, 50, 1000, 1000, 0},
        {"at the interval: still open, 0 s left", R"("DateTime":1200,)", hand.c_str(), 101, 1, 0,
         1000, 1000, 0},
        {"before the begin time: a negative remainder, open", R"("DateTime":50,)", hand.c_str(),
         101, 1, 250, 100, 100, 0},
        {"an older cycle start than the stored one moves nothing", R"("DateTime":1250,)",
         hand.c_str(), 101, 2, 50, 1000, 2000, 2000},
        {"members as JSON integers", R"("DateTime":1250,)",
         R"({"RankingType":103,"BeginDateTime":100,"Cycle":300,"Interval":200,"Type":2})", 103, 2,
         50, 1000, 1000, 0},
        {"far apart times, no overflow", R"("DateTime":2147483647,)",
         R"({"RankingType":"102","BeginDateTime":"-2147483648","Cycle":"7","Interval":"5","Type":"1"})",
         102, 1, 2, 2147483644, 2147483644, 0},
        {"type 0: no cycle read", R"("DateTime":1250,)",
         R"({"RankingType":"101","BeginDateTime":"100","Cycle":"300","Interval":"200","Type":"0"})",
         101, 0, 0, 100, 0, 0},
        {"no type", R"("DateTime":1250,)",
         R"({"RankingType":"101","BeginDateTime":"100","Cycle":"300","Interval":"200"})", 101, 0, 0,
         100, 0, 0},
        {"no DateTime: read with the held time 0, no mode moved", "", hand.c_str(), 101, 1, 300,
         100, 0, 0},
        {"DateTime as text: ignored like an absent one", R"("DateTime":"1250",)", hand.c_str(), 101,
         1, 300, 100, 0, 0},
        {"cycle 0: kept as sent", R"("DateTime":1250,)",
         R"({"RankingType":"101","BeginDateTime":"100","Cycle":"0","Interval":"200","Type":"1"})",
         101, 1, 0, 100, 0, 0},
        {"a negative cycle: kept as sent", R"("DateTime":1250,)",
         R"({"RankingType":"101","BeginDateTime":"100","Cycle":"-300","Interval":"200","Type":"1"})",
         101, 1, 0, 100, 0, 0},
        {"no challenge mode", R"("DateTime":1250,)", noMode.c_str(), 104, 2, 50, 1000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store outlives a pass, so the four starts are set anew. The modes other than the
        // season's get 0, and a write to the wrong one shows below.
        for (int mode = 101; mode <= 104; ++mode)
            store().setIntegerForKey("dekaron_start_time_" + std::to_string(mode),
                                     mode == c.rankingType ? c.startBefore : 0);
        // The "DateTime" text brings its own comma, so leaving it empty still gives valid JSON.
        const std::string body = std::string("{") + c.dateTime + R"("msg":[)" + c.season + "]}";
        // A client that has read no reply holds the time 0, which the cases without a usable
        // "DateTime" count on: (0 - 100) % 300 = -100, so 200 + 100 = 300 s remain.
        exchange(Reply(200, body), [&] { newClient().requestConfigList(); });

        const auto& seasons = client().getConfigureMap();
        // Stops here when the season is missing, as at() would throw on the next line.
        ASSERT_EQ(seasons.count(c.rankingType), 1u);
        const DataConfigureList& read = seasons.at(c.rankingType);
        EXPECT_EQ(read.rankingType, c.rankingType);
        EXPECT_EQ(read.type, c.type);
        EXPECT_FLOAT_EQ(read.remainingSeconds, c.remaining);
        EXPECT_EQ(read.beginTime, c.beginTime);
        for (int mode = 101; mode <= 104; ++mode) {
            EXPECT_EQ(storedStart(mode), mode == c.rankingType ? c.startStored : 0) << mode;
        }
    }
}

// An entry that is no object is skipped without ending the list, and a member of the wrong type
// leaves its default, so one bad season does not spoil the rest.
TEST_F(DekaronHttpTest, AListIsReadSeasonBySeason) {
    const char* body = R"({"DateTime":1000,"msg":[
        {"RankingType":"101","UsingMusic":"3,5,7","Ranking":4,"Cycle":"300","Interval":"200"},
        "not a season",
        {"RankingType":"102","UsingMusic":17,"Ranking":"4"},
        {"RankingType":"101","UsingMusic":"9","Ranking":8}
    ]})";
    exchange(Reply(200, body), [&] { client().requestConfigList(); });

    EXPECT_EQ(client().getServerTime(), 1000);
    EXPECT_TRUE(logs_.logged("当前时间, 1000")) << logs_;
    const auto& seasons = client().getConfigureMap();
    // Four entries leave two seasons: one is a string, and two share the ranking type 101.
    ASSERT_EQ(seasons.size(), 2u);
    const DataConfigureList& hand = seasons.at(101);
    EXPECT_EQ(hand.musicList, std::vector<int>{9}) << "the later season replaced the first";
    EXPECT_EQ(hand.ranking, 8);
    // The first 101 season had a cycle of 300. The later one sent none, so 0 shows that seasons
    // are replaced whole and not merged.
    EXPECT_EQ(hand.cycle, 0);
    const DataConfigureList& zero = seasons.at(102);
    EXPECT_TRUE(zero.musicList.empty()) << "a number is no list";
    EXPECT_EQ(zero.ranking, 0) << "a text is no ranking";

    // The next list starts empty, and a reply without DateTime keeps the time.
    exchange(Reply(200, R"({"msg":[]})"), [&] { client().requestConfigList(); });
    EXPECT_TRUE(client().getConfigureMap().empty());
    EXPECT_EQ(client().getServerTime(), 1000);
}

// A piece without digits counts as 0, so "3," ends in a 0 and "," gives two, while an empty list
// gives nothing. In " 12x" the leading space is skipped and reading stops at the x.
TEST(DekaronExplain, AppendsEachPieceAsStrtolReadsIt) {
    struct Case {
        const char* list;
        std::vector<int> appended;
    };
    const Case cases[] = {
        {"3,5,7", {3, 5, 7}}, {"3,,7", {3, 0, 7}},          {"3,", {3, 0}}, {"", {}},
        {",", {0, 0}},        {" 12x,-4, +6", {12, -4, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // The 99 is there first to show that explain() appends and does not clear what the vector
        // holds.
        std::vector<int> numbers{99};
        explain(c.list, numbers);
        std::vector<int> expected{99};
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(numbers, expected);
    }
}

// MD5() returns the hex text and also fills the caller's buffer, which must have room for 16
// bytes. The first and last byte, 0x90 and 0x72, match the first and last two digits of the text,
// and bin2hex() gives the same text from the buffer.
TEST(DekaronHttpDigest, IsTheSharedMd5InHex) {
    unsigned char digest[16] = {};
    EXPECT_EQ(DekaronHttp::MD5("abc", 3, digest), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(digest[0], 0x90);
    EXPECT_EQ(digest[15], 0x72);
    EXPECT_EQ(DekaronHttp::bin2hex(digest, 16), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
