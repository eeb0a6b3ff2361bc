#include "engine/ui/table_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "support/director_fixture.h"

namespace {

using eng::Size;
using eng::Vec2;
using eng::ui::Button;
using eng::ui::ScrollView;
using eng::ui::TableView;
using eng::ui::TableViewCell;
using eng::ui::Widget;

// Rows of one height; cells are reused when the table has one set aside.
class Rows : public eng::ui::TableViewDataSource, public eng::ui::TableViewDelegate {
  public:
    long numberOfCellsInTableView(TableView*) override { return count; }
    Size tableCellSizeForIndex(TableView*, long) override { return Size(200, height); }
    TableViewCell* tableCellAtIndex(TableView* table, long idx) override {
        ++cellsAsked;
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++cellsMade;
        }
        cell->setTag(static_cast<int>(idx));
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override {
        touched.push_back(cell->getIdx());
    }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
    void scrollViewDidScroll(ScrollView* view) override {
        auto* table = static_cast<TableView*>(view);
        offsetsSeen.push_back(table->getContentOffset());
        topCellReady = table->cellAtIndex(firstRowOnShow(*table)) != nullptr;
    }
    long firstRowOnShow(const TableView& table) const {
        const float fromTop = table.getContentOffset().y + count * height - 300;
        return static_cast<long>(fromTop / height);
    }

    long count = 20;
    float height = 50;
    int cellsAsked = 0;
    int cellsMade = 0;
    std::vector<long> touched;
    std::vector<Vec2> offsetsSeen;
    bool topCellReady = false;
    int zooms = 0;
};

// Each cell shows a background sprite spanning the row with a 100 x 40 button
// centred on it, whose touch phases are recorded.
class ButtonRows : public Rows {
  public:
    TableViewCell* tableCellAtIndex(TableView* table, long idx) override {
        TableViewCell* cell = Rows::tableCellAtIndex(table, idx);
        if (cell->getChildrenCount() > 0)
            return cell;
        eng::Sprite* background = eng::Sprite::create();
        background->setContentSize(Size(200, height));
        background->setPosition(Vec2(100, height / 2));
        cell->addChild(background);
        Button* button = Button::create();
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(Size(100, 40));
        button->setPosition(Vec2(100, height / 2));
        button->addTouchEventListener([this](eng::Ref*, Widget::TouchEventType type) {
            static const char* const kNames[] = {"began", "moved", "ended", "cancelled"};
            buttonHeard.push_back(kNames[int(type)]);
        });
        button->addClickEventListener([this](eng::Ref*) { buttonHeard.push_back("click"); });
        background->addChild(button);
        return cell;
    }
    std::vector<std::string> buttonHeard;
};

// A 200 x 300 table at (100, 100): 20 rows of 50 make 1000 of content.
class TableViewTest : public testing_support::DirectorFixture {
  protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        table = TableView::create(&rows, Size(200, 300));
        table->setDelegate(&rows);
        table->setPosition(Vec2(100, 100));
        scene()->addChild(table);
        table->reloadData();
    }

    // The rows that have a cell, in order.
    std::vector<long> rowsOnShow() const {
        std::vector<long> shown;
        for (long idx = 0; idx < rows.count; ++idx)
            if (table->cellAtIndex(idx))
                shown.push_back(idx);
        return shown;
    }
    static std::vector<long> range(long first, long last) {
        std::vector<long> all;
        for (long idx = first; idx <= last; ++idx)
            all.push_back(idx);
        return all;
    }

    Rows rows;
    ButtonRows buttonRows;
    TableView* table = nullptr;
};

TEST_F(TableViewTest, HoldsCellsForTheRowsAtEachOffset) {
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 300 - 1000));  // the top row at the top
    EXPECT_EQ(rowsOnShow(), range(0, 5));

    struct Case {
        float offsetY;
        std::vector<long> shown;
    };
    const Case cases[] = {
        {-675, range(0, 6)},    // rows 0 and 6 in part
        {-650, range(1, 6)},    // row 0 just out, row 6 whole
        {-380, range(6, 12)},   // the middle
        {0, range(14, 19)},     // the end of the list
        {100, range(16, 19)},   // pulled past the end
        {-1000, range(0, -1)},  // pulled a whole view past the top: nothing on show
        {-700, range(0, 5)},
    };
    for (const Case& c : cases) {
        table->setContentOffset(Vec2(0, c.offsetY));
        EXPECT_EQ(table->getContentOffset(), Vec2(0, c.offsetY));
        EXPECT_EQ(rowsOnShow(), c.shown) << c.offsetY;
        for (long idx : c.shown) {
            TableViewCell* cell = table->cellAtIndex(idx);
            EXPECT_EQ(cell->getIdx(), idx);
            EXPECT_EQ(cell->getTag(), idx);
            EXPECT_EQ(cell->getPosition(), Vec2(0, 1000 - 50.0f * static_cast<float>(idx + 1)));
        }
    }
}

