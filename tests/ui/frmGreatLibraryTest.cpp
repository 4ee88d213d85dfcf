// The Great Library window on the copied sample, driven as a modder drives it, with the
// dialogs scripted.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUndoStack>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <tuple>

#include "cli/CommandLine.h"
#include "document/DocumentManager.h"
#include "document/FileDocument.h"
#include "document/MoveEntries.h"
#include "entries/Entry.h"
#include "greatlibrarywin/frmGreatLibrary.h"
#include "project/Backups.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "projectwin/frmProject.h"
#include "structure/Field.h"
#include "textio/FileAccess.h"
#include "textio/Host.h"
#include "ui/EditorTestKit.h"
#include "widgets/ListView.h"
#include "widgets/TextCodec.h"

namespace varn::test {
namespace {

const std::string kSiltingIcon =
    "ICON_LORE_SILTING {\r\n LIBRARY LIB_LORE_SILTING\r\n PICTURE LORE_SILTING.png\r\n}\r\n\r\n";

class GreatLibraryTest : public EditorTest {
 protected:
  void TearDown() override {
    Window.reset();
    EditorTest::TearDown();
  }

  // Opens the sample's project and the window as Tools > "&Great Library" does.
  void OpenWindow(EditingForm* editor = nullptr) {
    if (Main->Project() == nullptr) Open("projects/demo.vep");
    Window = std::make_unique<frmGreatLibrary>(*Main, Main.get());
    Window->Setup(editor, nullptr);
    Window->show();
  }
  // Opens the window on the sample's lore, imported through the window's own button.
  void OpenOnLore() {
    OpenWindow();
    if (!FileOf("lore.str").Imported) Click("cmdImport");
    ASSERT_EQ(Box<QComboBox>("cmbFile")->currentText(), QStringLiteral("DEMO_lore.txt"));
  }

  template <class T>
  T* Box(const char* name) {
    return Child<T>(Window.get(), name);
  }
  void Click(const char* name) { Box<QAbstractButton>(name)->click(); }
  ListView* List() { return Box<ListView>("lstEntries"); }
  // Selects exactly the entries with these keys, the first one as the current item.
  void Select(const std::vector<std::string>& keys) {
    List()->clearSelection();
    for (const std::string& key : keys) {
      QTreeWidgetItem* item = ItemOf(*List(), key);
      if (key == keys.front()) List()->setCurrentItem(item);
      item->setSelected(true);
    }
  }
  std::set<std::string> SelectedKeys() {
    std::set<std::string> keys;
    for (QTreeWidgetItem* item : List()->SelectedItemsInOrder()) keys.insert(ListView::KeyOf(item));
    return keys;
  }
  static std::string Text(const QLineEdit* box) { return TextCodec::FromQString(box->text()); }
  static std::string Text(const QPlainTextEdit* box) {
    return TextCodec::FromQString(box->toPlainText());
  }
  void ChooseIconField(const QString& key) {
    auto* fields = Box<QComboBox>("cmbGLField");
    fields->setCurrentIndex(fields->findText(key));
    emit fields->activated(fields->currentIndex());
  }
  void TypeTemplate(const QString& text) {
    auto* box = Box<QPlainTextEdit>("txtGLTemplate");
    box->setFocus();
    box->setPlainText(text);
    LeaveFocus(box);
  }
  std::string IconValue(const std::string& iconName, const std::string& fieldKey) {
    return ValueOf(*FileOf("glicons.str").Entries().Item(iconName), fieldKey);
  }

