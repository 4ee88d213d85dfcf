/*
 * A QTreeWidget used as a flat, single-level list. Each item keeps a byte-string key in a data
 * role of column 0, and each column keeps one in the header item. quiet_ counts programmatic edits
 * in progress, so itemChanged emitted during them is ignored. The check state is mirrored in
 * kCheckedRole, so ItemChanged can tell a user's check toggle from a text change. In-place edits
 * pass through LabelEditDelegate to OnAfterLabelEdit, which may refuse them. Enter and
 * double-click go to the OnEnterKey and OnDoubleClick callbacks.
 */
#include "widgets/ListView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "textio/CodePage.h"
#include "widgets/Twips.h"

namespace varn {

namespace {

// Both roles lie above Qt::UserRole, clear of Qt's display and check-state roles.
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kCheckedRole = Qt::UserRole + 2;

// Hands the text of a finished in-place edit to the list's after-edit handling instead of
// writing it straight into the item, so the handler can refuse it.
class LabelEditDelegate : public QStyledItemDelegate {
 public:
  LabelEditDelegate(ListView* list, std::function<QTreeWidgetItem*(const QModelIndex&)> find)
      : QStyledItemDelegate(list), list_(list), find_(std::move(find)) {}

  // The model is never written directly; an edit that leaves the text as it was calls no handler.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    auto* line = qobject_cast<QLineEdit*>(editor);
    QTreeWidgetItem* item = find_(index);
    if (line == nullptr || item == nullptr) return;
    if (line->text() == item->text(0)) return;
    list_->FinishLabelEdit(item, line->text());
  }

 private:
  ListView* list_;
  std::function<QTreeWidgetItem*(const QModelIndex&)> find_;
};

}  // namespace

// No edit triggers until SetLabelEdit turns them on.
ListView::ListView(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAllColumnsShowFocus(true);
  setColumnCount(0);
  header()->setStretchLastSection(false);
  connect(this, &QTreeWidget::itemChanged, this, &ListView::ItemChanged);
  connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) {
    if (OnDoubleClick) OnDoubleClick();
  });
}

// Columns are appended; the width in twips is converted to pixels.
void ListView::AddColumn(const QString& key, const QString& header, int widthTwips) {
  const int column = columnCount();
  setColumnCount(column + 1);
  QTreeWidgetItem* head = headerItem();
  head->setText(column, header);
  head->setData(column, kKeyRole, key);
  setColumnWidth(column, TwipsToPixels(widthTwips));
}

void ListView::SetLabelEdit(bool on) {
  labelEdit_ = on;
  if (on) {
    // The delegate is parented to the list, and each call with on creates a new one.
    setItemDelegateForColumn(0, new LabelEditDelegate(this, [this](const QModelIndex& index) {
                               return itemFromIndex(index);
                             }));
    // ItemIsEditable is given at AddItem time, so only items added after this call can be edited.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  } else {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
  }
}

QTreeWidgetItem* ListView::AddItem(const std::string& key, const QString& text) {
  // quiet_ keeps the itemChanged signals from setText and setCheckState away from OnItemCheck.
  ++quiet_;
  auto* item = new QTreeWidgetItem();
  // The key is stored as raw bytes, without going through a text codec.
  item->setData(0, kKeyRole, QByteArray(key.data(), static_cast<qsizetype>(key.size())));
  item->setText(0, text);
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (checkBoxes_) flags |= Qt::ItemIsUserCheckable;
  if (labelEdit_) flags |= Qt::ItemIsEditable;
  item->setFlags(flags);
  if (checkBoxes_) {
    // The mirror role starts false, matching Unchecked.
    item->setCheckState(0, Qt::Unchecked);
    item->setData(0, kCheckedRole, false);
  }
  addTopLevelItem(item);
  --quiet_;
  return item;
}

QTreeWidgetItem* ListView::FindItem(const std::string& key) const {
  // Keys are matched without regard to letter case, like every keyed collection's.
  const std::string folded = ToUpper(key);
  for (int i = 0; i < topLevelItemCount(); ++i) {
    // A linear scan that returns the first match when keys differ only in case.
    if (ToUpper(KeyOf(topLevelItem(i))) == folded) return topLevelItem(i);
  }
  return nullptr;
}

std::string ListView::KeyOf(const QTreeWidgetItem* item) {
  const QByteArray bytes = item->data(0, kKeyRole).toByteArray();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::vector<QTreeWidgetItem*> ListView::Items() const {
  std::vector<QTreeWidgetItem*> items;
  for (int i = 0; i < topLevelItemCount(); ++i) items.push_back(topLevelItem(i));
  return items;
}

std::vector<QTreeWidgetItem*> ListView::SelectedItemsInOrder() const {
  std::vector<QTreeWidgetItem*> items;
  for (int i = 0; i < topLevelItemCount(); ++i) {
    if (topLevelItem(i)->isSelected()) items.push_back(topLevelItem(i));
  }
  return items;
}

void ListView::RemoveItem(QTreeWidgetItem* item) {
  ++quiet_;
  // The item is detached from the list and then deleted.
  delete takeTopLevelItem(indexOfTopLevelItem(item));
  --quiet_;
}

void ListView::ClearItems() {
  ++quiet_;
  clear();
  --quiet_;
}

void ListView::SetChecked(QTreeWidgetItem* item, bool checked) {
  ++quiet_;
  item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
  // The mirror role is updated too, so a later text change is not taken for a check.
  item->setData(0, kCheckedRole, checked);
  --quiet_;
}

bool ListView::IsChecked(const QTreeWidgetItem* item) { return item->checkState(0) == Qt::Checked; }

void ListView::SetItemText(QTreeWidgetItem* item, const QString& text) {
  ++quiet_;
  item->setText(0, text);
  --quiet_;
}

void ListView::FinishLabelEdit(QTreeWidgetItem* item, const QString& newText) {
  // A handler that returns false leaves the text as it was; with no handler, the edit is accepted.
  if (OnAfterLabelEdit && !OnAfterLabelEdit(item, newText)) return;
  SetItemText(item, newText);
}

void ListView::keyPressEvent(QKeyEvent* event) {
  // During an in-place edit, Enter is left to the editor to commit the text.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      state() != QAbstractItemView::EditingState) {
    if (OnEnterKey) OnEnterKey();
    event->accept();
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

void ListView::ItemChanged(QTreeWidgetItem* item, int column) {
  if (quiet_ > 0 || column != 0 || !checkBoxes_) return;
  const bool checked = IsChecked(item);
  if (item->data(0, kCheckedRole).toBool() == checked) return;  // a text change, not a check
  ++quiet_;
  // setData emits itemChanged again; quiet_ stops that from re-entering this handler.
  item->setData(0, kCheckedRole, checked);
  --quiet_;
  if (OnItemCheck) OnItemCheck(item);
}

}  // namespace varn
