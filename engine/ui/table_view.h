#pragma once

#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/table_view_cell.h"

namespace eng::ui {

class TableView;

// What a table view shows: how many rows, how tall each is, and the cell of a
// row. Called on the GL thread while the table reloads or scrolls; the calls
// must not reload or scroll the table themselves.
class TableViewDataSource {
  public:
    virtual ~TableViewDataSource() = default;
    virtual long numberOfCellsInTableView(TableView* table) = 0;
    // Only the height counts: rows span the table's width.
    virtual Size tableCellSizeForIndex(TableView* table, long idx) = 0;
    // A cell for the row, filled for it: one from table->dequeueCell(), or a
    // new one. The table adds it to its content. Null leaves the row empty.
    virtual TableViewCell* tableCellAtIndex(TableView* table, long idx) = 0;
};

// Hears what happens to a table view. All do nothing by default.
class TableViewDelegate {
  public:
    virtual ~TableViewDelegate() = default;
    // A touch began and ended on this cell without dragging the table.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) {
        (void)table, (void)cell;
    }
    // After every move of the content (drag, fling, bounce, offset set,
    // reload), once the cells on show are in place. May scroll the table.
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    // For delegates written against the full scroll interface: our scroll
    // views do not zoom, so no table calls it.
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

// A vertical scroll view of rows filled top-down (row 0 at the top) that only
// holds cells for the rows on show. A row that scrolls out gives up its cell,
// which the table keeps for dequeueCell(); a row that scrolls in is asked of
// the data source. Nothing is asked before the first reloadData().
//
// The content offset is the inner container's position: (0, view height -
// content height) shows the top row, (0, 0) the end of the list. It is not
// limited; bounce is on by default. The data source and delegate are not
// owned and must outlive the table or be replaced by null first.
class TableView : public ScrollView {
  public:
    // Prefer create().
    TableView();
    // Vertical, bounce on, of the given view size.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    ~TableView() override;
    bool initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize);

    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }
    TableViewDelegate* getDelegate() const { return delegate_; }

    // Asks the data source again for the rows and their heights and sets
    // every cell aside, then fills the rows on show. The distance scrolled
    // from the top is kept, limited to the new content, so the first reload
    // shows the top row.
    void reloadData();

    Vec2 getContentOffset() const { return getInnerContainerPosition(); }
    void setContentOffset(const Vec2& offset) { setInnerContainerPosition(offset); }

    // The cell in use for the row; null when the row is not on show.
    TableViewCell* cellAtIndex(long idx) const;
    // A cell set aside (reset to index -1), handed over autoreleased; null
    // when there is none.
    TableViewCell* dequeueCell();

    // Tracks a tap on a cell for tableCellTouched.
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

  protected:
    // Updates the cells on show, then tells the delegate.
    void moveInnerContainer(const Vec2& delta) override;
    void onSizeChanged() override;

  private:
    long rowCount() const { return static_cast<long>(rowTops_.size()) - 1; }
    float contentHeight() const { return rowTops_.empty() ? 0 : rowTops_.back(); }
    // The row under the world point; -1 for none.
    long rowAt(const Vec2& worldPoint) const;
    // The row holding this distance below the content's top, clamped to the rows.
    long rowAtDistanceFromTop(float distance) const;
    void updateCells();
    void placeCell(TableViewCell& cell) const;
    void adoptCell(TableViewCell* cell, long idx);
    void setAside(const RefPtr<TableViewCell>& cell);

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    // Distance of each row's top below the content's top; one more entry
    // than rows, the last being the content's height. Empty before a reload.
    std::vector<float> rowTops_;
    std::vector<RefPtr<TableViewCell>> usedCells_;  // ordered by index
    std::vector<RefPtr<TableViewCell>> freeCells_;
    bool updatingCells_ = false;

    // The tap in progress: its touch and the row it began on.
    int tapTouchId_ = -1;
    long tapRow_ = -1;
};

}  // namespace eng::ui
