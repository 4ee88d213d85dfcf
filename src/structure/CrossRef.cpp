/*
 * Reads a cross reference's file key and field key, then turns them into the file and field they
 * name on first request, through the resolver passed in. Destroy clears both pointers, so a later
 * request resolves them again.
 */
#include "structure/CrossRef.h"

#include "structure/CrossRefResolver.h"
#include "textio/FileAccess.h"
#include "textio/VarnError.h"

namespace varn {

void CrossRef::ReadFromFile(FileAccess& file) {
  FileKey = file.Read();
  FieldKey = file.Read();
}

varn::File* CrossRef::File(const CrossRefResolver* project) {
  // A file already resolved is returned without touching Project, even when Project is null.
  if (file_ == nullptr) Resolve(project);
  return file_;
}

varn::Field* CrossRef::Field(const CrossRefResolver* project) {
  if (field_ == nullptr) Resolve(project);
  return field_;
}

void CrossRef::Resolve(const CrossRefResolver* project) {
  if (project == nullptr) {
    throw VarnError(ErrorNumber::NoProject, "VarnEditor.CrossRef",
                    "The cross reference " + TagString + " needs an open project");
  }
  // The file stays resolved when only the field cannot be found.
  if (file_ == nullptr) file_ = project->CrossRefFile(FileKey);
  field_ = project->CrossRefField(*file_, FieldKey);
}

void CrossRef::Destroy() {
  file_ = nullptr;
  field_ = nullptr;
}

}  // namespace varn
