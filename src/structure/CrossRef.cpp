#include "structure/CrossRef.h"

#include "project/VarnProject.h"
#include "structure/Structure.h"
#include "textio/FileAccess.h"
#include "textio/Host.h"
#include "textio/VarnError.h"

namespace varn {

void CrossRef::ReadFromFile(FileAccess& file) {
  FileKey = file.Read();
  FieldKey = file.Read();
}

varn::File* CrossRef::File() {
  if (file_ == nullptr) Resolve();
  return file_;
}

varn::Field* CrossRef::Field() {
  if (field_ == nullptr) Resolve();
  return field_;
}

void CrossRef::Resolve() {
  VarnProject* project = TheHost().Project();
  if (project == nullptr) {
    throw VarnError(ErrorNumber::NoProject, "VarnEditor.CrossRef",
                    "The cross reference " + TagString + " needs an open project");
  }
  // The file stays resolved when only the field cannot be found.
  if (file_ == nullptr) file_ = project->Files().Item(FileKey).get();
  field_ = file_->Structure()->Fields().Item(FieldKey).get();
}

void CrossRef::Destroy() {
  file_ = nullptr;
  field_ = nullptr;
}

}  // namespace varn
