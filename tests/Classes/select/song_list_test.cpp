/*
 * Checks what each row of the four song pages shows, and what a tap on its unlock or start button
 * does to purse, store, shop and scene. Each suite writes a small catalogue, sets locks, stars,
 * money or hearts in DataManager, shows a page and compares its rows with the expected state. Rows
 * are addressed by their place in the page's own list, while the button handlers take the
 * catalogue ID. DataManager keeps its state from one page to the next within a test, so the loops
 * lock songs, fill the purse and remove popups again for each page.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "Base/MessageTips.h"
#include "GameSingletons.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "engine/core/director.h"
#include "engine/platform/analytics.h"
#include "engine/platform/device.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture.h"
#include "engine/ui/table_view_cell.h"
#include "game/MainGame.h"
#include "meta/ShopHp.h"
#include "meta/ShopLayer.h"
#include "song_list_fixture.h"

namespace {

using Touch = eng::ui::Widget::TouchEventType;

bool isClassic(const SongListPage* page) {
    return page->getVariant().classic;
}

// Sprites on the row's background whose picture path ends with `suffix`.
int countImages(SongListPage* page, long idx, const std::string& suffix) {
    // A row that is not on show counts as 0 images, so an expected 0 does not prove that the row
    // exists.
    eng::ui::TableViewCell* row = page->getTableView()->cellAtIndex(idx);
    eng::Node* background =
        row != nullptr ? row->getChildByTag(SongListPage::TAG_ROW_BACKGROUND) : nullptr;
    int count = 0;
    for (eng::Node* child :
         background != nullptr ? background->getChildren() : std::vector<eng::Node*>{}) {
        auto* sprite = dynamic_cast<eng::Sprite*>(child);
        if (sprite == nullptr || sprite->getTexture() == nullptr)
            continue;
        const std::string& path = sprite->getTexture()->getPath();
        // The length is checked first because the subtraction is unsigned and would wrap for a
        // path shorter than the suffix. Callers put the folder in the suffix, so a fine picture
        // does not pass for a classic one.
        if (path.size() >= suffix.size() &&
            path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
            ++count;
    }
    return count;
}

// The row must be on show, because the cell is used without a null check. A background without a
// picture gives an empty path.
std::string backgroundImage(SongListPage* page, long idx) {
    auto* background = dynamic_cast<eng::Sprite*>(
        page->getTableView()->cellAtIndex(idx)->getChildByTag(SongListPage::TAG_ROW_BACKGROUND));
    return background != nullptr && background->getTexture() != nullptr
               ? background->getTexture()->getPath()
               : "";
}

// A null node or one that is no label gives a marker text, so a missing piece shows up as a
// readable mismatch and not as a crash.
std::string textOf(eng::Node* node) {
    auto* label = dynamic_cast<eng::Label*>(node);
    return label != nullptr ? label->getString() : "<no text>";
}

// Counts direct children, which getChildByTag() cannot do: it would hide a second popup with the
// same tag.
int childrenTagged(eng::Node* parent, int tag) {
    int count = 0;
    for (eng::Node* child : parent->getChildren())
        count += child->getTag() == tag ? 1 : 0;
    return count;
}

// --- Rows --------------------------------------------------------------------------------

enum class Shows { Open, Unlockable, LevelOnly };

// One catalogue song with the lock written to the store and the state its row must show. Both
// styles are held to the same expected state.
struct RowCase {
    TestCatalogueSong song;
    bool storedLocked;
    Shows fine;  // what the row shows at player level 1
};

// At level 1, four stars stored for every song.
const std::vector<RowCase>& rowCases() {
    // The song's fields are ID, MusicID, Limit, price, rare and New, and those left out keep their
    // defaults. At level 1 a locked common song with Limit 2 is one level away and can be bought,
    // while Limit 3 is too far and shows the level only. The order here is the order of the rows
    // within each list.
    static const std::vector<RowCase> cases = {
        // Limit 1 opens a common song despite its stored lock and price.
        {{1001, 101, 1, 500, false, 2}, true, Shows::Open},
        // Price 0 opens it at any level.
        {{1002, 102, 9, 0}, true, Shows::Open},
        {{1003, 103, 2, 300, false, 2}, true, Shows::Unlockable},
        {{1004, 104, 3, 300}, true, Shows::LevelOnly},
        {{1005, 105, 9, 300}, false, Shows::Open},
        // Limit plays no part on the rare list.
        {{2001, 201, 1, 50, true, 2}, true, Shows::Unlockable},
        {{2002, 202, 1, 50, true}, false, Shows::Open},
        {{2003, 203, 1, 0, true}, true, Shows::Open},
    };
    return cases;
}

class SongListRowTest : public SongListFixture {
  protected:
    void SetUp() override {
        SongListFixture::SetUp();
        std::vector<TestCatalogueSong> songs;
        for (const RowCase& row : rowCases())
            songs.push_back(row.song);
        // Comes before the locks and stars, because it releases the DataManager that they are set
        // through.
        writeCatalogue(songs);
        DataManager* data = DataManager::getInstance();
        for (const RowCase& row : rowCases()) {
            data->setLockMusic(row.storedLocked, row.song.musicId);
            data->setStarWithGameID(4, row.song.musicId);
        }
    }
};

TEST_F(SongListRowTest, EachPageOpensAndLocksByItsListsRule) {
    for (const PageKind& kind : allPageKinds()) {
        SCOPED_TRACE(kind.name);
        SongListPage* page = showPage(kind.create);
        ASSERT_NE(page, nullptr);
        // Counts the rows of this page only. Catalogue song 2001 is the sixth case, yet it is row
        // 0 on a rare page.
        long idx = 0;
        for (const RowCase& row : rowCases()) {
            // Common and rare songs share one catalogue, and a page has to show its own kind
            // alone.
            if (row.song.rare != page->getVariant().isRare())
                continue;
            SCOPED_TRACE("catalogue song " + std::to_string(row.song.id));
            const bool open = row.fine == Shows::Open;
            EXPECT_EQ(textOf(rowPiece(page, idx, SongListPage::TAG_NUMBER)),
                      std::to_string(idx + 1))
                << "numbered by place, each list from 1";
            EXPECT_EQ(backgroundImage(page, idx), open ? page->getVariant().openBackground
                                                       : page->getVariant().lockedBackground);
            EXPECT_EQ(startButton(page, idx) != nullptr, open);
            EXPECT_EQ(rowPiece(page, idx, SongListPage::TAG_UNLOCK) != nullptr,
                      row.fine == Shows::Unlockable);
            // Both locked states of a common song name the level, with or without the unlock
            // button. Rare rows do not, since the level plays no part there.
            EXPECT_EQ(rowPiece(page, idx, SongListPage::TAG_LEVEL_TEXT) != nullptr,
                      !open && !row.song.rare);
            const std::string folder = isClassic(page) ? "style_classic_res/" : "image/";
            EXPECT_EQ(countImages(page, idx, folder + "Sp_QL_Xingxing03.png"), open ? 4 : 0)
                << "a locked row shows no stars, whatever the store holds";
            // Full and empty stars add up to five: 4 and 1 on an open row, 0 and 5 on a locked
            // one.
            EXPECT_EQ(countImages(page, idx, folder + "Sp_QL_Xingxing04.png"), open ? 1 : 5);
            EXPECT_EQ(countImages(page, idx, folder + "Sp_QL_New.png"),
                      row.song.isNew == 2 ? 1 : 0);
            ++idx;
        }
        // The loop checks the rows it expects, and this catches a page that lists more songs than
        // those.
        EXPECT_EQ(page->getSongs().size(), static_cast<size_t>(idx));
        leavePage(page);
    }
}

TEST_F(SongListRowTest, LevelTextStandsBesideTheUnlockButtonOrAloneOneLevelFurther) {
    for (const PageKind& kind : allPageKinds()) {
        SongListPage* page = showPage(kind.create);
        // Rare rows carry no level text, so there is nothing to compare on these pages.
        if (page->getVariant().isRare()) {
            leavePage(page);
            continue;
        }
        SCOPED_TRACE(kind.name);
        // Catalogue 1003 (Limit = level + 1) and 1004 (Limit = level + 2).
        eng::Node* withButton = rowPiece(page, 2, SongListPage::TAG_LEVEL_TEXT);
        eng::Node* alone = rowPiece(page, 3, SongListPage::TAG_LEVEL_TEXT);
        ASSERT_NE(withButton, nullptr);
        ASSERT_NE(alone, nullptr);
        EXPECT_EQ(textOf(withButton), "Reach Lv.2 to unlock");
        EXPECT_EQ(textOf(alone), "Reach Lv.3 to unlock");
        // The classic row keeps its text in one place because an inactive lock fills the button's
        // spot. The fine row has no such picture and moves the text when it stands alone.
        if (isClassic(page)) {
            EXPECT_EQ(withButton->getPosition(), eng::Vec2(467, 43));
            EXPECT_EQ(alone->getPosition(), eng::Vec2(467, 43));
            EXPECT_EQ(countImages(page, 3, "style_classic_res/Bt_QL_JieSuo02.png"), 1)
                << "the inactive lock, which takes no touch";
        } else {
            EXPECT_EQ(withButton->getPosition(), eng::Vec2(414, 50));
            EXPECT_EQ(alone->getPosition(), eng::Vec2(462, 81));
        }
        leavePage(page);
    }
}

TEST_F(SongListFixture, ChineseDevicesPutTheLevelBeforeItsWord) {
    // Back to the default language whatever happens below.
    struct LanguageOverride {
        LanguageOverride() { eng::Device::overrideLanguage(eng::Language::Chinese); }
        ~LanguageOverride() { eng::Device::overrideLanguage(std::nullopt); }
    } chinese;
    // Written by hand because writeCatalogue() fills the English folder. Only Configure.json is
    // replaced, so song 103 takes its music record from the tables already there.
    writeFile("Chinese_Json/Configure.json",
              "[{\"ID\":1003,\"MusicID\":103,\"Limit\":2,\"UnlockPrice\":300,\"Type\":1}]");
    // Must follow both the language change and the new file, so that the tables are loaded again
    // from the Chinese folder.
    releaseGameSingletons();
    SongListPage* page = showPage([] { return MusicCommon::create(); });
    const JsonManager* tables = JsonManager::getInstance();
    // The expected text is built from the loaded table, with Limit 2 between entries 104 and 105.
    EXPECT_EQ(textOf(rowPiece(page, 0, SongListPage::TAG_LEVEL_TEXT)),
              tables->getTextString(104) + "2 " + tables->getTextString(105) +
                  tables->getTextString(106));
}

TEST_F(SongListFixture, ACatalogueSongWithoutItsMusicRecordIsLeftOut) {
    std::vector<TestCatalogueSong> songs = {{1001, 101}, {1002, 102}, {1003, 103}};
    // Song 1002 keeps its Configure.json record and loses only the one in Music.json.
    songs[1].inMusicTable = false;
    writeCatalogue(songs);
    SongListPage* page = showPage([] { return MusicCommon::create(); });
    ASSERT_EQ(page->getSongs().size(), 2u);
    // The song after the gap moves up: 1003 is the third in the catalogue but takes the second row
    // and the number 2.
    EXPECT_EQ(page->getSongs()[1]->ID, 1003);
    EXPECT_EQ(textOf(rowPiece(page, 1, SongListPage::TAG_NUMBER)), "2");
    EXPECT_TRUE(logged("catalogue song 1002"));
}

// --- Unlocking -----------------------------------------------------------------------------

struct UnlockCase {
    const char* name;
    int purseOffset;  // purse = price + offset
};

class SongListUnlockTest : public SongListFixture {
  protected:
    void SetUp() override {
        SongListFixture::SetUp();
        // On a common page row 0 is the open song 1001 and row 1 is 1003 for 300. On a rare page
        // row 0 is 2001 for 50. The tests below rely on these places.
        writeCatalogue({{1001, 101}, {1003, 103, 2, 300}, {2001, 201, 1, 50, true}});
    }
    // Rare songs are paid for with honor and common ones with jewels, so each page has its own
    // purse.
    static void setPurse(const SongListPage* page, int amount) {
        if (page->getVariant().isRare())
            DataManager::getInstance()->setHonor(amount);
        else
            DataManager::getInstance()->setJewel(amount);
    }
    static int purse(const SongListPage* page) {
        return page->getVariant().isRare() ? DataManager::getInstance()->getHonor()
                                           : DataManager::getInstance()->getJewel();
    }
    // The confirmation hangs on the running scene and not on the page, so it is looked up there.
    eng::Node* messageBox() const {
        return eng::Director::getInstance()->getRunningScene()->getChildByTag(
            MessageTips::TAG_MESSAGE_TIPS);
    }
};

TEST_F(SongListUnlockTest, ExactlyThePriceOpensTheSongInPlace) {
    for (const PageKind& kind : allPageKinds()) {
        SCOPED_TRACE(kind.name);
        // Locked again after the page before unlocked it.
        DataManager::getInstance()->setLockMusic(true, 103);
        DataManager::getInstance()->setLockMusic(true, 201);
        SongListPage* page = showPage(kind.create);
        const bool rare = page->getVariant().isRare();
        const long row = rare ? 0 : 1;
        const int configureId = rare ? 2001 : 1003;
        const int musicId = rare ? 201 : 103;
        const int price = rare ? 50 : 300;
        setPurse(page, price);
        // Drops the events of the page before. Its purchase of song 103 would otherwise make two
        // for the classic common list.
        eng::Analytics::instance().clearEvents();

        tapNode(rowPiece(page, row, SongListPage::TAG_UNLOCK));
        ASSERT_NE(messageBox(), nullptr) << "the confirmation comes first";
        EXPECT_EQ(purse(page), price) << "nothing is paid before YES";
        tapConfirmationYes();

        EXPECT_EQ(purse(page), 0);
        EXPECT_FALSE(DataManager::getInstance()->isLockMusic(musicId));
        // Read from the page that was tapped, with no new one shown, so the row must have been
        // rebuilt where it stands.
        EXPECT_EQ(rowPiece(page, row, SongListPage::TAG_UNLOCK), nullptr);
        EXPECT_EQ(rowPiece(page, row, SongListPage::TAG_LEVEL_TEXT), nullptr);
        EXPECT_EQ(backgroundImage(page, row), page->getVariant().openBackground);
        std::vector<eng::analytics::ItemPurchase> purchases;
        for (const eng::AnalyticsEvent& event : eng::Analytics::instance().events()) {
            if (const auto* purchase = std::get_if<eng::analytics::ItemPurchase>(&event))
                purchases.push_back(*purchase);
        }
        if (rare) {
            EXPECT_TRUE(purchases.empty()) << "a gem unlock reports no purchase";
        } else {
            ASSERT_EQ(purchases.size(), 1u);
            // The report names the song by its MusicID as text, 103 and not the catalogue ID 1003,
            // with one piece at the full price.
            EXPECT_EQ(purchases[0], (eng::analytics::ItemPurchase{"103", 1, 300.0}));
        }

        // The new start button works at once.
        tapNode(startButton(page, row));
        EXPECT_EQ(DataManager::getInstance()->getGameStartData()->configureId, configureId);
        // The tap has started a song, so the selection screen is put back before the next page is
        // shown.
        showScreen();
    }
}

TEST_F(SongListUnlockTest, OneShortOpensTheShopOnItsTabOnce) {
    for (const PageKind& kind : allPageKinds()) {
        SCOPED_TRACE(kind.name);
        SongListPage* page = showPage(kind.create);
        const bool rare = page->getVariant().isRare();
        const long row = rare ? 0 : 1;
        const int configureId = rare ? 2001 : 1003;
        // Leaves 299 jewels or 49 honor, one below the price, so the edge of the comparison is
        // tested.
        setPurse(page, (rare ? 50 : 300) - 1);

        tapNode(rowPiece(page, row, SongListPage::TAG_UNLOCK));
        // The two lists check in a different order. A rare page goes straight to the shop, while a
        // common page asks first and finds the shortage after YES.
        if (rare) {
            EXPECT_EQ(messageBox(), nullptr) << "gems are checked before any confirmation";
        } else {
            ASSERT_NE(messageBox(), nullptr);
            tapConfirmationYes();
        }
        auto* shop =
            dynamic_cast<ShopLayer*>(screen()->getChildByTag(SongListPage::TAG_SELECT_POPUP));
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->getShopType(), rare ? ShopLayer::SHOP_DIAMOND : ShopLayer::SHOP_GOLD);
        EXPECT_EQ(shop->getLocalZOrder(), 0);
        EXPECT_NE(shop->getChildByTag(ShopLayer::TAG_TIPS), nullptr) << "with its shortage tip";

        // The shop covers the list; a second try from under it adds no shop.
        if (rare)
            page->onBuyUseHonorEvt(nullptr, Touch::Ended, configureId);
        else
            page->onBuySuccess(configureId);
        EXPECT_EQ(childrenTagged(screen(), SongListPage::TAG_SELECT_POPUP), 1);
        EXPECT_EQ(purse(page), (rare ? 50 : 300) - 1) << "nothing is paid";
        EXPECT_NE(rowPiece(page, row, SongListPage::TAG_UNLOCK), nullptr) << "still locked";
        // The shop is a child of the screen and would outlive the page. Left there, it would keep
        // the next page from opening its own.
        screen()->removeChildByTag(SongListPage::TAG_SELECT_POPUP);
        leavePage(page);
    }
}

TEST_F(SongListFixture, TheUnlockOpensEveryShownRowOfTheSongAndOneScrolledAwayWhenItReturns) {
    // The same catalogue song twice near the top and once far below.
    std::vector<TestCatalogueSong> songs = {{1001, 101}, {1003, 103, 2, 300}, {1003, 103, 2, 300}};
    // Twelve open songs push the last copy out of the table. With the three above and the one
    // below there are 16 rows, so the last index is 15.
    for (int i = 0; i < 12; ++i)
        songs.push_back({1100 + i, 300 + i});
    songs.push_back({1003, 103, 2, 300});
    writeCatalogue(songs);
    SongListPage* page = showPage([] { return MusicCommon::create(); });
    // Exactly one price: the three rows are copies of one song, and a single payment has to open
    // them all.
    DataManager::getInstance()->setJewel(300);
    const long last = static_cast<long>(page->getSongs().size()) - 1;
    // The table holds cells only for rows on show, so null here proves that the last row was not
    // built before the unlock.
    ASSERT_EQ(cell(page, last), nullptr) << "the last row is not on show";

    tapNode(rowPiece(page, 1, SongListPage::TAG_UNLOCK));
    tapConfirmationYes();
    EXPECT_EQ(DataManager::getInstance()->getJewel(), 0) << "paid once";
    for (const long row : {1L, 2L}) {
        EXPECT_NE(startButton(page, row), nullptr) << "row " << row;
        EXPECT_EQ(rowPiece(page, row, SongListPage::TAG_UNLOCK), nullptr) << "row " << row;
    }
    // Offset 0 is the end of the list, and the frame after it lets the table build the last row.
    page->getTableView()->setContentOffset(eng::Vec2(0, 0));
    stepFrame();
    EXPECT_NE(startButton(page, last), nullptr) << "built open from the store";
}

// --- Starting a song ---------------------------------------------------------------------

class SongListStartTest : public SongListFixture {
  protected:
    void SetUp() override {
        SongListFixture::SetUp();
        writeCatalogue(openSongs(2));
    }
    // addHpNumber() takes a difference and not a total: with 5 hearts and a wish for 2 it is given
    // -3. The start time is moved to now before the current number is read.
    static void setHearts(int hearts) {
        DataManager* data = DataManager::getInstance();
        data->setHpStartTime(data->getCurSystemTime());
        data->addHpNumber(hearts - data->getHpNumber());
    }
};

TEST_F(SongListStartTest, HeartsEqualToTheCostStartTheSong) {
    for (const PageKind& kind : allPageKinds()) {
        SCOPED_TRACE(kind.name);
        SongListPage* page = showPage(kind.create);
        const int configureId = page->getSongs()[1]->ID;
        // The cost is read from the table under 126, so the test holds when the number there
        // changes.
        setHearts(JsonManager::getInstance()->getInitValueWithID(126));
        // Set to another game type first, so the check for Classic proves that the tap itself
        // changed it.
        DekaronDataManager::getInstance()->setGameType(GameType::HandSpeed);

        tapNode(startButton(page, 1));
        EXPECT_EQ(DataManager::getInstance()->getGameStartData()->configureId, configureId);
        EXPECT_EQ(DekaronDataManager::getInstance()->getGameType(), GameType::Classic);
        EXPECT_EQ(playedEffects().back(), "music/game_start.mp3");
        // The start data is there right after the tap, but the change of scene needs time before
        // it can be checked.
        stepSeconds(0.5f);
        EXPECT_EQ(SceneManager::getInstance()->getCurSceneType(), SceneManager::SCENE_GAME);
        EXPECT_NE(dynamic_cast<MainGame*>(SceneManager::getInstance()->getCurSceneLayer()),
                  nullptr);
        showScreen();
    }
}

TEST_F(SongListStartTest, OneHeartShortOpensTheHeartShopOnce) {
    for (const PageKind& kind : allPageKinds()) {
        SCOPED_TRACE(kind.name);
        SongListPage* page = showPage(kind.create);
        setHearts(JsonManager::getInstance()->getInitValueWithID(126) - 1);
        // Clears the song chosen by an earlier start, so that a configureId of 0 below means no
        // game was started.
        DataManager::getInstance()->setGameStartData(GameStartData{});

        tapNode(startButton(page, 0));
        // The second try calls the handler directly, since a tap might land on the shop that now
        // covers the row.
        page->onStartGameEvt(nullptr, Touch::Ended, page->getSongs()[0]->ID);
        EXPECT_EQ(childrenTagged(screen(), 103), 1);
        EXPECT_NE(dynamic_cast<ShopHp*>(screen()->getChildByTag(103)), nullptr);
        EXPECT_EQ(DataManager::getInstance()->getGameStartData()->configureId, 0)
            << "no game starts";
        EXPECT_EQ(SceneManager::getInstance()->getCurSceneType(), SceneManager::SCENE_SELECT);
        // Tag 103 marks the heart shop on the screen. It has to go before the next page, which
        // expects exactly one of its own.
        screen()->removeChildByTag(103);
        leavePage(page);
    }
}

TEST_F(SongListStartTest, TouchesThatDoNotEndOnTheButtonStartNothing) {
    SongListPage* page = showPage([] { return MusicCommon::create(); });
    setHearts(5);
    // The handler acts on Ended alone. A press, a drag or a cancelled touch must neither choose a
    // song nor play a sound.
    for (const Touch type : {Touch::Began, Touch::Moved, Touch::Cancelled})
        page->onStartGameEvt(nullptr, type, page->getSongs()[0]->ID);
    EXPECT_EQ(DataManager::getInstance()->getGameStartData()->configureId, 0);
    EXPECT_TRUE(playedEffects().empty());
}

}  // namespace
