// The instrument trial banner of the classic result screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Base/MessageTips.h"
#include "GameSingletons.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/MusicOpern.h"
#include "data/PlayerTypes.h"
#include "engine/base/random.h"
#include "engine/core/director.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/label.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture.h"
#include "engine/scene/transition.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "meta/InstrucmentLayer.h"
#include "meta/ShopLayer.h"
#include "over/BaseOver.h"
#include "over_fixture.h"
#include "select/SelectScene.h"

namespace {

// A test sets the trial state with offerTrial(), plays and shows a classic result with
// showClassicResults(), then finds the banner and its parts by tag. The lookups start from the
// current result screen each time, so they also notice when the banner has gone.
class TrialBannerTest : public OverFixture {
  protected:
    DataManager& data() { return *DataManager::getInstance(); }
    // `bought` stored before the data layer starts, so that the trial
    // candidates leave them out; then a trial is offered with `gamesPlayed`
    // games played on `trialId`.
    void offerTrial(std::vector<int> bought, int gamesPlayed, int trialId) {
        // An empty scene replaces the running one first, so that no earlier screen is still shown
        // when the singletons it used are released.
        runScene(eng::Scene::create());
        releaseGameSingletons();
        // Both keys are written, false included, so a purchase from an earlier case of the same
        // test does not carry over.
        for (int id : {INSTRUMENT_CHIPTUNE, INSTRUMENT_OCARINA}) {
            const bool owned = std::find(bought.begin(), bought.end(), id) != bought.end();
            eng::KeyValueStore::instance().setBoolForKey("is_buy_instrument_" + std::to_string(id),
                                                         owned);
        }
        data().updateCurDayData();
        data().setCanTryInstrument(true);
        // No games played means the trial is still on offer; one or more means it is running, and
        // the banner then offers the instrument for sale.
        data().setTryInstrument(gamesPlayed > 0);
        data().setTryInstrumentNumber(gamesPlayed);
        data().setTryInstrumentID(trialId);
        if (gamesPlayed > 0 && trialId != 0)
            MusicOpern::GetInstance()->loadingInstrumentWithID(trialId);  // as the try did
    }
    // The style is set before the game is finished. Sounds made up to here are discarded at the
    // end, so a later takeEffects() returns only what the test's own taps caused.
    BaseOver* showClassicResults() {
        setStyle(STYLE_CLASSIC);
        finishClassicGame(kSong, 300, 200);
        BaseOver* screen = showResults();
        stepSeconds(0.2f);  // the banner has slid in
        takeEffects();
        return screen;
    }
    // Null when the result screen has no banner, which is how tests see that the rows took its
    // place.
    eng::ui::Layout* banner() const {
        return dynamic_cast<eng::ui::Layout*>(results()->getChildByTag(BaseOver::TAG_TRIAL_BANNER));
    }
    // Uses banner() unchecked, as do bannerText() and pictureIs(), so a test must assert that the
    // banner exists before calling them.
    eng::ui::Button* bannerButton() const {
        return dynamic_cast<eng::ui::Button*>(banner()->getChildByTag(BaseOver::TAG_BANNER_BUTTON));
    }
    std::string bannerText(int tag) const {
        auto* label = dynamic_cast<eng::Label*>(banner()->getChildByTag(tag));
        return label ? label->getString() : "<none>";
    }
    // The banner's picture is the image at `path` (the texture's path ends with it).
    bool pictureIs(const std::string& path) const {
        auto* picture = dynamic_cast<eng::Sprite*>(banner()->getChildByTag(BaseOver::TAG_BANNER_PICTURE));
        if (picture == nullptr || picture->getTexture() == nullptr)
            return false;
        const std::string& file = picture->getTexture()->getPath();
        // The length is compared first: with a file name shorter than `path` the unsigned
        // subtraction would wrap round and compare() would throw.
        return file.size() >= path.size() &&
               file.compare(file.size() - path.size(), path.size(), path) == 0;
    }
    bool showsClassicRows() const {
        return results()->getChildByTag(BaseOver::TAG_CLASSIC_ROWS) != nullptr;
    }
    // The confirmation hangs on the running scene and not on the result screen, so it is looked up
    // there.
    eng::Node* messageBox() {
        return director().getRunningScene()->getChildByTag(MessageTips::TAG_MESSAGE_TIPS);
    }
    void tapConfirmationYes() {
        // Centred on (320, 568), the picture has its lower left corner at (46, 405), so the tap
        // lands 137 to the right of that corner and 46 above it.
        tap(eng::Vec2(183, 451));  // the confirmation picture (548 x 326) centred on the window
        stepFrames(3);
    }
};

// Buying one of the two candidates leaves the other as the only one to offer, so the result does
// not depend on chance.
TEST_F(TrialBannerTest, ATrialOfferShowsTheCandidateWhereTheRowsWouldBe) {
    struct Case {
        int bought;
        const char* picture;
        const char* name;
    };
    for (const Case& c : {Case{103, "image/Sp_QL_TS01.png", "Chiptune"},
                          Case{102, "image/Sp_QL_TS03.png", "Ocarina"}}) {
        SCOPED_TRACE(c.name);
        offerTrial({c.bought}, 0, 0);
        ASSERT_NE(showClassicResults(), nullptr);
        ASSERT_NE(banner(), nullptr);
        EXPECT_FALSE(showsClassicRows());
        // The trial offer and the purchase offer differ in background colour; the purchase test
        // expects another one.
        EXPECT_EQ(banner()->getBackgroundColor(), eng::Color3B(255, 100, 133));
        EXPECT_FLOAT_EQ(banner()->getPositionX(), W / 2) << "slid in from the left";
        EXPECT_FLOAT_EQ(banner()->getPositionY(), 0.28f * H);
        EXPECT_TRUE(pictureIs(c.picture));
        EXPECT_EQ(bannerText(BaseOver::TAG_BANNER_NAME), c.name);
        EXPECT_EQ(bannerButton()->getTitleText(), "Try free");
        EXPECT_EQ(bannerText(BaseOver::TAG_BANNER_HINT), "for one game");
    }
}

// With neither candidate bought either one may be offered, so the test reads the name on the
// banner and expects that instrument from then on.
TEST_F(TrialBannerTest, TryingLoadsTheNotesSilentlyAndSlidesTheSongListInFromTheLeft) {
    offerTrial({}, 0, 0);
    eng::random().seed(5);
    ASSERT_NE(showClassicResults(), nullptr);
    ASSERT_NE(banner(), nullptr);
    const int offered = bannerText(BaseOver::TAG_BANNER_NAME) == "Chiptune" ? INSTRUMENT_CHIPTUNE
                                                                            : INSTRUMENT_OCARINA;
    tapOn(bannerButton());

    EXPECT_TRUE(takeEffects().empty()) << "no click";
    EXPECT_EQ(MusicOpern::GetInstance()->getLoadedInstrument(), offered);
    EXPECT_TRUE(data().isTryInstrument());
    EXPECT_EQ(data().getTryInstrumentID(), offered);
    // The trial only loads the notes of the offered instrument; the player's chosen instrument
    // remains the piano.
    EXPECT_EQ(data().getInstrument(), INSTRUMENT_PIANO) << "the choice stays";
    EXPECT_TRUE(logged("试用乐器:" + std::to_string(offered)));
    // Two frames are enough to start the transition and too few to finish it, so the incoming
    // scene is still left of the window, at a negative x.
    stepFrames(2);
    auto* transition = dynamic_cast<eng::TransitionScene*>(director().getRunningScene());
    ASSERT_NE(transition, nullptr);
    EXPECT_LT(transition->getIncomingScene()->getPositionX(), 0) << "from the left";
    EXPECT_NE(dynamic_cast<SelectScene*>(SceneManager::getInstance()->getCurSceneLayer()), nullptr);
}

// 120 gems against a price of 120 tests the boundary: an equal amount is enough and leaves 0.
TEST_F(TrialBannerTest, AfterATrialGameExactlyThePriceBuysAndEndsTheTrial) {
    offerTrial({103}, 1, INSTRUMENT_CHIPTUNE);
    data().setHonor(120);
    ASSERT_NE(showClassicResults(), nullptr);
    ASSERT_NE(banner(), nullptr);
    EXPECT_EQ(banner()->getBackgroundColor(), eng::Color3B(217, 77, 185));
    EXPECT_TRUE(pictureIs("image/Sp_QL_TS02.png"));
    EXPECT_EQ(bannerButton()->getTitleText(), "120");

    tapOn(bannerButton());
    EXPECT_EQ(takeEffects().size(), 1u) << "the click";
    ASSERT_NE(messageBox(), nullptr);
    // The tap on the price only opens the confirmation; the gems are taken when YES is tapped.
    EXPECT_EQ(data().getHonor(), 120) << "nothing is paid before YES";
    tapConfirmationYes();

    EXPECT_EQ(banner(), nullptr);
    EXPECT_EQ(data().getHonor(), 0);
    EXPECT_TRUE(data().isBuyInstrument(INSTRUMENT_CHIPTUNE));
    EXPECT_EQ(data().getInstrument(), INSTRUMENT_CHIPTUNE);
    // The purchase closes the trial completely: the running flag, the permission to try, the
    // instrument ID, the interval count and the random pick are all reset.
    EXPECT_FALSE(data().isTryInstrument());
    EXPECT_FALSE(data().isCanTryInstrument());
    EXPECT_EQ(data().getTryInstrumentID(), 0);
    EXPECT_EQ(data().getTryIntervalNumber(), 0);
    EXPECT_EQ(data().getRandInstrumentLocked(), 0);
    EXPECT_EQ(eng::KeyValueStore::instance().getStringForKey("instrument_version", ""),
              "version_0.10");
    EXPECT_TRUE(data().isUpdateInstrumentVersion(SelectScene::kInstrumentVersion))
        << "the song list marks its instrument entry new";
}

// One gem short: 179 against the ocarina's price of 180. The shop opens on the result screen
// without a confirmation, and the banner stays behind it with the offer unchanged.
TEST_F(TrialBannerTest, TooFewGemsOpenTheGemShopOverTheBanner) {
    offerTrial({}, 2, INSTRUMENT_OCARINA);
    data().setHonor(179);
    ASSERT_NE(showClassicResults(), nullptr);
    ASSERT_NE(banner(), nullptr);
    tapOn(bannerButton());

    EXPECT_EQ(messageBox(), nullptr);
    auto* shop = dynamic_cast<ShopLayer*>(results()->getChildByTag(ShopLayer::TAG_SHOP_LAYER));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getShopType(), ShopLayer::SHOP_DIAMOND);
    EXPECT_NE(shop->getChildByTag(ShopLayer::TAG_TIPS), nullptr);
    EXPECT_FALSE(shop->hasBackCallback());
    EXPECT_NE(banner(), nullptr);
    EXPECT_EQ(data().getHonor(), 179);
    EXPECT_FALSE(data().isBuyInstrument(INSTRUMENT_OCARINA));
}

