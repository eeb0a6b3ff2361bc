/*
 * Builds and animates the background layer in one of two styles, which init reads once from
 * DataManager and keeps in style_. In classic style all pictures and bubbles exist from the start,
 * the later ones at opacity 0, and infoColorBg and changeBgColor step bgType through them with
 * stageIndex_. In any other style one stretched sprite carries the colour, set at once or by a
 * tagged tint. init must run first, since it fills the pointers and the stage list that the other
 * methods read.
 */
#include "game/GameBase.h"

#include "data/DataManager.h"
#include "data/PlayerTypes.h"
#include "engine/action/interval_actions.h"
#include "engine/core/director.h"
#include "engine/scene/sprite.h"
#include "engine/ui/armature/armature.h"
#include "engine/ui/armature/armature_data_manager.h"

namespace {

constexpr const char* kStagePictures[] = {
    "style_classic_res/Sp_QLBg03.png",
    "style_classic_res/Sp_QLBg04.png",
    "style_classic_res/Sp_QLBg05.png",
};
constexpr const char* kClassicBubblesFile = "Animation/paopao.ExportJson";
constexpr const char* kClassicBubbles2File = "Animation/paopao2.ExportJson";
constexpr const char* kFineBubblesFile = "image/paopao.ExportJson";
constexpr const char* kHalfTonePicture = "png/Sp_QLBg_bantou.png";
constexpr const char* kColourPicture = "png/Sp_QLBg_chunse.png";

// From back to front the fine style stacks the colour (-10), the bubbles (0) and the half-tone
// (1), so the half-tone lies over both.
constexpr int kHalfToneZOrder = 1;
constexpr int kColourZOrder = -10;
constexpr float kStageFadeSeconds = 3;
constexpr float kTintSeconds = 8;
// Lets changeBgColor find and stop its own earlier tint without touching other actions on the
// sprite.
constexpr int kTintTag = 1;

// Registers `file` as the newest armature file, so that the name it declares
// ("paopao" is declared by a classic and a fine file) resolves to it, then
// makes the armature; null (logged) when the file or the name is missing.
eng::ui::Armature* createArmatureFrom(const char* file, const char* name) {
    eng::ui::ArmatureDataManager& armatures = eng::ui::ArmatureDataManager::instance();
    armatures.removeArmatureFileInfo(file);
    if (!armatures.addArmatureFileInfo(file))
        return nullptr;
    return eng::ui::Armature::create(name);
}

// Null is accepted because a picture or armature that could not be loaded leaves its pointer null,
// and the other fades of the stage must still run.
void fadeIn(eng::Node* node) {
    if (node)
        node->runAction(eng::FadeIn::create(kStageFadeSeconds));
}

void fadeOut(eng::Node* node) {
    if (node)
        node->runAction(eng::FadeOut::create(kStageFadeSeconds));
}

}  // namespace

GameBase* GameBase::create() {
    return eng::createAutoreleased<GameBase>([](GameBase& layer) { return layer.init(); });
}

bool GameBase::init() {
    if (!eng::Layer::init())
        return false;
    colorSprite_ = nullptr;
    bubbles_ = nullptr;
    bubbles2_ = nullptr;
    stageIndex_ = 0;
    style_ = DataManager::getInstance()->getStyle();

    const eng::Size window = eng::Director::getInstance()->getWinSize();
    const eng::Vec2 centre(window.width / 2, window.height / 2);
    // Adds `node` centred at `zOrder`; a node that could not be made is skipped.
    auto place = [&](eng::Node* node, int zOrder) {
        if (!node)
            return;
        node->setPosition(centre);
        addChild(node, zOrder);
    };

    if (style_ == STYLE_CLASSIC) {
        for (const char* picture : kStagePictures) {
            eng::Sprite* stage = eng::Sprite::create(picture);
            place(stage, 0);
            // The list is still empty only for the first picture, which therefore stays visible;
            // the other two wait transparent for bgType. The test depends on running before the
            // push_back below.
            if (stage && !stageSprites_.empty())
                stage->setOpacity(0);
            // A null is stored too, so that index n remains stage n and the size test in bgType
            // still passes.
            stageSprites_.push_back(stage);
        }
        bubbles_ = createArmatureFrom(kClassicBubblesFile, "paopao");
        bubbles2_ = createArmatureFrom(kClassicBubbles2File, "paopao2");
        for (eng::ui::Armature* armature : {bubbles_, bubbles2_}) {
            place(armature, 0);
            if (!armature)
                continue;
            armature->getAnimation()->playWithIndex(0, -1, 1);
            // The animation is started here while transparent; bgType later changes only the
            // opacity.
            armature->setOpacity(0);
        }
        return true;
    }

    eng::Sprite* halfTone = eng::Sprite::create(kHalfTonePicture);
    place(halfTone, kHalfToneZOrder);
    colorSprite_ = eng::Sprite::create(kColourPicture);
    if (colorSprite_) {
        // The colour picture is one pixel, stretched over the half-tone's size.
        const eng::Size cover = halfTone ? halfTone->getContentSize() : window;
        // The factors equal the wanted size only because the picture is one pixel: a cover of 640
        // x 1136 gives factors 640 and 1136. A larger picture would need its own size divided out.
        colorSprite_->setScale(cover.width, cover.height);
        place(colorSprite_, kColourZOrder);
    }
    bubbles_ = createArmatureFrom(kFineBubblesFile, "paopao");
    place(bubbles_, 0);
    if (bubbles_)
        bubbles_->getAnimation()->playWithIndex(0);
    return true;
}

void GameBase::infoColorBg(const eng::Color3B& colour) {
    if (style_ == STYLE_CLASSIC) {
        bgType(0);
        // Stage 0 is already showing, so the first changeBgColor must start with stage 1.
        stageIndex_ = 1;
    } else if (colorSprite_) {
        colorSprite_->setColor(colour);
    }
}

// In classic style the colour is ignored and each call moves one stage on. After infoColorBg the
// calls run bgType(1), then bgType(2); from the third on the index is 3 or more and bgType does
// nothing.
void GameBase::changeBgColor(const eng::Color3B& colour) {
    if (style_ == STYLE_CLASSIC) {
        bgType(stageIndex_);
        ++stageIndex_;
    } else if (colorSprite_) {
        // A step that comes while the last tint runs tints on from where it is.
        colorSprite_->stopActionByTag(kTintTag);
        eng::Action* tint = eng::TintTo::create(kTintSeconds, colour);
        tint->setTag(kTintTag);
        colorSprite_->runAction(tint);
    }
}

void GameBase::bgType(int stage) {
    // Fewer than three entries means that the classic branch of init has not filled the list, and
    // the indexing below would run past its end.
    if (stageSprites_.size() < 3)
        return;
    switch (stage) {
        case 0:
            if (stageSprites_[0])
                stageSprites_[0]->setVisible(true);
            break;
        case 1:
            fadeIn(stageSprites_[1]);
            fadeIn(bubbles_);
            break;
        case 2:
            fadeIn(stageSprites_[2]);
            // Both bubble fades take the same time, so the first set gives way to the second as it
            // appears.
            fadeOut(bubbles_);
            fadeIn(bubbles2_);
            break;
        default:
            break;
    }
}
