#pragma once

#include <string>

#include "BaseScene.h"
#include "data/PlayerTypes.h"
#include "engine/ui/widget.h"

class CListView;
struct DataAchievement;
struct RewardData;

// The achievements screen (scene key 5): a top bar with the gem and gold
// counters, and a list with one row per achievement in DataManager's display
// order (at most kMaxRows), each showing its current stage's text and
// reward, and a progress ring with the stars counted or, once the target is
// reached, a claim button. The total-stars achievement past its last stage
// stays listed: it shows that stage with a full ring and no button.
//
// A claim pays the stage DataManager recorded for it (nothing when it
// recorded none) through BaseScene::updateReward, so the counters follow;
// the row then slides to the next stage, or out when that was the last one.
// Claims are ignored while a row slides. The screen reads the list once, when
// built: the new order shows the next time it is built.
//
// The counters are BaseScene's gold and gem texts (no root, no level, no
// hearts). Style is read once: STYLE_CLASSIC builds the classic body, any
// other value the fine one. Every widget belongs to the screen's node tree.
class AchievementLayer : public BaseScene {
  public:
    static constexpr int kMaxRows = 50;
    // Children of the screen.
    static constexpr int TAG_BACK_BUTTON = 801;
    static constexpr int TAG_LIST = 802;
    // Inside a row's content (the content is the row itself for a row built
    // new, a child of the row for replacement content).
    static constexpr int TAG_CLAIM_BUTTON = 811;
    static constexpr int TAG_RING = 812;
    static constexpr int TAG_VALUE_TEXT = 813;
    static constexpr int TAG_STAGE_TEXT = 814;
    static constexpr int TAG_REWARD_ICON = 815;
    static constexpr int TAG_AMOUNT_TEXT = 816;

    // Null (after deleting it) when init fails.
    static AchievementLayer* create();

    // BaseScene::init, then the body of the stored style; false only when
    // BaseScene::init fails.
    bool init() override;

    // The fine and the classic body: backdrop, counters, back control, list.
    void Wbody();
    void CWbody();

    // One row's content in the fine (createListUnit) or classic
    // (createListUnit2) look: `stageText`, the reward's icon (none for a type
    // other than gold, gems or a play item with an icon) and "+amount", and
    // the claim button for a reached stage or else the ring. `row` is null
    // for a new row (the content is the row its button claims for), else the
    // row the content goes over. Never null.
    eng::ui::Widget* createListUnit(const AchievementSortData& entry, const std::string& stageText,
                                    int rewardType, int amount, eng::ui::Widget* row);
    eng::ui::Widget* createListUnit2(const AchievementSortData& entry, const std::string& stageText,
                                     int rewardType, int amount, eng::ui::Widget* row);

    // A row's claim button (touch ended, no row sliding): the button sound,
    // the claim, the row's change, the payment, and the button is disabled.
    void onGetRewardEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int achievementId,
                        eng::ui::Widget* row);
    // Touch ended: the button sound, then by SceneManager's previous key: 2
    // the song selection, 3 the result screen rebuilt without its
    // animations, each sliding in from the left; any other key does nothing.
    void onBackEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    CListView* getList() const { return list_; }
    int getStyle() const { return style_; }

  private:
    // The row's content for `entry` in this screen's style; null (logged)
    // when the achievement has no record or no stage.
    eng::ui::Widget* buildRow(const AchievementSortData& entry, eng::ui::Widget* row);
    void addRows();
    // The counters' purse texts, filled now and by BaseScene from then on.
    void bindCounters(eng::ui::Text* gems, eng::ui::Text* gold);
    // A reached stage's claim button bound to `row` (the content when null).
    void bindClaim(eng::ui::Widget* button, int achievementId, eng::ui::Widget* content,
                   eng::ui::Widget* row);
    void payStage(int achievementId, int stageIndex);

    CListView* list_ = nullptr;  // a child
    int style_ = STYLE_FINE;
};