// No instrument to offer, or the trial instrument bought in the meantime:
// the classic rows keep their place, and a stale offer charges nothing.
TEST_F(TrialBannerTest, NothingToOfferOrSellGivesWayToTheRows) {
    struct Case {
        const char* what;
        std::vector<int> bought;
        int gamesPlayed;
        int trialId;
    };
    // The first case has no candidate left to try, the second has a game played but instrument 0,
    // and the third sells an instrument that is already owned.
    const Case cases[] = {
        {"every candidate bought", {102, 103}, 0, 0},
        {"a purchase offer without an instrument", {}, 1, 0},
        {"the trial instrument bought already", {102}, 1, INSTRUMENT_CHIPTUNE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        offerTrial(c.bought, c.gamesPlayed, c.trialId);
        // 500 would cover either price, 120 or 180, so a charge made by mistake would show.
        data().setHonor(500);
        ASSERT_NE(showClassicResults(), nullptr);
        EXPECT_EQ(banner(), nullptr);
        EXPECT_TRUE(showsClassicRows());
        EXPECT_EQ(data().getHonor(), 500);
    }
    // A confirmation answered for an instrument bought meanwhile pays nothing.
    results()->onBuySuccess(nullptr, INSTRUMENT_CHIPTUNE, 120);
    // This relies on the state of the last case, where the chiptune is owned and 500 gems are
    // held. The late answer still selects the instrument and ends the trial.
    EXPECT_EQ(data().getHonor(), 500);
    EXPECT_EQ(data().getInstrument(), INSTRUMENT_CHIPTUNE);
    EXPECT_FALSE(data().isCanTryInstrument());
}

// The player takes the trial, buys the trial instrument in the instrument
// window, plays one game: the result sells it no second time.
TEST_F(TrialBannerTest, BoughtInTheWindowDuringTheTrialIsNotSoldAgain) {
    // 200 gems pay for either instrument once but not twice.
    offerTrial({}, 0, 0);
    data().setHonor(200);
    ASSERT_NE(showClassicResults(), nullptr);
    ASSERT_NE(banner(), nullptr);
    // The offer is not seeded here, so the instrument and its price are taken from the name on the
    // banner.
    const bool chiptune = bannerText(BaseOver::TAG_BANNER_NAME) == "Chiptune";
    const int offered = chiptune ? INSTRUMENT_CHIPTUNE : INSTRUMENT_OCARINA;
    const int price = chiptune ? 120 : 180;
    tapOn(bannerButton());
    // Lets the transition run on, so that the song list is in place before the window is added to
    // it and tapped.
    stepSeconds(0.5f);
    eng::Layer* songList = SceneManager::getInstance()->getCurSceneLayer();
    ASSERT_NE(dynamic_cast<SelectScene*>(songList), nullptr);

    InstrucmentLayer* window = InstrucmentLayer::create();
    ASSERT_NE(window, nullptr);
    songList->addChild(window, 0, SelectScene::TAG_SELECT_POPUP);
    stepFrames(5);
    // Instrument IDs count from 101 and button tags from TAG_FIRST_BUTTON, so 102 is the button at
    // offset 1 and 103 the one at offset 2.
    tapOn(window->getRoot()->getChildByTag(InstrucmentLayer::TAG_FIRST_BUTTON + offered - 101));
    tapConfirmationYes();
    ASSERT_TRUE(data().isBuyInstrument(offered));
    EXPECT_EQ(data().getHonor(), 200 - price);
    // A purchase in the window leaves the trial flag set, unlike one made from the banner, so the
    // result screen has to check ownership itself.
    EXPECT_TRUE(data().isTryInstrument()) << "the window leaves the trial running";

    data().addTryIntervalNumber();  // the next game's start
    ASSERT_TRUE(data().isCanTryInstrument());
    // One game played with the trial still running would normally bring up the purchase banner;
    // only the ownership of the instrument prevents it here.
    ASSERT_EQ(data().getTryInstrumentNumber(), 1);
    ASSERT_NE(showClassicResults(), nullptr);
    EXPECT_EQ(banner(), nullptr);
    EXPECT_TRUE(showsClassicRows());
    EXPECT_EQ(data().getHonor(), 200 - price);
}

}  // namespace
