/*
 * Fills one scene with real UI pieces at fixed places and hands back plain pointers to them, while
 * the scene's node tree keeps the pieces alive. The player's purses and the ad picture are
 * prepared before any piece is created, so that pieces built later find that state. Small helpers
 * each build, place and attach one piece and return it, or null where creation can fail. The
 * full-window pieces all go through one placing function that gives each a numbered slot. Two
 * local classes lay out in code the widget trees that their base classes then work on.
 */
#include "kit_scene.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "Base/BaseLayer.h"
#include "Base/BasePage.h"
#include "Base/CListView.h"
#include "Base/CircleTips.h"
#include "Base/CursorTextField.h"
#include "Base/ExplainTips.h"
#include "Base/FallOffShake.h"
#include "Base/FrameAction.h"
#include "Base/LabelTo.h"
#include "Base/MessageTips.h"
#include "Base/Shake.h"
#include "BaseScene.h"
#include "DialogueTipForAndroid.h"
#include "data/DataManager.h"
#include "engine/action/action.h"
#include "engine/action/animate.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/animation.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/scene/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/ime.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "meta/PlayerLayer.h"

namespace kit_scene {
namespace {

const eng::Color4B kWhite(255, 255, 255, 255);
const char* const kAdPicture = "kit_ad.png";
const char* const kFrameName = "kit_logo";
constexpr float kTopBarY = 1070;
constexpr float kPopUpRowY = 700;  // the bottom of the four scaled full-window pieces
// The scroll and both shakes get this as their duration, so at kSettleSeconds (1 s) they have used
// only a sixtieth of their run.
constexpr float kLongRun = 60;     // seconds: the shakes and the list scroll outlast the picture

// The position is in the parent's coordinates. The label is returned after it is attached so that
// the caller can still give it the tag or name by which it is found.
eng::ui::Text* addText(eng::Node* parent, const std::string& text, float size,
                       const eng::Vec2& position) {
    eng::ui::Text* label = eng::ui::Text::create(text, "Arial", size);
    label->setTextColor(kWhite);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

// The song-selection screen's bar, laid out in code: the tagged texts and the
// four buttons as direct children of the root.
class KitTopBar : public BaseScene {
  public:
    static KitTopBar* create() {
        return eng::createAutoreleased<KitTopBar>([](KitTopBar& bar) { return bar.init(); });
    }
    bool init() override {
        if (!BaseScene::init()) {
            return false;
        }
        // The init calls further down take no arguments, so whatever they need of the bar must be
        // reachable through root_ by then. That is why the whole tree is filled and attached
        // first.
        root_ = eng::Node::create();
        addButton(TAG_PLAYER_BUTTON, "ui/Sp_QL_djDi.png", eng::Vec2(85, kTopBarY - 15));
        // The level text shares its position with the player button and is added after it, which
        // makes it the later sibling of the two.
        addText(root_, "", 40, eng::Vec2(85, kTopBarY - 15))->setTag(TAG_LEVEL_TEXT);
        addText(root_, "", 32, eng::Vec2(235, kTopBarY + 20))->setTag(TAG_GEMS_TEXT);
        addButton(TAG_GEMS_BUTTON, "ui/Bt_QL_gm.png", eng::Vec2(300, kTopBarY + 20));
        addText(root_, "", 32, eng::Vec2(380, kTopBarY + 20))->setTag(TAG_HP_TEXT);
        addText(root_, "", 26, eng::Vec2(400, kTopBarY - 30))->setTag(TAG_HP_TIME_TEXT);
        addButton(TAG_HP_BUTTON, "ui/Bt_QL_gm.png", eng::Vec2(440, kTopBarY + 20));
        addText(root_, "", 32, eng::Vec2(530, kTopBarY + 20))->setTag(TAG_GOLD_TEXT);
        addButton(TAG_GOLD_BUTTON, "ui/Bt_QL_gm.png", eng::Vec2(605, kTopBarY + 20));
        addChild(root_);
        initHp();
        initPlayer();
        initJewel();
        initHonor();
        return true;
    }

  private:
    // Hangs the button straight on root_, so root_ must already be created when this is called.
    void addButton(int tag, const char* image, const eng::Vec2& position) {
        eng::ui::Button* button = eng::ui::Button::create(image);
        button->setTag(tag);
        button->setPosition(position);
        root_->addChild(button);
    }
};

// The spare pop-up base with the heart count it binds by name.
class KitHeartLayer : public BaseLayer {
  public:
    static KitHeartLayer* create() {
        return eng::createAutoreleased<KitHeartLayer>(
            [](KitHeartLayer& layer) { return layer.init(); });
    }
    bool init() override {
        if (!BaseLayer::init()) {
            return false;
        }
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        eng::ui::Layout* panel = eng::ui::Layout::create();
        panel->setContentSize(eng::Size(480, 360));
        // With the anchor in the middle, the window's centre becomes the panel's centre. The
        // children are placed from the panel's lower left corner: the close button at (440, 320)
        // is 40 units from the right and top edges of the 480 by 360 panel.
        panel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        panel->setPosition(eng::Vec2(win.width / 2, win.height / 2));
        panel->setBackgroundColorType(eng::ui::Layout::BackgroundColorType::Solid);
        panel->setBackgroundColor(eng::Color3B(120, 48, 72));
        eng::ui::Button* close = eng::ui::Button::create("CloseSelected.png");
        close->setName("close");
        close->setPosition(eng::Vec2(440, 320));
        panel->addChild(close);
        addText(panel, "", 72, eng::Vec2(240, 210))->setName("Label_Total");
        addText(panel, "", 56, eng::Vec2(240, 110))->setName("Label_Time");
        addChild(panel);
        // setRoot comes before the three create calls, and the named children before setRoot,
        // because those calls get no panel or widget passed to them and depend on what is already
        // set up.
        setRoot(panel);
        createClose();
        createHpTime();
        createBeginWidgetAni();
        return true;
    }
};

// Places a full-window layer in slot `slot` (0 to 3) of the row under the bar.
void placePopUp(eng::Node* layer, int slot) {
    if (layer == nullptr) {
        return;
    }
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    layer->setScale(kPopUpScale);
    layer->setPosition(eng::Vec2(float(slot) * win.width * kPopUpScale, kPopUpRowY));
}

// Three hearts of the maximum, the next one 100 s along; level 1 at 60 % of
// its experience; some gold and gems.
void setPlayerState() {
    DataManager* data = DataManager::getInstance();
    // The heart count is changed by a difference, not set: with 5 hearts stored, 3 - 5 adds -2,
    // and with none it adds 3. The result therefore doesn't depend on what an earlier test left in
    // the store.
    data->addHpNumber(3 - data->getHpNumber());
    data->setHpStartTime(data->getCurSystemTime() - 100);
    data->setExperience(60);
    data->setJewel(1250);
    data->setHonor(36);
}

// The exit dialog's ad picture, as the Java part leaves it in the writable path.
void putAdPicture() {
    const std::string logo = eng::FileUtils::instance().fullPathForFilename("android_logo.png");
    const std::string target = eng::FileUtils::instance().getWritablePath() + kAdPicture;
    std::error_code error;
    // The overload with an error code reports failure without throwing, so a failed copy is only
    // logged and the rest of the kit is still built. Overwriting lets the kit be built again over
    // a picture copied earlier.
    std::filesystem::copy_file(logo, target, std::filesystem::copy_options::overwrite_existing,
                               error);
    if (error) {
        eng::log("kit scene: cannot copy the logo to %s: %s", target.c_str(),
                 error.message().c_str());
    }
}

CListView* addList(eng::Node* parent) {
    CListView* list = CListView::create();
    list->setContentSize(eng::Size(200, 300));
    list->setPosition(eng::Vec2(20, 370));
    list->setItemsMargin(4);
    // Eight rows of 56 with seven gaps of 4 make 476 units of content in a list 300 high, which
    // leaves 176 to scroll. With fewer than six rows there would be nothing to scroll and no
    // moving indicator. Odd rows are dark and even ones purple.
    for (int i = 1; i <= 8; ++i) {
        eng::ui::Layout* row = eng::ui::Layout::create();
        row->setContentSize(eng::Size(190, 56));
        row->setBackgroundColorType(eng::ui::Layout::BackgroundColorType::Solid);
        row->setBackgroundColor(i % 2 ? eng::Color3B(32, 40, 56) : eng::Color3B(90, 60, 140));
        addText(row, "Song " + std::to_string(i), 28, eng::Vec2(95, 28));
        list->pushBackCustomItem(row);
    }
    // The indicator's track is as tall as the list, 300, so the two heights have to be changed
    // together.
    list->initProgress(eng::Size(6, 300), eng::Color4B(255, 255, 255, 255),
                       eng::Color4B(255, 220, 0, 255));
    // Still scrolling when the picture is taken, so the indicator shows.
    list->scrollToPercentVertical(100, kLongRun, false);
    parent->addChild(list);
    return list;
}

CircleTips* addBadge(eng::Node* parent) {
    eng::ui::Button* button = eng::ui::Button::create("Icon/Sp_QL_rc.png");
    button->setPosition(eng::Vec2(320, 240));
    parent->addChild(button);
    CircleTips* badge = CircleTips::create(3);
    if (badge != nullptr) {
        const eng::Size size = button->getContentSize();
        // The badge is a child of the button, so 80 % of the button's own width and height puts it
        // near the upper right corner whatever the size of the picture.
        badge->setPosition(size.width * 0.8f, size.height * 0.8f);
        button->addChild(badge);
    }
    return badge;
}

eng::Sprite* addShaking(eng::Node* parent, const char* image, const eng::Vec2& position,
                        eng::Action* shake) {
    eng::Sprite* sprite = eng::Sprite::create(image);
    // Without its picture there is no sprite to run the action on, so the shake is left unused and
    // the caller stores null.
    if (sprite == nullptr) {
        return nullptr;
    }
    sprite->setScale(2);
    sprite->setPosition(position);
    parent->addChild(sprite);
    // The action starts only once the sprite is scaled, placed and attached, so the shaking begins
    // from the sprite's final place.
    sprite->runAction(shake);
    return sprite;
}

CursorTextField* addTextField(eng::Node* parent) {
    CursorTextField* field =
        CursorTextField::textFieldWithPlaceHolder(parent, "Your name", "Arial", 36);
    if (field == nullptr) {
        return nullptr;
    }
    // The limits are set before the text arrives. "Tiles 42!" has 9 characters, which fits the
    // limit of 12, so the whole text can show.
    field->setInputWidth(300);
    field->setInputMaxLength(12);
    field->setPosition(eng::Vec2(150, 120));
    parent->addChild(field);
    // The dispatcher is given text but no target, so the field must open the input first in order
    // to be the one that receives it.
    field->openIME();
    eng::ImeDispatcher::instance().dispatchInsertText("Tiles 42!");
    return field;
}

// Four quarters of the logo as the frames "kit_logo1.png" to "kit_logo4.png".
FrameAction* addAnimation(eng::Node* parent) {
    for (int i = 0; i < 4; ++i) {
        // The remainder picks the column and the quotient the row: i = 1 gives (180, 0), i = 2
        // gives (0, 180) and i = 3 gives (180, 180). The four squares cover a 360 by 360 picture.
        const eng::Rect quarter(float(i % 2) * 180, float(i / 2) * 180, 180, 180);
        eng::SpriteFrame* frame = eng::SpriteFrame::create("android_logo.png", quarter);
        if (!frame)
            break;  // the texture cache logged the missing picture
        eng::SpriteFrameCache::instance().addSpriteFrame(
            frame, kFrameName + std::to_string(i + 1) + ".png");
    }
    FrameAction* animation = new FrameAction();
    animation->init();
    animation->setScale(0.5f);
    animation->setPosition(eng::Vec2(500, 110));
    parent->addChild(animation);
    // The object made with new carries one reference of its own and the parent takes another.
    // Releasing the first leaves the parent as owner; doing it before addChild would destroy the
    // object.
    animation->release();
    // The frames are registered under the name before that name is made the default and played.
    // The count of 4 and the prefix must match the names cached in the loop above.
    animation->addFrameActor(kFrameName, 4);
    animation->setDefaultAnimate(kFrameName, 1);
    animation->play(kFrameName, 0.15f, true, nullptr);
    return animation;
}

}  // namespace

KitPieces addKit(eng::Scene* scene) {
    KitPieces kit;
    setPlayerState();
    putAdPicture();
    // The background goes in first, so the pieces added later with the same order are drawn over
    // it.
    scene->addChild(
        eng::LayerColor::create(eng::Color4B(kBackground.r, kBackground.g, kBackground.b, 255)));

    KitTopBar* topBar = KitTopBar::create();
    scene->addChild(topBar);
    kit.topBar = topBar;

    PlayerLayer* window = PlayerLayer::create();
    placePopUp(window, 0);
    scene->addChild(window);
    kit.window = window;
    KitHeartLayer* heartLayer = KitHeartLayer::create();
    placePopUp(heartLayer, 1);
    scene->addChild(heartLayer);
    kit.heartLayer = heartLayer;
    // The dialog and the message box below are only placed, not added, because they are already
    // children of the running scene. A second addChild would give them a parent twice.
    kit.exitDialog = DialogueTipForAndroid::addTip(kAdPicture, "https://example.com/more");
    placePopUp(kit.exitDialog, 2);
    kit.messageBox = MessageTips::create(120);
    placeMessageBox(kit.messageBox);

    kit.list = addList(scene);
    kit.boxTips = ExplainTips::createBoxTips(103);
    if (kit.boxTips != nullptr) {
        kit.boxTips->setPosition(eng::Vec2(430, 600));
        scene->addChild(kit.boxTips);
    }
    kit.itemTips = ExplainTips::createItemTips(201);
    if (kit.itemTips != nullptr) {
        kit.itemTips->setPosition(eng::Vec2(430, 430));
        scene->addChild(kit.itemTips);
    }

    // One helper object makes both page strips, so each setPageViewPos call follows the strip it
    // is meant for: 2 for the dots, 1 for the segments. The helper ends with this function, while
    // the strips live on in the scene.
    BasePage pages;
    kit.pageDots = pages.createCirclePagesShow(5, 8, 12, eng::Color4F(1, 1, 1, 0.5f),
                                               eng::Color4F(1, 0.8f, 0, 1));
    kit.pageDots->setPosition(eng::Vec2(110, 310));
    scene->addChild(kit.pageDots);
    pages.setPageViewPos(2);
    kit.pageSegments =
        pages.createSegmentPagesShow(4, eng::Size(24, 8), 8, eng::Color4F(0.1f, 0.1f, 0.2f, 1));
    kit.pageSegments->setPosition(eng::Vec2(50, 250));
    scene->addChild(kit.pageSegments);
    pages.setPageViewPos(1);

    kit.badge = addBadge(scene);
    kit.shaken =
        addShaking(scene, "png/Sp_QL_xing03.png", eng::Vec2(460, 250), Shake::create(kLongRun, 6));
    kit.fallingOff =
        addShaking(scene, "png/star.png", eng::Vec2(575, 250), FallOffShake::create(kLongRun, 6));
    kit.textField = addTextField(scene);
    kit.animation = addAnimation(scene);
    kit.labelTo = LabelTo::create();
    scene->addChild(kit.labelTo);
    return kit;
}

// Uses the same slot as addKit, so a box created later takes exactly the place of the earlier one.
void placeMessageBox(MessageTips* box) {
    placePopUp(box, 3);
}

}  // namespace kit_scene
