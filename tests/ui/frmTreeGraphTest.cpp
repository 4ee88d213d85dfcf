// The tree graph over the sample's lore, driven as a modder drives it: FIRE, then WEAVING and
// POLING (each needing FIRE), SILTING (needing WEAVING), TIDES (needing SILTING and POLING).
#include <QAccessible>
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTest>
#include <QWheelEvent>

#include "document/ChangeFieldValues.h"
#include "document/DocumentManager.h"
#include "document/FileDocument.h"
#include "document/InsertEntries.h"
#include "document/RemoveEntries.h"
#include "entries/Entries.h"
#include "entries/Entry.h"
#include "project/File.h"
#include "structure/Structure.h"
#include "treegraph/frmTreeGraph.h"
#include "ui/EditorTestKit.h"
#include "widgets/TextCodec.h"

namespace varn::test {
namespace {

class TreeGraphTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    Open("projects/demo.vep");
    // The graph takes the file of the editor in front, so lore's editor is opened before the menu
    // item runs.
    Lore = OpenEditor("lore.str");
    Main->MenuItem(QStringLiteral("mnuViewTreeGraph"))->trigger();
    Graph = Main->findChild<frmTreeGraph*>();
    ASSERT_NE(Graph, nullptr);
    // Zoom, wheel and mouse tests act on this view and its viewport.
    View = Child<QGraphicsView>(Graph, "grfTree");
  }

  // Gives the first node whose name matches. When none match, the expectation fails and 0 is
  // returned so the caller can go on.
  std::size_t NodeNamed(const std::string& name) const {
    const auto found = Graph->Layout().Search(name);
    EXPECT_FALSE(found.empty()) << name;
    return found.empty() ? 0 : found.front();
  }

  std::vector<std::string> Names(const std::vector<std::size_t>& nodes) const {
    std::vector<std::string> names;
    for (std::size_t v : nodes) names.push_back(Graph->Layout().Nodes()[v].Name);
    return names;
  }

  // An empty Selected() means no node is selected, which gives "".
  std::string SelectedName() const {
    const auto selected = Graph->Selected();
    return selected ? Graph->Layout().Nodes()[*selected].Name : "";
  }

  // "A | B C": the layers as drawn, names left to right.
  std::string Layers() const {
    std::string text;
    for (const auto& layer : Graph->Layout().Layers()) {
      // Worked trace: for layers {FIRE} and {WEAVING, POLING}, the first name gets no space. " |"
      // opens the second layer, and each later name adds a leading space, giving "LORE_FIRE |
      // LORE_WEAVING LORE_POLING".
      if (!text.empty()) text += " |";
      for (std::size_t v : layer)
        text += (text.empty() ? "" : " ") + Graph->Layout().Nodes()[v].Name;
    }
    return text;
  }

  QString Status() const { return Child<QLabel>(Graph, "lblStatus")->text(); }

  void Search(const char* text) {
    auto* box = Child<QLineEdit>(Graph, "txtSearch");
    // Clearing and then typing key by key gives the graph typed input, as a user's search would.
    box->clear();
    QTest::keyClicks(box, QString::fromLatin1(text));
  }

  QPoint CentreOf(const std::string& name) const {
    // NodeViewRect is in viewport coordinates, so its centre serves directly as a mouse position
    // on View->viewport().
    return Graph->NodeViewRect(NodeNamed(name)).center();
  }

  // m11 is the view's horizontal scale factor; the zoom tests read the zoom from it.
  double Scale() const { return View->transform().m11(); }

  frmEditingEntriesAndFields* Lore = nullptr;
  frmTreeGraph* Graph = nullptr;
  QGraphicsView* View = nullptr;
};

