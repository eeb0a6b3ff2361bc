/*
 * Closes a round of play: credits a full combo, stores or reports the score, and swaps the play
 * screen for the result screen. replaceOverScene is the way in; it settles the bonus at once and
 * leaves handOverResult to a delayed action on this node. A Classic score is stored before that
 * delay, while the other game types report to DekaronDataManager after it. Apart from this,
 * spEffects builds a looping sprite effect that starts out hidden.
 */
#include <optional>
#include <vector>

#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicTableRecords.h"
#include "data/PlayerTypes.h"
#include "engine/action/animate.h"
#include "engine/action/composite_actions.h"
#include "engine/action/ease_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/animation.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame.h"
#include "engine/scene/texture_cache.h"
#include "engine/ui/armature/armature.h"
#include "engine/ui/armature/armature_data_manager.h"
#include "game/MainGame.h"
#include "game/ScoreRule.h"

namespace {

constexpr int kFullComboDivisorId = 114;  // Initialize.json
constexpr float kDesignHeight = 1136;
constexpr int kBannerZOrder = 9;
constexpr int kHaloZOrder = 8;
constexpr int kEffectZOrder = 9;
constexpr float kEffectFrameSize = 256;
constexpr float kEffectFrameSeconds = 0.03f;

}  // namespace

void MainGame::replaceOverScene(float delay) {
    // The flag lets one call through, so a second end of game during the delay can neither add the
    // bonus twice nor queue another scene change.
    if (ended)
        return;
    ended = true;
    const GameType type = DekaronDataManager::getInstance()->getGameType();
    // The bonus has to land before GameOverData is built below, since that takes the score as it
    // stands: 480 points and a bonus of 50 must be stored as 530.
    if (earnsFullCombo(type, combo, rowsInSong))
        awardFullCombo();
    if (type == GameType::Classic)
        DataManager::getInstance()->setGameOverData(GameOverData{score});
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(delay), eng::CallFunc::create([this] { handOverResult(); })}));
}

void MainGame::awardFullCombo() {
    const int divisor = JsonManager::getInstance()->getInitValueWithID(kFullComboDivisorId);
    if (const std::optional<int> bonus = fullComboBonus(musicData->NormalNum, divisor))
        scoreManager(*bonus);  // the HUD shows the score handed over
    else
        eng::log("MainGame: full-combo divisor (Initialize %d) is %d; no bonus",
                 kFullComboDivisorId, divisor);

    // Checked once the bonus is settled, so a banner still on screen holds back the pictures but
    // not the points.
    if (getChildByTag(TAG_FULL_COMBO))
        return;
    const eng::Vec2 centre(winSize.width / 2, winSize.height / 2);
    if (style == STYLE_CLASSIC) {
        eng::ui::ArmatureDataManager::instance().addArmatureFileInfo(
            "style_classic_res/combo.ExportJson");
        if (eng::ui::Armature* banner = eng::ui::Armature::create("combo")) {
            banner->setPosition(centre);
            addChild(banner);
            banner->getAnimation()->play("combo", -1, 0);
        }
        return;
    }
    // Pops up from a hundredth of its size in 0.2 s, holds for 1 s, then rises and fades for 2 s.
    // RemoveSelf takes it away after those 3.2 s, which frees its tag.
    if (eng::Sprite* banner = eng::Sprite::create("png/Sp_QL_AllCombo.png")) {
        banner->setPosition(centre);
        banner->setScale(0.01f);
        addChild(banner, kBannerZOrder, TAG_FULL_COMBO);
        banner->runAction(
            eng::Sequence::create({eng::EaseBackInOut::create(eng::ScaleTo::create(0.2f, 1.0f)),
                                   eng::DelayTime::create(1.0f),
                                   eng::Spawn::create({eng::MoveBy::create(2.0f, eng::Vec2(0, 100)),
                                                       eng::FadeOut::create(2.0f)}),
                                   eng::RemoveSelf::create()}));
    }
    // One layer below the banner, making two full turns in 4 s, or 180 degrees a second.
    if (eng::Sprite* halo = eng::Sprite::create("png/Sp_QL_AllComboQ.png")) {
        halo->setPosition(centre);
        addChild(halo, kHaloZOrder);
        halo->runAction(eng::RotateBy::create(4.0f, 720));
    }
}

void MainGame::handOverResult() {
    DekaronDataManager* challenges = DekaronDataManager::getInstance();
    switch (challenges->getGameType()) {
        case GameType::HandSpeed:
            // Scales the speed to a screen 1136 high, so results compare across window sizes: 1000
            // in a window 2272 high counts as 500. The cast drops the fraction.
            challenges->endGameData(static_cast<int>(speed * kDesignHeight / winSize.height));
            break;
        case GameType::ZeroError:
        case GameType::StarChallenge:
            challenges->endGameData(score);
            break;
        case GameType::Classic:
            break;  // credited when the game ended
    }
    clearData();
    eng::Scene* results = SceneManager::getInstance()->getScene(SceneManager::SCENE_OVER, true);
    if (!results) {
        eng::log("MainGame: no result screen; the play screen stays");
        return;
    }
    eng::Director::getInstance()->replaceScene(results);
}

// The sprite becomes a child of this node and comes back hidden but already animating, so the
// caller has to make it visible. Null means the picture or the animation could not be made.
eng::Sprite* MainGame::spEffects(eng::Vec2 position) {
    eng::Texture* texture = eng::TextureCache::instance().addImage("png/Sp_QLtexiao01.png");
    if (!texture)
        return nullptr;
    // Four rows of four frames, bottom row first.
    std::vector<eng::SpriteFrame*> frames;
    // Texture y runs downwards, so 768 is the bottom row. Sixteen frames at 0.03 s give a loop of
    // 0.48 s.
    for (float y : {768.0f, 512.0f, 256.0f, 0.0f})
        for (float x : {0.0f, 256.0f, 512.0f, 768.0f})
            frames.push_back(eng::SpriteFrame::createWithTexture(
                texture, eng::Rect(x, y, kEffectFrameSize, kEffectFrameSize)));
    eng::Animation* animation = eng::Animation::createWithSpriteFrames(frames, kEffectFrameSeconds);
    eng::Sprite* effect = eng::Sprite::createWithSpriteFrame(frames.front());
    if (!animation || !effect)
        return nullptr;
    effect->runAction(eng::RepeatForever::create(eng::Animate::create(animation)));
    effect->setPosition(position);
    addChild(effect, kEffectZOrder);
    effect->setVisible(false);
    return effect;
}