  std::unique_ptr<frmGreatLibrary> Window;
  std::map<std::string, std::string> CommandLineResult;
};

TEST_F(GreatLibraryTest, WithoutAnEditorTheFirstFileIsShownAndImportedOnRequest) {
  Open("projects/demo.vep");
  ASSERT_FALSE(FileOf("lore.str").Imported);
  OpenWindow();
  auto* files = Box<QComboBox>("cmbFile");
  ASSERT_EQ(files->count(), 2);
  EXPECT_EQ(files->itemText(0), QStringLiteral("DEMO_lore.txt"));
  EXPECT_EQ(files->itemText(1), QStringLiteral("DEMO_units.txt"));
  EXPECT_EQ(files->currentText(), QStringLiteral("DEMO_lore.txt"));
  EXPECT_TRUE(FileOf("glicons.str").Imported);
  // Only the file list, the import button and its reason until the file is imported.
  EXPECT_TRUE(Box<QPushButton>("cmdImport")->isVisible());
  EXPECT_TRUE(Box<QLabel>("lblMustImport")->isVisible());
  EXPECT_FALSE(Box<QLabel>("lblNotEditable")->isVisible());
  EXPECT_FALSE(Box<QFrame>("framFile")->isVisible());

  Click("cmdImport");
  EXPECT_TRUE(FileOf("lore.str").Imported);
  EXPECT_FALSE(Box<QPushButton>("cmdImport")->isVisible());
  EXPECT_FALSE(Box<QLabel>("lblMustImport")->isVisible());
  EXPECT_TRUE(Box<QFrame>("framFile")->isVisible());
  EXPECT_EQ(ItemTexts(*List()),
            (std::vector<std::string>{"LORE_FIRE", "LORE_WEAVING", "LORE_POLING", "LORE_SILTING",
                                      "LORE_TIDES"}));
  EXPECT_TRUE(SelectedKeys().empty());
  // The icon file's fields, the first chosen: its default holds "_", so articles change.
  auto* fields = Box<QComboBox>("cmbGLField");
  ASSERT_EQ(fields->count(), 2);
  EXPECT_EQ(fields->currentText(), QStringLiteral("LIBRARY"));
  EXPECT_EQ(Text(Box<QLineEdit>("txtIconTemplate")), "LIB_%n");
  EXPECT_TRUE(Box<QCheckBox>("chkEditGL")->isChecked());
  EXPECT_TRUE(Box<QPlainTextEdit>("txtGLTemplate")->isEnabled());
  EXPECT_TRUE(Box<QRadioButton>("optGenerateOn0")->isChecked());
  EXPECT_TRUE(Ui->Messages.empty());

  // Every control a user reads or changes has a name a screen reader can say.
  for (QWidget* control : Window->findChildren<QWidget*>()) {
    const bool named = !control->accessibleName().isEmpty();
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
      EXPECT_TRUE(named || !button->text().isEmpty()) << control->objectName().toStdString();
    } else if (qobject_cast<QComboBox*>(control) || qobject_cast<QLineEdit*>(control) ||
               qobject_cast<QPlainTextEdit*>(control) ||
               dynamic_cast<ListView*>(control) != nullptr ||
               qobject_cast<QProgressBar*>(control)) {
      EXPECT_TRUE(named || control->objectName().isEmpty()) << control->objectName().toStdString();
    }
  }
}

TEST_F(GreatLibraryTest, FromAnEditorItsFileAndSelectionAreShown) {
  Open("projects/demo.vep");
  auto* editor = OpenEditor("units.str");
  ASSERT_NE(editor, nullptr);
  auto* theirs = editor->findChild<ListView*>(QStringLiteral("lstEntries"));
  theirs->clearSelection();
  theirs->setCurrentItem(ItemOf(*theirs, "UNIT_PUNT"));
  ItemOf(*theirs, "UNIT_BARGE")->setSelected(true);
  OpenWindow(editor);

  EXPECT_EQ(Box<QComboBox>("cmbFile")->currentText(), QStringLiteral("DEMO_units.txt"));
  EXPECT_EQ(SelectedKeys(), (std::set<std::string>{"UNIT_PUNT", "UNIT_BARGE"}));
  // The preview is of the current item.
  EXPECT_EQ(Text(Box<QLineEdit>("txtPreviewIconEntry")), "LIB_UNIT_PUNT");
  EXPECT_EQ(Text(Box<QLineEdit>("txtCurrentIconEntry")), "LIB_UNIT_PUNT");

  // Activating the window again (after a message box, say) keeps what the user selected.
  Select({"UNIT_SCOUT"});
  Window->UpdateFileView();
  EXPECT_EQ(SelectedKeys(), (std::set<std::string>{"UNIT_SCOUT"}));

  // An editor of a file without Great Library names: the first file that has them.
  auto* terrain = OpenEditor("terrain.str");
  ASSERT_NE(terrain, nullptr);
  Window.reset();
  OpenWindow(terrain);
  EXPECT_EQ(Box<QComboBox>("cmbFile")->currentText(), QStringLiteral("DEMO_lore.txt"));
}

TEST_F(GreatLibraryTest, TheIconFieldSetsTheTemplatesAndThePreviewFollows) {
  OpenOnLore();
  Select({"LORE_FIRE"});
  EXPECT_EQ(Text(Box<QLineEdit>("txtPreviewIconEntry")), "LIB_LORE_FIRE");
  EXPECT_EQ(Text(Box<QLineEdit>("txtCurrentIconEntry")), "LIB_LORE_FIRE");
  EXPECT_EQ(Text(Box<QPlainTextEdit>("txtCurrentGLEntry")).substr(0, 13), "Fire Keeping\n");

  struct Case {
    const char* Field;
    const char* Template;
    bool EditGL;
    const char* Preview;
  };
  for (const Case& c : {Case{"PICTURE", "%n.png", false, "LORE_FIRE.png"},
                        Case{"LIBRARY", "LIB_%n", true, "LIB_LORE_FIRE"}}) {
    ChooseIconField(QString::fromLatin1(c.Field));
    EXPECT_EQ(Text(Box<QLineEdit>("txtIconTemplate")), c.Template) << c.Field;
    EXPECT_EQ(Box<QCheckBox>("chkEditGL")->isChecked(), c.EditGL) << c.Field;
    EXPECT_EQ(Box<QPlainTextEdit>("txtGLTemplate")->isEnabled(), c.EditGL) << c.Field;
    EXPECT_EQ(Box<QPlainTextEdit>("txtCurrentGLEntry")->isReadOnly(), !c.EditGL) << c.Field;
    EXPECT_EQ(Text(Box<QLineEdit>("txtPreviewIconEntry")), c.Preview) << c.Field;
    EXPECT_EQ(Text(Box<QLineEdit>("txtCurrentIconEntry")), c.Preview) << c.Field;
  }

  // The article preview follows the template when the template box is left.
  TypeTemplate(QStringLiteral("[.Name]\ncosts [.COST]"));
  EXPECT_EQ(Text(Box<QPlainTextEdit>("txtPreviewGLEntry")), "Fire Keeping\ncosts 10");
  Select({"LORE_WEAVING"});
  EXPECT_EQ(Text(Box<QPlainTextEdit>("txtPreviewGLEntry")).substr(0, 13), "Reed Weaving\n");
}

TEST_F(GreatLibraryTest, GenerateOnSelectedEntriesLinksWritesAndEveryWindowFollows) {
  std::string icons = Dir.Read("game/DEMO_glicons.txt");
  icons.erase(icons.find(kSiltingIcon), kSiltingIcon.size());
  Dir.Write("game/DEMO_glicons.txt", icons);
  const std::string library = Dir.Read("game/DEMO_library.txt");
  Open("projects/demo.vep");
  auto* iconEditor = OpenEditor("glicons.str");
  auto* loreEditor = OpenEditor("lore.str");
  ASSERT_NE(iconEditor, nullptr);
  ClickEntry(loreEditor, "LORE_SILTING");
  OpenWindow(loreEditor);

  Select({"LORE_FIRE", "LORE_SILTING"});
  Click("optGenerateOn1");
  EXPECT_TRUE(Window->GenerateOnSelected());
  TypeTemplate(QStringLiteral("[.Name]!"));
  // The window is disabled and the bar runs through every position.
  std::vector<std::tuple<int, bool, bool>> steps;
  auto* bar = Box<QProgressBar>("prgBar");
  QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
    steps.emplace_back(value, Window->isEnabled(), bar->isVisible());
  });
  Click("cmdGenerateField");

  EXPECT_TRUE(Ui->Messages.empty());
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(std::get<0>(steps.back()), 5);
  EXPECT_EQ(bar->maximum(), 5);
  for (const auto& [value, enabled, shown] : steps) {
    EXPECT_FALSE(enabled) << value;
    EXPECT_TRUE(shown) << value;
  }
  EXPECT_TRUE(Window->isEnabled());
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(Ui->BusyDepth, 0);

  // The missing icon entry was made at the end of the icon file, and its editor lists it.
  EXPECT_EQ(ValueOf(*EntryNamed("lore.str", "LORE_SILTING"), "GLICON"), "ICON_LORE_SILTING");
  EXPECT_EQ(IconValue("ICON_LORE_SILTING", "PICTURE"), "LORE_SILTING.png");
  EXPECT_EQ(IconValue("ICON_LORE_SILTING", "LIBRARY"), "LIB_LORE_SILTING");
  EXPECT_EQ(ListTexts(iconEditor).back(), "ICON_LORE_SILTING");
  // Only the two articles changed.
  const std::string written = Dir.Read("game/DEMO_library.txt");
  EXPECT_NE(written.find("[LIB_LORE_FIRE]\r\nFire Keeping!\r\n[END]\r\n"), std::string::npos);
  EXPECT_NE(written.find("[LIB_LORE_SILTING]\r\nSilt Farming!\r\n[END]\r\n"), std::string::npos);
  const auto weaving = [](const std::string& text) {
    const auto at = text.find("[LIB_LORE_WEAVING]");
    return text.substr(at, text.find("[END]", at) - at);
  };
  EXPECT_EQ(weaving(written), weaving(library));
  // The window's own views show the new state.
  EXPECT_EQ(SelectedKeys(), (std::set<std::string>{"LORE_FIRE", "LORE_SILTING"}));
  EXPECT_EQ(Text(Box<QPlainTextEdit>("txtCurrentGLEntry")), "Fire Keeping!");
}

