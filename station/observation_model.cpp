/*
 * Shows a table of text cells to Qt views and turns each load into the signals that views need.
 * reload() gives the table a callback that opens a row insertion or a reset just before the first
 * change, and a scope guard closes the same one afterwards. The other methods read the table
 * directly, one row and one column further on.
 */
#include "station/observation_model.h"

#include "base/windows1252.h"

#include <QScopeGuard>
#include <optional>

namespace ventorel {

void ObservationModel::reload(const std::string& historyPath, RegionalSeparators separators)
{
    std::optional<ObservationTable::Change> told;
    // Runs on an exception too: Qt needs an end call for every begin call.
    const auto endChange = qScopeGuard([&] {
        if (!told)
            return;
        if (told->appendedRows > 0)
            endInsertRows();
        else
            endResetModel();
    });
    const int rowsBefore = rowCount();
    table_.load(historyPath, separators, [&](ObservationTable::Change change) {
        told = change;
        // The bounds are inclusive: 3 rows added to 10 are rows 10 to 12.
        if (change.appendedRows > 0)
            beginInsertRows({}, rowsBefore, rowsBefore + change.appendedRows - 1);
        else
            beginResetModel();
    });
}

int ObservationModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_.rowCount() - 1; }

int ObservationModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : table_.columnCount() - 1;
}

QVariant ObservationModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return FromWindows1252(table_.cell(index.column() + 1, index.row() + 1));
}

QVariant ObservationModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The tooltip gives the whole of a heading that its column cuts.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    if (orientation == Qt::Horizontal)
        return FromWindows1252(table_.cell(section + 1, 0));
    return QString();  // the heading column 0 is never written
}

}  // namespace ventorel