TEST_F(TreeGraphTest, ShowsTheActiveEditorsFileInLayers) {
  EXPECT_EQ(&Graph->File(), &FileOf("lore.str"));
  // Each entry sits one layer below its deepest prerequisite. TIDES needs SILTING (layer 2) and
  // POLING (layer 1), so TIDES lands in layer 3.
  EXPECT_EQ(Layers(), "LORE_FIRE | LORE_WEAVING LORE_POLING | LORE_SILTING | LORE_TIDES");
  // The 5 links are WEAVING and POLING to FIRE, SILTING to WEAVING, and TIDES to SILTING and
  // POLING.
  EXPECT_EQ(Status(), QStringLiteral("5 entries, 5 links, 4 layers"));
  EXPECT_EQ(Graph->windowTitle(), QStringLiteral("Tree graph - DEMO_lore.txt"));
  for (const char* name : {"grfTree", "txtSearch", "cmdZoomIn", "cmdZoomOut", "cmdFit",
                           "cmdExportPng", "cmdExportSvg", "lblStatus"}) {
    EXPECT_FALSE(Child<QWidget>(Graph, name)->accessibleName().isEmpty()) << name;
  }
  // Asked again with the graph in front, the same window comes forward.
  Main->MenuItem(QStringLiteral("mnuViewTreeGraph"))->trigger();
  // A second trigger brings the existing window forward and makes no new one.
  EXPECT_EQ(Main->findChildren<frmTreeGraph*>().size(), 1);
}

// The status line's counts and search results reach a screen reader as they are shown.
TEST_F(TreeGraphTest, TheStatusLineIsSpokenAsShown) {
  auto* status = Child<QLabel>(Graph, "lblStatus");
  // The text is asked of the accessibility layer each time, so the test checks what a screen
  // reader gets, not the label itself.
  const auto spoken = [status] {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(status);
    return accessible == nullptr ? QString() : accessible->text(QAccessible::Name);
  };
  EXPECT_EQ(spoken(), QStringLiteral("5 entries, 5 links, 4 layers"));
  // "ing" has matches and "ash" has none, so both the found and the not-found status lines are
  // checked.
  for (const char* text : {"ing", "ash"}) {
    Search(text);
    EXPECT_EQ(spoken(), Status()) << text;
  }
}

TEST_F(TreeGraphTest, AFileWithoutPrerequisitesIsRefused) {
  // units.str's editor is now in front. The menu refuses that file with a message, and the one
  // graph stays on lore.
  OpenEditor("units.str");
  Main->MenuItem(QStringLiteral("mnuViewTreeGraph"))->trigger();
  EXPECT_TRUE(Ui->Showed(QStringLiteral("Bring the editing window of such a file")));
  const auto graphs = Main->findChildren<frmTreeGraph*>();
  ASSERT_EQ(graphs.size(), 1);
  EXPECT_EQ(&graphs.front()->File(), &FileOf("lore.str"));
}

TEST_F(TreeGraphTest, SearchSelectsCentresAndHighlightsThePrerequisiteChain) {
  // Resetting and then scaling 3 times makes the tree larger than the viewport, so the match has
  // to be scrolled to.
  View->resetTransform();
  View->scale(3, 3);  // so that the match must be scrolled to
  Search("tides");
  EXPECT_EQ(SelectedName(), "LORE_TIDES");
  // The chain is every prerequisite reached from TIDES. SILTING and POLING are direct, WEAVING
  // comes through SILTING, and FIRE through both. That makes four, matching "4 in all" below.
  EXPECT_EQ(Names(Graph->Chain()),
            (std::vector<std::string>{"LORE_FIRE", "LORE_WEAVING", "LORE_POLING", "LORE_SILTING"}));
  EXPECT_TRUE(View->viewport()->rect().contains(CentreOf("LORE_TIDES")));
  // Layers count from 0, with FIRE in layer 0.
  EXPECT_EQ(Status(),
            QStringLiteral("LORE_TIDES: layer 3; needs 2 directly, 4 in all; needed by 0"));

  // Enter goes through the names holding the text, in file order.
  Search("ing");
  EXPECT_EQ(SelectedName(), "LORE_WEAVING");
  // Enter moves the selection to the next name holding "ing".
  QTest::keyClick(Child<QLineEdit>(Graph, "txtSearch"), Qt::Key_Return);
  EXPECT_EQ(SelectedName(), "LORE_POLING");
  EXPECT_EQ(Names(Graph->Chain()), std::vector<std::string>{"LORE_FIRE"});
  QTest::keyClick(Child<QLineEdit>(Graph, "txtSearch"), Qt::Key_Return);
  EXPECT_EQ(SelectedName(), "LORE_SILTING");

  Search("ash");
  // A search with no match leaves nothing selected.
  EXPECT_EQ(SelectedName(), "");
  EXPECT_EQ(Status(), QStringLiteral("No entry name holds \"ash\""));
}

