#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Base/BasePage.h"
#include "engine/base/geometry.h"
#include "engine/scene/node.h"
#include "engine/ui/page_view.h"
#include "engine/ui/widget.h"

namespace eng::ui {
class Layout;
}

// The limited packages at the top of the shop: one page per package the
// data layer lists (DataManager::updateLimitPackageID), its contents, its
// price on a buy button and the time left in its period. The shop adds it at
// the window's origin; its pieces are placed in window coordinates, the page
// view hanging from y = window height - kTop.
//
// Three pages are kept, the current package in the middle and its two
// neighbours outside, and recycled on each turn, so the carousel turns
// endlessly both ways. It turns by itself every kAutoTurnSeconds unless a
// finger rests on it. Every second it counts the pages' periods down and,
// when one is over, rotates the package's slot (getNextLimitPackageIDWithID)
// and refreshes every page that showed it.
//
// A buy button asks the store for its package (BridgeAd::sendRequestProducts)
// and only then puts up the shop's store blocker; the data layer credits the
// package and counts the purchase against its limit when the store reports
// it. A package with a limit kills the pressed button at once: it comes back
// only when its page is built again.
//
// With fewer than two packages the page view stays empty: no title, dots or
// schedules. The schedules stop with the node.
class LimitPackageCarousel : public eng::Node, public BasePage {
  public:
    // Of the page's panel, a child of the page.
    static constexpr int TAG_PANEL = 801;
    // Children of the panel.
    static constexpr int TAG_HEADLINE_ICON = 101;
    static constexpr int TAG_SECOND_ICON = 102;
    static constexpr int TAG_BADGE = 109;
    static constexpr int TAG_HEADLINE_AMOUNT = 401;
    static constexpr int TAG_SECOND_AMOUNT = 402;
    static constexpr int TAG_ITEM1_COUNT = 403;
    static constexpr int TAG_ITEM2_COUNT = 404;
    static constexpr int TAG_ITEM3_COUNT = 405;
    static constexpr int TAG_COUNTDOWN = 406;
    static constexpr int TAG_BUY_BUTTON = 701;

    static constexpr float kTop = 100;      // the shop's tabs above
    static constexpr float kHeight = 346;   // at the design width
    static constexpr float kAutoTurnSeconds = 5;
    static constexpr int kTitleText = 178;

    // Null (after deleting it) when init fails.
    static LimitPackageCarousel* create(const eng::Size& winSize);
    bool init(const eng::Size& winSize);

    // --- building ---
    void createLimitPackgage();
    // A new page for the package at `index` of the package ids.
    eng::ui::Layout* createPageViewUnit(int index);

    // --- turning ---
    void onPageViewEvent(eng::Ref* sender, eng::ui::PageView::EventType type) override;
    void onAutoPlayingPageView(float dt);
    // The watcher over the carousel: a finger down pauses the auto-turn, its
    // end restarts the full period.
    void onSwallowEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    // --- countdown and rotation ---
    void updateTime(float dt);
    void updateLimitPackageTime();
    // Shows package `packageId` on an existing page.
    void updateLimitPackageData(eng::ui::Layout* page, int packageId);

    void onBuyLimitPackageEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type,
                              int packageId);

    // "%02d:%02d:%02d" of hours, minutes and seconds.
    static std::string countdownText(int64_t seconds);

    eng::ui::PageView* getPageView() const { return pageView_; }
    eng::ui::Layout* getTouchWatcher() const { return touchWatcher_; }
    const std::vector<int>& getPackageIds() const { return packageIds_; }
    int getCurrentPackage() const { return currentPackage_; }
    bool isAutoTurnPaused() const { return autoTurnPaused_; }
    // The index into the package ids of page 0, 1 or 2.
    int packageIndexOfPage(int page) const;

  private:
    // left(n): the package's period end minus now, in seconds.
    static int64_t timeLeft(int packageId);
    int wrapped(int index) const;
    void scheduleAutoTurn();
    void bindBuyButton(eng::Node* panel, int packageId);

    eng::Size winSize_;
    float scale_ = 1;
    eng::ui::PageView* pageView_ = nullptr;  // a child
    eng::ui::Layout* touchWatcher_ = nullptr;  // a child, null with fewer than two packages
    std::vector<int> packageIds_;
    int currentPackage_ = 0;
    bool autoTurnPaused_ = false;
};
