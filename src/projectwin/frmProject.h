#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "widgets/ResizeMargins.h"

class QCheckBox;
class QPushButton;

namespace varn {

class File;
class ListView;
class VarnProject;
class WindowHost;

// The project window: a child window of the main window listing the project's data files,
// from which the user imports and exports them, opens their editing windows and opens the
// project properties.
class frmProject : public QWidget {
 public:
  // Outer size set at load and the list's designed place, in twips. The window is wider
  // than first designed (3615) so that the check boxes' captions and both columns fit
  // in the font of this platform.
  static constexpr TwipSize kWindowSize{4335, 6300};
  static constexpr int kListTop = 1320;
  static constexpr TwipSize kListSize{4215, 4575};

  explicit frmProject(WindowHost& host, QWidget* parent = nullptr);

  // Refills or refreshes the list from the main window's project.
  void Update();

  // The keys of the files the list shows under the current filters, in project order.
  static std::vector<std::string> VisibleFileKeys(const VarnProject& project, bool hideDummy,
                                                  bool hideUneditable);

  // The event handlers, one per control event.
  void cmdProperties_Click();
  void cmdImport_Click();
  void cmdExport_Click();
  void cmdSelectAll_Click();
  void chkHideDummyFiles_Click();
  void chkHideUneditableFiles_Click();
  void lstFiles_DblClick();
  void lstFiles_KeyPress(int keyAscii);

  const ResizeMargins& Margins() const { return margins_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  QSize sizeHint() const override;

 private:
  void Load();
  void Rebuild();
  void OpenCurrentItem();
  File* FileOfKey(const std::string& key) const;
  // Imports File; a problem it meets is told in a message naming the file and line.
  void ImportTellingProblems(File& file, VarnProject& project);
  // True when files are selected; otherwise says that none is, for the command Verb.
  bool SaySoWhenNothingIsSelected(const char* verb);
  // "Not imported", "Imported" or "Changed" (since the last import or export).
  static const char* FileStateText(const varn::File& file);

  WindowHost& host_;
  ResizeMargins margins_;
  QPushButton* cmdProperties_ = nullptr;
  QPushButton* cmdImport_ = nullptr;
  QPushButton* cmdExport_ = nullptr;
  QPushButton* cmdSelectAll_ = nullptr;
  QCheckBox* chkHideDummyFiles_ = nullptr;
  QCheckBox* chkHideUneditableFiles_ = nullptr;
  ListView* lstFiles_ = nullptr;
};

}  // namespace varn
