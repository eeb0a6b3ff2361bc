#pragma once

#include <rapidjson/document.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/platform/http_client.h"
#include "net/ServerRequest.h"

// One ranking season as the ranking server describes it.
struct DataConfigureList {
    int rankingType = 0;         // the challenge mode (101..103), the key of the season map
    float remainingSeconds = 0;  // left in the current open or closed part of the cycle
    int cycle = 0;               // cycle length, seconds
    int interval = 0;            // open part at the start of each cycle, seconds
    int beginTime = 0;           // as sent; read with a type and a cycle, the current cycle's start
    int ranking = 0;             // "Ranking" as sent
    std::vector<int> musicList;  // the song ids of "UsingMusic"
    // 0: no cycle. A type read with a positive cycle becomes 1 (open) or 2
    // (closed); without a positive cycle it stays as sent.
    int type = 0;
};

// Appends the numbers of a comma-separated list, each piece read the way
// strtol reads base 10 (an empty piece is 0): "3,,7" gives 3, 0, 7 and "3,"
// gives 3, 0. An empty text appends nothing.
void explain(const std::string& list, std::vector<int>& numbers);

// The client of the challenge modes' ranking server: the season list
// ("2001"), which also moves each challenge mode to its season's current
// cycle, joining a room ("2004"), reporting a score for the own ranking
// ("2005") and reporting name and portrait ("2006"). Every request is a
// signed POST to the ranking server's "/lumenward/RankingList.php" (the host
// as net::rankingServerHost() gives it when the client is built).
//
// Each request has a busy flag: while it is set the request is not sent
// again. A reply, a failed transfer or a missing response clears it; nothing
// is retried. Results stay until the next request of the same kind; a
// failure leaves them at -1 (the season map empty). Replies that arrive
// after release() are dropped. GL thread only; nothing in the game uses it.
class DekaronHttp : public eng::Ref {
  public:
    // The client; the first call builds it (with a plain new, outside the
    // autorelease pool) and keeps it until release().
    static DekaronHttp* getInstance();
    // Destroys the client if there is one; the next getInstance() builds a
    // new one. It hides Ref::release on purpose: the client's only reference
    // is the instance's.
    static void release();

    // The hex MD5 of `size` bytes of `data`, its 16 bytes left in `digest`.
    static std::string MD5(const void* data, int size, unsigned char* digest);
    // n bytes as 2n lowercase hex digits, high half first.
    static std::string bin2hex(const unsigned char* bytes, int n);

    // Empties the season map, also while busy; then asks for the seasons
    // with the player's three rooms, unless a list request is under way.
    void requestConfigList();
    // Joins a room of the mode `rankingType`; the room id is -1 until answered.
    void requestRoom(int rankingType);
    // Sets the own ranking to -1, also while busy; then reports `integral`
    // points of the current game type in the room of mode `roomMode`.
    void requestMySelfRanking(int roomMode, int integral);
    // Reports portrait `headType` and `name`; the result is -1 until answered.
    void requestName(int headType, const std::string& name);

    // The reply handlers; null stands for "no response came".
    void requestConfigListEvt(eng::HttpClient* client, const eng::HttpResponse* response);
    void requestRoomEvt(eng::HttpClient* client, const eng::HttpResponse* response);
    void requestMySelfRankingEvt(eng::HttpClient* client, const eng::HttpResponse* response);
    void requestNameEvt(eng::HttpClient* client, const eng::HttpResponse* response);
    // Reads the seasons of an array into the map, each replacing an earlier
    // one of its rankingType, with the server time held. A season with a type
    // moves its challenge mode (101..103) to the current cycle only while a
    // reply carrying an integer "DateTime" is being read.
    void readConfigList(const rapidjson::Value& msg);

    // The results, for those who check them.
    const std::map<int, DataConfigureList>& getConfigureMap() const { return configureMap_; }
    int getMySelfRanking() const { return mySelfRanking_; }
    int getServerTime() const { return serverTime_; }
    int getRoomID() const { return roomID_; }
    int getNameResult() const { return nameResult_; }
    bool isListBusy() const { return listBusy_; }
    bool isRankingBusy() const { return rankingBusy_; }
    bool isRoomBusy() const { return roomBusy_; }
    bool isNameBusy() const { return nameBusy_; }

  private:
    using Handler = void (DekaronHttp::*)(eng::HttpClient*, const eng::HttpResponse*);

    DekaronHttp();
    ~DekaronHttp() override = default;

    void send(const char* requestId, const std::string& body, Handler handler);
    void readSeason(const rapidjson::Value& element);

    std::map<int, DataConfigureList> configureMap_;
    bool listBusy_ = false;
    int mySelfRanking_ = 0;
    bool rankingBusy_ = false;
    int serverTime_ = 0;
    bool roomBusy_ = false;
    int roomID_ = 0;
    bool nameBusy_ = false;
    int nameResult_ = 0;

    std::string url_;
    // Whether the configuration reply being read carried an integer "DateTime".
    bool serverTimeCurrent_ = false;
    // Replies that arrive after the client was released are dropped.
    const net::ClientLifetime lifetime_ = net::makeClientLifetime();
};
