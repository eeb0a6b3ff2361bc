/*
 * Opens the instrument window on a test screen, taps it like a player and checks what its places
 * show, what gets stored, which sounds are asked for and what stays open. Each test prepares the
 * purchases, the choice or the gems it needs, then calls open(), which loads the notes and empties
 * the audio recording, so the sound counts cover only the test's own taps. The state sits in
 * singletons and in the key-value store, so the tests that need several starting states release
 * the singletons before setting up the next one.
 */
#include "meta/InstrucmentLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Base/MessageTips.h"
#include "BaseScene.h"
#include "data/DataManager.h"
#include "data/MusicOpern.h"
#include "data/PlayerTypes.h"
#include "engine/backend/headless/recording_audio.h"
#include "engine/core/director.h"
#include "engine/platform/audio_engine.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/label.h"
#include "engine/ui/button.h"
#include "meta/ShopLayer.h"
#include "shop_fixture.h"

namespace {

// What one of the four places shows.
enum class Shows { Lit, Unlit, Price, NotOffered };

class InstrumentLayerTest : public ShopFixture {
  protected:
    DataManager& data() { return *DataManager::getInstance(); }
    eng::RecordingAudio& audio() {
        // The cast to a reference throws when the running audio engine is not the recording one,
        // so a wrong setup stops the test here instead of giving empty call lists.
        return dynamic_cast<eng::RecordingAudio&>(eng::AudioEngine::instance());
    }
    // The window on the current screen of `key`, opened, with the chosen
    // instrument's notes loaded as at start-up.
    InstrucmentLayer* open(SceneManager::SceneKey key = SceneManager::SCENE_SELECT) {
        // Whatever the window should show at first must be stored before this call, because both
        // the notes and the window are built from it here.
        screen = openScreen(key);
        MusicOpern::GetInstance()->infoMusicMap();
        InstrucmentLayer* window = InstrucmentLayer::create();
        if (window != nullptr) {
            // stillOpen() looks for this tag on the screen, so a window added under another tag
            // would count as closed.
            screen->addChild(window, 0, ShopLayer::TAG_SELECT_POPUP);
            stepFrames(5);  // past the opening
        }
        // Loading the notes and opening the window may leave audio calls behind; dropping them
        // lets played() and preloads() start from zero.
        audio().clearCalls();
        return window;
    }
    // Gives null when the place has no child with that tag or the child is no button; shown()
    // reads that as NotOffered.
    static eng::ui::Button* place(InstrucmentLayer* window, int index) {
        return dynamic_cast<eng::ui::Button*>(
            window->getRoot()->getChildByTag(InstrucmentLayer::TAG_FIRST_BUTTON + index));
    }
    // The label standing where the layout put place `index`'s button.
    static eng::Label* labelAtPlace(InstrucmentLayer* window, int index) {
        // Places 0 to 3 give y = 570, 450, 330 and 210. These whole numbers are exact as floats,
        // so the comparison below needs no tolerance, but a label moved by a single unit is no
        // longer found.
        const float y = 570 - 120 * index;  // the layouts' rows
        for (eng::Node* child : window->getRoot()->getChildren()) {
            auto* label = dynamic_cast<eng::Label*>(child);
            if (label != nullptr && label->getPosition() == eng::Vec2(410, y))
                return label;
        }
        return nullptr;
    }
    // Judges a place by its button's normal picture, accepting the lamps of both styles. A button
    // with any other picture counts as Price, which is why the table test also compares the title.
    Shows shown(InstrucmentLayer* window, int index) {
        eng::ui::Button* button = place(window, index);
        if (button == nullptr)
            return Shows::NotOffered;
        const std::string& file = button->getNormalFile();
        if (file == InstrucmentLayer::kFineLitLamp || file == InstrucmentLayer::kClassicLitLamp)
            return Shows::Lit;
        if (file == InstrucmentLayer::kFineUnlitLamp || file == InstrucmentLayer::kClassicUnlitLamp)
            return Shows::Unlit;
        return Shows::Price;
    }
    std::vector<std::string> played() {
        std::vector<std::string> paths;
        for (const auto& call : audio().callsOf(eng::RecordingAudio::Kind::PlayEffect))
            paths.push_back(call.path);
        return paths;
    }
    size_t preloads() { return audio().callsOf(eng::RecordingAudio::Kind::PreloadEffect).size(); }
    // The message box is looked up on the running scene itself, not on the screen layer that holds
    // the window and the shop.
    eng::Node* messageBox() const {
        return eng::Director::getInstance()->getRunningScene()->getChildByTag(
            MessageTips::TAG_MESSAGE_TIPS);
    }
    void tapConfirmationYes() {
        tap(eng::Vec2(183, 451));  // the confirmation picture (548 x 326) centred on the window
        stepFrames(3);
    }
    bool stillOpen() const { return screen->getChildByTag(ShopLayer::TAG_SELECT_POPUP) != nullptr; }

