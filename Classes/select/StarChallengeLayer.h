#pragma once

#include "engine/ui/widget.h"
#include "select/ChallengeEntryScreen.h"

// The StarChallenge challenge's entry screen: the frame of
// ChallengeEntryScreen, the cycle score (the sum of the cycle's stage best
// scores), the stars gathered in the cycle, the reward box reached so far
// (hidden while the cycle reward is below 1) and the ladder of ten stages as
// three cards: the previous stage, the current one with the start button and
// the next one. A card with no stage to show, or whose stage song is missing
// from the current challenge list or the tables, shows its placeholder; the
// current card then cannot start, nor once all ten stages are done.
//
// A start sounds the click a second time and, inside the open period, parses
// the stage's song and moves the play screen in; there is no price and no
// attempt limit. The challenge tab adds it under tag 301.
class StarChallengeLayer : public ChallengeEntryScreen {
  public:
    static constexpr int kMode = 103;
    static constexpr int kStages = 10;
    static constexpr int TAG_CYCLE_SCORE = 507;
    static constexpr int TAG_STARS = 508;
    static constexpr int TAG_BOX = 301;  // a child of the reward caption
    static constexpr int TAG_PREVIOUS = 201;
    static constexpr int TAG_CURRENT = 202;
    static constexpr int TAG_NEXT = 203;
    // On a card: the placeholder and the stage line, which holds the stars,
    // the best line and (current card) the start button.
    static constexpr int TAG_PLACEHOLDER = 101;
    static constexpr int TAG_STAGE_LINE = 401;
    static constexpr int kBoxGap = 12;
    // Text.json.
    static constexpr int kCycleScoreText = 152;
    static constexpr int kBestText = 153;

    // Null (after deleting it) without a DekaronMode.json row for the mode
    // (logged) or when the layout cannot be loaded.
    static StarChallengeLayer* create();
    StarChallengeLayer() : ChallengeEntryScreen(kMode) {}
    bool init() override;
    // Builds the screen.
    void Wody();

    void onStartEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void startGame();
    void onReturnEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    int getCurrentStage() const { return currentStage_; }

  private:
    void showRewardBox();
    // Fills `card` with stage `stage` (0..9), its best stars and score
    // (`withRecord`) or none; false, with the placeholder shown, when the
    // stage or its song is missing.
    bool showStage(int cardTag, int stage, bool withRecord);
    void bindStart(bool canStart);

    int chosenSong_ = 0;
    int currentStage_ = 0;
};
