/*
 * Checks which instruments can be offered for a trial and when. addTryIntervalNumber() is the step
 * made at each game start: it counts starts, makes an offer on the fifth, withdraws one that was
 * not taken, and counts the games of a trial that was. A trial is taken by setting its instrument
 * id and then its flag. With no priced, offered and unbought instrument left, the step does
 * nothing.
 */
#include "data_manager_fixture.h"
#include "engine/base/random.h"

namespace {

// Instruments of the fixture: 101 free, 102 and 103 priced (trial
// candidates), 104 priced but not offered.
using DataManagerInstrumentTest = DataManagerFixture;

// Makes just the trial step of a game start; no hearts are spent and no task advances.
void startGames(DataManager& dm, int count) {
    for (int i = 0; i < count; ++i)
        dm.addTryIntervalNumber();
}

TEST_F(DataManagerInstrumentTest, ChoiceDefaultsToThePiano) {
    EXPECT_EQ(dm().getInstrument(), INSTRUMENT_PIANO);
    dm().setInstrument(INSTRUMENT_OCARINA);
    EXPECT_EQ(dm().getInstrument(), INSTRUMENT_OCARINA);
}

TEST_F(DataManagerInstrumentTest, TrialCandidatesArePricedOfferedAndNotBought) {
    // Seeded twice: the first run shows the draw, the second lets DataManager make the same one.
    // An even draw picks 102, an odd one 103.
    eng::random().seed(7);
    const long draw = eng::random().lrand48();
    eng::random().seed(7);
    EXPECT_EQ(dm().getRandInstrumentLocked(), draw % 2 == 0 ? 102 : 103);

    dm().removeLockInstrumentWithID(102);
    dm().removeLockInstrumentWithID(101);  // absent: nothing
    // With a single candidate left the draw must not matter, hence several tries.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dm().getRandInstrumentLocked(), 103);

    dm().buyInstrument(102);
    dm().buyInstrument(103);
    EXPECT_TRUE(dm().isBuyInstrument(103));
    // The candidates are built again from the stored purchases; 0 means that none is left.
    EXPECT_EQ(restart().getRandInstrumentLocked(), 0);
}

TEST_F(DataManagerInstrumentTest, RotationDoesNothingWhenEverythingIsBought) {
    dm().buyInstrument(102);
    dm().buyInstrument(103);
    // Six starts are more than an offer needs, yet not even the counter is stored.
    startGames(restart(), 6);
    EXPECT_FALSE(store().hasKey("try_interval_number"));
    EXPECT_FALSE(dm().isCanTryInstrument());
}

TEST_F(DataManagerInstrumentTest, EveryFifthGameStartMakesAnOffer) {
    startGames(dm(), 4);
    EXPECT_EQ(dm().getTryIntervalNumber(), 4);
    EXPECT_FALSE(dm().isCanTryInstrument());
    logs_.take();

    dm().addTryIntervalNumber();
    EXPECT_TRUE(dm().isCanTryInstrument());
    // The count starts over with the offer, and no trial game has been counted yet.
    EXPECT_EQ(dm().getTryIntervalNumber(), 0);
    EXPECT_EQ(dm().getTryInstrumentNumber(), 0);
    EXPECT_EQ(logs_.lines(), (std::vector<std::string>{"===========试用乐器间隔次数:5==========",
                                                       "===========试用乐器==========="}));
}

TEST_F(DataManagerInstrumentTest, OfferNotTakenIsWithdrawnAndTheNextComesFourStartsLater) {
    startGames(dm(), 5);
    // The sixth start withdraws the offer and counts as 1 itself. Three more make 4, and the next
    // is the fifth again.
    dm().addTryIntervalNumber();
    EXPECT_FALSE(dm().isCanTryInstrument());
    EXPECT_EQ(dm().getTryIntervalNumber(), 1);

    startGames(dm(), 3);
    EXPECT_FALSE(dm().isCanTryInstrument());
    dm().addTryIntervalNumber();
    EXPECT_TRUE(dm().isCanTryInstrument());
}

TEST_F(DataManagerInstrumentTest, TakenTrialLastsOneGame) {
    startGames(dm(), 5);
    dm().setTryInstrumentID(103);  // the result screen takes the offer
    dm().setTryInstrument(true);

    // The offer was taken, so this start counts a trial game instead of withdrawing it.
    dm().addTryIntervalNumber();  // the game played with it
    EXPECT_TRUE(dm().isTryInstrument());
    EXPECT_EQ(dm().getTryInstrumentNumber(), 1);

    logs_.take();
    // At a trial count of 2 only the flag is cleared; the id stays, so it is still known which
    // instrument was tried.
    dm().addTryIntervalNumber();  // the next start ends the trial; the buy offer stays
    EXPECT_FALSE(dm().isTryInstrument());
    EXPECT_TRUE(dm().isCanTryInstrument());
    EXPECT_EQ(dm().getTryInstrumentNumber(), 2);
    EXPECT_EQ(dm().getTryInstrumentID(), 103);
    EXPECT_EQ(logs_.lines(), std::vector<std::string>{"===========试用乐器次数:2==========="});
}

// Each marker is compared with its own stored text, so any other text, such as a later version,
// counts as new again.
TEST_F(DataManagerInstrumentTest, MenuMarkersDifferUntilStored) {
    EXPECT_TRUE(dm().isUpdateSetVersion("version_1.0"));
    dm().setUpdateSetVersion("version_1.0");
    EXPECT_FALSE(dm().isUpdateSetVersion("version_1.0"));

    EXPECT_TRUE(dm().isUpdateInstrumentVersion("version_0.1"));
    dm().setUdateInstrumentversion("version_0.1");
    EXPECT_FALSE(dm().isUpdateInstrumentVersion("version_0.1"));
    EXPECT_TRUE(dm().isUpdateInstrumentVersion("version_0.2"));
}

}  // namespace
