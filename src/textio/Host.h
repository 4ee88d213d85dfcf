#pragma once

#include <cstddef>
#include <string>

namespace varn {

enum class MsgButtons { OK, YesNo, YesNoCancel };
enum class MsgIcon { None, Exclamation, Information, Question };
enum class MsgAnswer { OK, Yes, No, Cancel };

// What the core asks of the program around it: the settings values, the status bar, the
// busy pointer and message boxes. The open project is not among them: what needs it is
// handed it. The main window implements it with
// Qt; the command line and the tests implement it without. The core reaches it only
// through TheHost().
class Host {
 public:
  virtual ~Host() = default;

  virtual std::string Language() const = 0;
  virtual std::string VarnPath() const = 0;
  virtual std::string StructurePath() const = 0;
  virtual std::string TempPath() const = 0;

  virtual void Status(const std::string& text) = 0;
  virtual void SetBusy(bool busy) = 0;
  // The steps of a long operation: Done of Total are finished. Total 0 ends it.
  virtual void Progress(std::size_t done, std::size_t total) {
    (void)done;
    (void)total;
  }

  // A message box captioned "Varn Editor". Returns the button chosen.
  virtual MsgAnswer Message(const std::string& text, MsgButtons buttons, MsgIcon icon) = 0;

  // The open-file dialog: returns the full name chosen, or an empty text on cancel.
  virtual std::string ChooseFileToOpen(const std::string& title, const std::string& filter,
                                       const std::string& initialFolder) = 0;
};

// The host the program set at start. Raises an error when none was set.
Host& TheHost();
void SetHost(Host* host);
bool HasHost();

}  // namespace varn
