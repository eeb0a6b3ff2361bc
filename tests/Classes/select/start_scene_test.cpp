#include "select/StartScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../shell_fixture.h"
#include "engine/platform/file_utils.h"
#include "engine/ui/layout/layout_reader.h"

namespace {

// The shell's tables, then the shipped Resources folder for the title layout.
class StartSceneTest : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        std::vector<std::string> paths = eng::FileUtils::instance().getSearchPaths();
        paths.push_back(std::string(TILES_SOURCE_DIR) + "/Resources/");
        eng::FileUtils::instance().setSearchPaths(paths);
    }
};

TEST_F(StartSceneTest, TheTitleHoldsTheShippedLayoutsRoot) {
    runScene(StartScene::scene());
    ASSERT_EQ(scene()->getChildren().size(), 1u);
    eng::Node* title = scene()->getChildren().front();
    ASSERT_NE(dynamic_cast<StartScene*>(title), nullptr);

    const eng::Node* expected = eng::ui::LayoutReader::createNode(StartScene::kLayoutFile);
    ASSERT_NE(expected, nullptr);
    ASSERT_EQ(title->getChildren().size(), 1u);
    const eng::Node* root = title->getChildren().front();
    EXPECT_EQ(root->getName(), expected->getName());
    EXPECT_EQ(root->getChildren().size(), expected->getChildren().size());
    EXPECT_EQ(root->getBoundingBox(), eng::Rect(eng::Vec2(0, 0), director().getWinSize()))
        << "the layout covers the window";
    for (const std::string& line : logLines()) {
        EXPECT_EQ(line.find(StartScene::kLayoutFile), std::string::npos)
            << "the shipped layout loads cleanly: " << line;
    }
}

}  // namespace
