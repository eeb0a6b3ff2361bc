// The classic style's title body: the checker, the buttons, the logo and the
// toy piano that plays under the player's fingers and lights up with the demo.
#include <string>

#include "data/MusicManager.h"
#include "engine/base/random.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "select/StartScene.h"

namespace {

const char* const kTaskImage = "style_classic_res/Bt_QLRenWu.png";
const char* const kLogoImage = "style_classic_res/Sp_QLLogo.png";
const char* const kStartImage = "style_classic_res/Bt_QLStart.png";
const char* const kKeyboardImage = "style_classic_res/Sp_QL_GQ01.png";

// Unlit and lit pictures of the keys.
const char* const kFirstWhiteKey[2] = {"style_classic_res/Sp_QL_GQ02.png",
                                       "style_classic_res/Sp_QL_GQ06.png"};
const char* const kMiddleWhiteKey[2] = {"style_classic_res/Sp_QL_GQ03.png",
                                        "style_classic_res/Sp_QL_GQ07.png"};
const char* const kLastWhiteKey[2] = {"style_classic_res/Sp_QL_GQ04.png",
                                      "style_classic_res/Sp_QL_GQ08.png"};
const char* const kBlackKey[2] = {"style_classic_res/Sp_QL_GQ05.png",
                                  "style_classic_res/Sp_QL_GQ09.png"};

constexpr float kEdgeGap = 10;
constexpr float kStartBelowCentre = 30;
constexpr float kKeysLeftInset = 26;  // from the keyboard base's left edge
constexpr float kKeysBottom = 15;
constexpr float kTouchPanelHeight = 190;
constexpr float kWhiteKeyGap = 7.14f;
constexpr float kFirstBlackKeyX = 97.5f;  // from the keys' left edge
constexpr float kBlackKeyPitch = 94.5f;
constexpr float kBlackKeyY = 142.7f;
// Black keys stand between white keys; there is none at the fourth place.
constexpr int kBlackKeyPlaces[StartScene::kBlackKeys] = {0, 1, 2, 4};
// Keyboard notes: the white keys first, then the black keys.
constexpr int kFirstBlackNote = StartScene::kWhiteKeys;

// `lit` serves as the array index, false giving 0 for the unlit picture and true 1 for the lit
// one. The first and last keys have pictures of their own; the six between share one pair.
const char* whiteKeyImage(int index, bool lit) {
    if (index == 0) {
        return kFirstWhiteKey[lit];
    }
    if (index == StartScene::kWhiteKeys - 1) {
        return kLastWhiteKey[lit];
    }
    return kMiddleWhiteKey[lit];
}

eng::LayerColor* colourBlock(const eng::Color4B& colour, float width, float height, float x,
                             float y) {
    eng::LayerColor* block = eng::LayerColor::create(colour, width, height);
    block->setPosition(x, y);
    return block;
}

}  // namespace

void StartScene::CWbody() {
    // The buttons are direct children of the layer here, so onTaskCloseListener() finds the task
    // button through the same pointer as in the fine style.
    bodyRoot_ = this;
    const float width = winSize_.width;
    const float height = winSize_.height;
    addChild(colourBlock(eng::Color4B(255, 255, 255, 255), width, height, 0, 0));
    // Drawn over the white ground, so the order of the blocks matters. On a 640 by 960 window the
    // black quarters start at (320, 480) and (0, 0), leaving the upper left and lower right white.
    addChild(colourBlock(eng::Color4B(0, 0, 0, 255), width / 2, height / 2, width / 2, height / 2));
    addChild(colourBlock(eng::Color4B(0, 0, 0, 255), width / 2, height / 2, 0, 0));

    eng::ui::Button* task = eng::ui::Button::create(kTaskImage);
    task->setAnchorPoint(eng::Vec2(0, 1));
    task->setPosition(eng::Vec2(kEdgeGap, height - kEdgeGap));
    task->setTag(TAG_TASK_BUTTON);
    addChild(task);
    bindTaskButton(task);

    // The task button is anchored at its top, so its y is its upper edge. With a window height of
    // 960 and a button 80 tall, the button's top is at 950 and the logo's at 860.
    if (eng::Sprite* logo = eng::Sprite::create(kLogoImage)) {
        logo->setAnchorPoint(eng::Vec2(0.5f, 1));
        logo->setPosition(width / 2,
                          task->getPositionY() - task->getContentSize().height - kEdgeGap);
        addChild(logo);
    }

    eng::ui::Button* start = eng::ui::Button::create(kStartImage);
    start->setPosition(eng::Vec2(width / 2, height / 2 - kStartBelowCentre));
    start->setTag(TAG_START_BUTTON);
    addChild(start);
    bindStartButton(start);

    createPinaoKeyboard();
}

