#pragma once

// Shared by the reminder-row suites: the result-screen fixture with the
// global tick running (it ends rewarded videos), local "now" one hour into
// a day that has begun, and helpers that set up what the rows can offer.

#include <string>

#include "over/BaseOver.h"
#include "over_fixture.h"

namespace eng::ui {
class Button;
}

class ReminderFixture : public OverFixture {
  protected:
    // Local midnight of 1 January 2026.
    static constexpr int kDayStart = 1767225600;
    // The shipped Package.json: six gifts, the first after 60 s, the second after 300 s.
    static constexpr int kGiftSteps = 6;

    void SetUp() override;

    // What the rows may offer, set up before the screen is built, on a fresh day.
    struct Offers {
        bool task = false;
        bool achievement = false;
        bool vungle = false;
        bool unityAds = false;
        int giftStep = 1;
        int giftElapsed = 0;  // seconds the gift timer has run
    };
    void prepare(const Offers& offers);
    // The classic result screen of a plain game, in `style`.
    BaseOver* showAfterGame(int style);

    // The device language, with the tick started again.
    void useLanguage(bool chinese);
    // A table written under the temp folder, read before the shipped ones
    // from now on (the game's data is read afresh).
    void writeTable(const std::string& relativePath, const std::string& json);

    // Row 1 or 2 of the screen: its text, or "<hidden>" when the row is not shown.
    std::string rowText(int row) const;
    eng::ui::Button* rowButton(int row) const { return results()->getRowButton(row); }
    // A touchable, visible button.
    bool rowTakesTouches(int row) const;
    // The text of Text.json `id` in the current language.
    static std::string textOf(int id);
    int localNow() const;
    void setLocalNow(int local);
};
