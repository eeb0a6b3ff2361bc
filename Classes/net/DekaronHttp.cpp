/*
 * Talks to a ranking server through one shared client, with a request method and a reply handler
 * for each kind of request. A request method sets its busy flag, builds a signed body and passes
 * it to send, which posts it and routes the answer to the matching handler. The handlers share
 * readUsableReply for the common checks, write results into members for callers to poll, and clear
 * the flag last whatever the outcome. Season replies go further: readSeason works out the current
 * cycle from the server time and may move a challenge mode in DekaronDataManager.
 */
#include "net/DekaronHttp.h"

#include <utility>

#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "engine/base/log.h"
#include "net/Md5.h"
#include "net/ServerRequest.h"
#include "net/ServerSettings.h"

namespace {

// Holds the client's only reference; null means that none is built yet or that it was released.
DekaronHttp* g_instance = nullptr;

constexpr const char* kPath = "/lumenward/RankingList.php";
constexpr const char* kConfigListId = "2001";
constexpr const char* kRoomId = "2004";
constexpr const char* kMySelfRankingId = "2005";
constexpr const char* kNameId = "2006";

constexpr int kHandSpeed = static_cast<int>(GameType::HandSpeed);
constexpr int kZeroError = static_cast<int>(GameType::ZeroError);
constexpr int kStarChallenge = static_cast<int>(GameType::StarChallenge);

// Guards the update of DekaronDataManager in readSeason: a season of another ranking type is still
// kept in the map but moves no mode.
bool isChallengeMode(int rankingType) {
    return rankingType == kHandSpeed || rankingType == kZeroError || rankingType == kStarChallenge;
}

// The shared reply steps: the body taken and logged, then the envelope.
// False when the reply is missing, failed or unusable.
bool readUsableReply(const eng::HttpResponse* response, rapidjson::Document& reply) {
    std::string body;
    if (!net::takeReplyBody(response, body))
        return false;
    // Logged before the envelope is read, so that a body which fails to parse still shows up in
    // the log.
    net::logReplyBody(body);
    return net::readEnvelope(body, reply);
}

// A member that only a JSON integer sets; other kinds leave `value` as it is.
void readInteger(const rapidjson::Value& object, const char* name, int& value) {
    const auto member = object.FindMember(name);
    // IsInt also rejects whole numbers outside the 32-bit range, so these leave the value as it
    // was too.
    if (member != object.MemberEnd() && member->value.IsInt())
        value = member->value.GetInt();
}

// The player's id, sent as "UID".
std::string playerId() {
    return DataManager::getInstance()->getIdentifyByDevice();
}

std::string roomOf(int mode) {
    return DekaronDataManager::getInstance()->getRoomNumberWithID(mode);
}

}  // namespace

void explain(const std::string& list, std::vector<int>& numbers) {
    if (list.empty())
        return;
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        // For the last piece comma is npos, and npos - start is a huge count that substr cuts down
        // to the end of the text. Numbers are appended, so whatever the vector already held stays
        // in front.
        numbers.push_back(net::decimalOf(list.substr(start, comma - start)));
        if (comma == std::string::npos)
            return;
        // After a trailing comma start equals the length of the text, which substr accepts and
        // answers with an empty piece; that is where the final 0 of "3," comes from.
        start = comma + 1;
    }
}

DekaronHttp* DekaronHttp::getInstance() {
    if (g_instance == nullptr)
        g_instance = new DekaronHttp();
    return g_instance;
}

void DekaronHttp::release() {
    if (g_instance == nullptr)
        return;
    DekaronHttp* client = g_instance;
    // Cleared before the reference is dropped, so the global never points at a client that is
    // being destroyed.
    g_instance = nullptr;
    // The qualified name is needed: a plain release() would find this static function again,
    // return at its null check and leave the client alive.
    client->Ref::release();
}

// The address is put together once, so a later change of the host takes effect only after
// release() and a new getInstance().
DekaronHttp::DekaronHttp()
    : url_(net::rankingServerHost() + kPath) {}

std::string DekaronHttp::MD5(const void* data, int size, unsigned char* digest) {
    return net::md5Hex(data, size, digest);
}

std::string DekaronHttp::bin2hex(const unsigned char* bytes, int n) {
    return net::bin2hex(bytes, n);
}

