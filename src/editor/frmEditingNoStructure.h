#pragma once

#include <QWidget>
#include <string>

#include "widgets/EditingForm.h"
#include "widgets/ResizeMargins.h"

class QPlainTextEdit;

namespace varn {

class WindowHost;

// The editing window of a file the editor does not split into entries (structure formats
// 0 and 2): the file's whole text in one text box, edited as plain text. The text goes
// back into the file's FileAsString when the box loses the focus and on Save.
class frmEditingNoStructure : public QWidget, public EditingForm {
 public:
  // Outer size set at load and the text box's designed size, in twips.
  static constexpr TwipSize kWindowSize{4695, 3540};
  static constexpr TwipSize kTextSize{4575, 3135};

  explicit frmEditingNoStructure(WindowHost& host, QWidget* parent = nullptr);
  ~frmEditingNoStructure() override;

  const std::string& Key() const override { return key_; }
  void SetKey(const std::string& key) override { key_ = key; }
  VarnProject* Project() const override { return project_; }
  void SetProject(VarnProject* project) override;
  varn::File* File() const override { return file_; }
  void SetFile(varn::File* file) override;

  void JumpTo(const std::string& toEntryName) override;
  void Save() override;
  void SetFocus() override;
  void Show() override;
  void Update() override;
  void Destroy() override;
  QWidget* Widget() override { return this; }

  // Margins measured at load (window less text box), in twips.
  int TextHeightMargin() const { return margins_.HeightMargin(); }
  int TextWidthMargin() const { return margins_.WidthMargin(); }

  // The file's text is set from the text box; the text box is left as it is when it holds
  // nothing new. False when the text could not be stored (the user has been told).
  bool SaveText();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  QSize sizeHint() const override;

 private:
  void Load();

  WindowHost& host_;
  std::string key_;
  VarnProject* project_ = nullptr;
  varn::File* file_ = nullptr;
  bool projectSet_ = false;
  bool fileSet_ = false;
  bool loaded_ = false;
  ResizeMargins margins_;
  QPlainTextEdit* txtFile_ = nullptr;
};

}  // namespace varn