void StartScene::createPinaoKeyboard() {
    const float centreX = winSize_.width / 2;
    eng::Sprite* base = eng::Sprite::create(kKeyboardImage);
    if (base == nullptr) {
        return;  // logged by the texture cache: no piano
    }
    base->setAnchorPoint(eng::Vec2(0.5f, 0));
    base->setPosition(centreX, kEdgeGap);
    addChild(base);
    const float keysLeft = base->getBoundingBox().getMinX() + kKeysLeftInset;

    // One panel takes the touches for the whole keyboard; the keys are plain sprites that
    // playKeysAt() finds by position.
    eng::ui::Layout* touchPanel = eng::ui::Layout::create();
    touchPanel->setContentSize(eng::Size(base->getContentSize().width, kTouchPanelHeight));
    touchPanel->setAnchorPoint(eng::Vec2(0.5f, 0));
    touchPanel->setPosition(eng::Vec2(centreX, kKeysBottom));
    touchPanel->setTouchEnabled(true);
    touchPanel->addTouchEventListener(
        [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            onPianoTouchEvt(sender, type);
        });
    addChild(touchPanel);

    // x is the right edge of the key being placed, starting with the first key. From keysLeft 46
    // and a second key 80 wide, that key's right edge lies at 133.14. The last key is placed by
    // its left edge instead, so only the gap is added and its own width plays no part.
    float x = keysLeft;
    for (int i = 0; i < kWhiteKeys; ++i) {
        eng::Sprite* key = eng::Sprite::create(whiteKeyImage(i, false));
        if (key == nullptr) {
            key = eng::Sprite::create();  // keeps the indices of the keys after it
        }
        const bool last = i == kWhiteKeys - 1;
        if (i > 0) {
            x += last ? kWhiteKeyGap : key->getContentSize().width + kWhiteKeyGap;
        }
        key->setAnchorPoint(eng::Vec2(last ? 0.f : 1.f, 0));
        key->setPosition(x, kKeysBottom);
        addChild(key);
        whiteKeys_.push_back(key);
    }
    // Added after the white keys, so they are drawn over them. The skipped fourth place doubles
    // one step: the third key is at 286.5 and the fourth at 475.5 from keysLeft.
    for (int place : kBlackKeyPlaces) {
        eng::Sprite* key = eng::Sprite::create(kBlackKey[0]);
        // An empty sprite here too, since the index decides which note the key plays.
        if (key == nullptr) {
            key = eng::Sprite::create();
        }
        key->setPosition(keysLeft + kFirstBlackKeyX + kBlackKeyPitch * float(place), kBlackKeyY);
        addChild(key);
        blackKeys_.push_back(key);
    }
}

void StartScene::onPianoTouchEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    auto* panel = static_cast<eng::ui::Widget*>(sender);
    switch (type) {
        case eng::ui::Widget::TouchEventType::Began:
            // The player takes over: the demo song ends for good.
            stopAllActions();
            playKeysAt(panel->getTouchBeganPosition());
            break;
        case eng::ui::Widget::TouchEventType::Moved:
            playKeysAt(panel->getTouchMovePosition());
            break;
        // A cancelled touch counts as a lifted finger, or the key would stay lit.
        case eng::ui::Widget::TouchEventType::Ended:
        case eng::ui::Widget::TouchEventType::Cancelled:
            unlightKey();
            break;
    }
}

void StartScene::playKeysAt(const eng::Vec2& worldPoint) {
    // Bounding boxes are in the parent's coordinates, and the keys' parent is this layer.
    const eng::Vec2 point = convertToNodeSpace(worldPoint);
    for (int j = 0; j < int(blackKeys_.size()); ++j) {
        eng::Sprite* key = blackKeys_[size_t(j)];
        if (!key->getBoundingBox().containsPoint(point)) {
            continue;
        }
        if (key != litKey_) {
            lightKey(key, false, j);
            MusicManager::getInstance()->playKeybaordMusic(kFirstBlackNote + j);
        }
        // Leaves even when the black key was lit already, so the white keys beneath it stay silent
        // while the finger rests.
        return;
    }
    for (int i = 0; i < int(whiteKeys_.size()); ++i) {
        eng::Sprite* key = whiteKeys_[size_t(i)];
        // A key still lit does not sound again while the finger moves on it. Sliding into a gap
        // leaves it lit too, so coming back from there is silent; coming back from another key
        // sounds it.
        if (key != litKey_ && key->getBoundingBox().containsPoint(point)) {
            lightKey(key, true, i);
            MusicManager::getInstance()->playKeybaordMusic(i);
        }
    }
}

void StartScene::onMusicListener() {
    unlightKey();
    const int keys = kWhiteKeys + kBlackKeys;
    const int r = int(eng::random().lrand48() % keys);
    // 0 to 7 picks a white key and 8 to 11 a black one: r = 10 lights blackKeys_[2].
    if (r < kWhiteKeys) {
        lightKey(whiteKeys_[size_t(r)], true, r);
    } else {
        lightKey(blackKeys_[size_t(r - kWhiteKeys)], false, r - kWhiteKeys);
    }
}

void StartScene::lightKey(eng::Sprite* key, bool white, int index) {
    // Must come before the three fields change, because the old key's unlit picture is chosen from
    // its own colour and index.
    unlightKey();
    litKey_ = key;
    litKeyIsWhite_ = white ? 1 : 0;
    litKeyIndex_ = index;
    changeCurKey(true);
}

void StartScene::unlightKey() {
    if (litKey_ == nullptr) {
        return;
    }
    // The picture is changed while litKey_ still points to the key, since the two setters below do
    // nothing on null.
    changeCurKey(false);
    litKey_ = nullptr;
}

void StartScene::changeCurKey(bool lit) {
    if (litKeyIsWhite_ == 1) {
        changeCurWhiteKey(lit);
    } else {
        changeCurBlackKey(lit);
    }
}

void StartScene::changeCurWhiteKey(bool lit) {
    if (litKey_ != nullptr) {
        // Needs the index because the end keys have their own pictures; the black keys share one
        // pair.
        litKey_->setTexture(whiteKeyImage(litKeyIndex_, lit));
    }
}

void StartScene::changeCurBlackKey(bool lit) {
    if (litKey_ != nullptr) {
        litKey_->setTexture(kBlackKey[lit]);
    }
}
