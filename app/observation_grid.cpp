#include "app/observation_grid.h"

#include "app/grid_copy.h"

#include <QEvent>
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
// user at the station cannot tell apart: a frame shows where the arrow keys
// and Ctrl+C act while the grid has the focus, in the selection's colour, or
// in its text's colour on a selected cell. Without the focus, the selection
// takes the inactive colours, as in desktop programs, even while the window
// stays active.
class CurrentCellFrame : public QStyledItemDelegate {
public:
    explicit CurrentCellFrame(QTableView& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell(option);
        if (!grid_.hasFocus())
            cell.state &= ~QStyle::State_Active;
        QStyledItemDelegate::paint(painter, cell, index);
        if (!cell.state.testFlag(QStyle::State_HasFocus) || !grid_.hasFocus())
            return;
        const bool selected = cell.state.testFlag(QStyle::State_Selected);
        const QColor frame =
            option.palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Highlight);
        painter->save();
        painter->setPen(QPen(frame, FrameWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }

private:
    static constexpr int FrameWidth = 2;
    QTableView& grid_;
};

// The selection's colours without the focus: a pale tint of the active ones, with the usual text.
void SetInactiveSelectionColours(QTableView& grid)
{
    QPalette colours = grid.palette();
    const QColor active = colours.color(QPalette::Active, QPalette::Highlight);
    const QColor base = colours.color(QPalette::Active, QPalette::Base);
    const auto mix = [](int a, int b) { return (a * 35 + b * 65) / 100; };
    colours.setColor(
        QPalette::Inactive, QPalette::Highlight,
        QColor(mix(active.red(), base.red()), mix(active.green(), base.green()), mix(active.blue(), base.blue())));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, colours.color(QPalette::Active, QPalette::Text));
    grid.setPalette(colours);
}

// Focus moves repaint only the current cell; the whole selection changes colour.
class RepaintOnFocusChange : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            static_cast<QTableView*>(watched)->viewport()->update();
        return false;
    }
};

// Every reload starts the table afresh from its first row, as the station's
// grid did: the view goes back to the top and a current cell to the first
// row, in its column, whether the rows were all laid out again or only added.
void ReturnToTopAfterEachReload(QTableView& grid)
{
    auto column = std::make_shared<int>(-1);
    const auto rememberColumn = [&grid, column] { *column = grid.currentIndex().column(); };
    const auto backToTop = [&grid, column] {
        grid.scrollToTop();
        if (*column >= 0 && grid.model()->rowCount() > 0)
            grid.setCurrentIndex(grid.model()->index(0, *column));
    };
    QAbstractItemModel* const model = grid.model();
    QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, &grid, rememberColumn);
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeInserted, &grid, rememberColumn);
    QObject::connect(model, &QAbstractItemModel::modelReset, &grid, backToTop);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &grid, backToTop);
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
    grid.setItemDelegate(new CurrentCellFrame(grid));
    SetInactiveSelectionColours(grid);
    grid.installEventFilter(new RepaintOnFocusChange(&grid));
    ReturnToTopAfterEachReload(grid);
    CopySelectionAsText(grid);
}

}  // namespace ventorel