TEST_F(TableViewTest, RowsScrollingInReuseTheCellsOfRowsScrollingOut) {
    for (float y = -700; y <= 0; y += 10)
        table->setContentOffset(Vec2(0, y));
    EXPECT_EQ(rowsOnShow(), range(14, 19));
    // Never more than 7 rows at once, whatever scrolled by.
    EXPECT_LE(rows.cellsMade, 7);
    EXPECT_EQ(rows.cellsAsked, 20);  // each row once, as it came into view

    int setAside = 0;
    while (TableViewCell* cell = table->dequeueCell()) {
        EXPECT_EQ(cell->getIdx(), TableViewCell::kNoIndex);
        EXPECT_EQ(cell->getParent(), nullptr);
        ++setAside;
    }
    EXPECT_EQ(setAside, rows.cellsMade - 6);
}

TEST_F(TableViewTest, ReloadAsksForEveryRowAgainAndKeepsTheDistanceFromTheTop) {
    table->setContentOffset(Vec2(0, -400));  // 300 below the top
    rows.count = 3;
    rows.cellsAsked = 0;
    table->reloadData();
    // 150 of content in a 300 view: the top, with the rows below it.
    EXPECT_EQ(table->getInnerContainerSize(), Size(200, 300));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(rowsOnShow(), range(0, 2));
    EXPECT_EQ(rows.cellsAsked, 3);
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 250));

    rows.count = 20;
    rows.height = 100;
    table->reloadData();
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 300 - 2000));
    EXPECT_EQ(rowsOnShow(), range(0, 2));
    EXPECT_EQ(table->cellAtIndex(2)->getPosition(), Vec2(0, 2000 - 300));
}

TEST_F(TableViewTest, DelegateHearsScrollsAfterTheCellsAreInPlace) {
    rows.offsetsSeen.clear();
    table->setContentOffset(Vec2(0, -380));
    ASSERT_EQ(rows.offsetsSeen, std::vector<Vec2>{Vec2(0, -380)});
    EXPECT_TRUE(rows.topCellReady);

    // A drag scrolls the table and is heard too.
    table->setContentOffset(Vec2(0, -700));
    rows.offsetsSeen.clear();
    touchDown(0, Vec2(200, 200));
    touchMove(0, Vec2(200, 240));
    touchUp(0);
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -660));
    EXPECT_EQ(rows.offsetsSeen, std::vector<Vec2>{Vec2(0, -660)});
    EXPECT_EQ(rows.zooms, 0);  // our scroll views do not zoom
}

TEST_F(TableViewTest, TapOnARowTouchesItsCellAndADragDoesNot) {
    tap(Vec2(200, 375));  // row 0 spans y 350..400 of the window
    tap(Vec2(200, 330));  // row 1
    EXPECT_EQ(rows.touched, (std::vector<long>{0, 1}));

    touchDown(0, Vec2(200, 330));
    touchMove(0, Vec2(200, 360));
    touchMove(0, Vec2(200, 330));
    touchUp(0);
    EXPECT_EQ(rows.touched.size(), 2u);
}

TEST_F(TableViewTest, DragBegunOnAButtonUnderACellSpriteScrollsTheTable) {
    table->removeFromParent();
    table = TableView::create(&buttonRows, Size(200, 300));
    table->setPosition(Vec2(100, 100));
    scene()->addChild(table);
    table->reloadData();
    // Row 0's button spans (150..250, 355..395) in the world.
    tap(Vec2(200, 375));
    EXPECT_EQ(buttonRows.buttonHeard, (std::vector<std::string>{"began", "ended", "click"}));

    buttonRows.buttonHeard.clear();
    touchDown(0, Vec2(200, 375));
    touchMove(0, Vec2(200, 380));  // within the threshold: the button's
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -700));
    touchMove(0, Vec2(200, 400));  // the table takes it over
    touchMove(0, Vec2(200, 385));  // back on the button, which moved along
    touchUp(0);
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -700 + 20 - 15));
    EXPECT_EQ(buttonRows.buttonHeard,
              (std::vector<std::string>{"began", "moved", "moved", "moved", "cancelled"}));
}

}  // namespace