TEST_F(GreatLibraryTest, NoToAGenerateQuestionChangesNothing) {
  struct Case {
    const char* Field;
    const char* Template;
    const char* Doubt;
  };
  for (const Case& c :
       {Case{"PICTURE", "[.Name]", "but the icon field template does not appear to be valid."},
        Case{"LIBRARY", "", "but the Great Library field template appears to be empty."}}) {
    OpenOnLore();
    const std::string library = Dir.Read("game/DEMO_library.txt");
    const std::string firstLink = ValueOf(*EntryNamed("lore.str", "LORE_FIRE"), "GLICON");
    ChooseIconField(QString::fromLatin1(c.Field));
    Box<QCheckBox>("chkEditGL")->setChecked(true);
    TypeTemplate(QString::fromLatin1(c.Template));
    Ui->ClearRecord();
    Ui->Answers.push_back(MsgAnswer::No);
    Click("cmdGenerateField");
    ASSERT_EQ(Ui->Messages.size(), 1u) << c.Field;
    EXPECT_EQ(Ui->Messages[0].Text,
              QStringLiteral("You have selected to generate Great Library entries,\r\n") +
                  QString::fromLatin1(c.Doubt) +
                  QStringLiteral("\r\nAre you sure you wish to proceed?"));
    EXPECT_EQ(Ui->Messages[0].Buttons, MsgButtons::YesNo);
    EXPECT_EQ(Dir.Read("game/DEMO_library.txt"), library) << c.Field;
    EXPECT_EQ(IconValue("ICON_LORE_FIRE", "PICTURE"), "LORE_FIRE.png") << c.Field;
    EXPECT_EQ(ValueOf(*EntryNamed("lore.str", "LORE_FIRE"), "GLICON"), firstLink);
    EXPECT_TRUE(Window->isEnabled());
    EXPECT_FALSE(Box<QProgressBar>("prgBar")->isVisible());
  }
}

