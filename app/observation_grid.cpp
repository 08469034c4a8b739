#include "app/observation_grid.h"

#include "app/grid_copy.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <memory>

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

void SetUpHeaders(QTableView& grid)
{
    QHeaderView& columns = *grid.horizontalHeader();
    FixSections(columns, ColumnWidth);
    columns.setFixedHeight(RowHeight);
    // From the left edge, as in the cells: a cut heading keeps the start of its words.
    columns.setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const auto widenDateColumn = [&columns] { columns.resizeSection(0, DateColumnWidth); };
    widenDateColumn();
    // A model reset lays the sections out afresh.
    QObject::connect(grid.model(), &QAbstractItemModel::modelReset, &columns, widenDateColumn);

    QHeaderView& rows = *grid.verticalHeader();
    FixSections(rows, RowHeight);
    rows.setFixedWidth(ColumnWidth);
}

// The style's own mark of the current cell is a faint dotted line that a
// user at the station cannot tell apart: a frame in the selection's colour
// shows where the arrow keys and Ctrl+C act while the grid has the focus.
class CurrentCellFrame : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (!option.state.testFlag(QStyle::State_HasFocus))
            return;
        painter->save();
        painter->setPen(QPen(option.palette.color(QPalette::Active, QPalette::Highlight), FrameWidth, Qt::SolidLine,
                             Qt::SquareCap, Qt::MiterJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }

private:
    static constexpr int FrameWidth = 2;
};

// Every reload starts the table afresh from its first row, as the station's
// grid did: the view goes back to the top and a current cell to the first
// row, in its column.
void ReturnToTopAfterEachReload(QTableView& grid)
{
    auto column = std::make_shared<int>(-1);
    QObject::connect(grid.model(), &QAbstractItemModel::modelAboutToBeReset, &grid,
                     [&grid, column] { *column = grid.currentIndex().column(); });
    QObject::connect(grid.model(), &QAbstractItemModel::modelReset, &grid, [&grid, column] {
        grid.scrollToTop();
        if (*column >= 0 && grid.model()->rowCount() > 0)
            grid.setCurrentIndex(grid.model()->index(0, *column));
    });
}

}  // namespace

void SetUpObservationGrid(QTableView& grid)
{
    SetUpHeaders(grid);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionBehavior(QAbstractItemView::SelectItems);
    grid.setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid.setShowGrid(true);
    grid.setWordWrap(false);
    grid.setCornerButtonEnabled(false);
    // Tab moves between the window's controls, never between cells.
    grid.setTabKeyNavigation(false);
    grid.setItemDelegate(new CurrentCellFrame(&grid));
    ReturnToTopAfterEachReload(grid);
    CopySelectionAsText(grid);
}

}  // namespace ventorel
