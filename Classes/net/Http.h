#pragma once

#include <string>
#include <vector>

#include "engine/base/ref.h"

// The game-server client: one object for the run, made by the first
// getInstance(). Of it the game uses the set-up and the list of
// rewarded-video networks that the result screens offer; no request is sent.
//
// The set-up fills the list with the three built-in networks and, on the
// first set-up of a day of the year other than the stored "yDay", restarts
// the cross-promotion picture counter ("curImgId" -1) and stores that day.
// Days are those of DataManager::getCurSystemTime() (local time, 0 = 1
// January); only the day number is compared, not the year. GL thread only.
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

    static constexpr const char* kDayKey = "yDay";
    static constexpr const char* kPictureKey = "curImgId";

    // The client; the first call builds it (with a plain new, outside the
    // autorelease pool) and keeps it until release().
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

  private:
    Http();
    ~Http() override = default;

    // Restarts the picture counter when the stored day is not today.
    static void restartPictureCounterOnNewDay();

    bool runOver_ = false;
    std::vector<tagAwardVedio> awardVedioList_;
};
