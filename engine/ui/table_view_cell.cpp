/*
 * Creates cells already autoreleased, so a caller keeping one outside a table must retain it.
 */
#include "engine/ui/table_view_cell.h"

namespace eng::ui {

TableViewCell::TableViewCell() = default;
TableViewCell::~TableViewCell() = default;

TableViewCell* TableViewCell::create() {
    return createAutoreleased<TableViewCell>([](TableViewCell& c) { return c.init(); });
}

}  // namespace eng::ui
