#pragma once

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "entries/EntryValues.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QObject;
class QWidget;

namespace varn {

class EditingForm;
class Entry;
class Field;
class FieldInstance;
class File;
class Structure;
class UserInterface;
class VarnProject;

// The text a field control shows or holds, whatever its kind, and setting it with the
// cursor at its start.
QString ControlText(const QWidget* control);
void SetControlText(QWidget* control, const QString& text);

// The project file whose entries the values of Field name, or null (no project, a field
// of another kind, or a key the project lacks).
File* ReferredFile(const VarnProject* project, const Field& field);

// Words that would not read back as themselves from File's data file (a delimiter, the
// comment mark, ...) are marked where they are typed and kept out of the entry until they
// are mended. These give the reason in a modder's words, empty when the word can be
// written (or there is no file); a value may be empty (the export reports it), a name may
// not.
QString NameProblem(const File* file, const std::string& name);
QString ValueProblem(const File* file, const std::string& value, const std::string& fieldName);

// Marks Box, the text part of the control Control, with Problem (its colour, its tooltip,
// Control's description), or clears the mark when Problem is empty.
void MarkProblem(QLineEdit* box, QWidget* control, const QString& problem);

// The controls of the entry editor's field panel, generated from the structure of the
// entry shown. A field gets a name control: a label when it is compulsory, a check box
// when it is optional, a combo of its values when it repeats. A field with a value gets
// an argument control too: a text box for a free word, an editable combo of the referred
// file's entry names for an entry name; the fields of a nested entry get controls of
// their own, indented, below it. Controls are made once for each place and shown again
// for every entry; each is named after its family ("chkFieldName3") and has its field's
// name as its accessible name.
class FieldControls {
 public:
  // The controls of one field at one place in the panel: a field of the file's structure,
  // or a field of a nested structure under the slot of the field that holds it. The same
  // nested structure under two fields gets two sets of controls.
  struct Slot {
    std::shared_ptr<varn::Field> Field;
    const Slot* Parent = nullptr;
    QWidget* Control = nullptr;
    QWidget* ArgControl = nullptr;
    int Indent = 0;
  };

  // What the user does with the controls, for the window that holds them.
  struct Events {
    std::function<void(QCheckBox*)> CheckClicked;
    std::function<void(QComboBox*, int)> MultipleActivated;
    // A value typed into an argument control that cannot be written: why.
    std::function<void(const QString&)> ProblemTyped;
  };

  // Controls are made in Panel for the file and project of Form, each with Filter as an
  // event filter; UI refuses what the code page cannot hold.
  FieldControls(const EditingForm& form, QWidget* panel, QObject* filter, UserInterface& ui,
                Events events);

  // Shows Entry's values, making the controls its fields lack. NewInstance is the repeating
  // field that shows one more, empty value, or null.
  void Show(const std::shared_ptr<Entry>& entry, const Slot* newInstance);

  // The values the controls under Parent hold for an entry of Source's structure, after
  // Values; values the panel cannot edit, or does not take, are taken from Source as they
  // are. Characters the code page cannot hold are left out and added to Refused.
  void Compose(const Entry& source, const Slot* parent, EntryFieldValues& values,
               QString& refused) const;

  // Every control in panel order.
  const std::vector<QWidget*>& Controls() const { return controls_; }
  // The slot of Field under Parent, or null when it has none yet.
  const Slot* Find(const Field* field, const Slot* parent) const;
  // The slot Control belongs to, or null.
  const Slot* SlotOf(const QWidget* control) const;
  // Lets go of the slots; the controls stay in the panel.
  void Clear();

 private:
  void ShowFields(std::shared_ptr<Entry> entry, int indent,
                  std::shared_ptr<varn::Structure> structure, bool allowEdit, const Slot* parent,
                  int depth, const Slot* newInstance);
  Slot& SlotFor(const std::shared_ptr<varn::Field>& field, const Slot* parent);
  // The name control of Slot's field, made when it has none.
  QWidget* NameControl(Slot& slot);
  // The argument control of Slot's field (a free word or an entry name), made when it has
  // none, the combo of an entry name filled with the referred file's names.
  QWidget* ArgControl(Slot& slot);
  QWidget* Add(QWidget* control, int family, const QString& name, Slot& slot);
  // Fills the combo of a repeating field with the entry's values of it, plus an empty one
  // when the entry has none or AddEmpty is set; returns the value to show in the argument
  // control, or null with ShowsEmpty set when that is the empty one.
  std::shared_ptr<FieldInstance> FillMultipleCombo(QComboBox* combo, const Entry& entry,
                                                   const std::shared_ptr<varn::Field>& field,
                                                   bool addEmpty, bool& showsEmpty);
  // Checks Box, an argument control's text, on every change of it.
  void WatchValue(QLineEdit* box, QWidget* control, const std::string& fieldName);
  // What a value of an entry-name field saves for Text: the entry of that name in the
  // referred file when it is imported and has one, else the text.
  FieldValue ReferredValue(const varn::Field& field, const std::string& text) const;

  const EditingForm& form_;
  QWidget* panel_;
  QObject* filter_;
  UserInterface& ui_;
  Events events_;
  std::vector<QWidget*> controls_;
  std::vector<std::unique_ptr<Slot>> slots_;
  std::map<std::pair<const Slot*, const varn::Field*>, Slot*> slotIndex_;
  std::unordered_map<const QWidget*, Slot*> slotOfControl_;
  int familyCount_[5] = {0, 0, 0, 0, 0};
};

}  // namespace varn
