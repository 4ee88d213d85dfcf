/*
 * Builds the entry editor's field controls from an entry's structure, fills them with its values,
 * and reads them back into field values. Show walks the structure through ShowFields, recursing
 * into nested structures. Each (parent slot, field) pair gets one Slot, owned by slots_ and
 * indexed in slotIndex_, so controls made for one entry are reused for the next. Add records every
 * control in controls_ (panel order) and in slotOfControl_, which the window uses to map a widget
 * back to its field. Compose walks the same structure through Find, falling back to the source
 * entry's stored values wherever a slot is missing or a typed word cannot be written; WatchValue
 * and MarkProblem flag such words while they are typed.
 */
#include "editor/FieldControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <variant>

#include "editor/EditorLayout.h"
#include "entries/Entry.h"
#include "entries/FieldInstance.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "structure/Field.h"
#include "structure/Structure.h"
#include "textio/FileAccess.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"
#include "widgets/CodePageGuard.h"
#include "widgets/EditingForm.h"
#include "widgets/Latin.h"
#include "widgets/TextCodec.h"
#include "widgets/Twips.h"

namespace varn {

namespace {

// Given as the source of every VarnError thrown here, the same as the editor window's.
const char* const kSource = "VarnEditor.frmEditingEntriesAndFields";
// The first item of each repeating field's combo; picking it (index 0) asks for one more, empty
// value.
const char* const kNewInstance = "(New Instance)";
// The only item an entry-name combo holds when its referred file is unknown or not imported, so
// the combo never lists stale names.
const char* const kDataNotImported = "DataNotImported";

// The five families the controls are generated from, by their index in the count of each.
enum Family { kLabel, kCheck, kMultiple, kText, kArgCombo };
// Indexed by Family, so the order must match the enum; Add appends each family's running count to
// the name.
const char* const kFamilyNames[] = {"lblFieldName", "chkFieldName", "cmbFieldMultiple",
                                    "txtArgOptions", "cmbArgOptions"};

// Every byte string from the file goes through the code-page codec on its way to a widget.
QString Q(const std::string& bytes) { return TextCodec::ToQString(bytes); }

// What ("The value "3 0" of COST") cannot be written to File, and the entry keeps Kept
// ("its value"); empty when Word can be written.
QString WordProblem(const File* file, const std::string& word, const std::string& what,
                    const char* kept) {
  // With no file there is nothing to write to, so nothing counts as a problem.
  if (file == nullptr) return {};
  // The data source decides what would not read back; an empty reason means the word is writable.
  const std::string reason = file->DataSource().UnreadableWordReason(word);
  if (reason.empty()) return {};
  // The message is assembled in bytes and converted once, so the word itself shows as the file's
  // code page reads it.
  return Q(what + " cannot be written to " + file->DataSource().FileName() + ": " + reason +
           ". The entry keeps " + kept + " until this is mended.");
}

}  // namespace

// Labels and check boxes hold no value text, so they read as empty.
QString ControlText(const QWidget* control) {
  if (const auto* box = qobject_cast<const QLineEdit*>(control)) return box->text();
  if (const auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText();
  return {};
}

// The cursor goes back to 0 so that a long value shows its start rather than its end.
void SetControlText(QWidget* control, const QString& text) {
  if (auto* box = qobject_cast<QLineEdit*>(control)) {
    box->setText(text);
    box->setCursorPosition(0);
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    combo->setEditText(text);
    if (QLineEdit* edit = combo->lineEdit()) edit->setCursorPosition(0);
  }
}

// The field's argument-type text is the key of the project file it refers to; an empty key means
// it refers to none.
File* ReferredFile(const VarnProject* project, const Field& field) {
  const std::string& key = field.ArgumentTypeText();
  if (project == nullptr || key.empty()) return nullptr;
  return project->Files().Find(key);
}

QString NameProblem(const File* file, const std::string& name) {
  return WordProblem(file, name, "The name \"" + Excerpt(name) + "\"", "its name");
}

QString ValueProblem(const File* file, const std::string& value, const std::string& fieldName) {
  // An empty value is never marked here; only a non-empty word can fail to read back.
  if (value.empty()) return {};
  return WordProblem(file, value, "The value \"" + Excerpt(value) + "\" of " + fieldName,
                     "its value");
}

void MarkProblem(QLineEdit* box, QWidget* control, const QString& problem) {
  const bool marked = !problem.isEmpty();
  // The "problem" property remembers the current mark, so the style sheet is only reset when the
  // state flips, not on every keystroke.
  if (box->property("problem").toBool() != marked) {
    box->setProperty("problem", marked);
    box->setStyleSheet(marked ? Latin("QLineEdit { background-color: #ffd8d8; color: black; }")
                              : QString());
  }
  // The tooltip doubles as the record of the last reason shown. The outer control (an editable
  // combo around Box) gets the same tooltip, and the accessible description follows it.
  if (box->toolTip() != problem) {
    box->setToolTip(problem);
    if (control != box) control->setToolTip(problem);
    control->setAccessibleDescription(problem);
  }
}

FieldControls::FieldControls(const EditingForm& form, QWidget* panel, QObject* filter,
                             UserInterface& ui, Events events)
    : form_(form), panel_(panel), filter_(filter), ui_(ui), events_(std::move(events)) {}

// --- Showing an entry -------------------------------------------------------------------

void FieldControls::Show(const std::shared_ptr<Entry>& entry, const Slot* newInstance) {
  // The top level: no indent, editing allowed, no parent slot and depth 0.
  ShowFields(entry, 0, nullptr, true, nullptr, 0, newInstance);
}

void FieldControls::ShowFields(std::shared_ptr<Entry> entry, int indent,
                               std::shared_ptr<varn::Structure> structure, bool allowEdit,
                               const Slot* parent, int depth, const Slot* newInstance) {
  // Reached only when a caller passes neither; the nested branches below always pass one of them.
  if (!entry && !structure) {
    throw VarnError(ErrorNumber::NoEntryNorStructure, kSource,
                    "UpdateEntryFields recieved neither entry nor structure");
  }
  // A nested field without a value passes only its structure; an empty entry of that structure is
  // then made, so its fields still get controls, shown empty.
  if (!structure) structure = entry->Structure();
  if (!entry) {
    entry = std::make_shared<Entry>();
    entry->SetStructure(structure);
  }
  // A structure that holds itself would otherwise generate controls without end.
  if (depth > kMaxNesting) return;
  // Every control of this pass is enabled only when the file can be edited and the caller allows
  // editing; a nested call passes false for a repeating or empty nested field.
  const bool enabled = form_.File()->Editable && allowEdit;
  // The prerequisite field has no controls in the panel; the window lists its values in lstPreq
  // instead.
  const Field* preqField = structure->PreqField().get();
  for (const auto& field : structure->Fields()) {
    if (field.get() == preqField) continue;
    // ItemByField finds the entry's instance of the field, or null; for a repeating field the
    // combo fill below replaces it with the value picked.
    std::shared_ptr<FieldInstance> instance = entry->FieldInstances().ItemByField(field.get());
    Slot& slot = SlotFor(field, parent);
    QWidget* control = NameControl(slot);
    // An optional field's check box shows whether the entry holds the field at all.
    if (auto* box = qobject_cast<QCheckBox*>(control)) box->setChecked(instance != nullptr);
    control->setEnabled(enabled);
    bool showsEmpty = false;
    const QString name = Q(field->Name);
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
      // The combo decides which stored value the argument control shows, and whether that is the
      // extra empty value (showsEmpty).
      instance = FillMultipleCombo(combo, *entry, field, &slot == newInstance, showsEmpty);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
      label->setText(name);
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
      box->setText(name);
    }
    control->setVisible(true);
    // Kept on the slot so that ArrangeFieldControls can indent every control of a nested entry.
    slot.Indent = indent;
    // A field without an argument has only its name control.
    if (!field->HasArg) continue;
    if (field->Kind() == ValueKind::Nested) {
      // Several nested entries under one field are shown one at a time and kept as they
      // are when the panel is saved, so they are not offered for editing.
      const bool nestedEdit = !field->AllowMultiple;
      // The nested entry's fields are indented one step (120 twips) under their field: a field at
      // indent 0 shows its nested fields at 120, and theirs at 240.
      const std::shared_ptr<Entry> nested = instance ? instance->ValueEntry() : nullptr;
      if (nested) {
        ShowFields(nested, indent + EditorDesign::kIndentStep, nullptr, nestedEdit, &slot,
                   depth + 1, newInstance);
      } else {
        // No nested value: the structure's controls are shown but disabled, since the entry has
        // nothing to edit there.
        ShowFields(nullptr, indent + EditorDesign::kIndentStep, field->ArgumentStructure(), false,
                   &slot, depth + 1, newInstance);
      }
      continue;
    }
    QWidget* arg = ArgControl(slot);
    // Without a value the box is cleared, and it is enabled only for the extra empty value of a
    // repeating field; an unchecked optional field's box stays disabled.
    if (!instance) {
      arg->setEnabled(showsEmpty && enabled);
      SetControlText(arg, QString());
    } else {
      SetControlText(arg, Q(instance->ValueAsString()));
      arg->setEnabled(enabled);
    }
    arg->setVisible(true);
  }
}

FieldControls::Slot& FieldControls::SlotFor(const std::shared_ptr<varn::Field>& field,
                                            const Slot* parent) {
  // The parent slot is part of the key, so the same field under two different parents gets two
  // separate slots.
  const auto key = std::make_pair(parent, field.get());
  const auto found = slotIndex_.find(key);
  if (found != slotIndex_.end()) return *found->second;
  auto slot = std::make_unique<Slot>();
  slot->Field = field;
  slot->Parent = parent;
  Slot* raw = slot.get();
  // Each slot is a separate allocation owned by slots_, so its address stays fixed for Parent
  // pointers and both maps as the vector grows.
  slots_.push_back(std::move(slot));
  slotIndex_.emplace(key, raw);
  return *raw;
}

QWidget* FieldControls::NameControl(Slot& slot) {
  // A slot's name control is made once and reused for every entry shown afterwards.
  if (slot.Control != nullptr) return slot.Control;
  const Field& field = *slot.Field;
  const QString name = Q(field.Name);
  // A repeating field gets a combo even when it is compulsory; among the rest, compulsory fields
  // get a label and optional ones a check box.
  if (field.AllowMultiple) {
    auto* combo = new QComboBox(panel_);
    combo->setEditable(false);
    combo->resize(TwipsToSize(1335, 315));
    // activated is emitted only for the user's picks, not for the programmatic refills in
    // FillMultipleCombo.
    QObject::connect(combo, &QComboBox::activated, filter_,
                     [this, combo](int index) { events_.MultipleActivated(combo, index); });
    slot.Control = Add(combo, kMultiple, name, slot);
  } else if (field.Compulsory) {
    slot.Control = Add(new QLabel(panel_), kLabel, name, slot);
  } else {
    auto* box = new QCheckBox(panel_);
    QObject::connect(box, &QCheckBox::clicked, filter_,
                     [this, box](bool) { events_.CheckClicked(box); });
    slot.Control = Add(box, kCheck, name, slot);
  }
  slot.Control->setToolTip(Q(field.Comment));
  return slot.Control;
}

QWidget* FieldControls::ArgControl(Slot& slot) {
  const Field& field = *slot.Field;
  const QString name = Q(field.Name);
  // An entry name gets an editable combo with NoInsert, so pressing Enter never adds the typed
  // text to the list of names.
  if (field.Kind() == ValueKind::EntryName) {
    if (slot.ArgControl == nullptr) {
      auto* combo = new QComboBox(panel_);
      combo->setEditable(true);
      combo->setInsertPolicy(QComboBox::NoInsert);
      combo->resize(TwipsToSize(1335, 315));
      CodePageGuard::Watch(combo->lineEdit(), ui_);
      slot.ArgControl = Add(combo, kArgCombo, name, slot);
      WatchValue(combo->lineEdit(), combo, field.Name);
    }
    // The combo is refilled on every call, since the referred file's entries may have changed
    // since the last entry was shown.
    auto* combo = static_cast<QComboBox*>(slot.ArgControl);
    combo->clear();
    File* referred = ReferredFile(form_.Project(), field);
    // Names are offered only from an imported file; otherwise the combo holds the single
    // placeholder item.
    if (referred != nullptr && referred->Imported) {
      QStringList names;
      names.reserve(static_cast<qsizetype>(referred->Entries().Count()));
      for (const auto& other : referred->Entries()) names << Q(other->Name);
      combo->addItems(names);
    } else {
      combo->addItem(Latin(kDataNotImported));
    }
  } else if (field.Kind() == ValueKind::Word) {
    if (slot.ArgControl == nullptr) {
      auto* box = new QLineEdit(panel_);
      CodePageGuard::Watch(box, ui_);
      slot.ArgControl = Add(box, kText, name, slot);
      WatchValue(box, box, field.Name);
    }
  } else {
    // Nested fields are handled before this is called, so any other kind ends the whole Show with
    // this error.
    throw VarnError(ErrorNumber::InvalidArgumentType, kSource, "Invalid ArgumentTypeType");
  }
  return slot.ArgControl;
}

QWidget* FieldControls::Add(QWidget* control, int family, const QString& name, Slot& slot) {
  // The count is incremented before use, so each family starts at 1: the first check box is
  // "chkFieldName1", the next "chkFieldName2".
  control->setObjectName(Latin(kFamilyNames[family]) + QString::number(++familyCount_[family]));
  control->setAccessibleName(name);
  // The window's event filter sees each control's hover, right-click and focus events.
  control->installEventFilter(filter_);
  controls_.push_back(control);
  slotOfControl_[control] = &slot;
  return control;
}

std::shared_ptr<FieldInstance> FieldControls::FillMultipleCombo(
    QComboBox* combo, const Entry& entry, const std::shared_ptr<varn::Field>& field, bool addEmpty,
    bool& showsEmpty) {
  std::vector<std::shared_ptr<FieldInstance>> values;
  for (const auto& each : entry.FieldInstances())
    if (each->Field() == field.get()) values.push_back(each);
  // A shown entry offers at least one value of each repeating field; an empty one is
  // dropped again when the panel is saved, so the entry itself is not changed for it.
  const int count = static_cast<int>(values.size()) + (addEmpty || values.empty() ? 1 : 0);
  // The combo's previous pick is carried over and clamped. Index 5 with count 3 becomes 3; a fresh
  // combo (-1) picks 1; index 0, the new-instance item, becomes count, which is the empty value
  // just added.
  int selected = combo->currentIndex();
  if (selected > count) selected = count;
  if (selected == -1 && count > 0) selected = 1;
  if (selected == 0) selected = count;
  // Item 0 is the new-instance item. The picked position shows the field's name, since its value
  // is in the argument control; the others show their values, and an empty value shows as an empty
  // item.
  QStringList items{Latin(kNewInstance)};
  std::shared_ptr<FieldInstance> shown;
  showsEmpty = false;
  for (int k = 1; k <= count; ++k) {
    const bool stored = k <= static_cast<int>(values.size());
    if (k == selected) {
      items << Q(field->Name);
      if (stored) {
        shown = values[k - 1];
      } else {
        showsEmpty = true;
      }
    } else {
      items << (stored ? Q(values[k - 1]->ValueAsString()) : QString());
    }
  }
  // Blocks the combo's signals while it is cleared, refilled and repositioned.
  const QSignalBlocker quiet(combo);
  combo->clear();
  combo->addItems(items);
  combo->setCurrentIndex(selected);
  return shown;
}

void FieldControls::WatchValue(QLineEdit* box, QWidget* control, const std::string& fieldName) {
  // textChanged fires for every change, including setText from Show; textEdited only for typing.
  // Both update the mark, but only typing reports the reason to the status bar.
  const auto check = [this, box, control, fieldName](bool edited) {
    const QString problem =
        ValueProblem(form_.File(), TextCodec::FromQString(box->text()), fieldName);
    MarkProblem(box, control, problem);
    if (edited && !problem.isEmpty()) events_.ProblemTyped(problem);
  };
  QObject::connect(box, &QLineEdit::textChanged, filter_, [check] { check(false); });
  QObject::connect(box, &QLineEdit::textEdited, filter_, [check] { check(true); });
}

// --- Reading the controls ---------------------------------------------------------------

FieldValue FieldControls::ReferredValue(const varn::Field& field, const std::string& text) const {
  // An imported file with an entry of exactly that name gives a link to the entry; anything else
  // is saved as plain text.
  File* referred = ReferredFile(form_.Project(), field);
  if (referred != nullptr && referred->Imported) {
    if (auto entry = referred->Entries().ItemByName(text)) return entry;
  }
  return text;
}

void FieldControls::Compose(const Entry& source, const Slot* parent, EntryFieldValues& values,
                            QString& refused) const {
  // Converts to the file's code page, adding any characters it cannot hold to Refused instead of
  // failing.
  const auto bytes = [&refused](const QString& text) {
    std::string result;
    QString refusedHere;
    if (!TextCodec::TryFromQString(text, result, refusedHere)) refused += refusedHere;
    return result;
  };
  const auto& structure = source.Structure();
  // Only a tree structure's prerequisites are left out here, as the window composes them from
  // lstPreq; in other structures they have no slot and are kept from Source below.
  const Field* preq = structure->Tree ? structure->PreqField().get() : nullptr;
  // Source's values in their stored order, which every fallback below draws from.
  const EntryFieldValues stored = FieldValues(source);
  const File* file = form_.File();
  for (const auto& field : structure->Fields()) {
    if (field.get() == preq) continue;
    const Slot* slot = Find(field.get(), parent);
    const ValueKind kind = field->Kind();
    // Several nested entries under one field, and fields nested too deep to have
    // controls, are kept as they are.
    if (slot == nullptr || (field->AllowMultiple && kind == ValueKind::Nested)) {
      for (const FieldValueRecord& record : stored)
        if (record.Field == field.get()) values.push_back(record);
      continue;
    }
    if (field->AllowMultiple) {
      const auto* combo = static_cast<const QComboBox*>(slot->Control);
      const QString fieldName = Q(field->Name);
      // Finds which item the argument control stands for: the one whose text is the field's name
      // (the last if several match); 0 when none does.
      int shown = 0;
      for (int i = 1; i < combo->count(); ++i)
        if (combo->itemText(i) == fieldName) shown = i;
      // The combo's items stand for the stored values of the field, in order.
      std::vector<const FieldValueRecord*> storedOfField;
      for (const FieldValueRecord& record : stored)
        if (record.Field == field.get()) storedOfField.push_back(&record);
      // Item i stands for the stored value i-1. Only the shown item is read from the argument
      // control, and empty items, such as an unused new value, are dropped. With values A and B
      // and B shown, the items are "(New Instance)", "A" and the field's name: A is taken from its
      // item and B from the argument control.
      for (int i = 1; i < combo->count(); ++i) {
        const bool typed = i == shown && slot->ArgControl != nullptr;
        const std::string text = bytes(typed ? ControlText(slot->ArgControl) : combo->itemText(i));
        if (text.empty()) continue;
        // A typed word that cannot be written leaves the stored value at its place; a new value
        // has no stored one, so nothing is kept for it.
        if (typed && !ValueProblem(file, text, field->Name).isEmpty()) {
          // Not taken: the value stored at this place stays until the typed one is mended.
          const auto place = static_cast<std::size_t>(i - 1);
          if (place < storedOfField.size()) values.push_back(*storedOfField[place]);
          continue;
        }
        values.push_back(
            {field.get(), std::string(),
             kind == ValueKind::EntryName ? ReferredValue(*field, text) : FieldValue(text)});
      }
      continue;
    }
    const auto* box = qobject_cast<const QCheckBox*>(slot->Control);
    // An unchecked optional field is left out of the entry, while a compulsory field is always
    // written.
    if (!field->Compulsory && (box == nullptr || !box->isChecked())) continue;
    FieldValue value;
    if (field->HasArg && kind == ValueKind::Nested) {
      // A nested value is a new entry at every save.
      auto nested = std::make_shared<Entry>();
      nested->SetStructure(field->ArgumentStructure());
      std::shared_ptr<Entry> nestedSource;
      // Only the field's first stored record is looked at; when it holds text rather than an
      // entry, the nested fields compose from the fresh empty entry.
      for (const FieldValueRecord& record : stored) {
        if (record.Field != field.get()) continue;
        if (const auto* held = std::get_if<std::shared_ptr<Entry>>(&record.Value))
          nestedSource = *held;
        break;
      }
      EntryFieldValues nestedValues;
      // The nested controls are read under this slot, which is their parent.
      Compose(nestedSource ? *nestedSource : *nested, slot, nestedValues, refused);
      for (const FieldValueRecord& record : nestedValues)
        nested->FieldInstances().Add(record.Field, record.Key)->SetValue(record.Value);
      value = nested;
    } else if (field->HasArg) {
      const std::string text = bytes(ControlText(slot->ArgControl));
      // A word that cannot be written keeps the field's first stored record, or drops the field
      // when it had none.
      if (!ValueProblem(file, text, field->Name).isEmpty()) {
        // Not taken: the field keeps what it holds until the typed value is mended.
        const auto kept = std::find_if(stored.begin(), stored.end(), [&](const auto& record) {
          return record.Field == field.get();
        });
        if (kept != stored.end()) values.push_back(*kept);
        continue;
      }
      // A field without an argument keeps the default-constructed value.
      value = kind == ValueKind::EntryName ? ReferredValue(*field, text) : FieldValue(text);
    }
    values.push_back({field.get(), field->Key, value});
  }
}

// --- Looking up ---------------------------------------------------------------------------

const FieldControls::Slot* FieldControls::Find(const Field* field, const Slot* parent) const {
  const auto found = slotIndex_.find(std::make_pair(parent, field));
  return found == slotIndex_.end() ? nullptr : found->second;
}

const FieldControls::Slot* FieldControls::SlotOf(const QWidget* control) const {
  const auto found = slotOfControl_.find(control);
  return found == slotOfControl_.end() ? nullptr : found->second;
}

// The slots and both maps go, while controls_ and the family counts are left alone, so the widgets
// stay listed and later names keep counting up.
void FieldControls::Clear() {
  slotIndex_.clear();
  slotOfControl_.clear();
  slots_.clear();
}

}  // namespace varn
