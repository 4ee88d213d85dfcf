/*
 * Keeps the registry of editing windows. Add makes each window through the factory for the file's
 * structure format and registers it under a shared pointer whose deleter unloads the widget only
 * while Qt has not deleted it already. Clear, which the destructor also runs, tears down every
 * window.
 */
#include "shell/EditingForms.h"

#include <QPointer>
#include <QWidget>

#include "project/File.h"
#include "shell/WindowFactories.h"
#include "structure/Structure.h"
#include "textio/FileAccess.h"
#include "textio/VarnError.h"
#include "widgets/ChildWindow.h"

namespace varn {

namespace {
const char* const kSource = "VarnEditor.EditingForms";
}

EditingForms::~EditingForms() { Clear(); }

bool EditingForms::CanEdit(int format) const {
  const auto& factories = factories_.CreateEditingWindow;
  const auto it = factories.find(format);
  // A format is editable only when a factory is registered for it and that factory is non-empty.
  return it != factories.end() && it->second;
}

EditingForm& EditingForms::Add(VarnProject* project, varn::File* file, const std::string& sKey) {
  // A null file, or a file without a structure, gives -1, which the range check turns into the
  // InvalidFormat error.
  const int format = file != nullptr && file->Structure() ? file->Structure()->Format() : -1;
  if (format < 0 || format > 3) {
    throw VarnError(ErrorNumber::InvalidFormat, kSource, "Invalid file format in function Add");
  }
  if (!CanEdit(format)) {
    throw VarnError(ErrorNumber::InvalidFormat, kSource,
                    "There is no editing window for files of structure format " +
                        std::to_string(format) + " in this version of Varn Editor.");
  }
  EditingForm* created = factories_.CreateEditingWindow.at(format)(host_);
  // The window is a widget: Qt may delete it with its parent, so the registry deletes it
  // only while it still exists.
  QPointer<QWidget> widget = created->Widget();
  std::shared_ptr<EditingForm> form(created, [widget](EditingForm*) {
    if (widget) UnloadChild(widget);
  });
  form->SetKey(sKey);
  form->SetProject(project);
  form->SetFile(file);
  AddItem(form, sKey);
  return *form;
}

void EditingForms::Clear() {
  while (!Empty()) {
    // Taking item 1 each pass works first to last, since each pass removes it. The widget is
    // captured before Destroy so that it is unloaded only if it still exists.
    const Ptr first = Item(1);
    const QPointer<QWidget> widget = first->Widget();
    first->Destroy();
    Remove(1);
    if (widget) UnloadChild(widget);
  }
}

}  // namespace varn
