#pragma once

#include <QTableView>

namespace ventorel {

// The observation grid's look: a heading row and column, 24-pixel rows, the
// date column 171 pixels wide and the others 64, read-only, single-cell and
// range selection, no resizing by the user. Call once the model is set.
void SetUpObservationGrid(QTableView& grid);

}  // namespace ventorel
