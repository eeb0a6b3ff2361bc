// The hand-over under load: Java threads call the native entry points while
// the GL thread takes the notices up. Also built for the thread sanitizer.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "BridgeAd.h"
#include "bridge_double.h"
#include "shell_fixture.h"

namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 200;

class BridgeAdThreadsTest : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(bridge_double::start());
    }

    // Takes up every notice once, as the tick and the frame check do.
    void takeNotices() {
        for (const std::string& id : BridgeAd::GetBoughtItems()) {
            bought_.push_back(id);
        }
        BridgeAd::NeedShowBackDialog();
        BridgeAd::NeedBuyFailed();
        BridgeAd::NeedVideoFinished();
        BridgeAd::AdsPicture picture = BridgeAd::getAdsPicture();
        if (!picture.imageFile.empty()) {
            ++picturesRead_;
            // Written together, so read together: "picT-R.png" goes with ".../T-R".
            std::string id = picture.imageFile.substr(3, picture.imageFile.size() - 7);
            EXPECT_EQ(picture.url, "https://ads.example/" + id) << picture.imageFile;
        }
    }

    std::vector<std::string> bought_;
    int picturesRead_ = 0;
};

TEST_F(BridgeAdThreadsTest, EveryReportArrivesOnceWhileTheGLThreadTakesThemUp) {
    bridge_double::startReporters(kThreads, kRounds);
    while (!bridge_double::reportersDone()) {
        takeNotices();
    }
    bridge_double::joinReporters();
    takeNotices();

    ASSERT_EQ(bought_.size(), static_cast<size_t>(kThreads * kRounds));
    std::map<std::string, int> nextRound;  // per thread: each thread's ids come in its order
    for (const std::string& id : bought_) {
        std::string thread = id.substr(0, id.find('-'));
        int round = std::stoi(id.substr(id.find('-') + 1));
        EXPECT_EQ(round, nextRound[thread]++) << id;
    }
    EXPECT_EQ(nextRound.size(), static_cast<size_t>(kThreads));
    EXPECT_GT(picturesRead_, 0);
    // Everything was taken: the flags are down.
    EXPECT_FALSE(BridgeAd::NeedShowBackDialog());
    EXPECT_FALSE(BridgeAd::NeedBuyFailed());
    EXPECT_FALSE(BridgeAd::NeedVideoFinished());
}

}  // namespace
