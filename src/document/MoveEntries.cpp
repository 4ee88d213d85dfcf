#include "document/MoveEntries.h"

#include "project/File.h"

namespace varn {

MoveEntries::MoveEntries(FileDocument& document, std::size_t from, std::size_t to,
                         const QString& text)
    : DocumentCommand(document, text), from_(from), to_(to) {
  // Both positions are checked before the command is pushed.
  document.File().Entries().Item(from);
  document.File().Entries().Item(to);
  if (from == to) setObsolete(true);
}

}  // namespace varn
