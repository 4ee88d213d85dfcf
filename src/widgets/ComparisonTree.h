#pragma once

#include <QString>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "project/ChangeList.h"

class QLineEdit;

namespace varn {

// Two versions of the project's files side by side: a row a file that differs, under it a
// row an entry (marked added, removed, moved or changed, with its display name), and under
// that a row a field with its values in each version. A plain-text file is one row of the
// lines it gains and loses; a file whose other version cannot be read is one row naming
// why. The two value columns are captioned for what is compared ("Game" and "Mod", "On
// disk" and "In the editor").
class ComparisonTree : public QTreeWidget {
  Q_OBJECT

 public:
  // What a row stands for, kept in its Qt::UserRole data.
  enum RowKind { FileRow = 1, EntryRow, FieldRow };
  // The row's file key, and for an entry or field row its entry's name and whether the
  // entry is only in the old version.
  static constexpr int kKindRole = Qt::UserRole;
  static constexpr int kFileKeyRole = Qt::UserRole + 1;
  static constexpr int kEntryRole = Qt::UserRole + 2;
  static constexpr int kRemovedRole = Qt::UserRole + 3;

  ComparisonTree(const QString& oldCaption, const QString& newCaption, QWidget* parent = nullptr);

  // Shows Files, leaving out those without a difference; the filter typed so far holds.
  void Show(const std::vector<ComparedFile>& files);
  // Hides the rows whose texts do not hold Text (letter case ignored), keeping the parents
  // of those that do; a row that matches keeps its own rows shown too. Empty shows all.
  void Filter(const QString& text);
  // A filter box for this tree, with its accessible name, filtering as the user types.
  QLineEdit* MakeFilterBox(QWidget* parent);

  // The mark and word of a row's entry: "+ " and "added", and so on.
  static QString Mark(const EntryDifference& entry);
  static QString Word(const EntryDifference& entry);

 private:
  void AddFile(const ComparedFile& file);
  // Shows or hides Item and its rows; true when it stays shown.
  bool FilterRow(QTreeWidgetItem* item, const QString& text, bool parentMatches);

  QString filter_;
};

}  // namespace varn
