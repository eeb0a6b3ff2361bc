#pragma once

#include "engine/scene/node.h"

namespace eng::ui {

// One row of a TableView: a plain node the data source fills with content.
// The table places it (bottom-left corner at the row's bottom-left) and gives
// it its index while it is in use; a cell set aside for reuse has index -1.
class TableViewCell : public Node {
  public:
    static constexpr long kNoIndex = -1;

    // Prefer create().
    TableViewCell();
    static TableViewCell* create();
    ~TableViewCell() override;

    long getIdx() const { return idx_; }
    void setIdx(long idx) { idx_ = idx; }
    // Back to kNoIndex.
    void reset() { idx_ = kNoIndex; }

  private:
    long idx_ = kNoIndex;
};

}  // namespace eng::ui
