#pragma once

class QTableView;

namespace ventorel {

// Makes the platform's copy keys (Ctrl+C) put the selected block on the
// clipboard as it pastes into a spreadsheet, where the view alone would copy
// the current cell only: a line per row, cells separated by tabs, the texts
// as shown. A single cell is its text alone; with no selection, the current
// cell's text.
void CopySelectionAsText(QTableView& grid);

}  // namespace ventorel
