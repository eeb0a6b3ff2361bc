/*
 * Keeps a scrolling list filled with just the cells its visible rows need. reloadData turns the
 * data source's row heights into rowTops_, a running sum that row lookup, placement and hit
 * testing all read. updateCells compares the visible span with usedCells_, moves cells that left
 * it to freeCells_ and asks the data source for missing ones. Moves and resizes go through
 * updateCells again without asking for heights. The touch handlers follow one finger and report a
 * tap when it lifts over the row it began on.
 */
#include "engine/ui/table_view.h"

#include <algorithm>
#include <cassert>

#include "engine/core/touch.h"

namespace eng::ui {

TableView::TableView() = default;
TableView::~TableView() = default;

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    return createAutoreleased<TableView>(
        [&](TableView& t) { return t.initWithViewSize(dataSource, viewSize); });
}

bool TableView::initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize) {
    if (!ScrollView::init())
        return false;
    dataSource_ = dataSource;
    setDirection(Direction::Vertical);
    setBounceEnabled(true);
    setContentSize(viewSize);
    return true;
}

// --- Rows ----------------------------------------------------------------------------

void TableView::reloadData() {
    assert(!updatingCells_ && "a data source must not reload its table from a callback");
    // usedCells_ is emptied before the cells are reset, so cellAtIndex finds no cell of the old
    // rows while the new heights are being asked for.
    std::vector<RefPtr<TableViewCell>> shown;
    shown.swap(usedCells_);
    for (const RefPtr<TableViewCell>& cell : shown)
        setAside(cell);

    // The leading 0 is the first row's top. Heights 40, 60 and 50 give 0, 40, 100, 150: three rows
    // and a content height of 150. With no data source or a negative count just the 0 remains,
    // which means no rows.
    rowTops_.assign(1, 0);
    const long count = dataSource_ ? std::max(0L, dataSource_->numberOfCellsInTableView(this)) : 0;
    for (long idx = 0; idx < count; ++idx) {
        const float height = dataSource_->tableCellSizeForIndex(this, idx).height;
        rowTops_.push_back(rowTops_.back() + height);
    }
    setInnerContainerSize(Size(getContentSize().width, contentHeight()));
    // Needed even when the new size leaves the container where it was, since a zero move never
    // reaches updateCells.
    updateCells();
}

void TableView::onSizeChanged() {
    ScrollView::onSizeChanged();
    if (!getInnerContainer())
        return;
    setInnerContainerSize(Size(getContentSize().width, contentHeight()));
    // Cells are placed from the container's bottom edge, so a change in its height shifts them
    // although rowTops_ is the same.
    for (const RefPtr<TableViewCell>& cell : usedCells_)
        placeCell(*cell);
    updateCells();
}

// With tops 0, 40, 100, 150, a distance of 39 gives row 0, 40 gives row 1, and 150 or more is
// clamped to row 2. Negative distances give row 0. So does a table without rows, so callers check
// rowCount() themselves.
long TableView::rowAtDistanceFromTop(float distance) const {
    // The first row whose top lies below `distance`, less one.
    const auto after = std::upper_bound(rowTops_.begin(), rowTops_.end(), distance);
    const long row = static_cast<long>(after - rowTops_.begin()) - 1;
    return std::clamp(row, 0L, std::max(0L, rowCount() - 1));
}

long TableView::rowAt(const Vec2& worldPoint) const {
    const Node& container = *getInnerContainer();
    const Vec2 local = container.convertToNodeSpace(worldPoint);
    // Node y grows upward while rowTops_ grows downward, hence the flip. The range check that
    // follows is needed because rowAtDistanceFromTop would turn a point past the end into the last
    // row.
    const float distance = container.getContentSize().height - local.y;
    if (rowCount() <= 0 || distance < 0 || distance >= contentHeight())
        return -1;
    return rowAtDistanceFromTop(distance);
}

void TableView::updateCells() {
    if (rowCount() <= 0 && usedCells_.empty())
        return;
    updatingCells_ = true;
    // Distance from the content's top to the view's top. For content 500 high in a view of 200, an
    // offset of -300 gives 0 and an offset of 0 gives 300. Pulled past the top, it is negative.
    const float viewTop =
        getInnerContainerPosition().y + getInnerContainerSize().height - getContentSize().height;
    const float viewBottom = viewTop + getContentSize().height;
    const long first = rowAtDistanceFromTop(viewTop);
    // The last row that starts above the view's bottom edge.
    const auto below = std::lower_bound(rowTops_.begin(), rowTops_.end(), viewBottom);
    // A row starting exactly on the bottom edge is left out: with tops 0, 40, 100, 150 and
    // viewBottom 100, the last row is 1. The clamp also discards the final entry of rowTops_,
    // which is no row.
    const long last = std::clamp(static_cast<long>(below - rowTops_.begin()) - 1, first,
                                 std::max(first, rowCount() - 1));
    // first and last are clamped to real rows even when the content is pulled wholly out of view,
    // so this flag decides whether they count.
    const bool anyOnShow = rowCount() > 0 && viewBottom > 0 && viewTop < contentHeight();

    std::vector<RefPtr<TableViewCell>> kept;
    std::vector<RefPtr<TableViewCell>> leaving;
    for (const RefPtr<TableViewCell>& cell : usedCells_) {
        const bool onShow = anyOnShow && cell->getIdx() >= first && cell->getIdx() <= last;
        (onShow ? kept : leaving).push_back(cell);
    }
    // Filtering in order keeps usedCells_ sorted. Departing cells are set aside before the data
    // source is asked, so dequeueCell can offer them for the rows coming in.
    usedCells_.swap(kept);
    for (const RefPtr<TableViewCell>& cell : leaving)
        setAside(cell);

    if (anyOnShow && dataSource_) {
        for (long idx = first; idx <= last; ++idx) {
            if (cellAtIndex(idx))
                continue;
            // A null answer isn't recorded, so the row is asked for again on the next update while
            // it stays on show.
            if (TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx))
                adoptCell(cell, idx);
        }
    }
    updatingCells_ = false;
}