TEST_F(GreatLibraryTest, GeneratingIsOneUndoStepWithTheArticleFileKeptFirst) {
  Open("projects/demo.vep");
  auto* loreEditor = OpenEditor("lore.str");
  FileDocument& lore = Main->Document(FileOf("lore.str"));
  Main->Documents().Push(std::make_unique<MoveEntries>(lore, 1, 2, QStringLiteral("move")));
  OpenWindow(loreEditor);
  ChooseIconField(QStringLiteral("LIBRARY"));
  Box<QCheckBox>("chkEditGL")->setChecked(true);
  TypeTemplate(QStringLiteral("[.Name]!"));
  const std::string library = Dir.Read("game/DEMO_library.txt");
  const std::string link = IconValue("ICON_LORE_FIRE", "LIBRARY");
  Ui->ClearRecord();
  Click("cmdGenerateField");
  EXPECT_TRUE(Ui->Messages.empty()) << "nothing to ask: the generation can be undone";
  const std::string generated = Dir.Read("game/DEMO_library.txt");
  ASSERT_NE(generated, library);
  ASSERT_EQ(lore.UndoStack()->count(), 2) << "the move, and the generation as one step";
  EXPECT_EQ(lore.UndoStack()->undoText(),
            QStringLiteral("Great Library generation for DEMO_lore.txt"));
  // The article file as it was is kept, as an export keeps a data file.
  const auto backups = Backups::List(Backups::FolderFor(Main->Project()->ProjectFile()->Path()));
  ASSERT_FALSE(backups.empty());
  EXPECT_EQ(backups.front().fileName, "DEMO_library.txt");

  lore.UndoStack()->undo();
  EXPECT_EQ(Dir.Read("game/DEMO_library.txt"), library);
  EXPECT_EQ(IconValue("ICON_LORE_FIRE", "LIBRARY"), link);
  EXPECT_TRUE(FileOf("lore.str").Changed) << "the move is still in the file";
  lore.UndoStack()->redo();
  EXPECT_EQ(Dir.Read("game/DEMO_library.txt"), generated);
  EXPECT_EQ(lore.UndoStack()->index(), 2);
}

