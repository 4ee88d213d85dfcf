#include "document/ReorderEntries.h"

namespace varn {

ReorderEntries::ReorderEntries(FileDocument& document, std::vector<std::size_t> from,
                               const QString& text)
    : DocumentCommand(document, text), from_(std::move(from)), back_(from_.size()) {
  bool moves = false;
  for (std::size_t i = 0; i < from_.size(); ++i) {
    // The document checks that From names every entry once before anything moves.
    if (from_[i] < back_.size()) back_[from_[i]] = i;
    moves = moves || from_[i] != i;
  }
  if (!moves) setObsolete(true);
}

}  // namespace varn
