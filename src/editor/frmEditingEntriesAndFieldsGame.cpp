// The entry editor against the game's version of its file: the marks of the entry list and
// of the field panel, and "Revert to game value".
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QTreeWidgetItem>

#include "document/DocumentManager.h"
#include "editor/GameMarks.h"
#include "editor/frmEditingEntriesAndFields.h"
#include "entries/Entry.h"
#include "entries/EntryValues.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "structure/Field.h"
#include "structure/Structure.h"
#include "widgets/Latin.h"
#include "widgets/ListView.h"
#include "widgets/TextCodec.h"
#include "widgets/WindowHost.h"

namespace varn {

namespace {

constexpr int kGameMarkRole = Qt::UserRole + 8;

struct MarkStyle {
  const char* Colour;
  const char* Words;
};
// Added, changed, moved. The three differ in lightness as well as in hue, so that they read
// apart also for someone who does not tell red from green.
constexpr MarkStyle kAdded{"#2e7d32", "added in this mod"};
constexpr MarkStyle kChanged{"#e69500", "changed from the game"};
constexpr MarkStyle kMoved{"#1565c0", "moved from the game's order"};

// A removed entry has no item to mark; an entry both moved and changed shows as changed.
const MarkStyle& StyleOf(EntryDifference::Kind kind, bool movedOnly) {
  if (kind == EntryDifference::Kind::Added) return kAdded;
  return movedOnly ? kMoved : kChanged;
}

// A dot of Colour, or the room of one when Colour is null.
QIcon Dot(const char* colour) {
  QPixmap pixmap(12, 12);
  pixmap.fill(Qt::transparent);
  if (colour != nullptr) {
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(Latin(colour)));
    painter.drawEllipse(1, 1, 10, 10);
  }
  return QIcon(pixmap);
}

// The field of the file's structure that a path of the comparison lies under ("MOVE" for
// "MOVE#2.POINTS").
std::string TopFieldOf(const std::string& path) { return path.substr(0, path.find_first_of(".#")); }

}  // namespace

QIcon BlankMarkIcon() { return Dot(nullptr); }

QIcon GameMarkIcon(EntryDifference::Kind kind, bool movedOnly) {
  return Dot(StyleOf(kind, movedOnly).Colour);
}

QString GameLegendText() {
  QString text;
  for (const MarkStyle* style : {&kAdded, &kChanged, &kMoved}) {
    // The words shortened: the legend stands under a narrow list.
    QString words = Latin(style->Words).section(QLatin1Char(' '), 0, 0);
    text += QStringLiteral("<span style=\"color:%1\">&#9679;</span>&nbsp;%2 &nbsp;")
                .arg(Latin(style->Colour), words);
  }
  return text.trimmed();
}

bool HasGameMark(const QTreeWidgetItem& item) { return item.data(0, kGameMarkRole).toBool(); }

void SetGameMark(QTreeWidgetItem& item, const QString& name, const EntryDifference* difference,
                 const QString& words) {
  const bool marked = !words.isEmpty();
  if (!marked && !HasGameMark(item)) return;
  const QString tip = marked ? name + Latin(": ") + words : QString();
  // Most marks stay as they were from one change to the next.
  if (marked && HasGameMark(item) && item.toolTip(0) == tip) return;
  item.setData(0, kGameMarkRole, marked);
  item.setIcon(0,
               marked && difference != nullptr
                   ? GameMarkIcon(difference->What, difference->Moved && difference->Fields.empty())
                   : BlankMarkIcon());
  item.setToolTip(0, tip);
  item.setData(0, Qt::AccessibleTextRole, marked ? name + Latin(", ") + words : QVariant());
}

const EntryDifference* frmEditingEntriesAndFields::GameDifferenceOf(const Entry& entry) const {
  const auto found = gameDifferences_.find(&entry);
  return found == gameDifferences_.end() ? nullptr : &found->second;
}

QString frmEditingEntriesAndFields::GameMark(const Entry& entry) const {
  const EntryDifference* difference = GameDifferenceOf(entry);
  if (difference == nullptr) return {};
  const bool movedOnly = difference->Moved && difference->Fields.empty();
  const QString words = Latin(StyleOf(difference->What, movedOnly).Words);
  return difference->Moved && !movedOnly ? words + Latin(" and moved") : words;
}