    // Set by open(); stillOpen() must not be called before that.
    eng::Layer* screen = nullptr;
};

TEST_F(InstrumentLayerTest, EachPlaceShowsWhatItsRowAllows) {
    // Both arrays are indexed by place, and a price is compared only where the place is expected
    // to be Price.
    struct Case {
        const char* what;
        const char* table;  // empty: the shipped one
        int chosen;
        std::vector<int> bought;
        Shows places[4];
        const char* prices[4];
    };
    // In the second case 99.9 is shown as "99": the fraction is cut off, not rounded. Row 103
    // exists but has available 0, so its place stays and reads "Coming soon" instead of being
    // filled by the next row. The chosen 105 is the fifth row and has no place, so no lamp is lit.
    const Case cases[] = {
        {"shipped: a chosen free one, a priced one, a bought one, no fourth row", "", 101, {103},
         {Shows::Lit, Shows::Price, Shows::Unlit, Shows::NotOffered}, {"", "120", "", ""}},
        {"five rows, one not offered, the chosen one fifth",
         R"([{"ID": 101, "name": "a", "type": 0, "price": 0, "available": 1},
             {"ID": 102, "name": "b", "type": 3, "price": 99.9, "available": 1},
             {"ID": 103, "name": "c", "type": 3, "price": 50, "available": 0},
             {"ID": 104, "name": "d", "type": 0, "price": 0, "available": 1},
             {"ID": 105, "name": "e", "type": 0, "price": 0, "available": 1}])",
         105, {}, {Shows::Unlit, Shows::Price, Shows::NotOffered, Shows::Unlit}, {"", "99", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runScene(eng::Scene::create());
        // Done after switching to an empty scene and before the table is written and data() is
        // used again, so that the case starts with fresh singletons.
        releaseGameSingletons();
        if (*c.table != '\0')
            writeFile("English_Json/Musical_Instruments.json", c.table);
        data().setInstrument(c.chosen);
        for (int id : c.bought)
            data().buyInstrument(id);
        InstrucmentLayer* window = open();
        ASSERT_NE(window, nullptr);
        int lit = 0;
        for (int index = 0; index < InstrucmentLayer::kPlaces; ++index) {
            SCOPED_TRACE(index);
            EXPECT_EQ(shown(window, index), c.places[index]);
            if (c.places[index] == Shows::Price) {
                EXPECT_EQ(place(window, index)->getTitleText(), c.prices[index]);
            }
            if (c.places[index] == Shows::NotOffered) {
                eng::Label* label = labelAtPlace(window, index);
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->getString(), "Coming soon");
            }
            lit += c.places[index] == Shows::Lit ? 1 : 0;
        }
        // The first case lights one lamp. The second lights none, and the window must then report
        // null rather than some default button.
        EXPECT_EQ(window->getLitButton() != nullptr, lit == 1);
    }
}

TEST_F(InstrumentLayerTest, ChoosingSwapsTheLampsStoresAndClicksWithTheNewNotes) {
    // Makes the third place an unlit lamp; without the purchase the tap would meet a price.
    data().buyInstrument(103);
    InstrucmentLayer* window = open();
    ASSERT_NE(window, nullptr);
    tapOn(place(window, 2));

    EXPECT_EQ(shown(window, 2), Shows::Lit);
    EXPECT_EQ(shown(window, 0), Shows::Unlit);
    EXPECT_EQ(window->getLitButton(), place(window, 2));
    EXPECT_EQ(data().getInstrument(), INSTRUMENT_OCARINA);
    // The stored choice and the loaded notes are separate states, and a choice has to change both.
    EXPECT_EQ(MusicOpern::GetInstance()->getLoadedInstrument(), INSTRUMENT_OCARINA);
    EXPECT_GT(preloads(), 0u);
    const std::vector<std::string> clicks = played();
    ASSERT_EQ(clicks.size(), 1u);
    // A result of 0 from rfind() with start 0 means the path begins with that folder, so the one
    // click already comes from the new instrument.
    EXPECT_EQ(clicks[0].rfind("Instrment_Ocarina/", 0), 0u) << clicks[0];

    // The chosen one again: no sound, nothing reloaded.
    audio().clearCalls();
    tapOn(place(window, 2));
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(preloads(), 0u);
    EXPECT_EQ(shown(window, 2), Shows::Lit);
}