// All requests go to the same address and differ by id and body. The lambda holds a bare this, so
// it relies on lifetime_ to keep late replies from reaching a destroyed client.
void DekaronHttp::send(const char* requestId, const std::string& body, Handler handler) {
    net::sendRequest(lifetime_, url_, eng::HttpRequest::Method::Post, requestId, body,
                     [this, handler](const eng::HttpResponse* response) {
                         (this->*handler)(&eng::HttpClient::instance(), response);
                     });
}

void DekaronHttp::requestConfigList() {
    configureMap_.clear();
    if (listBusy_)
        return;
    // Set before sending, so that a handler which ran during send would have its clearing of the
    // flag last.
    listBusy_ = true;
    const std::string body = net::requestFields(kConfigListId)
                                 .add("RoomID1", roomOf(kHandSpeed))
                                 .add("RoomID2", roomOf(kZeroError))
                                 .add("RoomID3", roomOf(kStarChallenge))
                                 .add("UID", playerId())
                                 .sign(kConfigListId)
                                 .text();
    send(kConfigListId, body, &DekaronHttp::requestConfigListEvt);
}

void DekaronHttp::requestConfigListEvt(eng::HttpClient*, const eng::HttpResponse* response) {
    rapidjson::Document reply;
    if (readUsableReply(response, reply) && reply.HasMember("msg")) {
        const auto dateTime = reply.FindMember("DateTime");
        // True only while this reply's seasons are read. Without an integer "DateTime" the
        // previous serverTime_ stays, 0 if there was none, and the seasons are still worked out
        // from it.
        serverTimeCurrent_ = dateTime != reply.MemberEnd() && dateTime->value.IsInt();
        if (serverTimeCurrent_)
            serverTime_ = dateTime->value.GetInt();
        eng::log("当前时间, %d", serverTime_);
        const rapidjson::Value& msg = reply["msg"];
        if (msg.IsArray())
            readConfigList(msg);
        // Reset so that a later direct call of readConfigList does not move the challenge modes
        // with an old time.
        serverTimeCurrent_ = false;
    }
    // Outside the condition on purpose: a failed or unusable reply must free the flag too, or no
    // further list could be requested.
    listBusy_ = false;
}

void DekaronHttp::readConfigList(const rapidjson::Value& msg) {
    // Checked again although the reply handler has done so, because this method is public and
    // GetArray requires an array.
    if (!msg.IsArray())
        return;
    for (const rapidjson::Value& element : msg.GetArray())
        readSeason(element);
}

void DekaronHttp::readSeason(const rapidjson::Value& element) {
    if (!element.IsObject()) {
        // A bad element is skipped on its own; the seasons after it are still read.
        eng::log("ranking season skipped: not an object");
        return;
    }
    DataConfigureList season;
    net::readIntOrText(element, "RankingType", season.rankingType);
    net::readIntOrText(element, "BeginDateTime", season.beginTime);
    net::readIntOrText(element, "Cycle", season.cycle);
    net::readIntOrText(element, "Interval", season.interval);
    net::readIntOrText(element, "Type", season.type);
    explain(net::textMember(element, "UsingMusic"), season.musicList);
    // Only a JSON integer counts here, so a ranking sent as text leaves the default 0.
    readInteger(element, "Ranking", season.ranking);

    // This branch also keeps a cycle of 0 away from the remainder below, where it would be a
    // division by zero.
    if (season.type != 0 && season.cycle <= 0) {
        // Without a cycle there is no current cycle to find; kept as sent.
        eng::log("ranking season %d: type %d without a cycle (%d)", season.rankingType, season.type,
                 season.cycle);
    } else if (season.type != 0) {
        // 64-bit, so that a far-off begin time cannot overflow the difference.
        // Truncating remainder: r takes the sign of the difference.
        const long long r = (static_cast<long long>(serverTime_) - season.beginTime) % season.cycle;
        // Moves the begin time to the start of the current cycle. With server time 1000, begin 100
        // and cycle 400, the difference is 900, r is 100 and the new begin time is 900.
        season.beginTime = static_cast<int>(serverTime_ - r);
        // Continuing with an interval of 150: r = 100 lies in the open part, so 150 - 100 = 50
        // seconds remain and the type is 1. At server time 1200 r is 300, so the season is closed
        // with 400 - 300 = 100 seconds until the next cycle. An r equal to the interval still
        // counts as open, with 0 seconds left.
        if (season.interval >= r) {
            season.remainingSeconds = static_cast<float>(season.interval - r);
            season.type = 1;
        } else {
            season.remainingSeconds = static_cast<float>(season.cycle - r);
            season.type = 2;
        }
        eng::log("======current time=======%d=====", serverTime_);
        eng::log("======start time=========%d=====", season.beginTime);
        eng::log("======circle time========%d=====", season.cycle);
        // A held time from an earlier list must not move a mode.
        if (serverTimeCurrent_ && isChallengeMode(season.rankingType))
            DekaronDataManager::getInstance()->updateDekaronData(season.rankingType,
                                                                 season.beginTime);
    }
    // std::move is only a cast, so rankingType is still intact when it is read as the key; the
    // contents move in the assignment itself.
    configureMap_[season.rankingType] = std::move(season);
}

