#include "app/observation_grid.h"

#include <QHeaderView>

namespace ventorel {

namespace {

constexpr int RowHeight = 24;
constexpr int ColumnWidth = 64;
constexpr int DateColumnWidth = 171;

void FixSections(QHeaderView& header, int size)
{
    header.setMinimumSectionSize(1);
    header.setDefaultSectionSize(size);
    header.setSectionResizeMode(QHeaderView::Fixed);
    header.setHighlightSections(false);
    header.setSectionsClickable(false);
}

}  // namespace

void SetUpObservationGrid(QTableView& grid)
{
    QHeaderView& columns = *grid.horizontalHeader();
    FixSections(columns, ColumnWidth);
    columns.setFixedHeight(RowHeight);
    const auto widenDateColumn = [&columns] { columns.resizeSection(0, DateColumnWidth); };
    widenDateColumn();
    // A model reset lays the sections out afresh.
    QObject::connect(grid.model(), &QAbstractItemModel::modelReset, &columns, widenDateColumn);

    QHeaderView& rows = *grid.verticalHeader();
    FixSections(rows, RowHeight);
    rows.setFixedWidth(ColumnWidth);

    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionBehavior(QAbstractItemView::SelectItems);
    grid.setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid.setShowGrid(true);
    grid.setWordWrap(false);
    grid.setCornerButtonEnabled(false);
}

}  // namespace ventorel