// The price is 120 and so is the balance, so the purchase must go through at equality and leave 0;
// the next test covers 119.
TEST_F(InstrumentLayerTest, ExactlyThePriceBuysWithoutChoosing) {
    struct Case {
        SceneManager::SceneKey key;
    };
    for (const Case& c : {Case{SceneManager::SCENE_SELECT}, Case{SceneManager::SCENE_ACHIEVEMENT}}) {
        SCOPED_TRACE(c.key);
        runScene(eng::Scene::create());
        releaseGameSingletons();
        // Bought before the data layer starts: only 102 is a trial candidate.
        eng::KeyValueStore::instance().setBoolForKey("is_buy_instrument_103", true);
        // Put back through the store because the first pass ends with 102 bought and chosen. The
        // data() call below is the first after the release, so the data layer starts with these
        // values.
        eng::KeyValueStore::instance().setBoolForKey("is_buy_instrument_102", false);
        eng::KeyValueStore::instance().setIntegerForKey("choice_instrument", INSTRUMENT_PIANO);
        data().setHonor(120);
        InstrucmentLayer* window = open(c.key);
        ASSERT_NE(window, nullptr);
        tapOn(place(window, 1));
        ASSERT_NE(messageBox(), nullptr) << "the confirmation comes first";
        // The tap on the price only asks; the gems go after the yes.
        EXPECT_EQ(data().getHonor(), 120);
        tapConfirmationYes();

        EXPECT_EQ(data().getHonor(), 0);
        EXPECT_TRUE(data().isBuyInstrument(INSTRUMENT_CHIPTUNE));
        EXPECT_EQ(data().getRandInstrumentLocked(), 0) << "no longer a trial candidate";
        auto* bar = dynamic_cast<BaseScene*>(screen);
        if (c.key == SceneManager::SCENE_SELECT && bar != nullptr) {
            EXPECT_EQ(bar->getShownGems(), 0) << "the top bar follows at once";
        }
        EXPECT_EQ(data().getInstrument(), INSTRUMENT_PIANO);
        // The bought place turns from a price into an unlit lamp, while the lamp of the piano
        // stays lit.
        EXPECT_EQ(shown(window, 1), Shows::Unlit);
        EXPECT_EQ(shown(window, 0), Shows::Lit);

        // Its new lamp chooses it.
        tapOn(place(window, 1));
        EXPECT_EQ(data().getInstrument(), INSTRUMENT_CHIPTUNE);
        EXPECT_EQ(shown(window, 1), Shows::Lit);
        EXPECT_EQ(shown(window, 0), Shows::Unlit);
        EXPECT_EQ(data().getHonor(), 0);
    }
}

TEST_F(InstrumentLayerTest, TooFewGemsOpenTheGemShopOverTheWindow) {
    // One gem short of the price of 120.
    data().setHonor(119);
    InstrucmentLayer* window = open();
    ASSERT_NE(window, nullptr);
    tapOn(place(window, 1));

    // With too few gems there is nothing to confirm: the shop opens directly, on the same screen
    // under its own tag, so the window can stay beneath it.
    EXPECT_EQ(messageBox(), nullptr);
    auto* shop = dynamic_cast<ShopLayer*>(screen->getChildByTag(ShopLayer::TAG_SHOP_LAYER));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getShopType(), ShopLayer::SHOP_DIAMOND);
    EXPECT_NE(shop->getChildByTag(ShopLayer::TAG_TIPS), nullptr);
    EXPECT_TRUE(shop->hasBackCallback()) << "the song list's top bar is refreshed on the way back";
    EXPECT_TRUE(stillOpen());
    EXPECT_EQ(data().getHonor(), 119);
    EXPECT_FALSE(data().isBuyInstrument(INSTRUMENT_CHIPTUNE));
    EXPECT_EQ(played().size(), 1u) << "the click";
}

TEST_F(InstrumentLayerTest, OkCloseAndATapOutsideCloseTheWindow) {
    // Each closer receives the window as an argument because every pass opens a new one.
    const std::vector<std::function<void(InstrucmentLayer*)>> closers = {
        [this](InstrucmentLayer* w) { tapOn(w->getRoot()->getChildByTag(InstrucmentLayer::TAG_OK_BUTTON)); },
        [this](InstrucmentLayer* w) { tapOn(w->getRoot()->getChildByTag(BaseWin::TAG_CLOSE_BUTTON)); },
        [this](InstrucmentLayer*) { tap(eng::Vec2(320, 40)); },
    };
    for (size_t i = 0; i < closers.size(); ++i) {
        SCOPED_TRACE(i);
        InstrucmentLayer* window = open();
        ASSERT_NE(window, nullptr);
        // A tap on the panel must leave the window open, which shows that the third closer works
        // by where it taps. The wait gives a wrongly started closing time to finish before the
        // check.
        tap(window->getRoot()->convertToWorldSpace(eng::Vec2(270, 640)));  // on the panel
        stepSeconds(0.3f);
        ASSERT_TRUE(stillOpen());
        closers[i](window);
        stepSeconds(0.3f);
        EXPECT_FALSE(stillOpen());
    }
}

}  // namespace
