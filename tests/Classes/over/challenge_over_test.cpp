/*
 * Plays the three challenge modes to their end through the data singletons, builds the result
 * screen from that state and checks its texts, its NEW BEST mark and what its retry button does.
 * The finish helpers store the old best, the index and the mode before endGameData, and the screen
 * is built only afterwards. Lookups follow the current style, so setStyle comes before both the
 * building and the reading. The tests loop over styles and cases inside one fixture, so singletons
 * and the key-value store carry over between passes, and a pass resets what it relies on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Base/MessageTips.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicOpern.h"
#include "data/MusicTableRecords.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/label.h"
#include "engine/ui/button.h"
#include "engine/ui/scale9_sprite.h"
#include "engine/ui/text.h"
#include "meta/ShopNumber.h"
#include "over/HandSpeedOver.h"
#include "over/StarChallengeOver.h"
#include "over/ZeroErrorOver.h"
#include "over_fixture.h"
#include "select/HandSpeedLayer.h"
#include "select/SelectScene.h"

namespace {

// The retry test counts this sound after a tap: ZeroError and StarChallenge play it once even when
// the retry is refused, HandSpeed does not play it.
const char* const kGameStartSound = "music/game_start.mp3";

struct Style {
    const char* name;
    int style;
};
const Style kStyles[] = {{"fine", STYLE_FINE}, {"classic", STYLE_CLASSIC}};

class ChallengeOverTest : public OverFixture {
  protected:
    void SetUp() override {
        OverFixture::SetUp();
        // Starts the three modes at 60 into their cycle, so their periods are still running. A
        // test that needs a finished period calls placeInCycle again with the full interval.
        for (GameType mode : {GameType::HandSpeed, GameType::ZeroError, GameType::StarChallenge})
            placeInCycle(mode, 60);
    }

    DekaronDataManager* challenges() { return DekaronDataManager::getInstance(); }
    // Only the way of looking up follows the style; the tag does not. Fine and classic screens use
    // different tags, so the caller has to pass the one that belongs to the current style.
    std::string text(int tag) { return style() == STYLE_FINE ? fineText(tag) : classicText(tag); }
    std::string fineText(int tag) {
        auto* text = dynamic_cast<eng::ui::Text*>(results()->getLayoutRoot()->getChildByTag(tag));
        // A missing or differently typed node gives a marker string instead of a null access, so
        // the failed comparison prints what was not found.
        return text ? text->getString() : "<no text>";
    }
    // Classic texts are Labels on the screen itself, while the fine ones are Text widgets under
    // the layout root, so neither lookup finds the other's texts.
    std::string classicText(int tag) {
        auto* label = dynamic_cast<eng::Label*>(results()->getChildByTag(tag));
        return label ? label->getString() : "<no label>";
    }
    int style() { return DataManager::getInstance()->getStyle(); }
    eng::Node* retryButton() {
        return style() == STYLE_FINE ? results()->getLayoutRoot()->getChildByTag(701)
                                     : results()->getChildByTag(BaseOver::TAG_CLASSIC_RETRY_BUTTON);
    }
    eng::Node* backButton() {
        return style() == STYLE_FINE
                   ? results()->getLayoutRoot()->getChildByTag(BaseOver::TAG_BACK_BUTTON)
                   : results()->getChildByTag(BaseOver::TAG_CLASSIC_BACK_BUTTON);
    }
    // Joins the labels of the message box, with a bar after each: two labels A and B give "A|B|".
    // Callers therefore search the result for a text instead of comparing it whole. The box is a
    // child of the running scene, not of the result screen.
    std::string messageText() {
        eng::Node* box = director().getRunningScene()->getChildByTag(MessageTips::TAG_MESSAGE_TIPS);
        if (box == nullptr)
            return "<no box>";
        std::string found;
        findAll(box, [&](eng::Node* node) {
            if (auto* label = dynamic_cast<eng::Label*>(node))
                found += label->getString() + "|";
        });
        return found;
    }
    void tapMessageOk() {
        auto* box = dynamic_cast<MessageTips*>(
            director().getRunningScene()->getChildByTag(MessageTips::TAG_MESSAGE_TIPS));
        // A fatal assertion in a helper leaves only the helper; the calling test goes on, with the
        // failure recorded.
        ASSERT_NE(box, nullptr);
        box->onOkEvt(nullptr, eng::ui::Widget::TouchEventType::Ended);
    }
    // Visits the root first, then its children in depth. The visitor must not add or remove
    // children, because the loop is walking the live child list.
    static void findAll(eng::Node* root, const std::function<void(eng::Node*)>& visit) {
        visit(root);
        for (eng::Node* child : root->getChildren())
            findAll(child, visit);
    }
    const std::string& textOf(int id) { return JsonManager::getInstance()->getTextString(id); }

    // The ends of games as the play screen hands them over.
    void finishHandSpeed(int speedTimes100, int bestTimes100) {
        // Both numbers are speeds in hundredths: 325 against 500 means 3.25/s against a best of
        // 5.00/s. The best is stored first so that endGameData meets the old one.
        challenges()->setHandSpeedScore(bestTimes100);
        challenges()->setGameType(GameType::HandSpeed);
        challenges()->endGameData(speedTimes100);
    }
    void finishZeroError(int index, int score, int best) {
        DekaronDataManager* dekaron = challenges();
        // The cycle's songs are drawn first because getCurDekaronID reads them. Index, song id,
        // best and mode must then agree before endGameData takes the score, which is why that call
        // comes last.
        dekaron->setCurIDWithType(GameType::ZeroError);
        dekaron->setIdx(index);
        dekaron->setCurCompetitiveID(dekaron->getCurDekaronID(index));
        dekaron->setZeroErrorScoreWithID(index, best);
        dekaron->setGameType(GameType::ZeroError);
        dekaron->endGameData(score);
    }
    // A game of `stars` stars at `stage` of the ladder, after which the
    // ladder stands where the game left it.
    void finishStarChallenge(int stage, int stars) {
        DekaronDataManager* dekaron = challenges();
        dekaron->setCurIDWithType(GameType::StarChallenge);
        dekaron->setCurStarChallengeID(stage);
        // Stars left at this stage by an earlier pass are cleared, so the result depends on this
        // game alone.
        dekaron->clearStarChallengegeStarWithID(stage);
        dekaron->setIdx(stage);
        const int id = dekaron->getCurDekaronID(stage);
        dekaron->setCurCompetitiveID(id);
        dekaron->setGameType(GameType::StarChallenge);
        const int maxPoint = JsonManager::getInstance()->getCompetitiveWithID(id)->MaxPoint;
        // Finds the first score that earns the wanted stars by counting up from 0; for 0 stars it
        // stays at 0. The loop also ends at maxPoint, so an unreachable number of stars ends the
        // search and shows up in the check after endGameData.
        int score = 0;
        while (score < maxPoint && dekaron->getStarNumberWithScore(score, maxPoint) < stars)
            ++score;
        dekaron->endGameData(score);
        ASSERT_EQ(dekaron->getStarOverData().stars, stars);
    }
    // The records are 600 over 500 and 80 over 50; the plain games are 300 under 500 and 20 under
    // 50.
    void finishWithOrWithoutRecord(GameType mode, bool record) {
        switch (mode) {
            case GameType::HandSpeed:
                finishHandSpeed(record ? 600 : 300, 500);
                break;
            case GameType::ZeroError:
                finishZeroError(0, record ? 80 : 20, 50);
                break;
            default:
                // finishStarChallenge does not touch the stored best, so it is set here
                // beforehand: 0 is beaten by a one-star score, 100000 is there to stay out of
                // reach.
                challenges()->setStarChallengeScoreWithID(0, record ? 0 : 100000);
                finishStarChallenge(0, 1);
                break;
        }
    }
    // Draws the ZeroError cycle's songs.
    void drawZeroErrorSongs() { challenges()->setCurIDWithType(GameType::ZeroError); }
    bool playScreenBuilt() {
        return SceneManager::getInstance()->getCurSceneType() == SceneManager::SCENE_GAME;
    }
    // Counts the children instead of using getChildByTag, which would return one window and hide a
    // second one with the same tag. The comparison adds 1 for a match and 0 otherwise.
    int childrenTagged(int tag) {
        int count = 0;
        for (eng::Node* child : results()->getChildren())
            count += child->getTag() == tag;
        return count;
    }
};

// Speed and share print with two decimals after a blank; the fine HandSpeed
// best line follows text 114, the classic one stands alone.
TEST_F(ChallengeOverTest, ShowsTheRecordOfEachModeInBothStyles) {
    drawZeroErrorSongs();
    // A cycle total of 800 makes 100 points an eighth of it.
    eng::KeyValueStore::instance().setIntegerForKey("rand_zero_total_score", 800);
    // Reads the stored total back into the manager. The songs are drawn before the total is
    // overwritten, so that the draw cannot replace the 800.
    challenges()->initRandZeroErroID();
    ASSERT_EQ(challenges()->getZeroErrorTotalScore(), 800);
    for (const Style& look : kStyles) {
        SCOPED_TRACE(look.name);
        const bool fine = look.style == STYLE_FINE;
        setStyle(look.style);

        finishHandSpeed(325, 500);
        // The reward is stored before the screen is built, because the screen prints the value it
        // finds: " 30" in the fine style, "30" in the classic one.
        challenges()->setCurRewardWithID(101, 30);
        ASSERT_NE(dynamic_cast<HandSpeedOver*>(showResults()), nullptr);
        EXPECT_EQ(
            text(fine ? int(HandSpeedOver::TAG_SPEED) : int(HandSpeedOver::TAG_CLASSIC_SPEED)),
            " 3.25/s");
        if (fine) {
            EXPECT_EQ(fineText(HandSpeedOver::TAG_BEST_SPEED), "Best:  5.00/s");
            EXPECT_EQ(fineText(HandSpeedOver::TAG_REWARD_CAPTION), "Reward so far");
            EXPECT_EQ(fineText(HandSpeedOver::TAG_REWARD), " 30");
        } else {
            EXPECT_EQ(classicText(HandSpeedOver::TAG_CLASSIC_BEST), " 5.00/s");
            EXPECT_EQ(classicText(HandSpeedOver::TAG_CLASSIC_REWARD_CAPTION), "Reward so far");
            EXPECT_EQ(classicText(HandSpeedOver::TAG_CLASSIC_REWARD), "30");
        }

        // 100 of 800 is 0.125, printed as 12.50%. The game that follows scores 40 under a best of
        // 90, and the expected percentage shows that it leaves this total at 100.
        challenges()->setTotalScoreWithID(102, 100);
        finishZeroError(1, 40, 90);
        ASSERT_NE(dynamic_cast<ZeroErrorOver*>(showResults()), nullptr);
        EXPECT_EQ(
            text(fine ? int(ZeroErrorOver::TAG_SCORE) : int(ZeroErrorOver::TAG_CLASSIC_SCORE)),
            "40");
        EXPECT_EQ(
            text(fine ? int(ZeroErrorOver::TAG_BEST_SCORE) : int(ZeroErrorOver::TAG_CLASSIC_BEST)),
            fine ? "Best: 90" : "BestScore:90");
        EXPECT_EQ(text(fine ? int(ZeroErrorOver::TAG_COMPLETION)
                            : int(ZeroErrorOver::TAG_CLASSIC_COMPLETION)),
                  "Completion 12.50%");
        if (fine) {
            // The song name is reached in two steps: the finished game gives the competitive id,
            // and that row's MusicID gives the name.
            const int song = challenges()->getZeroOverData().competitiveId;
            const DataCompetitive* row = JsonManager::getInstance()->getCompetitiveWithID(song);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(fineText(ZeroErrorOver::TAG_SONG_NAME),
                      JsonManager::getInstance()->getMusicWithID(row->MusicID)->Name);
        }

        // The round's stars are reset because the loop runs once per style; without this the
        // classic pass would start from the stars of the fine pass and not show 2.
        challenges()->setStarChallenegeTotalStar(0);
        finishStarChallenge(0, 2);
        ASSERT_NE(dynamic_cast<StarChallengeOver*>(showResults()), nullptr);
        EXPECT_EQ(text(fine ? int(StarChallengeOver::TAG_CYCLE_STARS)
                            : int(StarChallengeOver::TAG_CLASSIC_CYCLE_STARS)),
                  "Stars this round 2");
    }
}

// NEW BEST only with a record, in every mode and style; the daily task
// counts it only on the animated build after a game.
TEST_F(ChallengeOverTest, NewBestShowsOnlyWithARecordAndCountsOncePerGame) {
    struct Case {
        const char* what;
        GameType mode;
    };
    const Case modes[] = {
        {"HandSpeed", GameType::HandSpeed},
        {"ZeroError", GameType::ZeroError},
        {"StarChallenge", GameType::StarChallenge},
    };
    DataManager* data = DataManager::getInstance();
    for (const Style& look : kStyles) {
        for (const Case& mode : modes) {
            for (bool record : {true, false}) {
                for (bool afterGame : {true, false}) {
                    SCOPED_TRACE(std::string(look.name) + " " + mode.what +
                                 (record ? " record" : " none") +
                                 (afterGame ? " after a game" : " rebuilt"));
                    setStyle(look.style);
                    // The counter goes back to 0 in each pass, so the value read later is what
                    // this one screen added.
                    data->setTaskFinshNumber(BaseOver::TASK_NEW_BEST, 0);
                    finishWithOrWithoutRecord(mode.mode, record);
                    ASSERT_NE(showResults(afterGame), nullptr);
                    // The entry animation gets time to run before the counter and the nodes are
                    // read.
                    stepSeconds(1.5f);
                    EXPECT_EQ(results()->getChildByTag(BaseOver::TAG_SHARE_BUTTON) != nullptr,
                              record);
                    // Both conditions are needed: a record on a rebuilt screen still shows NEW
                    // BEST and the share button but leaves the counter at 0.
                    EXPECT_EQ(data->getTaskFinshNumber(BaseOver::TASK_NEW_BEST),
                              record && afterGame ? 1 : 0);
                    // The fine layout keeps its NEW BEST node in both outcomes and switches its
                    // visibility; the classic screen writes NEW BEST into the best line instead.
                    if (look.style == STYLE_FINE) {
                        eng::Node* newBest =
                            results()->getLayoutRoot()->getChildByTag(BaseOver::TAG_NEW_BEST);
                        ASSERT_NE(newBest, nullptr);
                        EXPECT_EQ(newBest->isVisible(), record);
                    } else {
                        EXPECT_EQ(classicText(BaseOver::TAG_CLASSIC_BEST_LINE) == "NEW BEST",
                                  record);
                    }
                }
            }
        }
    }
}

// Every retry in both styles: the period over shows text 145 and its OK
// leads back; otherwise HandSpeed opens its entry window once, ZeroError
// plays the song again (parsed afresh) or opens the attempts shop once, and
// StarChallenge plays the stage the ladder stands at or, after the tenth,
// shows text 156 and leads back.
TEST_F(ChallengeOverTest, EachRetryStartsRefusesOrOpensItsWindow) {
    eng::KeyValueStore::instance().setBoolForKey("GAME_ISPINGFEN", true);  // many screens, one store
    // PERIOD_OVER and LADDER_DONE share one path and differ in the message text. ENTRY_WINDOW and
    // ATTEMPTS_SHOP open a window on the result screen, and PLAYS builds the play screen.
    enum Outcome { PERIOD_OVER, ENTRY_WINDOW, PLAYS, ATTEMPTS_SHOP, LADDER_DONE };
    struct Case {
        const char* what;
        GameType mode;
        bool periodOver;
        int attemptsOrStage;  // ZeroError: attempts left; StarChallenge: the stage played
        int stars;            // StarChallenge: of the game
        Outcome outcome;
        int stagePlayed;  // StarChallenge PLAYS: the stage started
    };
    // Stages count from 0. Two stars at stage 4 repeat stage 4, three stars go on to stage 5, and
    // three stars at stage 9, the tenth, leave nothing to play.
    const Case cases[] = {
        {"HandSpeed, period over", GameType::HandSpeed, true, 0, 0, PERIOD_OVER, 0},
        {"HandSpeed", GameType::HandSpeed, false, 0, 0, ENTRY_WINDOW, 0},
        {"ZeroError, period over", GameType::ZeroError, true, 3, 0, PERIOD_OVER, 0},
        {"ZeroError, attempts left", GameType::ZeroError, false, 1, 0, PLAYS, 0},
        {"ZeroError, none left", GameType::ZeroError, false, 0, 0, ATTEMPTS_SHOP, 0},
        {"StarChallenge, period over", GameType::StarChallenge, true, 2, 1, PERIOD_OVER, 0},
        {"StarChallenge, 2 stars", GameType::StarChallenge, false, 4, 2, PLAYS, 4},
        {"StarChallenge, 3 stars", GameType::StarChallenge, false, 4, 3, PLAYS, 5},
        {"StarChallenge, the tenth cleared", GameType::StarChallenge, false, 9, 3, LADDER_DONE, 0},
    };
    for (const Style& look : kStyles) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(look.name) + ", " + c.what);
            setStyle(look.style);
            SceneManager::getInstance()->setSelectSceneType(SelectScene::LAYER_DEKARON);
            // Brings the cycle back to a running period, since an earlier case may have left it at
            // its end.
            placeInCycle(c.mode, 60);
            switch (c.mode) {
                case GameType::HandSpeed:
                    finishHandSpeed(300, 500);
                    break;
                case GameType::ZeroError:
                    finishZeroError(2, 10, 50);
                    // The attempts are set after the game has ended and before the screen is
                    // built, so the retry finds exactly this number.
                    challenges()->setNumberWithID(2, c.attemptsOrStage);
                    break;
                default:
                    finishStarChallenge(c.attemptsOrStage, c.stars);
                    break;
            }
            // The period runs out between the end of the game and the building of the screen, so
            // the game itself still falls in a running period.
            if (c.periodOver)
                placeInCycle(c.mode, interval(c.mode));
            ASSERT_NE(showResults(), nullptr);
            BaseOver* screen = results();
            // Drops the parsed song, so that tiles present after the tap prove that the retry
            // parsed it again.
            MusicOpern::GetInstance()->clearData();
            // Discards the sounds heard so far; the count below then covers the tap alone.
            takeEffects();
            tapOn(retryButton());
            const std::vector<std::string> sounds = takeEffects();
            EXPECT_EQ(countEffect(sounds, kGameStartSound),
                      c.mode == GameType::HandSpeed ? 0u : 1u);
            switch (c.outcome) {
                case PERIOD_OVER:
                case LADDER_DONE:
                    EXPECT_NE(messageText().find(textOf(c.outcome == PERIOD_OVER ? 145 : 156)),
                              std::string::npos)
                        << messageText();
                    EXPECT_FALSE(playScreenBuilt());
                    EXPECT_EQ(screen->getChildByTag(HandSpeedOver::TAG_CHALLENGE_WIN), nullptr);
                    tapMessageOk();
                    stepSeconds(0.5f);
                    EXPECT_NE(
                        dynamic_cast<SelectScene*>(SceneManager::getInstance()->getCurSceneLayer()),
                        nullptr);
                    continue;
                case ENTRY_WINDOW:
                    EXPECT_NE(dynamic_cast<HandSpeedLayer*>(
                                  screen->getChildByTag(HandSpeedOver::TAG_CHALLENGE_WIN)),
                              nullptr);
                    // The handler is called a second time directly, while the window is open. The
                    // count must stay at 1, so a repeated press may not stack a second window.
                    static_cast<HandSpeedOver*>(screen)->onStartGameEvt(
                        nullptr, eng::ui::Widget::TouchEventType::Ended);
                    EXPECT_EQ(childrenTagged(HandSpeedOver::TAG_CHALLENGE_WIN), 1);
                    break;
                case ATTEMPTS_SHOP:
                    EXPECT_NE(dynamic_cast<ShopNumber*>(
                                  screen->getChildByTag(ZeroErrorOver::TAG_CHALLENGE_WIN)),
                              nullptr);
                    static_cast<ZeroErrorOver*>(screen)->onStartGameEvt(
                        nullptr, eng::ui::Widget::TouchEventType::Ended);
                    EXPECT_EQ(childrenTagged(ZeroErrorOver::TAG_CHALLENGE_WIN), 1);
                    break;
                case PLAYS:
                    EXPECT_TRUE(playScreenBuilt());
                    EXPECT_EQ(challenges()->getGameType(), c.mode);
                    EXPECT_FALSE(MusicOpern::GetInstance()->getBigTiles().empty())
                        << "the song parsed again";
                    if (c.mode == GameType::ZeroError) {
                        // The retry must keep index 2, the song just played, and the song id must
                        // still match that index.
                        EXPECT_EQ(challenges()->getIdx(), 2);
                        EXPECT_EQ(challenges()->getCurCompetitiveID(),
                                  challenges()->getCurDekaronID(2));
                        EXPECT_EQ(challenges()->getNumberWithID(2), c.attemptsOrStage)
                            << "the first tap charges";
                    } else {
                        EXPECT_EQ(sounds.size(), 2u) << "the game-start sound, then a click";
                        EXPECT_EQ(challenges()->getIdx(), c.stagePlayed);
                        EXPECT_EQ(challenges()->getCurCompetitiveID(),
                                  challenges()->getCurDekaronID(c.stagePlayed));
                    }
                    stepSeconds(0.5f);
                    continue;
            }
            // Only the two window outcomes break out of the switch and get here; the others
            // continue with the next case after making their own check of the play screen.
            EXPECT_FALSE(playScreenBuilt());
        }
    }
}

// The fine StarChallenge retry announces the stage it plays.
TEST_F(ChallengeOverTest, TheFineStarChallengeRetrySaysWhichStageComes) {
    setStyle(STYLE_FINE);
    // Two stars keep the player at stage 1 and give text 161, three stars move on and give text
    // 162, the same limit of three that decides the stage in the retry test.
    for (int stars : {2, 3}) {
        SCOPED_TRACE(stars);
        finishStarChallenge(1, stars);
        ASSERT_NE(showResults(), nullptr);
        auto* retry = dynamic_cast<eng::ui::Button*>(retryButton());
        ASSERT_NE(retry, nullptr);
        EXPECT_EQ(retry->getTitleText(), textOf(stars >= 3 ? 162 : 161));
    }
}

// After attempts are bought in the shop the retry opened, the button shows
// them (fine: in the title; classic: the badge, hidden at 0) and the next
// retry plays at once.
TEST_F(ChallengeOverTest, AttemptsBoughtFromTheResultShowOnTheRetryButton) {
    for (const Style& look : kStyles) {
        SCOPED_TRACE(look.name);
        setStyle(look.style);
        // Jewels are topped up so that the purchase below does not fail for lack of them.
        DataManager::getInstance()->addJewel(100000);
        finishZeroError(0, 10, 50);
        challenges()->setNumberWithID(0, 0);
        auto* screen = dynamic_cast<ZeroErrorOver*>(showResults());
        ASSERT_NE(screen, nullptr);
        auto* retry = dynamic_cast<eng::ui::Button*>(retryButton());
        ASSERT_NE(retry, nullptr);
        // The badge is checked and used in the classic branches alone, so a null here does no harm
        // in the fine style.
        auto* badge = dynamic_cast<eng::ui::Text*>(
            retry->getRendererNormal()->getChildByTag(ZeroErrorOver::TAG_ATTEMPTS_BADGE));
        if (look.style == STYLE_FINE) {
            EXPECT_EQ(retry->getTitleText(), "Play");
        } else {
            ASSERT_NE(badge, nullptr);
            EXPECT_FALSE(badge->isVisible()) << "no badge at 0 attempts";
        }
        tapOn(retry);
        auto* shop =
            dynamic_cast<ShopNumber*>(screen->getChildByTag(ZeroErrorOver::TAG_CHALLENGE_WIN));
        ASSERT_NE(shop, nullptr);
        // One PLUS and one purchase take the attempts from 0 to 2.
        shop->onNumberEvt(nullptr, eng::ui::Widget::TouchEventType::Ended, ShopNumber::PLUS);
        shop->onBuyEvt(nullptr, eng::ui::Widget::TouchEventType::Ended);
        stepSeconds(0.5f);
        EXPECT_EQ(challenges()->getNumberWithID(0), 2);
        EXPECT_EQ(screen->getAttemptsLeft(), 2);
        if (look.style == STYLE_FINE) {
            // The pointer was taken before the purchase, so this also checks that the existing
            // button is updated in place.
            EXPECT_EQ(retry->getTitleText(), "Play(2)");
        } else {
            EXPECT_TRUE(badge->isVisible());
            EXPECT_EQ(badge->getString(), "2");
        }
        // The shop is taken off so that the next tap is met by the retry button alone, with two
        // attempts left to play on.
        screen->removeChildByTag(ZeroErrorOver::TAG_CHALLENGE_WIN);
        tapOn(retry);
        EXPECT_TRUE(playScreenBuilt());
        stepSeconds(0.5f);
    }
}

}  // namespace
