/*
 * Swaps a file's whole text: Before is its FileAsString when the command is built, and both redo
 * and undo go through SetText.
 */
#include "document/ChangeText.h"

#include "project/File.h"

namespace varn {

ChangeText::ChangeText(FileDocument& document, std::string after, const QString& text)
    : SwapCommand(document, text, document.File().FileAsString, std::move(after)) {}

void ChangeText::Apply(FileDocument& document, const std::string& value) {
  document.SetText(value);
}

}  // namespace varn