void frmEditingEntriesAndFields::RefreshGameMarks() {
  gameMarksTimer_->stop();
  if (Project() == nullptr || File() == nullptr || !File()->Imported) return;
  const GameVersions::Comparison& comparison =
      Host().Documents().CompareWithGame(*Project(), *File());
  const bool hadVersion = hasGameVersion_;
  hasGameVersion_ = comparison.HasVersion() && comparison.Problem.empty();
  gameDifferences_.clear();
  const Entries& entries = File()->Entries();
  for (const EntryDifference& difference : comparison.Result.Entries.Entries) {
    if (difference.NewPosition == 0 || difference.NewPosition > entries.Count()) continue;
    gameDifferences_.emplace(entries.Item(difference.NewPosition).get(), difference);
  }
  for (const auto& entry : entries) {
    QTreeWidgetItem* item = ItemOf(*entry);
    if (item == nullptr) continue;
    const EntryDifference* difference = GameDifferenceOf(*entry);
    SetGameMark(*item, Q(entry->Name), difference, GameMark(*entry));
    // Names without a mark keep the place of one, so that all names line up.
    if (difference == nullptr && hasGameVersion_ && item->icon(0).isNull())
      item->setIcon(0, BlankMarkIcon());
  }
  actChangedFromGame_->setVisible(hasGameVersion_);
  // A game's version that cannot be read says so where the legend stands, with the reason.
  const bool legendWasShown = lblGameLegend_->isVisibleTo(this);
  lblGameLegend_->setVisible(comparison.HasVersion());
  lblGameLegend_->setText(comparison.Problem.empty() ? GameLegendText()
                                                     : Latin("The game's version cannot be read"));
  lblGameLegend_->setToolTip(Q(comparison.Problem));
  if (hadVersion != hasGameVersion_ || legendWasShown != comparison.HasVersion()) ApplyGeometry();
  if (actChangedFromGame_->isChecked()) FilterItems();
  MarkGameValues();
}

QString frmEditingEntriesAndFields::GameValues(const Field& field) const {
  if (!currentEntry_) return {};
  const EntryDifference* difference = GameDifferenceOf(*currentEntry_);
  if (difference == nullptr || difference->What != EntryDifference::Kind::Changed) return {};
  QStringList parts;
  for (const FieldDifference& each : difference->Fields) {
    if (!EqualsNoCase(TopFieldOf(each.Field), field.Name)) continue;
    const QString values = Q(ValuesText(each.OldHeld, each.Old));
    parts << (each.Field == field.Name ? values : Q(each.Field) + Latin(": ") + values);
  }
  return parts.join(Latin("; "));
}

void frmEditingEntriesAndFields::MarkGameValues() {
  if (!currentEntry_ || File() == nullptr) return;
  const auto mark = [this](QWidget* control, const Field& field) {
    const QString game = GameValues(field);
    QFont font = control->font();
    if (font.underline() != !game.isEmpty()) {
      font.setUnderline(!game.isEmpty());
      control->setFont(font);
    }
    QString tip = Q(field.Comment);
    if (!game.isEmpty()) {
      if (!tip.isEmpty()) tip += Latin("\n");
      tip += Latin("The game has: ") + game;
    }
    control->setToolTip(tip);
    control->setAccessibleDescription(
        game.isEmpty() ? QString() : Latin("Changed from the game, which has: ") + game);
  };
  const Structure& structure = *File()->Structure();
  for (const auto& field : structure.Fields()) {
    const FieldSlot* slot = fields_->Find(field.get(), nullptr);
    if (slot != nullptr && slot->Control != nullptr) mark(slot->Control, *field);
  }
  // A tree's prerequisites show in their list, under their caption.
  if (structure.Tree && structure.PreqField()) mark(lblPreq_, *structure.PreqField());
  QString gameName;
  if (const EntryDifference* difference = GameDifferenceOf(*currentEntry_)) {
    for (const FieldDifference& each : difference->Fields)
      if (each.Field == kDisplayNameField) gameName = Q(ValuesText(each.OldHeld, each.Old));
  }
  txtGLName_->setToolTip(gameName.isEmpty() ? QString() : Latin("The game has: ") + gameName);
  txtGLName_->setAccessibleDescription(
      gameName.isEmpty() ? QString() : Latin("Changed from the game, which has: ") + gameName);
}

void frmEditingEntriesAndFields::mnuFieldRevertToGame() {
  if (!menuTopField_ || !currentEntry_ || File() == nullptr || Project() == nullptr) return;
  SaveCurrentEntry(nullptr, true);
  RefreshGameMarks();
  const EntryDifference* difference = GameDifferenceOf(*currentEntry_);
  const GameVersions::Version& game = Host().Documents().GameVersionOf(*Project(), *File());
  if (difference == nullptr || difference->OldPosition == 0 || !game.Data ||
      difference->OldPosition > game.Data->Entries().Count()) {
    SetStatus("The game's version of " + currentEntry_->Name + " has nothing to put back.");
    return;
  }
  const Entry& gameEntry = *game.Data->Entries().Item(difference->OldPosition);
  const std::shared_ptr<Entry> entry = currentEntry_;
  const std::string fieldName = menuTopField_->Name;
  {
    DocumentManager::Step step(Host().Documents(), Host().Document(*File()),
                               Latin("revert of ") + Q(fieldName) + Latin(" of ") + Q(entry->Name));
    ChangeValues(*File(), entry, WithValuesOf(*entry, gameEntry, *menuTopField_));
  }
  // The window does not answer its own changes: the panel shows the values put back.
  ShowEntry(nullptr);
  RefreshGameMarks();
  SetStatus(fieldName + " of " + entry->Name + " has the game's value again.");
}

}  // namespace varn
