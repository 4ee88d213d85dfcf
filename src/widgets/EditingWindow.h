#pragma once

#include <QWidget>
#include <string>

#include "widgets/EditingForm.h"
#include "widgets/ResizeMargins.h"

namespace varn {

class FileDocument;
class WindowHost;

// What every editing window would otherwise repeat: the write-once Key, Project and File
// (a second SetProject or SetFile raises 1024 naming the window); loading on the first
// SetFocus or Show, at its opening size, never smaller than designed; its place among the main
// window's child windows; the main control resized by the margins measured at load; hiding instead
// of closing; the file's document, through which the window changes the file; Ctrl+S, which exports
// the file; and the "[*]" of the caption (QWidget::windowModified), shown while the file
// has changes that were not exported.
//
// A subclass builds its controls in its constructor, names its main control (the one the
// margins resize and the focus goes to), fills itself in Update, and may save what the
// user typed in BeforeHide. When the file is read again (FileDocument::Reimported) the
// window runs Update; finer changes it connects in ListenTo.
class EditingWindow : public QWidget, public EditingForm {
  Q_OBJECT

 public:
  const std::string& Key() const override { return key_; }
  void SetKey(const std::string& key) override { key_ = key; }
  VarnProject* Project() const override { return project_; }
  void SetProject(VarnProject* project) override;
  varn::File* File() const override { return file_; }
  // Also takes the file's document from the host.
  void SetFile(varn::File* file) override;

  // Loads the window the first time, places it among the child windows, brings it to the
  // front and gives its main control the focus.
  void SetFocus() override;
  // Loads the window the first time and makes it visible again after it was hidden.
  void Show() override;
  // Writes what the window shows into the file, then exports the file (Ctrl+S).
  void ExportFile();
  // Drops project, file and document; the window changes nothing after this.
  void Destroy() override;
  QWidget* Widget() override { return this; }

  // Margins measured at load (window less main control), in twips.
  int ControlHeightMargin() const { return margins_.HeightMargin(); }
  int ControlWidthMargin() const { return margins_.WidthMargin(); }

 protected:
  // ErrorSource names the window in its errors ("VarnEditor.frmEditingNoStructure").
  // WindowSize is the designed outer size and ControlSize the main control's, in twips.
  EditingWindow(WindowHost& host, const char* errorSource, TwipSize windowSize,
                TwipSize controlSize, QWidget* parent);

  // The outer size the window opens at, in twips, when it is larger than the designed size
  // (the designed size stays the smallest the window can be made). Call before loading.
  void SetOpeningSize(TwipSize outer) { openingSize_ = outer; }

  WindowHost& Host() const { return host_; }
  // The file's document; null before SetFile and after Destroy.
  FileDocument* Document() const { return document_; }
  bool Loaded() const { return loaded_; }

  // The control the margins resize, placed at the window's top left corner.
  virtual QWidget* MainControl() const = 0;
  // Runs, through the host's guard, when the user closes the window, before it hides.
  virtual void BeforeHide() {}
  // Connects the window to the signals of its file's document that it follows beyond
  // Reimported; runs once, when the file is set. Destroy disconnects them all.
  virtual void ListenTo(FileDocument&) {}

  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  QSize sizeHint() const override;

 private:
  void Load();

  WindowHost& host_;
  const char* errorSource_;
  TwipSize windowSize_;
  TwipSize controlSize_;
  TwipSize openingSize_;
  std::string key_;
  VarnProject* project_ = nullptr;
  varn::File* file_ = nullptr;
  FileDocument* document_ = nullptr;
  bool projectSet_ = false;
  bool fileSet_ = false;
  bool loaded_ = false;
  ResizeMargins margins_;
};

}  // namespace varn