// The cell's index must already be a valid row. In a container 150 high with tops 0, 40, 100, 150,
// row 1 ends 100 below the top, so its bottom is at y = 50.
void TableView::placeCell(TableViewCell& cell) const {
    const float bottom = getInnerContainerSize().height - rowTops_[cell.getIdx() + 1];
    cell.setPosition(0, bottom);
}

void TableView::adoptCell(TableViewCell* cell, long idx) {
    assert(cell->getParent() == nullptr || cell->getParent() == getInnerContainer());
    assert(std::none_of(usedCells_.begin(), usedCells_.end(),
                        [cell](const RefPtr<TableViewCell>& used) { return used.get() == cell; }) &&
           "a cell in use was handed out for another row");
    // Erasing from freeCells_ could otherwise drop the last reference to the cell.
    RefPtr<TableViewCell> keep(cell);
    // A set-aside cell handed back without dequeueCell.
    freeCells_.erase(
        std::remove_if(freeCells_.begin(), freeCells_.end(),
                       [cell](const RefPtr<TableViewCell>& free) { return free.get() == cell; }),
        freeCells_.end());
    // The index comes first because placeCell reads it.
    cell->setIdx(idx);
    placeCell(*cell);
    if (!cell->getParent())
        getInnerContainer()->addChild(cell);
    // Scrolling up brings in lower rows, so appending would break the order: row 2 has to go in
    // front of 3, 4 and 5.
    const auto at = std::lower_bound(
        usedCells_.begin(), usedCells_.end(), idx,
        [](const RefPtr<TableViewCell>& used, long i) { return used->getIdx() < i; });
    usedCells_.insert(at, keep);
}

void TableView::setAside(const RefPtr<TableViewCell>& cell) {
    cell->reset();
    freeCells_.push_back(cell);
    cell->removeFromParentAndCleanup(true);
}

TableViewCell* TableView::cellAtIndex(long idx) const {
    for (const RefPtr<TableViewCell>& cell : usedCells_) {
        if (cell->getIdx() == idx)
            return cell.get();
    }
    return nullptr;
}

// Takes the cell set aside most recently.
TableViewCell* TableView::dequeueCell() {
    if (freeCells_.empty())
        return nullptr;
    TableViewCell* cell = freeCells_.back().get();
    // Outlives the table's reference until the caller hands it back.
    cell->retain();
    cell->autorelease();
    freeCells_.pop_back();
    return cell;
}

// --- Moves and taps -------------------------------------------------------------------

void TableView::moveInnerContainer(const Vec2& delta) {
    assert(!updatingCells_ && "a data source must not scroll its table from a callback");
    // The delegate may release the table from its callback.
    RefPtr<TableView> keepAlive(this);
    ScrollView::moveInnerContainer(delta);
    if (delta == Vec2())
        return;
    updateCells();
    if (delegate_)
        delegate_->scrollViewDidScroll(this);
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    const bool taken = ScrollView::onTouchBegan(touch, event);
    // While one finger is tracked, further touches can't replace it.
    if (taken && tapTouchId_ < 0) {
        tapTouchId_ = touch->getId();
        tapRow_ = rowAt(touch->getLocation());
    }
    return taken;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    if (touch->getId() == tapTouchId_ &&
        touch->getLocation().distance(touch->getStartLocation()) > kDragThreshold) {
        // Coming back within the threshold doesn't restore the tap. The touch id stays set, so
        // another finger can't start a tap until this one ends or is cancelled.
        tapRow_ = -1;
    }
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<TableView> keepAlive(this);
    ScrollView::onTouchEnded(touch, event);
    if (touch->getId() != tapTouchId_)
        return;
    // The tap state is cleared before the delegate runs, so its callback finds no tap in progress.
    const long row = tapRow_;
    tapTouchId_ = -1;
    tapRow_ = -1;
    if (row < 0 || rowAt(touch->getLocation()) != row)
        return;
    // Null when the data source left the row empty, in which case no tap is reported.
    TableViewCell* cell = cellAtIndex(row);
    if (cell && delegate_)
        delegate_->tableCellTouched(this, cell);
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    ScrollView::onTouchCancelled(touch, event);
    if (touch->getId() != tapTouchId_)
        return;
    // A stale id here would keep later touches from being tracked.
    tapTouchId_ = -1;
    tapRow_ = -1;
}

}  // namespace eng::ui