TEST_F(GreatLibraryTest, SaveWritesTheIconValueAndOnlyWithChangeTheGLTheArticle) {
  OpenOnLore();
  const std::string library = Dir.Read("game/DEMO_library.txt");
  Click("cmdSaveChanges");  // nothing selected yet
  ASSERT_EQ(Ui->Messages.size(), 1u);
  EXPECT_TRUE(Ui->Showed(QStringLiteral("Select the entry to save")));

  Select({"LORE_FIRE"});
  Box<QCheckBox>("chkEditGL")->setChecked(false);
  TypeInto(Box<QLineEdit>("txtCurrentIconEntry"), QStringLiteral("LIB_EMBERS"));
  Click("cmdSaveChanges");
  EXPECT_EQ(IconValue("ICON_LORE_FIRE", "LIBRARY"), "LIB_EMBERS");
  EXPECT_EQ(Dir.Read("game/DEMO_library.txt"), library);
  EXPECT_EQ(Text(Box<QLineEdit>("txtCurrentIconEntry")), "LIB_EMBERS");
  EXPECT_EQ(Text(Box<QPlainTextEdit>("txtCurrentGLEntry")), "");

  Box<QCheckBox>("chkEditGL")->setChecked(true);
  Box<QPlainTextEdit>("txtCurrentGLEntry")->setPlainText(QStringLiteral("Embers\nkept warm"));
  Click("cmdSaveChanges");
  EXPECT_EQ(Dir.Read("game/DEMO_library.txt"),
            library + "[LIB_EMBERS]\r\nEmbers\r\nkept warm\r\n[END]\r\n\r\n");
  EXPECT_EQ(Ui->Messages.size(), 1u);
  EXPECT_EQ(Window->focusWidget(), List());
}

TEST_F(GreatLibraryTest, TemplatesSaveAndLoadThroughTheTemplatesFolder) {
  OpenOnLore();
  Box<QCheckBox>("chkEditGL")->setChecked(true);
  TypeTemplate(QStringLiteral("[.Name]\nline two\n"));
  Ui->FileChoices.push_back(QPathOf("templates/mine.glt"));
  Click("cmdSaveTemplate");
  EXPECT_EQ(Read("templates/mine.glt"), "[.Name]\r\nline two\r\n");
  ASSERT_EQ(Ui->Dialogs.size(), 1u);
  const FileDialogRequest& request = Ui->Dialogs[0].Request;
  EXPECT_TRUE(Ui->Dialogs[0].Save);
  EXPECT_EQ(QDir(request.InitialFolder), QDir(QPathOf("templates")));
  EXPECT_EQ(request.FileName, QString());
  EXPECT_EQ(request.DefaultExtension, QStringLiteral(".glt"));
  EXPECT_EQ(request.Filter,
            QStringLiteral("Great Library templates (*.glt)|*.glt|All files (*.*)|*.*"));

  // Loading gives the text back without the line break at its very end.
  TypeTemplate(QString());
  Ui->FileChoices.push_back(QPathOf("templates/mine.glt"));
  Click("cmdLoadTemplate");
  EXPECT_EQ(Text(Box<QPlainTextEdit>("txtGLTemplate")), "[.Name]\nline two");
  EXPECT_FALSE(Ui->Dialogs[1].Save);
  Select({"LORE_FIRE"});
  EXPECT_EQ(Text(Box<QPlainTextEdit>("txtPreviewGLEntry")), "Fire Keeping\nline two");

  // A cancelled dialog and a file that is not there leave the template as it was.
  Ui->FileChoices.push_back(QString());
  Click("cmdLoadTemplate");
  Ui->FileChoices.push_back(QPathOf("templates/none.glt"));
  Click("cmdLoadTemplate");
  ASSERT_EQ(Ui->Messages.size(), 1u);
  EXPECT_EQ(Ui->Messages[0].Text, QStringLiteral("File not found"));
  EXPECT_EQ(Ui->Messages[0].Icon, MsgIcon::Exclamation);
  EXPECT_EQ(Text(Box<QPlainTextEdit>("txtGLTemplate")), "[.Name]\nline two");
}

