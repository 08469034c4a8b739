#pragma once

#include <QString>

class QTableView;

namespace ventorel {

// The selected block as it pastes into a spreadsheet: a line per row, cells
// separated by tabs, the texts as shown. A single cell is its text alone;
// with no selection, the current cell's text.
QString SelectedBlockText(const QTableView& grid);

// Makes the platform's copy keys (Ctrl+C) put SelectedBlockText on the
// clipboard, where the view alone would copy the current cell only.
void CopySelectionAsText(QTableView& grid);

}  // namespace ventorel
