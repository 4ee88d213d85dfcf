#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "entries/FieldInstance.h"

namespace varn {

class Entry;
class Field;
class File;
class VarnProject;

// The option buttons of the mass modify window, by their index in the window.
enum class WhetherToAdd { AddLacking = 0, RemoveAll = 1, OnlyModify = 2 };
enum class Modification { SetTo = 0, Append = 1, Add = 2, MultiplyBy = 3 };
enum class SortingMethod { Alphabetical = 0, Numerical = 1, OrderInReferencedFile = 2 };

// Everything a user chooses in the mass modify window, one member per control.
struct MassModifyChoices {
  std::shared_ptr<Field> TargetField;                          // "Field:"
  varn::WhetherToAdd WhetherToAdd = WhetherToAdd::OnlyModify;  // "Action:"
  bool Modify = false;                                         // "Modification:"
  varn::Modification Modification = Modification::SetTo;
  // The text of the modification box (the entry list for "Set to" on a field that names
  // entries, the text box otherwise).
  std::string Operand;
  bool RoundOff = true;  // "Round off"

  bool SelectedOnly = false;           // "Exclude unselected entries"
  std::set<std::string> SelectedKeys;  // keys of the entries selected in the editor
  bool Restrict = false;               // "Restrict by field value:"
  std::shared_ptr<Field> RestrictionField;
  varn::SortingMethod SortingMethod = SortingMethod::Alphabetical;
  std::string From;  // "From:"
  std::string To;    // "To:"
};

enum class MassModifyOutcome {
  Done,
  NothingToDo,  // "These settings will do nothing" was shown
  NotANumber,   // a numerical restriction whose From or To is no number; nothing changed
};

struct MassModifyResult {
  MassModifyOutcome Outcome = MassModifyOutcome::Done;
  // Entries that gained or lost values of the field, or whose values now read differently.
  std::size_t EntriesChanged = 0;
};

// A value after "Add" (Operand plus the value) or "Multiply by" (Operand times it), rounded
// half to even when RoundOff is set; nothing when the value holds no number (a word, an
// entry, no value) or the result is too large to be written.
std::optional<double> Calculated(const FieldValue& value, Modification modification, double operand,
                                 bool roundOff);

// Adds, removes or changes one field across the entries of one data file, optionally only
// for the selected entries and for those whose value of a field lies in a range. The mass
// modify window and varned-cli's modify command are views over it: the window's lists and
// control rules come from here, and Go does the work on the entries in memory; nothing is
// written to disk.
class MassModify {
 public:
  MassModify(VarnProject& project, File& file);

  // "Modifying fields in " and the file's data file name.
  std::string Caption() const;
  // The field names of the file's structure, in structure order (both field lists).
  std::vector<std::string> FieldNames() const;
  // The first field of that name, or null.
  std::shared_ptr<Field> FieldByName(const std::string& name) const;
  // The window's state after Setup: DefaultField (the first field when null) chosen in
  // both lists, "Do not add or remove", "Set to" and "Alphabetical" selected.
  MassModifyChoices DefaultChoices(std::shared_ptr<Field> defaultField) const;

  // "Remove field from all entries" is offered for fields that are not compulsory.
  static bool CanRemove(const Field& field);
  // "Modification:" is enabled for a field with a value that is no nested entry, unless
  // the field is being removed.
  static bool CanModify(const Field& field, varn::WhetherToAdd whetherToAdd);
  // "Order in referenced file" is offered for fields that name entries.
  static bool CanOrder(const Field& field);
  // "Set to" on a field that names entries chooses from a list rather than a text box.
  static bool OperandIsEntryList(const Field& field, varn::Modification modification);
  // The names of the entries of the project file that Field's values name, in file order
  // (the entry lists of "Set to" and of "Order in referenced file"); empty when the field
  // names no entries or the project has no such file.
  std::vector<std::string> ReferencedEntryNames(const Field& field) const;

  // What the window would not let a user choose, in a modder's words; empty when the
  // choices are sound.
  std::string Problem(const MassModifyChoices& choices) const;

  // Go. Shows "These settings will do nothing" when nothing is ticked, refuses a numerical
  // restriction whose bounds are no numbers, and otherwise changes every included entry.
  // Raises InvalidChoice for choices Problem names, 1045 for a sorting method and 1046 for
  // a modification out of range; entries changed before those keep their changes.
  MassModifyResult Go(const MassModifyChoices& choices);

 private:
  struct OrderRange;
  bool Included(const Entry& entry, const MassModifyChoices& choices,
                const OrderRange& order) const;
  bool PassesRestriction(const Entry& entry, const MassModifyChoices& choices,
                         const OrderRange& order) const;
  File* ReferencedFile(const Field& field) const;

  VarnProject& project_;
  File& file_;
};

}  // namespace varn
