#pragma once

#include <string>

class QWidget;

namespace varn {

class File;
class VarnProject;

// What the shell asks of every editing window (the entry editor and the plain-text
// window). The registry sets Key, then Project, then File, once each, before the window's
// first SetFocus; SetProject and SetFile raise error 1024 when called a second time.
//
// A window implementing this is a QWidget (Widget() returns it), created unparented by
// its factory (WindowFactories), placed in the main window's MDI area by its first
// SetFocus (WindowHost::ShowChild), hidden instead of closed when the user closes it
// (HideInsteadOfClosing), and deleted only by the registry (EditingForms::Clear) or when
// the main window goes.
class EditingForm {
 public:
  virtual ~EditingForm() = default;

  virtual const std::string& Key() const = 0;
  virtual void SetKey(const std::string& key) = 0;
  virtual VarnProject* Project() const = 0;
  virtual void SetProject(VarnProject* project) = 0;
  virtual varn::File* File() const = 0;
  virtual void SetFile(varn::File* file) = 0;

  // Brings the entry of that name into view and selects it (the plain-text window ignores it).
  virtual void JumpTo(const std::string& toEntryName) = 0;
  // Writes what the window shows back into the file in memory; nothing goes to disk.
  virtual void Save() = 0;
  // Brings the window to the front with the focus; the first call creates and shows it.
  virtual void SetFocus() = 0;
  // Makes a hidden window visible again.
  virtual void Show() = 0;
  // Rebuilds what the window shows from its file.
  virtual void Update() = 0;
  // Drops the references to project, file and entries before the window is deleted.
  virtual void Destroy() = 0;

  // The window itself.
  virtual QWidget* Widget() = 0;
};

}  // namespace varn
