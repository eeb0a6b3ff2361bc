/*
 * Builds a window over the paused game and routes its three buttons to resuming, restarting or
 * leaving. init lays a touch-taking backdrop under a layout chosen by interface style, then binds
 * each button, by tag, to a member function. Restarting passes two gates in order, the challenge's
 * entry and then the player's hearts, before a new play screen is entered. A refused entry and the
 * back button share one path to the song list, while a lack of hearts keeps this window open under
 * the shop.
 */
#include "game/PauseLayer.h"

#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/MusicManager.h"
#include "data/PlayerTypes.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/texture_cache.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout/layout_reader.h"
#include "engine/ui/widget.h"
#include "game/MainGame.h"
#include "meta/ShopHp.h"
#include "select/ClassicGameStart.h"
#include "select/SelectScene.h"

namespace {

const char* const kClassicLayout = "ui_file/CGame_Stop_Win.csb";
const char* const kFineLayout = "ui_file/Game_Stop_Win.csb";
constexpr uint8_t kBackdropOpacity = 150;

// Whether the challenge's entry would let the player in now: the mode's
// period is open and, for ZeroError, the song has attempts left, for
// HandSpeed a free play is left. Classic games are always admitted.
bool entryAdmitsGame() {
    DekaronDataManager* challenges = DekaronDataManager::getInstance();
    const GameType type = challenges->getGameType();
    if (type == GameType::Classic)
        return true;
    // The period is tested before the attempts, so a challenge whose period has ended refuses the
    // game even with attempts left.
    if (challenges->isEndActiveWithID(static_cast<int>(type)))
        return false;
    // ZeroError attempts are counted per song, hence the lookup by the current index; the
    // HandSpeed count below takes no song.
    if (type == GameType::ZeroError)
        return challenges->getNumberWithID(challenges->getIdx()) > 0;
    if (type == GameType::HandSpeed)
        return challenges->getNumberHandSpeed() > 0;
    // A type that reaches this point, such as StarChallenge, has no attempts to count and needs
    // only the open period.
    return true;
}

}  // namespace

PauseLayer* PauseLayer::create() {
    return eng::createAutoreleased<PauseLayer>([](PauseLayer& layer) { return layer.init(); });
}

bool PauseLayer::init() {
    if (!eng::Layer::init())
        return false;
    winSize_ = eng::Director::getInstance()->getWinSize();

    eng::ui::Layout* backdrop = eng::ui::Layout::create();
    backdrop->setContentSize(winSize_);
    backdrop->setBackgroundColorType(eng::ui::Layout::BackgroundColorType::Solid);
    backdrop->setBackgroundColor(eng::Color3B(0, 0, 0));
    backdrop->setBackgroundColorOpacity(kBackdropOpacity);
    // Without this, touches beside the buttons could reach the play field that the window covers.
    backdrop->setTouchEnabled(true);
    // The negative z-order keeps the backdrop behind the layout, which is added later at the
    // default order.
    addChild(backdrop, -1);

    const bool classic = DataManager::getInstance()->getStyle() == STYLE_CLASSIC;
    const char* layout = classic ? kClassicLayout : kFineLayout;
    eng::Node* root = eng::ui::LayoutReader::createNode(layout);
    if (root == nullptr)
        return true;  // the reader logged the path; the backdrop still holds the game
    root->setPosition(eng::Vec2(winSize_.width / 2, winSize_.height / 2 + 50));
    addChild(root);

    const struct {
        int tag;
        void (PauseLayer::*handler)();
    } buttons[] = {
        {TAG_RESUME, &PauseLayer::onResume},
        {TAG_RESTART, &PauseLayer::onRestart},
        {TAG_BACK, &PauseLayer::onBack},
    };
    for (const auto& button : buttons) {
        // The cast gives null both for a tag that is absent and for a child that is no widget, so
        // one test covers both and the other buttons are still bound.
        auto* widget = dynamic_cast<eng::ui::Widget*>(root->getChildByTag(button.tag));
        if (widget == nullptr) {
            eng::log("PauseLayer: layout %s has no button %d", layout, button.tag);
            continue;
        }
        // Copied out of the table because the listener outlives both the loop and the local array;
        // capturing the reference would leave it dangling.
        const auto handler = button.handler;
        widget->addClickEventListener([this, handler](eng::Ref*) { (this->*handler)(); });
    }
    return true;
}

void PauseLayer::cleanData() {
    eng::TextureCache::instance().removeTextureForKey("CloseSelected.png");
}

// The parent is asked for and resumed while the window is still attached, because after the
// removal getParent() no longer leads to the game. Under a parent that is no MainGame, the window
// just closes.
void PauseLayer::onResume() {
    MusicManager::getInstance()->playButton();
    if (auto* game = dynamic_cast<MainGame*>(getParent()))
        game->resumeGame();
    cleanData();
    // Kept as the last step: the parent's hold on this window ends here, so no member should be
    // touched afterwards.
    removeFromParentAndCleanup(true);
}

void PauseLayer::onRestart() {
    MusicManager::getInstance()->playButton();
    cleanData();
    // Checked before the hearts, so a player whose challenge no longer admits a game is sent to
    // the song list and not offered the shop first.
    if (!entryAdmitsGame()) {
        backToSongList();
        return;
    }
    if (!ClassicGameStart::hasHeartsForGame()) {
        // Over the paused game, whose backdrop already dims the field.
        if (ShopHp* shop = ClassicGameStart::openHeartShop(this))
            shop->removeLayoutColor();
        // The window stays open with its buttons bound, so restart can be pressed again once
        // hearts have been bought; both gates are then passed anew.
        return;
    }
    // The song is not parsed again: the new play screen replays the rows held.
    ClassicGameStart::enterPlayScreen();
}

void PauseLayer::onBack() {
    MusicManager::getInstance()->playButton();
    cleanData();
    backToSongList();
}

// The song list is obtained before anything is replaced. If that fails, the paused game and this
// window stay on screen and the player can still choose another button.
void PauseLayer::backToSongList() {
    SceneManager* scenes = SceneManager::getInstance();
    eng::Scene* songList = scenes->getScene(SceneManager::SCENE_SELECT, true);
    if (songList == nullptr) {
        eng::log("PauseLayer: the song list could not be built");
        return;
    }
    eng::Director::getInstance()->replaceScene(songList);
    // The tab is selected on the layer the scene manager now reports as current; when that is no
    // SelectScene, the list keeps whatever tab it starts with.
    if (auto* select = dynamic_cast<SelectScene*>(scenes->getCurSceneLayer()))
        select->selectLayer(scenes->getSelectSceneType());
}