// Watches for the Great Library window to be shown, notes what it shows and closes it.
class ModalWatcher : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show &&
        watched->objectName() == QStringLiteral("frmGreatLibrary")) {
      auto* window = static_cast<QWidget*>(watched);
      Modal = window->isModal();
      const auto* files = window->findChild<QComboBox*>(QStringLiteral("cmbFile"));
      File = files == nullptr ? QString() : files->currentText();
      QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
    }
    return false;
  }
  bool Modal = false;
  QString File;
};

TEST_F(GreatLibraryTest, ToolsMenuOpensTheWindowModally) {
  Open("projects/demo.vep");
  ModalWatcher watcher;
  qApp->installEventFilter(&watcher);
  Main->MenuItem(QStringLiteral("mnuToolsGL"))->trigger();
  qApp->removeEventFilter(&watcher);
  EXPECT_TRUE(watcher.Modal);
  EXPECT_EQ(watcher.File, QStringLiteral("DEMO_lore.txt"));
  EXPECT_TRUE(Ui->Messages.empty());
}

// Takes the tide lore's icon entry and article out of a copy of the sample, so that a
// generation must make both anew (at the ends of their files).
const std::string kTidesIcon =
    "ICON_LORE_TIDES {\r\n LIBRARY LIB_LORE_TIDES\r\n PICTURE LORE_TIDES.png\r\n}\r\n\r\n";
std::string Cut(std::string text, const std::string& from, const std::string& upTo) {
  const auto at = text.find(from);
  const auto end = text.find(upTo, at);
  EXPECT_NE(end, std::string::npos) << from;
  return text.erase(at, end + upTo.size() - at);
}
void CutTides(SampleFolder& copy) {
  copy.Write("game/DEMO_glicons.txt",
             Cut(copy.Read("game/DEMO_glicons.txt"), kTidesIcon, kTidesIcon));
  copy.Write("game/DEMO_library.txt",
             Cut(copy.Read("game/DEMO_library.txt"), "[LIB_LORE_TIDES]", "[END]\r\n\r\n"));
}

