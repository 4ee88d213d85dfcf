/*
 * Carries out a mass modify: it gives the window its field lists and control rules, checks a set
 * of choices with Problem, and applies them with Go to the entries held in memory. Go first stops
 * on empty settings, invalid choices or non-numeric bounds, then builds an OrderRange when the
 * restriction goes by a referenced file's order. For each included entry it records the field's
 * written values, adds or removes the field, applies the modification to every instance of it, and
 * counts the entry when the written values differ. Calculated does the arithmetic for both Go and
 * callers outside.
 */
#include "project/MassModify.h"

#include <cmath>
#include <optional>
#include <unordered_map>

#include "entries/DefaultEntry.h"
#include "entries/Entry.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "structure/Field.h"
#include "structure/Structure.h"
#include "textio/BusyPointer.h"
#include "textio/FileAccess.h"
#include "textio/Host.h"
#include "textio/NumericText.h"
#include "textio/VarnError.h"

namespace varn {

namespace {

// The source recorded on every VarnError raised here.
constexpr const char* kSource = "VarnEditor.frmMassModify";

// The values of Field in Entry as they would be written, to tell whether Go changed them.
std::vector<std::string> WrittenValues(const Entry& entry, const Field* field) {
  // Every instance is collected in entry order, so comparing the lists catches a value added,
  // removed or rewritten, not only a changed one.
  std::vector<std::string> values;
  for (const auto& instance : entry.FieldInstances()) {
    if (instance->Field() == field) values.push_back(instance->ValueAsString());
  }
  return values;
}

// The number a value holds: a number, or a text that reads as one. A value that names an
// entry, an empty value and other texts hold none.
std::optional<double> NumberOf(const FieldValue& value) {
  if (const auto* number = std::get_if<double>(&value)) return *number;
  // A text counts only when ParseNumber reads it; otherwise there is no number and the value is
  // left alone.
  if (const auto* text = std::get_if<CompactText>(&value)) return ParseNumber(text->str());
  return std::nullopt;
}

// One value changed by "Add" or "Multiply by". A value without a number, and a result too
// large to be written as a number, leave the value as it was.
void Calculate(FieldInstance& instance, Modification modification, double operand, bool roundOff) {
  // With no result, SetValue is never called, so the instance keeps its old value and type.
  if (const auto result = Calculated(instance.Value(), modification, operand, roundOff)) {
    instance.SetValue(*result);
  }
}

}  // namespace

std::optional<double> Calculated(const FieldValue& value, Modification modification, double operand,
                                 bool roundOff) {
  const auto number = NumberOf(value);
  if (!number) return std::nullopt;
  // Add with operand 5 on a value of 3 gives 8; MultiplyBy with operand 2 on "3.5" gives 7.
  double result = modification == Modification::Add ? operand + *number : operand * *number;
  // Half to even, so 2.5 becomes 2 and 3.5 becomes 4.
  if (roundOff) result = RoundHalfEven(result);
  // Checked after rounding; an overflow to infinity, such as 1e308 multiplied by 10, returns
  // nothing and keeps the value.
  if (!std::isfinite(result)) return std::nullopt;
  return result;
}

// Where the From and To entries of an "Order in referenced file" restriction stand, and
// where every entry of the referenced file stands, so each test is a lookup.
struct MassModify::OrderRange {
  File* Referenced = nullptr;
  std::unordered_map<const Entry*, std::size_t> Positions;
  std::size_t From = 0;
  std::size_t To = 0;
};

// Only references are held, so the project and file must outlive this object.
MassModify::MassModify(VarnProject& project, File& file) : project_(project), file_(file) {}

std::string MassModify::Caption() const {
  return "Modifying fields in " + file_.DataSource().FileName();
}

std::vector<std::string> MassModify::FieldNames() const {
  std::vector<std::string> names;
  for (const auto& field : file_.Structure()->Fields()) names.push_back(field->Name);
  return names;
}

std::shared_ptr<Field> MassModify::FieldByName(const std::string& name) const {
  for (const auto& field : file_.Structure()->Fields()) {
    if (field->Name == name) return field;
  }
  return nullptr;
}

MassModifyChoices MassModify::DefaultChoices(std::shared_ptr<Field> defaultField) const {
  MassModifyChoices choices;
  const auto& fields = file_.Structure()->Fields();
  // The field collection is indexed from 1; with no fields both choices stay null, which Problem
  // reports as no field chosen.
  if (!defaultField && fields.Count() > 0) defaultField = fields.Item(1);
  choices.TargetField = defaultField;
  choices.RestrictionField = defaultField;
  return choices;
}

bool MassModify::CanRemove(const Field& field) { return !field.Compulsory; }

bool MassModify::CanModify(const Field& field, varn::WhetherToAdd whetherToAdd) {
  return field.HasArg && whetherToAdd != WhetherToAdd::RemoveAll &&
         field.Kind() != ValueKind::Nested;
}

bool MassModify::CanOrder(const Field& field) { return field.Kind() == ValueKind::EntryName; }

bool MassModify::OperandIsEntryList(const Field& field, varn::Modification modification) {
  return modification == Modification::SetTo && field.Kind() == ValueKind::EntryName;
}

File* MassModify::ReferencedFile(const Field& field) const {
  if (field.Kind() != ValueKind::EntryName) return nullptr;
  const auto& files = project_.Files();
  if (!files.Contains(field.ArgumentTypeText())) return nullptr;
  return files.Item(field.ArgumentTypeText()).get();
}

std::vector<std::string> MassModify::ReferencedEntryNames(const Field& field) const {
  std::vector<std::string> names;
  if (File* referenced = ReferencedFile(field)) {
    for (const auto& entry : referenced->Entries()) names.push_back(entry->Name);
  }
  return names;
}

std::string MassModify::Problem(const MassModifyChoices& choices) const {
  const auto& fields = file_.Structure()->Fields();
  // Fields are compared by pointer, so a field of another structure with the same name is not
  // accepted.
  const auto ownField = [&](const std::shared_ptr<Field>& field) {
    for (const auto& own : fields) {
      if (own == field) return true;
    }
    return false;
  };
  const std::string fileName = file_.DataSource().FileName();
  if (!choices.TargetField || !ownField(choices.TargetField)) {
    return "No field of " + fileName + " is chosen to modify";
  }
  const Field& target = *choices.TargetField;
  // The enum is cast to int because an enum class can hold values outside its enumerators.
  const int whetherToAdd = static_cast<int>(choices.WhetherToAdd);
  if (whetherToAdd < 0 || whetherToAdd > 2) return "No action is chosen";
  if (choices.WhetherToAdd == WhetherToAdd::RemoveAll && !CanRemove(target)) {
    return "The field " + target.Name + " is compulsory and cannot be removed";
  }
  if (choices.Modify && !CanModify(target, choices.WhetherToAdd)) {
    if (choices.WhetherToAdd == WhetherToAdd::RemoveAll) {
      return "The field " + target.Name + " cannot be modified while it is removed";
    }
    if (!target.HasArg) return "The field " + target.Name + " carries no value to modify";
    return "The field " + target.Name + " holds nested entries, which cannot be modified";
  }
  if (choices.Restrict) {
    if (!choices.RestrictionField || !ownField(choices.RestrictionField)) {
      return "No field of " + fileName + " is chosen to restrict by";
    }
    const Field& restriction = *choices.RestrictionField;
    // The referenced-file checks apply only when restricting; other sorting methods need no
    // referenced file.
    if (choices.SortingMethod == SortingMethod::OrderInReferencedFile) {
      if (!CanOrder(restriction)) {
        return "The field " + restriction.Name +
               " does not name entries of another file, so it has no order to restrict by";
      }
      if (ReferencedFile(restriction) == nullptr) {
        return "The field " + restriction.Name + " names entries of " +
               restriction.ArgumentTypeText() + ", which is not a file of the project";
      }
    }
  }
  return {};
}

bool MassModify::PassesRestriction(const Entry& entry, const MassModifyChoices& choices,
                                   const OrderRange& order) const {
  const Field& field = *choices.RestrictionField;
  const auto instance = entry.FieldInstances().ItemByField(&field);
  // An entry without the field fails the restriction whatever the range is.
  if (!instance) return false;
  switch (choices.SortingMethod) {
    case SortingMethod::Alphabetical: {
      // Character codes decide, so upper case sorts before lower case.
      const std::string value = instance->ValueAsString();
      // Both bounds are inclusive and compared as strings: with From "A" and To "M", "Lance"
      // passes but "Mace" does not, since it sorts after "M".
      return value >= choices.From && value <= choices.To;
    }
    case SortingMethod::Numerical: {
      std::optional<double> value = 0.0;
      // A field that carries no value counts as 0, so it passes any numerical range that includes
      // 0.
      if (field.HasArg) value = NumberOf(instance->Value());
      // A value that is no number lies in no range.
      if (!value) return false;
      // Dereferences both parsed bounds without a check, relying on Go having tested them with
      // IsNumeric before any entry is examined.
      return *ParseNumber(choices.From) <= *value && *value <= *ParseNumber(choices.To);
    }
    case SortingMethod::OrderInReferencedFile: {
      // A position of 0 means From or To named no entry of the referenced file, so nothing passes.
      if (order.From == 0 || order.To == 0) return false;
      auto valueEntry = instance->ValueEntry();
      // A value not linked to an entry is looked up by its written name in the referenced file.
      if (!valueEntry)
        valueEntry = order.Referenced->Entries().ItemByName(instance->ValueAsString());
      if (!valueEntry) return false;
      const auto at = order.Positions.find(valueEntry.get());
      if (at == order.Positions.end()) return false;
      // Both ends belong to the range; a To before the From leaves it empty.
      return order.From <= at->second && at->second <= order.To;
    }
  }
  // Reached only for a SortingMethod outside the three enumerators.
  throw VarnError(ErrorNumber::InvalidSortingMethod, kSource, "Invalid SortingMethod");
}

bool MassModify::Included(const Entry& entry, const MassModifyChoices& choices,
                          const OrderRange& order) const {
  // Selection is tested first, by entry key, so restriction work is skipped for unselected
  // entries.
  if (choices.SelectedOnly && choices.SelectedKeys.count(entry.Key) == 0) return false;
  return !choices.Restrict || PassesRestriction(entry, choices, order);
}

MassModifyResult MassModify::Go(const MassModifyChoices& choices) {
  MassModifyResult result;
  // Checked before Problem, so even invalid choices only show this message when nothing is ticked.
  if (!choices.Modify && choices.WhetherToAdd == WhetherToAdd::OnlyModify) {
    TheHost().Message("These settings will do nothing", MsgButtons::OK, MsgIcon::None);
    result.Outcome = MassModifyOutcome::NothingToDo;
    return result;
  }
  if (const std::string problem = Problem(choices); !problem.empty()) {
    throw VarnError(ErrorNumber::InvalidChoice, kSource, problem);
  }
  if (choices.Restrict && choices.SortingMethod == SortingMethod::Numerical) {
    // From is tested before To; the first bound that is not a number is named, and no entry has
    // been touched yet.
    for (const std::string* bound : {&choices.From, &choices.To}) {
      if (IsNumeric(*bound)) continue;
      TheHost().Message("A numerical restriction needs a number in both From and To; \"" + *bound +
                            "\" is not a number. Nothing was changed.",
                        MsgButtons::OK, MsgIcon::Exclamation);
      result.Outcome = MassModifyOutcome::NotANumber;
      return result;
    }
  }

  OrderRange order;
  if (choices.Restrict && choices.SortingMethod == SortingMethod::OrderInReferencedFile) {
    order.Referenced = ReferencedFile(*choices.RestrictionField);
    std::size_t position = 0;
    for (const auto& entry : order.Referenced->Entries()) {
      // Positions start at 1 so that 0 can stand for a name not found; the third entry of the file
      // gets 3.
      order.Positions.emplace(entry.get(), ++position);
    }
    const auto positionOf = [&](const std::string& name) -> std::size_t {
      const auto entry = order.Referenced->Entries().ItemByName(name);
      return entry ? order.Positions.at(entry.get()) : 0;
    };
    order.From = positionOf(choices.From);
    order.To = positionOf(choices.To);
  }

  // Kept alive until Go returns, so it spans the whole loop over entries.
  BusyPointer busy;
  Field& target = *choices.TargetField;
  for (const auto& entry : file_.Entries()) {
    if (!Included(*entry, choices, order)) continue;
    // Taken before the action so that adding or removing the field is counted as a change too.
    const std::vector<std::string> before = WrittenValues(*entry, &target);

    switch (choices.WhetherToAdd) {
      case WhetherToAdd::AddLacking:
        // Only entries with no instance at all gain the field; an entry that already has one is
        // left as it is.
        if (!entry->FieldInstances().ItemByField(&target)) SetToDefault(target, *entry);
        break;
      case WhetherToAdd::RemoveAll:
        // Every instance of the field is removed from the entry.
        entry->FieldInstances().ClearField(&target);
        break;
      case WhetherToAdd::OnlyModify:
        break;
    }

    if (choices.Modify) {
      const auto modification = choices.Modification;
      // Checked per included entry after its action has already run, so that entry keeps an added
      // or removed field when this throws.
      if (static_cast<int>(modification) < 0 || static_cast<int>(modification) > 3) {
        throw VarnError(ErrorNumber::InvalidModification, kSource, "Invalid Modification");
      }
      // A text that is no number adds nothing and multiplies by one.
      double number = modification == Modification::MultiplyBy ? 1.0 : 0.0;
      if (const auto operand = ParseNumber(choices.Operand)) number = *operand;
      for (const auto& instance : entry->FieldInstances()) {
        if (instance->Field() != &target) continue;
        switch (modification) {
          case Modification::SetTo:
            // Every instance of the field in the entry gets the same text.
            instance->SetValue(choices.Operand);
            break;
          case Modification::Append:
            // Appending "2" to "Sword" gives "Sword2".
            instance->SetValue(instance->ValueAsString() + choices.Operand);
            break;
          case Modification::Add:
          case Modification::MultiplyBy:
            // With a non-numeric operand the neutral 0 or 1 keeps the number, but RoundOff still
            // rounds it, so 2.5 becomes 2.
            Calculate(*instance, modification, number, choices.RoundOff);
            break;
        }
      }
    }
    // An entry is counted once, however many of its instances changed.
    if (WrittenValues(*entry, &target) != before) ++result.EntriesChanged;
  }
  return result;
}

}  // namespace varn
