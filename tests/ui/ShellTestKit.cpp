#include "ui/ShellTestKit.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiSubWindow>

#include "project/File.h"
#include "project/Files.h"
#include "project/VarnProject.h"
#include "textio/VarnError.h"
#include "widgets/ChildWindow.h"
#include "widgets/WindowSizes.h"

namespace varn::test {

// Raised by each constructor and lowered by each destructor, so a test can compare it before and
// after to see the fakes deleted.
int FakeEditingForm::Alive = 0;

FakeEditingForm::FakeEditingForm(WindowHost& host) : host_(host) {
  setObjectName(QStringLiteral("frmFake"));
  ++Alive;
}

FakeEditingForm::~FakeEditingForm() { --Alive; }

// Write-once only against a value already set: while project_ is null, any call sets it, and
// Destroy clears it so it can be set again.
void FakeEditingForm::SetProject(VarnProject* project) {
  if (project_ != nullptr) {
    throw VarnError(ErrorNumber::WriteOnce, "VarnEditor.frmFake", "Project property is write-once");
  }
  project_ = project;
}

void FakeEditingForm::SetFile(varn::File* file) {
  if (file_ != nullptr) {
    throw VarnError(ErrorNumber::WriteOnce, "VarnEditor.frmFake", "File property is write-once");
  }
  file_ = file;
}

// Every call is counted. The file's text is replaced only when SaveText is set and a file is
// attached.
void FakeEditingForm::Save() {
  ++Saves;
  if (SaveText && file_ != nullptr) file_->FileAsString = TextToSave;
}

void FakeEditingForm::SetFocus() {
  ++Focuses;
  host_.ShowChild(this);
}

// Counted even when the form is in no subwindow; only then is nothing shown.
void FakeEditingForm::Show() {
  ++Shows;
  if (QWidget* sub = SubWindowOf(this)) sub->show();
}

bool FakeEditingForm::CanMassModify() const { return file_ != nullptr && file_->Editable; }

// Clears the pointers without deleting anything, which lets SetProject and SetFile accept a value
// again.
void FakeEditingForm::Destroy() {
  project_ = nullptr;
  file_ = nullptr;
}

// A close only hides the form, so it stays alive and Alive does not drop.
void FakeEditingForm::closeEvent(QCloseEvent* event) { HideInsteadOfClosing(this, event); }

FakeProjectWindow::FakeProjectWindow() { setObjectName(QStringLiteral("frmProject")); }

void ShellTest::SetUp() {
  // Each test starts as on a fresh installation: no window sizes remembered, no tabs.
  WindowSizes::Forget();
  auto ui = std::make_unique<ScriptedUserInterface>();
  Ui = ui.get();
  Main = std::make_unique<frmMain>(std::move(ui));
  // The factories are replaced only after Start has succeeded, so the fakes serve only the windows
  // created from then on.
  ASSERT_TRUE(Main->Start());

  WindowFactories& factories = Main->Factories();
  factories.CreateProjectWindow = [this](WindowHost&) -> QWidget* {
    CreatedProjectWindow = new FakeProjectWindow;
    return CreatedProjectWindow;
  };
  // The cast holds because the factory above only ever returns FakeProjectWindow.
  factories.UpdateProjectWindow = [](QWidget* window) {
    ++static_cast<FakeProjectWindow*>(window)->Updates;
  };
  factories.RunProjectProperties = [this](WindowHost&) { ++PropertiesRuns; };
  const auto fake = [this](WindowHost& host) -> EditingForm* {
    ++FormsCreated;
    return new FakeEditingForm(host);
  };
  // Clearing the map leaves the keys 0 and 2 as the only ones with a factory, both sharing the
  // counting fake.
  factories.CreateEditingWindow.clear();
  factories.CreateEditingWindow[0] = fake;
  factories.CreateEditingWindow[2] = fake;
}

void ShellTest::TearDown() { Main.reset(); }

void ShellTest::Click(const char* menuItem) {
  QAction* action = Main->MenuItem(QString::fromLatin1(menuItem));
  ASSERT_NE(action, nullptr) << menuItem;
  action->trigger();
}

QString ShellTest::SampleQPath(const std::string& name) const {
  return QString::fromStdString(SamplePath(name));
}

void ShellTest::OpenDemo() {
  // The choice is queued first because Project > Open asks for the file through the scripted file
  // dialog.
  Ui->FileChoices.push_back(SampleQPath("projects/demo.vep"));
  Click("mnuProjectOpen");
  ASSERT_NE(Main->Project(), nullptr);
}

// Linear search by key; it gives nullptr when no form has the key or when the matching form is not
// a fake.
FakeEditingForm* ShellTest::FormOf(const std::string& fileKey) {
  for (const auto& form : Main->EditingForms()) {
    if (form->Key() == fileKey) return dynamic_cast<FakeEditingForm*>(form.get());
  }
  return nullptr;
}

// Assumes an open project and a key that the project's files hold.
varn::File& ShellTest::FileOf(const std::string& fileKey) {
  return *Main->Project()->Files().Item(fileKey);
}

}  // namespace varn::test