// The same choices through the window and through varned-cli give the same bytes in every
// file; the articles, icons and display names hold what the sample's own template makes.
TEST_F(GreatLibraryTest, GenerateThroughTheWindowWritesWhatTheCommandLineWrites) {
  const auto original = Dir.Snapshot();
  {
    SampleFolder cliCopy;
    CutTides(cliCopy);
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunCommandLine({"generate", "projects/demo.vep", "lore.str", "--template-file",
                              "templates/lore.glt", "--entries", "LORE_WEAVING,LORE_TIDES"},
                             out, err),
              0)
        << err.str();
    EXPECT_EQ(out.str(), "2 entries processed\n");
    CommandLineResult = cliCopy.Snapshot();
  }
  SetHost(Main.get());  // the command line's session had its own

  CutTides(Dir);
  // Every file imported first, as the command line does: the articles name the troops
  // that each lore leads to.
  Open("projects/demo.vep");
  Main->DisplayProjectWindow();
  auto* files = Child<ListView>(Main->ProjectWindow(), "lstFiles");
  files->selectAll();
  Child<QPushButton>(Main->ProjectWindow(), "cmdImport")->click();
  OpenOnLore();
  Ui->FileChoices.push_back(QPathOf("templates/lore.glt"));
  Click("cmdLoadTemplate");
  Select({"LORE_WEAVING", "LORE_TIDES"});
  Click("optGenerateOn1");
  Click("cmdGenerateField");
  Window->close();
  Ui->Answers.push_back(MsgAnswer::Yes);  // "Export all files now?"
  ASSERT_TRUE(Main->CloseProject());

  const auto written = Dir.Snapshot();
  EXPECT_EQ(written, CommandLineResult);
  // The sample's articles are what its template makes: the tide lore's comes back at the
  // end of the file, its icon entry at the end of the icon file; the rest is as it was.
  const std::string tides =
      original.at("game/DEMO_library.txt")
          .substr(original.at("game/DEMO_library.txt").find("[LIB_LORE_TIDES]"));
  EXPECT_EQ(written.at("game/DEMO_library.txt"),
            Cut(original.at("game/DEMO_library.txt"), "[LIB_LORE_TIDES]", "[END]\r\n\r\n") +
                tides.substr(0, tides.find("[END]\r\n\r\n") + 9));
  EXPECT_EQ(written.at("game/DEMO_glicons.txt"),
            Cut(original.at("game/DEMO_glicons.txt"), kTidesIcon, kTidesIcon) + kTidesIcon);
  EXPECT_EQ(written.at("game/DEMO_gl_str.txt"), original.at("game/DEMO_gl_str.txt"));
  EXPECT_EQ(written.at("game/DEMO_lore.txt"), original.at("game/DEMO_lore.txt"));
}

// From a fresh start, with only the shown file imported by the window's own button, the
// preview and the articles read the other files as the command line does: the weaving lore
// is affected by the scouts the units file trains with it, and names what it builds on by
// display name. Reading them changes and writes nothing of their own.
TEST_F(GreatLibraryTest, FromAFreshStartTheWindowWritesWhatTheCommandLineWrites) {
  {
    SampleFolder cliCopy;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunCommandLine({"generate", "projects/demo.vep", "lore.str", "--template-file",
                              "templates/lore.glt"},
                             out, err),
              0)
        << err.str();
    CommandLineResult = cliCopy.Snapshot();
  }
  SetHost(Main.get());  // the command line's session had its own

  Open("projects/demo.vep");
  Main->DisplayProjectWindow();
  ASSERT_FALSE(FileOf("units.str").Imported);
  OpenOnLore();
  EXPECT_TRUE(FileOf("units.str").Imported);
  EXPECT_FALSE(FileOf("units.str").Changed);
  // The project window's state column heard of it.
  EXPECT_EQ(ItemOf(*Child<ListView>(Main->ProjectWindow(), "lstFiles"), "units.str")->text(2),
            QStringLiteral("Imported"));
  Ui->FileChoices.push_back(QPathOf("templates/lore.glt"));
  Click("cmdLoadTemplate");
  Select({"LORE_FIRE"});
  std::string preview = Text(Box<QPlainTextEdit>("txtPreviewGLEntry"));
  EXPECT_NE(preview.find("Affects: Reed Weaving. Pole Craft. Scout."), std::string::npos)
      << preview;
  Select({"LORE_WEAVING"});
  preview = Text(Box<QPlainTextEdit>("txtPreviewGLEntry"));
  EXPECT_NE(preview.find("Builds on: Fire Keeping.\nAffects: Silt Farming. Slinger."),
            std::string::npos)
      << preview;
  EXPECT_EQ(preview, Text(Box<QPlainTextEdit>("txtCurrentGLEntry")));
  Click("cmdGenerateField");
  Window->close();
  EXPECT_TRUE(Ui->Messages.empty()) << Ui->MessageTexts().join(u'|').toStdString();
  Ui->Answers.push_back(MsgAnswer::Yes);  // "Export all files now?"
  ASSERT_TRUE(Main->CloseProject());
  EXPECT_EQ(Dir.Snapshot(), CommandLineResult);
}

}  // namespace
}  // namespace varn::test
