/*
 * Builds a three-level tree of differences from compared files: a spanned file row, entry rows
 * under it, and field rows with old and new values. Show rebuilds everything with updates off,
 * adds only differing files, reapplies the stored filter and sizes the first two columns. Each row
 * carries its kind, file key, entry name and removed flag in item data roles, plus a spoken text
 * per column for screen readers. Filter keeps the trimmed text, so a later Show applies it again.
 */
#include "widgets/ComparisonTree.h"

#include <QHeaderView>
#include <QLineEdit>
#include <algorithm>

#include "widgets/Latin.h"
#include "widgets/TextCodec.h"

namespace varn {

namespace {

QString Q(const std::string& bytes) { return TextCodec::ToQString(bytes); }

QString Position(std::size_t position) {
  // Zero stands for no place in that version: 0 gives "(none)", 5 gives "at 5".
  return position == 0 ? Latin("(none)") : Latin("at ") + QString::number(position);
}

QString Lines(std::size_t count) {
  // Singular only for exactly one: 1 gives "1 line", 3 gives "3 lines".
  return QString::number(count) + Latin(count == 1 ? " line" : " lines");
}

// The text a screen reader reads of a row: its cells, each with its column's caption.
void SetSpoken(QTreeWidgetItem* item, const QTreeWidget& tree, const QString& first) {
  // Column 0 gets the caller's text whole; each later column is prefixed with its header caption,
  // such as "Mod: 12".
  item->setData(0, Qt::AccessibleTextRole, first);
  for (int column = 1; column < tree.columnCount(); ++column) {
    item->setData(column, Qt::AccessibleTextRole,
                  tree.headerItem()->text(column) + Latin(": ") + item->text(column));
  }
}

void Tag(QTreeWidgetItem* row, ComparisonTree::RowKind kind, const QString& fileKey,
         const QString& entry, bool removed) {
  // All tags sit on column 0, whichever column was clicked, so code reading these roles must look
  // there.
  row->setData(0, ComparisonTree::kKindRole, kind);
  row->setData(0, ComparisonTree::kFileKeyRole, fileKey);
  row->setData(0, ComparisonTree::kEntryRole, entry);
  row->setData(0, ComparisonTree::kRemovedRole, removed);
}

}  // namespace

ComparisonTree::ComparisonTree(const QString& oldCaption, const QString& newCaption,
                               QWidget* parent)
    : QTreeWidget(parent) {
  setObjectName(Latin("tvwChanges"));
  setAccessibleName(Latin("Changes"));
  setHeaderLabels({Latin("Item"), oldCaption, newCaption});
  setUniformRowHeights(true);
  setAlternatingRowColors(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  header()->setStretchLastSection(true);
  header()->setSectionResizeMode(0, QHeaderView::Interactive);
  setColumnWidth(0, 260);
  setColumnWidth(1, 180);
}

QString ComparisonTree::Mark(const EntryDifference& entry) {
  switch (entry.What) {
    case EntryDifference::Kind::Added:
      return Latin("+");
    case EntryDifference::Kind::Removed:
      return QString(QChar(0x2212));
    case EntryDifference::Kind::Changed:
      break;
  }
  // A changed entry that did not move gets "~"; one that moved with no field changes gets the move
  // mark alone; one that moved and changed gets both.
  if (!entry.Moved) return Latin("~");
  return entry.Fields.empty() ? QString(QChar(0x2195)) : Latin("~") + QChar(0x2195);
}

QString ComparisonTree::Word(const EntryDifference& entry) { return Q(DifferenceWords(entry)); }

void ComparisonTree::Show(const std::vector<ComparedFile>& files) {
  // Updates stay off while rows are rebuilt and columns measured, so the view repaints once at the
  // end.
  setUpdatesEnabled(false);
  clear();
  for (const ComparedFile& file : files) {
    if (file.Differs()) AddFile(file);
  }
  // clear() dropped the rows and their hidden states, so the remembered filter is applied again to
  // the new rows.
  Filter(filter_);
  // Names and old values shown whole, within reason; the new values take the rest.
  for (int column = 0; column < 2; ++column) {
    resizeColumnToContents(column);
    // Content width plus 16 pixels, held between 120 and 320: 400 becomes 320, 50 becomes 120;
    // column 2 stretches over the rest.
    setColumnWidth(column, std::clamp(columnWidth(column) + 16, 120, 320));
  }
  setUpdatesEnabled(true);
}

void ComparisonTree::AddFile(const ComparedFile& file) {
  const FileComparison& result = file.Result;
  const QString key = Q(result.Key);
  const QString name = Q(result.FileName);
  auto* fileRow = new QTreeWidgetItem(this);
  Tag(fileRow, FileRow, key, QString(), false);
  // A file with a problem shows only that reason across all columns and gets no entry rows.
  if (!file.Problem.empty()) {
    fileRow->setText(0, name + Latin(": cannot be compared: ") + Q(file.Problem));
    fileRow->setFirstColumnSpanned(true);
    fileRow->setToolTip(0, fileRow->text(0));
    SetSpoken(fileRow, *this, fileRow->text(0));
    return;
  }
  // A file's own row spans the columns: its name and what it gains and loses.
  fileRow->setFirstColumnSpanned(true);
  // Only the added count goes through Lines, giving for example "notes: 1 line added, 4 removed".
  if (result.PlainText) {
    fileRow->setText(0, name + Latin(": ") + Lines(result.Text.LinesAdded) + Latin(" added, ") +
                            QString::number(result.Text.LinesRemoved) + Latin(" removed"));
    SetSpoken(fileRow, *this, fileRow->text(0));
    return;
  }
  fileRow->setText(0, name + Latin(": ") + Q(GainsLine(result)));
  SetSpoken(fileRow, *this, fileRow->text(0));
  for (const EntryDifference& entry : result.Entries.Entries) {
    const QString entryName = Q(entry.Entry);
    const bool removed = entry.What == EntryDifference::Kind::Removed;
    auto* entryRow = new QTreeWidgetItem(fileRow);
    QString title = entryName;
    // The display name is appended only when set and different, so a title never repeats the entry
    // name.
    if (!entry.DisplayName.empty() && entry.DisplayName != entry.Entry)
      title += Latin(" (") + Q(entry.DisplayName) + Latin(")");
    entryRow->setText(0, Mark(entry) + Latin(" ") + title);
    entryRow->setToolTip(0, Word(entry));
    // Where it stands tells an entry added, removed or moved; one changed in place has its
    // fields below it.
    if (entry.What != EntryDifference::Kind::Changed || entry.Moved) {
      entryRow->setText(1, Position(entry.OldPosition));
      entryRow->setText(2, Position(entry.NewPosition));
    }
    // Field rows below carry the same entry name and removed flag, so a selected field leads back
    // to its entry.
    Tag(entryRow, EntryRow, key, entryName, removed);
    SetSpoken(entryRow, *this, title + Latin(", ") + Word(entry));
    for (const FieldDifference& field : entry.Fields) {
      auto* fieldRow = new QTreeWidgetItem(entryRow);
      fieldRow->setText(0, Q(field.Field));
      fieldRow->setText(1, Q(ValuesText(field.OldHeld, field.Old)));
      fieldRow->setText(2, Q(ValuesText(field.NewHeld, field.New)));
      Tag(fieldRow, FieldRow, key, entryName, removed);
      SetSpoken(fieldRow, *this, entryName + Latin(" ") + fieldRow->text(0));
    }
  }
  fileRow->setExpanded(true);
  // The file row and each entry row are expanded so field rows show at once.
  for (int i = 0; i < fileRow->childCount(); ++i) fileRow->child(i)->setExpanded(true);
}

void ComparisonTree::Filter(const QString& text) {
  filter_ = text.trimmed();
  for (int i = 0; i < topLevelItemCount(); ++i) FilterRow(topLevelItem(i), filter_, false);
}

bool ComparisonTree::FilterRow(QTreeWidgetItem* item, const QString& text, bool parentMatches) {
  // A row matches when its parent did or the filter is empty; otherwise any cell containing the
  // text, case ignored, makes it match.
  bool matches = parentMatches || text.isEmpty();
  for (int column = 0; !matches && column < columnCount(); ++column)
    matches = item->text(column).contains(text, Qt::CaseInsensitive);
  bool childShown = false;
  for (int i = 0; i < item->childCount(); ++i)
    childShown = FilterRow(item->child(i), text, matches) || childShown;
  const bool shown = matches || childShown;
  item->setHidden(!shown);
  return shown;
}

QLineEdit* ComparisonTree::MakeFilterBox(QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(Latin("txtFilter"));
  box->setAccessibleName(Latin("Filter changes"));
  box->setPlaceholderText(Latin("Filter: file, entry, field or value"));
  box->setClearButtonEnabled(true);
  // Each keystroke refilters at once, and Filter also remembers the text for the next Show.
  connect(box, &QLineEdit::textChanged, this, &ComparisonTree::Filter);
  return box;
}

}  // namespace varn