TEST_F(TreeGraphTest, ClickSelectsAndDoubleClickOpensTheEntryInItsEditor) {
  // Making LORE_FIRE current first lets the double-click below show that the editor's entry
  // changed.
  ClickEntry(Lore, "LORE_FIRE");
  Main->ShowChild(Graph);
  QTest::mouseClick(View->viewport(), Qt::LeftButton, Qt::NoModifier, CentreOf("LORE_WEAVING"));
  EXPECT_EQ(SelectedName(), "LORE_WEAVING");
  EXPECT_EQ(Names(Graph->Chain()), std::vector<std::string>{"LORE_FIRE"});
  // (2, 2) lies off every box, so this click clears the selection.
  QTest::mouseClick(View->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  EXPECT_EQ(SelectedName(), "");

  QTest::mouseDClick(View->viewport(), Qt::LeftButton, Qt::NoModifier, CentreOf("LORE_SILTING"));
  ASSERT_TRUE(Lore->CurrentEntry());
  EXPECT_EQ(Lore->CurrentEntry()->Name.str(), "LORE_SILTING");
  // The double-click reuses lore's open editor rather than opening another.
  EXPECT_EQ(Main->EditingFormByFile(&FileOf("lore.str"))->Widget(), Lore);
}

TEST_F(TreeGraphTest, FollowsLinksAndEntriesMadeThroughTheDocument) {
  // TIDES is selected before the changes, so the test can see that the selection survives them.
  Search("LORE_TIDES");
  FileDocument& document = Main->Document(FileOf("lore.str"));
  const auto poling = EntryNamed("lore.str", "LORE_POLING");
  const auto silting = EntryNamed("lore.str", "LORE_SILTING");
  EntryFieldValues values = FieldValues(*poling);
  // POLING's values are copied and gain one more prerequisite, SILTING, through the structure's
  // PreqField.
  values.push_back({FileOf("lore.str").Structure()->PreqField().get(), "", FieldValue(silting)});
  DocumentManager& documents = Main->Documents();
  // The changes go through DocumentManager, the same route as the user's edits, and the graph
  // follows them from the document.
  documents.Push(std::make_unique<ChangeFieldValues>(document, poling, values,
                                                     QStringLiteral("edit of LORE_POLING")));
  documents.Push(std::make_unique<InsertEntries>(
      document, std::vector<PlacedEntry>{{FileOf("lore.str").NewDefault("LORE_ASH"), 99}},
      QStringLiteral("new entry")));
  // Processing events lets the graph rebuild before the layout is read.
  QCoreApplication::processEvents();

  // POLING now needs SILTING (layer 2), so POLING moves to layer 3 and TIDES to layer 4. ASH,
  // placed at 99 past the five entries, has no prerequisites and joins layer 0.
  EXPECT_EQ(Layers(),
            "LORE_FIRE LORE_ASH | LORE_WEAVING | LORE_SILTING | LORE_POLING | LORE_TIDES");
  // The entry selected before stays selected, with its longer chain.
  EXPECT_EQ(SelectedName(), "LORE_TIDES");
  // The chain is now FIRE, WEAVING, SILTING and POLING: still four.
  EXPECT_EQ(Graph->Chain().size(), 4u);

  documents.Push(std::make_unique<RemoveEntries>(
      document, std::vector<std::size_t>{FileOf("lore.str").Entries().PositionOf(silting.get())},
      QStringLiteral("removal of LORE_SILTING")));
  QCoreApplication::processEvents();
  // With SILTING gone, POLING's link points at no entry, and POLING returns to layer 1. TIDES then
  // rises to layer 2.
  EXPECT_EQ(Layers(), "LORE_FIRE LORE_ASH | LORE_WEAVING LORE_POLING | LORE_TIDES");
  EXPECT_TRUE(Status().contains(QStringLiteral("needs LORE_SILTING, which is no entry")));
}

TEST_F(TreeGraphTest, ZoomsWithButtonsKeysAndTheControlWheel) {
  View->resetTransform();
  View->setFocus();
  Child<QPushButton>(Graph, "cmdZoomIn")->click();
  // One step in takes the scale from 1.0 to 1.25, and Ctrl+Minus brings it back.
  EXPECT_DOUBLE_EQ(Scale(), 1.25);
  QTest::keyClick(View, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(Scale(), 1.0);

  const auto wheel = [this](Qt::KeyboardModifiers modifiers) {
    const QPointF at = View->viewport()->rect().center();
    // An angle delta of (0, 120) is one wheel notch up, sent straight to the viewport at its
    // centre.
    QWheelEvent event(at, View->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(View->viewport(), &event);
  };
  wheel(Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(Scale(), 1.25);
  wheel(Qt::NoModifier);  // scrolls, does not zoom
  EXPECT_DOUBLE_EQ(Scale(), 1.25);

  // Fit shows a small tree at its own size, never larger.
  Child<QPushButton>(Graph, "cmdFit")->click();
  // Fit may shrink the view but never enlarges it past 1.0.
  EXPECT_LE(Scale(), 1.0);
  EXPECT_TRUE(View->viewport()->rect().contains(CentreOf("LORE_TIDES")));
}

TEST_F(TreeGraphTest, ExportsPngAndSvgPictures) {
  Ui->FileChoices.push_back(QPathOf("lore.png"));
  Child<QPushButton>(Graph, "cmdExportPng")->click();
  QImage png;
  ASSERT_TRUE(png.load(QPathOf("lore.png")));
  // Two boxes of 80 pixels or more side by side; four layers with 44 pixels between them.
  EXPECT_GE(png.width(), 2 * 80 + 24);
  // The lower bounds work out to 184 pixels wide and 212 high.
  EXPECT_GE(png.height(), 4 * 20 + 3 * 44);
  // The first layer's box, LORE_FIRE alone, stands at the top in the middle.
  EXPECT_NE(png.pixel(png.width() / 2, 12 + 3), qRgb(255, 255, 255));
  EXPECT_EQ(png.pixel(2, 2), qRgb(255, 255, 255));
  EXPECT_TRUE(Status().startsWith(QStringLiteral("Wrote ")));
  // The suggested file name is the data file's base name followed by -tree.
  EXPECT_EQ(Ui->Dialogs.back().Request.FileName, QStringLiteral("DEMO_lore-tree.png"));

  Ui->FileChoices.push_back(QPathOf("lore.svg"));
  Child<QPushButton>(Graph, "cmdExportSvg")->click();
  QSvgRenderer svg(QPathOf("lore.svg"));
  EXPECT_TRUE(svg.isValid());
  const std::string text = Read("lore.svg");
  for (const char* name :
       {"LORE_FIRE", "LORE_WEAVING", "LORE_POLING", "LORE_SILTING", "LORE_TIDES"})
    EXPECT_NE(text.find(name), std::string::npos) << name;

  // Cancelled, nothing is written; a folder that is not there is said plainly.
  Ui->FileChoices.push_back(QString());
  Child<QPushButton>(Graph, "cmdExportPng")->click();
  Ui->FileChoices.push_back(QPathOf("gone/lore.svg"));
  Child<QPushButton>(Graph, "cmdExportSvg")->click();
  EXPECT_TRUE(Ui->Showed(QStringLiteral("Could not write ")));
  EXPECT_FALSE(Exists("gone/lore.svg"));
}

}  // namespace
}  // namespace varn::test
