#include "app/grid_copy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QTableView>
#include <algorithm>

namespace ventorel {

namespace {

QString LineOf(const QAbstractItemModel& model, int row, int left, int right)
{
    QStringList cells;
    for (int column = left; column <= right; ++column)
        cells.append(model.data(model.index(row, column)).toString());
    return cells.join(u'\t');
}

// The selected block as it pastes into a spreadsheet: a line per row, cells
// separated by tabs, the texts as shown. A single cell is its text alone;
// with no selection, the current cell's text.
QString SelectedBlockText(const QTableView& grid)
{
    const QItemSelection selection = grid.selectionModel()->selection();
    if (selection.isEmpty())
        return grid.currentIndex().data().toString();
    int top = selection.front().top(), bottom = selection.front().bottom();
    int left = selection.front().left(), right = selection.front().right();
    for (const QItemSelectionRange& range : selection) {
        top = std::min(top, range.top());
        bottom = std::max(bottom, range.bottom());
        left = std::min(left, range.left());
        right = std::max(right, range.right());
    }
    QStringList lines;
    for (int row = top; row <= bottom; ++row)
        lines.append(LineOf(*grid.model(), row, left, right));
    return lines.join(u'\n');
}

class CopyKeyFilter : public QObject {
public:
    explicit CopyKeyFilter(QTableView& grid) : QObject(&grid), grid_(grid) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
            return false;
        QGuiApplication::clipboard()->setText(SelectedBlockText(grid_));
        return true;
    }

private:
    QTableView& grid_;
};

}  // namespace

void CopySelectionAsText(QTableView& grid) { grid.installEventFilter(new CopyKeyFilter(grid)); }

}  // namespace ventorel
