#include "station/observation_model.h"

#include "base/windows1252.h"

#include <QScopeGuard>

namespace ventorel {

void ObservationModel::reload(const std::string& historyPath, RegionalSeparators separators)
{
    bool resetting = false;
    const auto endReset = qScopeGuard([&] {
        if (resetting)
            endResetModel();
    });
    table_.load(historyPath, separators, [&] {
        if (!resetting)
            beginResetModel();
        resetting = true;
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
