#pragma once

#include <QTableView>

namespace ventorel {

// The observation grid's look and manners: a heading row and column, texts
// from the left edge, 24-pixel rows, the date column 171 pixels wide and the
// others 64, read-only, single-cell and range selection, no resizing by the
// user, the current cell framed while the grid has the focus, Tab leaves the
// grid, back to the top after each reload, Ctrl+C copies the selected block.
// Call once the model is set.
void SetUpObservationGrid(QTableView& grid);

}  // namespace ventorel
