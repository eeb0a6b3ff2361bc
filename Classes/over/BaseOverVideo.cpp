// The rewarded video a reminder row offers: the network's choice, the play
// with the director paused and the screen closed to touches, and the gold
// once the video was watched.
#include <cstdlib>
#include <string>
#include <vector>

#include "Base/TouchBlocker.h"
#include "BridgeAd.h"
#include "GlobalSchedule.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/platform/analytics.h"
#include "engine/scene/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "net/Http.h"
#include "over/BaseOver.h"

namespace {

// Over every window the screen may open.
constexpr int kVideoBlockerZOrder = 30000;

}  // namespace

bool BaseOver::playVedio(int row) {
    if ((row != 1 && row != 2) || vedioRow_ != 0)
        return false;
    vedioKey_ = getVedioKey();
    if (vedioKey_.empty())
        return false;
    vedioRow_ = row;
    return true;
}

std::string BaseOver::getVedioKey() const {
    // A copy: the client may grow its list while we walk it.
    const std::vector<Http::tagAwardVedio> networks = Http::getInstance()->getAwardVedioList();
    if (networks.empty()) {
        eng::log("未从服务器得到广告优先级。");
        return {};
    }
    const bool chinese = DataManager::getInstance()->isChinese();
    for (const Http::tagAwardVedio& network : networks) {
        const int priority = std::atoi((chinese ? network.cn : network.en).c_str());
        if (priority >= 1 && isGetVedio(network.name))
            return network.name;
    }
    return {};
}

bool BaseOver::isGetVedio(const std::string& network) {
    if (network == kVungle)
        return BridgeAd::getVungle();
    if (network == kUnityAds)
        return BridgeAd::getUnityAdsStatues();
    return false;
}

void BaseOver::onVideoTapped() {
    MusicManager::getInstance()->playButton();
    eng::log("========播放视频%s===========", vedioKey_.c_str());
    if (!isGetVedio(vedioKey_)) {
        eng::log("BaseOver: the %s video is no longer ready; nothing plays", vedioKey_.c_str());
        return;
    }
    // One video, one payment: nothing on the screen answers until it has ended.
    addChild(createTouchBlocker(winSize_), kVideoBlockerZOrder, TAG_VIDEO_BLOCKER);
    if (!playVedio(vedioKey_)) {
        removeChildByTag(TAG_VIDEO_BLOCKER);
        return;
    }
    schedule([this](float dt) { updateCheckVedio(dt); }, kVideoCheckInterval, "checkVedio");
}

bool BaseOver::playVedio(const std::string& network) {
    eng::Director* director = eng::Director::getInstance();
    DataManager* data = DataManager::getInstance();
    director->pause();
    data->setPlayingVedio(true);
    if (network == kVungle) {
        BridgeAd::showVungle();
        return true;
    }
    if (network == kUnityAds) {
        BridgeAd::showUnityAds();
        return true;
    }
    data->setPlayingVedio(false);
    director->resume();
    return false;
}

void BaseOver::updateCheckVedio(float) {
    if (DataManager::getInstance()->isPlayingVedio())
        return;
    unschedule("checkVedio");
    removeChildByTag(TAG_VIDEO_BLOCKER);
    if (!GlobalSchedule::getInstance()->isVideoRewardDue()) {
        // Given up before its end: nothing is paid and the offer stands.
        eng::log("BaseOver: the video was not watched to its end; nothing is paid");
        return;
    }
    payVideo();
}

void BaseOver::payVideo() {
    const int row = vedioRow_;
    ReminderRow* paying = rowAt(row);
    if (paying == nullptr)
        return;
    showRowDone(row, JsonManager::getInstance()->getTextString(kTextVideoPaid));
    const int gold = JsonManager::getInstance()->getInitValueWithID(kVideoGoldInit);
    DataManager::getInstance()->addJewel(gold);
    eng::Analytics::instance().currencyReward(gold, kVideoReason);
    // The row keeps its text: no second offer on this screen.
    MusicManager::getInstance()->playVedioMusic();
    eng::ParticleSystem* burst = eng::ParticleSystem::create(kVideoBurstFile);
    if (burst == nullptr)
        return;  // logged by the loader
    const eng::Node* anchor = style_ == STYLE_CLASSIC ? static_cast<eng::Node*>(paying->text)
                                                      : static_cast<eng::Node*>(paying->panel);
    eng::Vec2 place =
        convertToNodeSpace(anchor->getParent()->convertToWorldSpace(anchor->getPosition()));
    if (style_ == STYLE_CLASSIC)
        place.x = winSize_.width / 2;
    burst->setPosition(place);
    burst->setPositionType(eng::ParticleSystem::PositionType::kGrouped);
    burst->setAutoRemoveOnFinish(true);
    addChild(burst, kVideoBlockerZOrder, TAG_VIDEO_BURST);
}
