#pragma once

#include <QTreeWidget>

namespace varn {

// Widens each column of a result list but the last, which takes the rest of the width, to
// its widest text, so that file and entry names are shown whole.
inline void FitColumns(QTreeWidget* list) {
  for (int column = 0; column + 1 < list->columnCount(); ++column) {
    list->resizeColumnToContents(column);
  }
}

}  // namespace varn
