/*
 * Keeps score and combo and shows them. scoreManager adds plain points, while comboManager sends a
 * hit or a miss through the scoring rules, stores the new combo and score, and then updates the
 * display. The classic style leaves its combo display to gameUi; the other style draws its own
 * label and picture here. In game types that don't count score, both methods return without
 * changing anything.
 */
#include <string>

#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/PlayerTypes.h"
#include "engine/action/composite_actions.h"
#include "engine/action/ease_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "game/MainGame.h"
#include "game/MainGameUi.h"
#include "game/ScoreRule.h"

namespace {

bool gameCountsScore() {
    return countsScore(DekaronDataManager::getInstance()->getGameType());
}

int initializeValue(int initializeId) {
    return JsonManager::getInstance()->getInitValueWithID(initializeId);
}

}  // namespace

void MainGame::scoreManager(int n) {
    if (!gameCountsScore())
        return;
    score += n;
    gameUi->rushScore(score);
}

void MainGame::comboManager(bool hit) {
    if (!gameCountsScore())
        return;
    const ComboScore before{combo, score};
    // Both results are worked out from the same starting pair and written back together. A hit
    // also gets a lookup into the Initialize values; a miss needs none.
    const ComboScore after = hit ? scoreHit(before, initializeValue) : scoreMiss(before);
    combo = after.combo;
    score = after.score;

    if (const ComboMilestone* milestone = comboMilestoneAt(combo))
        modeShowManager(milestone->bannerLevel);
    if (style == STYLE_CLASSIC)
        gameUi->comboManager(combo);
    else
        showFineCombo();
    gameUi->rushScore(score);
}

void MainGame::showFineCombo() {
    // The label fades out but doesn't remove itself, so this pointer stays good until the next
    // call. Adding a RemoveSelf to its action would leave the pointer dangling here.
    if (comboLabel) {
        comboLabel->removeFromParent();
        comboLabel = nullptr;
    }
    if (combo >= 3) {
        comboLabel = eng::Label::createWithBMFont("fonts/QL_shuzi.fnt", std::to_string(combo),
                                                  eng::TextHAlignment::Left);
        if (comboLabel) {
            comboLabel->setPosition(winSize.width / 2, winSize.height * 3 / 5 + 120);
            comboLabel->setScale(0.8f);
            comboLabel->setOpacity(0);
            addChild(comboLabel, 9);
            // Fades in while rising for 0.3 s, then fades out over 0.5 s. A faster next hit cuts
            // this short by replacing the label.
            comboLabel->runAction(eng::Sequence::create(
                {eng::Spawn::create(
                     {eng::FadeIn::create(0.2f), eng::MoveBy::create(0.3f, eng::Vec2(0, 30))}),
                 eng::FadeOut::create(0.5f)}));
        }
    }

    // Cleared before the check on combo, so a combo that falls below 3 takes the old picture away
    // as well as the old number.
    if (bannerSprite) {
        bannerSprite->removeFromParent();
        bannerSprite = nullptr;
    }
    if (combo < 3)
        return;
    const char* picture = combo >= 10 ? "png/Sp_QL_Perfect.png" : "png/Sp_QL_Great.png";
    bannerSprite = eng::Sprite::create(picture);
    if (!bannerSprite)
        return;
    bannerSprite->setPosition(winSize.width / 2, winSize.height * 3 / 5 + 230);
    addChild(bannerSprite, 9);
    bannerSprite->runAction(
        eng::Sequence::create({eng::ScaleTo::create(0.05f, 0.9f), eng::ScaleTo::create(0.1f, 1.5f),
                               eng::FadeOut::create(0.5f)}));
}

void MainGame::modeShowManager(int level) {
    static const char* const kMovements[] = {"good", "verygood", "awesome"};
    static const char* const kPictures[] = {"png/Sp_QL_Good.png", "png/Sp_QL_VeryGood.png",
                                            "png/Sp_QL_Awesome.png"};
    // Levels run from 1 to 3 and index both tables at level - 1; other values show nothing.
    if (level < 1 || level > 3)
        return;
    if (style == STYLE_CLASSIC) {
        gameUi->playEffect(kMovements[level - 1]);
        return;
    }
    eng::Sprite* banner = eng::Sprite::create(kPictures[level - 1]);
    if (!banner)
        return;
    banner->setPosition(winSize.width / 2, winSize.height / 2 + 50);
    banner->setScale(0.7f);
    addChild(banner, 9);
    // No member keeps this banner, so it has to remove itself, after 0.2 + 1 + 2 = 3.2 s.
    banner->runAction(eng::Sequence::create(
        {eng::EaseBackInOut::create(eng::ScaleTo::create(0.2f, 1.3f)), eng::DelayTime::create(1),
         eng::Spawn::create({eng::MoveBy::create(2, eng::Vec2(0, 100)), eng::FadeOut::create(2)}),
         eng::RemoveSelf::create()}));
}
