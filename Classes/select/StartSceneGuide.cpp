// The newcomer's choice of interface style, over the title screen.
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/PlayerTypes.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/transition.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout/layout_reader.h"
#include "engine/ui/text.h"
#include "select/StartScene.h"

namespace {

// Out of 255, so the title stays faintly visible through the black cover.
constexpr uint8_t kCoverOpacity = 220;
constexpr int kTitleTextId = 176;
constexpr int kHintTextId = 177;

void showText(eng::Node* root, int tag, int textId) {
    // A missing label is only logged, and the style buttons are still set up.
    if (auto* text = dynamic_cast<eng::ui::Text*>(root->getChildByTag(tag))) {
        text->setString(JsonManager::getInstance()->getTextString(textId));
    } else {
        eng::log("StartScene: the style choice has no text %d", tag);
    }
}

}  // namespace

void StartScene::createNewbieGuide() {
    eng::ui::Layout* cover = eng::ui::Layout::create();
    cover->setContentSize(winSize_);
    // Takes the touches that would otherwise reach the start and task buttons underneath.
    cover->setTouchEnabled(true);
    cover->setBackgroundColorType(eng::ui::Layout::BackgroundColorType::Solid);
    cover->setBackgroundColor(eng::Color3B::black());
    cover->setBackgroundColorOpacity(kCoverOpacity);
    addChild(cover);

    eng::Node* guide = eng::ui::LayoutReader::createNode(kGuideLayoutFile);
    if (guide == nullptr) {
        return;  // logged by the reader; the cover still holds the screen
    }
    guide->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // The guide is a child of the cover, which has the window's size, so half the window is the
    // cover's centre too.
    guide->setPosition(eng::Vec2(winSize_.width / 2, winSize_.height / 2));
    cover->addChild(guide);
    showText(guide, TAG_GUIDE_TITLE, kTitleTextId);
    showText(guide, TAG_GUIDE_HINT, kHintTextId);

    struct Choice {
        int tag;
        int style;
        const char* chineseTitle;
    };
    const Choice choices[] = {{TAG_GUIDE_CLASSIC, STYLE_CLASSIC, "经典"},
                              {TAG_GUIDE_FINE, STYLE_FINE, "精美"}};
    for (const Choice& choice : choices) {
        auto* button = dynamic_cast<eng::ui::Button*>(guide->getChildByTag(choice.tag));
        if (button == nullptr) {
            eng::log("StartScene: the style choice has no button %d", choice.tag);
            continue;
        }
        // In other languages the button keeps the title it has from the layout.
        if (DataManager::getInstance()->isChinese()) {
            button->setTitleText(choice.chineseTitle);
        }
        // Copied because the listener outlives the loop and the local array.
        const int style = choice.style;
        button->addClickEventListener([this, style](eng::Ref*) { chooseStyle(style); });
    }
}

void StartScene::chooseStyle(int style) {
    DataManager* data = DataManager::getInstance();
    // Stored before the next title is built, because its init() reads the style to choose a body.
    data->setStyle(style);
    // Only the show flag is cleared here. Nothing marks the guide as finished, so the start button
    // still leads straight into the first song.
    data->setShowNewbieGuide(false);
    eng::Scene* title = SceneManager::getInstance()->getScene(SceneManager::SCENE_START, true);
    if (title == nullptr) {
        return;
    }
    // Back to a classic look from the left, on to the fine one from the right.
    const auto slide = style == STYLE_CLASSIC ? eng::TransitionScene::Kind::SlideInFromLeft
                                              : eng::TransitionScene::Kind::SlideInFromRight;
    // Runs even if the chosen style is the current one; the title is replaced either way.
    eng::Director::getInstance()->replaceScene(
        eng::TransitionScene::create(slide, eng::TransitionScene::kDefaultDuration, title));
}
