// The pin grid's column sort: child rows stay under their parent rows, and a sort by pin name orders
// vector pins by their base names.
#pragma once

#include "kxcontrols/KXSortGrid.h"

class CKXInstanceDetailsGridWnd;

namespace kxpingrid {

// The sorter of the grid's pin rows by the column, set up as the grid's own sort sets it up.
CKXSortGrid PinGridSorter(CKXInstanceDetailsGridWnd& grid, int col);

} // namespace kxpingrid
