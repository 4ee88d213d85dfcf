#pragma once

#include <QByteArray>
#include <QString>
#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

namespace varn {

// A list view in report view: columns with keys and headers, items with a unique key,
// a text and a second-column text. Several items can be selected at once. Optionally each
// item carries a check box whose user changes are reported as item checks, and the item
// texts can be edited in place with an after-edit handler that may refuse the new text.
class ListView : public QTreeWidget {
 public:
  explicit ListView(QWidget* parent = nullptr);

  // Adds a column; Width is in twips.
  void AddColumn(const QString& key, const QString& header, int widthTwips);

  void SetCheckBoxes(bool on) { checkBoxes_ = on; }
  bool CheckBoxes() const { return checkBoxes_; }
  void SetLabelEdit(bool on);

  // A new item at the end. Keys are held as the 8-bit text of the editor, byte for byte.
  QTreeWidgetItem* AddItem(const std::string& key, const QString& text);
  QTreeWidgetItem* FindItem(const std::string& key) const;
  static std::string KeyOf(const QTreeWidgetItem* item);

  int ItemCount() const { return topLevelItemCount(); }
  QTreeWidgetItem* ItemAt(int index) const { return topLevelItem(index); }
  std::vector<QTreeWidgetItem*> Items() const;
  std::vector<QTreeWidgetItem*> SelectedItemsInOrder() const;
  void RemoveItem(QTreeWidgetItem* item);
  void ClearItems();

  // Sets the check box without reporting an item check.
  void SetChecked(QTreeWidgetItem* item, bool checked);
  static bool IsChecked(const QTreeWidgetItem* item);

  // Sets the item's text without running the after-edit handler.
  void SetItemText(QTreeWidgetItem* item, const QString& text);

  // Called when the user ticks or unticks an item (never for SetChecked).
  std::function<void(QTreeWidgetItem*)> OnItemCheck;
  // Called when an in-place edit ends with a new text; returning false cancels the edit,
  // so the item keeps its old text.
  std::function<bool(QTreeWidgetItem*, const QString&)> OnAfterLabelEdit;
  // Double-click on an item, or Enter pressed in the list.
  std::function<void()> OnDoubleClick;
  std::function<void()> OnEnterKey;

  // What a finished in-place edit does: the after-edit handler decides, then the text is
  // set. Public so that the editor delegate and tests reach the same path.
  void FinishLabelEdit(QTreeWidgetItem* item, const QString& newText);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ItemChanged(QTreeWidgetItem* item, int column);

  bool checkBoxes_ = false;
  bool labelEdit_ = false;
  int quiet_ = 0;
};

}  // namespace varn
