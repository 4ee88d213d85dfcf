#pragma once

#include <memory>
#include <string>

#include "textio/KeyedCollection.h"
#include "widgets/EditingForm.h"

namespace varn {

class WindowHost;
struct WindowFactories;

// The open editing windows, one per data file, keyed by the file's key, in order of
// registration. frmMain owns the one instance.
class EditingForms : public KeyedCollection<EditingForm> {
 public:
  // Windows are made by Factories' hooks for Host.
  EditingForms(const WindowFactories& factories, WindowHost& host)
      : factories_(factories), host_(host) {}
  ~EditingForms();
  EditingForms(const EditingForms&) = delete;
  EditingForms& operator=(const EditingForms&) = delete;

  // Creates the window for File after its structure format (0 and 2: plain text; 1 and 3:
  // entry editor), sets Key, Project and File in that order and registers it under sKey
  // (without a key when sKey is empty). The window is not shown yet. Raises 1040 for a
  // format outside 0 to 3, and a clear error when that kind of window is not available.
  EditingForm& Add(VarnProject* project, varn::File* file, const std::string& sKey);

  // True when a window can be made for files of this structure format.
  bool CanEdit(int format) const;

  // Destroys, deletes and removes every window, first to last.
  void Clear();

 private:
  const WindowFactories& factories_;
  WindowHost& host_;
};

}  // namespace varn