void DekaronHttp::requestRoom(int rankingType) {
    if (roomBusy_)
        return;
    roomBusy_ = true;
    // Reset only once the request is really going out, so a call made while busy changes nothing.
    roomID_ = -1;
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    const std::string body = net::requestFields(kRoomId)
                                 .add("UID", playerId())
                                 .add("HeadType", dekaron->getHeadImageIDString())
                                 .add("Name", dekaron->getUserName())
                                 .add("RankingType", rankingType)
                                 .sign(kRoomId)
                                 .text();
    eng::log("%s", body.c_str());
    send(kRoomId, body, &DekaronHttp::requestRoomEvt);
}

void DekaronHttp::requestRoomEvt(eng::HttpClient*, const eng::HttpResponse* response) {
    rapidjson::Document reply;
    if (readUsableReply(response, reply)) {
        // Read into a local first, so roomID_ changes only when a room id was found and otherwise
        // keeps the -1 set by the request.
        int room = -1;
        if (net::readIntOrText(reply, "RoomID", room))
            roomID_ = room;
    }
    roomBusy_ = false;
}

// "RankingType" is the current game type, while roomMode only selects the room id. The two match
// only when the caller passes the mode that is being played.
void DekaronHttp::requestMySelfRanking(int roomMode, int integral) {
    mySelfRanking_ = -1;
    if (rankingBusy_)
        return;
    rankingBusy_ = true;
    const std::string body =
        net::requestFields(kMySelfRankingId)
            .add("RankingType", DekaronDataManager::getInstance()->getGameTypeString())
            .add("RoomID", roomOf(roomMode))
            .add("UID", playerId())
            .add("Integral", integral)
            .sign(kMySelfRankingId)
            .text();
    eng::log("%s", body.c_str());
    send(kMySelfRankingId, body, &DekaronHttp::requestMySelfRankingEvt);
}

void DekaronHttp::requestMySelfRankingEvt(eng::HttpClient*, const eng::HttpResponse* response) {
    rapidjson::Document reply;
    // A usable reply without an integer "Ranking" leaves -1, so callers cannot tell it from a
    // failed request.
    if (readUsableReply(response, reply))
        readInteger(reply, "Ranking", mySelfRanking_);
    rankingBusy_ = false;
}

// Portrait and name come from the caller, unlike in requestRoom, which reads the stored ones. The
// rooms of all three challenge modes go along in the same request.
void DekaronHttp::requestName(int headType, const std::string& name) {
    if (nameBusy_)
        return;
    nameBusy_ = true;
    nameResult_ = -1;
    const std::string body = net::requestFields(kNameId)
                                 .add("UID", playerId())
                                 .add("HeadType", headType)
                                 .add("Name", name)
                                 .add("RoomID1", roomOf(kHandSpeed))
                                 .add("RoomID2", roomOf(kZeroError))
                                 .add("RoomID3", roomOf(kStarChallenge))
                                 .sign(kNameId)
                                 .text();
    eng::log("%s", body.c_str());
    send(kNameId, body, &DekaronHttp::requestNameEvt);
}

void DekaronHttp::requestNameEvt(eng::HttpClient*, const eng::HttpResponse* response) {
    rapidjson::Document reply;
    // No member of the reply is read: 0 means only that the reply passed the shared checks.
    if (readUsableReply(response, reply))
        nameResult_ = 0;
    nameBusy_ = false;
}
