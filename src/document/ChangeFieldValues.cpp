/*
 * Swaps one entry's field values. Before is read from the entry while the command is being built,
 * so the command must be made before the entry changes.
 */
#include "document/ChangeFieldValues.h"

#include "entries/Entry.h"

namespace varn {

ChangeFieldValues::ChangeFieldValues(FileDocument& document, std::shared_ptr<Entry> entry,
                                     EntryFieldValues after, const QString& text)
    : SwapCommand(document, text, FieldValues(*entry), std::move(after)), entry_(std::move(entry)) {
  // SwapCommand already drops exactly equal values; this check also drops values that differ but
  // are written the same way.
  if (SameWritten(Before(), After())) setObsolete(true);
}

void ChangeFieldValues::Apply(FileDocument& document, const EntryFieldValues& values) {
  document.SetFieldValues(*entry_, values);
}

}  // namespace varn
