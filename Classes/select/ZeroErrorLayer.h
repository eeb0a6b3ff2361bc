#pragma once

#include "engine/ui/widget.h"
#include "select/ChallengeEntryScreen.h"

// The ZeroError challenge's entry screen: the frame of ChallengeEntryScreen,
// the reward of the cycle so far, the cycle's completion (cycle score over
// the MaxPoint sum of its three songs, 0 without a sum) and one card for each
// of the cycle's three songs: name, attempts left, best score and stars of
// the cycle, a button that opens the attempts shop and a start button. A card
// whose song is missing from the current challenge list or the tables is
// hidden.
//
// A start is refused after the open period; without an attempt left it opens
// the attempts shop (one at a time, tag TAG_ATTEMPTS_SHOP on this screen);
// otherwise the song is parsed and the play screen moves in (the attempt is
// taken by the play screen). The challenge tab adds it under tag 301.
class ZeroErrorLayer : public ChallengeEntryScreen {
  public:
    static constexpr int kMode = 102;
    static constexpr int kSongs = 3;
    static constexpr int TAG_ATTEMPTS_SHOP = 301;
    static constexpr int TAG_REWARD = 506;
    static constexpr int TAG_COMPLETION = 507;
    // On a card.
    static constexpr int TAG_NAME = 401;
    static constexpr int TAG_ATTEMPTS_CAPTION = 402;
    static constexpr int TAG_ATTEMPTS = 403;
    static constexpr int TAG_ADD = 701;
    static constexpr float kNameWidth = 340;  // left of the attempts column
    // Text.json.
    static constexpr int kStateText = 137;
    static constexpr int kCompletionText = 147;
    static constexpr int kBestText = 148;
    static constexpr int kAttemptsText = 151;

    // Null (after deleting it) without a DekaronMode.json row for the mode
    // (logged) or when the layout cannot be loaded.
    static ZeroErrorLayer* create();
    ZeroErrorLayer() : ChallengeEntryScreen(kMode) {}
    bool init() override;

    // The attempts left of card `index` (0..2), read again.
    void updateNumber(int index);
    // The reward of the cycle so far.
    void updateServiceData(int value);

    void onAddNumberEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int index);
    void onStartEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int songId, int index);
    void startGame();
    void onReturnEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

  private:
    void showCompletion();
    // Fills card `index` from the index-th song of the list; false when the
    // song is missing.
    bool fillCard(eng::Node* card, int index);
    void openAttemptsShop(int index);

    int chosenSong_ = 0;
    int chosenIndex_ = 0;
};
