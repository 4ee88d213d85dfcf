#pragma once

#include <QIcon>
#include <QString>

#include "project/Compare.h"

class QTreeWidgetItem;

namespace varn {

// How the entry editor marks what differs from the game's version of its file: a coloured
// dot per kind of difference, the same words in the list item's accessible text and in the
// legend under the list.
// The dot of an entry of that kind; MovedOnly: moved and otherwise the same as the game's.
QIcon GameMarkIcon(EntryDifference::Kind kind, bool movedOnly = false);
// The room of a dot, for the names without one.
QIcon BlankMarkIcon();
// The legend: each dot with its words.
QString GameLegendText();
// Whether the list item carries a mark.
bool HasGameMark(const QTreeWidgetItem& item);
// Marks Item with the dot of Difference and Words ("" clears the mark), keeping Name as
// the start of its accessible text.
void SetGameMark(QTreeWidgetItem& item, const QString& name, const EntryDifference* difference,
                 const QString& words);

}  // namespace varn
