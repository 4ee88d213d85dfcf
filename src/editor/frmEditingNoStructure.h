#pragma once

#include <string>

#include "widgets/EditingWindow.h"

class QPlainTextEdit;

namespace varn {

class CodePageGuard;

// The editing window of a file the editor does not split into entries (structure formats
// 0 and 2): the file's whole text in one text box, edited as plain text. The text goes
// back into the file, through its document, when the box loses the focus, when the
// window closes and on Save.
class frmEditingNoStructure : public EditingWindow {
  Q_OBJECT

 public:
  // Outer size set at load and the text box's designed size, in twips.
  static constexpr TwipSize kWindowSize{4695, 3540};
  static constexpr TwipSize kTextSize{4575, 3135};
  // The text box's size at load: the designed size, widened and heightened where needed
  // to show 80 columns and 25 lines of the text font. The window keeps the designed
  // margins around it.
  static TwipSize TextSizeAtLoad();
  static TwipSize WindowSizeAtLoad();

  explicit frmEditingNoStructure(WindowHost& host, QWidget* parent = nullptr);
  ~frmEditingNoStructure() override;

  void JumpTo(const std::string& toEntryName) override;
  void Save() override;
  void Update() override;

  // Margins measured at load (window less text box), in twips.
  int TextHeightMargin() const { return ControlHeightMargin(); }
  int TextWidthMargin() const { return ControlWidthMargin(); }

  // The file's text is set from the text box; the text box is left as it is when it holds
  // nothing new. False when the text could not be stored (the user has been told).
  bool SaveText();

 protected:
  QWidget* MainControl() const override;
  void ListenTo(FileDocument& document) override;
  void BeforeHide() override { SaveText(); }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPlainTextEdit* txtFile_ = nullptr;
  CodePageGuard* guard_ = nullptr;
  // True while this window stores its own text, whose change it need not show again.
  bool saving_ = false;
};

}  // namespace varn
