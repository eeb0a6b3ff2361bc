#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/platform/http_client.h"
#include "net/ServerRequest.h"

// The game-server client: one object for the run, made by the first
// getInstance(). Of it the game uses the set-up and the list of
// rewarded-video networks that the result screens offer; no screen sends any
// of its requests.
//
// The set-up fills the list with the three built-in networks and, on the
// first set-up of a day of the year other than the stored "yDay", restarts
// the cross-promotion picture counter ("curImgId" -1) and stores that day.
// Days are those of DataManager::getCurSystemTime() (local time, 0 = 1
// January); only the day number is compared, not the year.
//
// Requests: the app list ("1001") and the video list ("1005") go to the
// current URL, the game server's at first; a picture download ("1000") goes
// to the link its app-list entry gives. Each reply is read as the answer to
// the request it belongs to. An unusable app-list or video-list reply is sent
// again under one retry counter shared by both: at most 20 re-sends, the app
// list moving the current URL to the fallback host for the rest of the run
// from its eleventh; once the counter is spent, an unusable video list adds
// the fallback networks instead. A reply that arrives after the client was
// released is dropped. GL thread only.
class Http : public eng::Ref {
  public:
    // One rewarded-video network. The priorities are decimal texts, one for
    // devices in Chinese and one for every other language; the network is
    // offered only where its priority reads above 0.
    struct tagAwardVedio {
        std::string id;
        std::string name;  // "ChartBoost", "Vungle" or "UnityAds"
        std::string cn;
        std::string en;
    };

    // One cross-promotion entry of the app list, each field the reply's
    // member of the same name (empty when absent or not a text).
    struct tagMsgContent {
        std::string id;
        std::string imgName;  // the picture's path on the server; see getName
        std::string clickTimes;
        std::string appName;  // the promoted app's package name
        std::string priority;
        std::string link_android;
        std::string link_ios;
        std::string downFileLink;  // where the picture is downloaded, without query
    };

    static constexpr const char* kDayKey = "yDay";
    static constexpr const char* kPictureKey = "curImgId";

    // The client; the first call builds it (with a plain new, outside the
    // autorelease pool) and keeps it until release(). It reads its URLs from
    // net::gameServerHost() and net::gameServerFallbackHost() then.
    static Http* getInstance();
    // Destroys the client if there is one; the next getInstance() builds a
    // new one, the day test included. It hides Ref::release on purpose: the
    // client's only reference is the instance's.
    static void release();

    virtual bool getRunOver() const { return runOver_; }
    virtual void setRunOver(bool runOver) { runOver_ = runOver; }

    // The networks in priority-list order: the built-in three, then any the
    // server's video list adds. The reference lives as long as the client;
    // whoever walks the list while it may change walks a copy.
    std::vector<tagAwardVedio>& getAwardVedioList() { return awardVedioList_; }

    // The MD5 of `size` bytes into the caller's 16-byte `digest`, in hex.
    static std::string MD5(const void* data, int size, unsigned char* digest);
    // `n` bytes as 2n lowercase hex digits, high half first.
    static std::string bin2hex(const unsigned char* bytes, int n);

    // Sends the app list request ("1001") to the current URL; every call sends.
    void GetAppList();
    // Sends the video list request ("1005") to the current URL unless the list
    // is loaded or a request for it is under way.
    void GetAwardVedioList();
    // Downloads `fileName` for the picture chosen last, from its entry's
    // downFileLink (a GET, "1000"). Refused and logged, nothing sent, when the
    // name is not a bare file name or the link is not http or https. Asserts
    // that an app list chose a picture.
    void getFile(const std::string& fileName);

    // The reply handlers; null stands for no response at all. The app-list
    // and video-list handler tells its request by the response's tag.
    void resolveHttpResult(eng::HttpClient* client, const eng::HttpResponse* response);
    // Saves a download of over 1023 bytes under `fileName`; a shorter body is
    // the server's error text and is logged. Failures are logged, never retried.
    void onDownFileCompleted(eng::HttpClient* client, const eng::HttpResponse* response,
                             const std::string& fileName);

    // Appends the app list's entries ("msg") to the promotion list, resets the
    // retry counter and chooses the next picture: "curImgId" + 1 modulo the
    // list's length, once more when that is this game's own app. A picture
    // not yet in the writable path is downloaded and "curImgId" left one
    // lower, so that the next choice comes back to it.
    void showPush(const rapidjson::Value& msg);
    // Appends the video list's networks ("msg") after those the list holds.
    void getAwardVedioList_callback(const rapidjson::Value& msg);

    // The local file name of a server picture: the part after the first "/"
    // at index 2 or later (the whole text without one) up to its first ".",
    // then "_cn" on a Chinese device or "_en", then "." and the rest when
    // there was a ".". "img/star.png" gives "star_en.png", "a/b.png"
    // "a/b_en.png", which the lookup then refuses.
    std::string getName(std::string imgName);
    // Writes `data` as the writable path's file `name`, replacing it. False,
    // logged, when the name is not a bare file name or the file is not written.
    bool SaveFile(const std::string& name, const std::string& data);

  private:
    Http();
    ~Http() override = default;

    // Restarts the picture counter when the stored day is not today.
    static void restartPictureCounterOnNewDay();

    // Posts `form` to the current URL, the reply to resolveHttpResult.
    void post(const char* requestId, const std::string& form);
    // Sends an unusable reply's request again while the counter allows.
    void retryUnusable(const std::string& requestId);
    // The stored "curImgId" + 1, stored; a stored value out of range starts over.
    int advancePictureCounter();
    // Downloads the chosen picture when the writable path lacks it, with
    // "curImgId" set back to `counter` - 1.
    void downloadUnlessSaved(int counter);

    std::vector<tagMsgContent> promotionList_;
    const std::string phoneModel_ = "12345";
    std::string packageName_;
    int retryCount_ = 0;
    // Index into promotionList_ of the picture chosen last, -1 before any.
    int pictureIndex_ = -1;
    bool runOver_ = false;
    std::vector<tagAwardVedio> awardVedioList_;
    bool videoListLoaded_ = false;
    bool videoListBusy_ = false;
    std::string currentUrl_;
    std::string fallbackUrl_;
    // Replies that arrive after the client was released are dropped.
    const net::ClientLifetime lifetime_ = net::makeClientLifetime();
};
