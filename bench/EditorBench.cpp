// The entry editor on large files, with off-screen widgets: opening it on a file of many
// entries, showing another entry of a structure with many fields, and the tree graph of a
// file of many entries.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTreeWidgetItem>
#include <QUndoStack>
#include <filesystem>
#include <fstream>
#include <memory>

#include "DataGenerator.h"
#include "document/DocumentManager.h"
#include "document/FileDocument.h"
#include "editor/frmEditingEntriesAndFields.h"
#include "entries/Entry.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "shell/EditingForms.h"
#include "shell/frmMain.h"
#include "tablewin/TableModel.h"
#include "tablewin/frmTable.h"
#include "textio/FileReference.h"
#include "treegraph/frmTreeGraph.h"
#include "widgets/ListView.h"
#include "widgets/UserInterface.h"
#include "windows/StandardWindows.h"

namespace varn::bench {
namespace {

// Answers every dialog with No or nothing: a benchmark has no user.
class SilentUserInterface : public UserInterface {
 public:
  MsgAnswer MessageBox(const QString&, MsgButtons, MsgIcon) override { return MsgAnswer::No; }
  QString InputBox(const QString&, const QString&, const QString&, const QStringList&) override {
    return {};
  }
  QString OpenFileDialog(const FileDialogRequest&) override { return {}; }
  QString SaveFileDialog(const FileDialogRequest&) override { return {}; }
  int RunModal(QDialog&) override { return 0; }  // rejected, as a closed dialog is
  void SetBusy(bool) override {}
};

void Write(const std::string& name, const std::string& content) {
  std::ofstream(name, std::ios::binary) << content;
}

// A main window started on a settings file in Folder, with the project of ProjectName open
// and the file of FileKey imported.
struct Session {
  std::string folder;
  std::unique_ptr<frmMain> main;
  File* file = nullptr;

  Session(const std::string& name, const std::string& fileKey,
          const std::function<std::string(const std::string&)>& generate) {
    folder = (std::filesystem::temp_directory_path() / ("varnui-bench-" + name)).string() + "/";
    std::filesystem::create_directories(folder);
    const std::string project = generate(folder);
    // The big generated project brings its own settings file; the small ones need one.
    if (!std::filesystem::exists(folder + "VarnEd.ini"))
      Write(folder + "VarnEd.ini", "0.1\r\nLanguage\tEnglish\r\nVarnPath\t" + folder +
                                       "\r\nProjectPath\t" + folder + "\r\nStructurePath\t" +
                                       folder + "\r\nTempPath\t" + folder + "\r\nDefaultProject\t" +
                                       project + "\r\n");
    main = std::make_unique<frmMain>(std::make_unique<SilentUserInterface>());
    InstallStandardWindows(main->Factories());
    if (!main->Start(folder, "VarnEd.ini")) throw std::runtime_error("settings not read");
    main->resize(1400, 900);
    main->show();
    FileReference reference;
    reference.Setup(folder, project);
    if (!main->OpenProject(&reference)) throw std::runtime_error("project not opened");
    file = main->Project()->Files().Item(fileKey).get();
    file->Import(main->Project());
  }
  ~Session() {
    main.reset();
    std::filesystem::remove_all(folder);
  }

  frmEditingEntriesAndFields* Open() {
    main->DisplayEditingWindow(file, "");
    return dynamic_cast<frmEditingEntriesAndFields*>(main->EditingFormByFile(file));
  }
};

void BM_OpenEditorOn20000Entries(benchmark::State& state) {
  Session session("open", "tree.str", [](const std::string& folder) {
    GenerateProject(folder, ProjectSizes{20000, 0});
    return std::string("bench.vep");
  });
  for (auto _ : state) {
    frmEditingEntriesAndFields* editor = session.Open();
    benchmark::DoNotOptimize(editor);
    state.PauseTiming();
    session.main->CloseAllWindows();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenEditorOn20000Entries)->Unit(benchmark::kMillisecond)->Iterations(5);

// The tree graph of 20,000 research entries: laying them out and building the scene, then
// painting the whole graph fitted into the window (every box and arrow at once).
void BM_TreeGraphOn20000Entries(benchmark::State& state) {
  Session session("graph", "tree.str", [](const std::string& folder) {
    GenerateProject(folder, ProjectSizes{20000, 0});
    return std::string("bench.vep");
  });
  for (auto _ : state) {
    frmTreeGraph graph(*session.main, *session.file);
    benchmark::DoNotOptimize(graph.Layout().Nodes().data());
  }
}
BENCHMARK(BM_TreeGraphOn20000Entries)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PaintWholeTreeGraphOf20000Entries(benchmark::State& state) {
  Session session("graphpaint", "tree.str", [](const std::string& folder) {
    GenerateProject(folder, ProjectSizes{20000, 0});
    return std::string("bench.vep");
  });
  frmTreeGraph graph(*session.main, *session.file);
  graph.resize(1200, 800);
  graph.show();
  graph.Fit();
  auto* view = graph.findChild<QGraphicsView*>(QStringLiteral("grfTree"));
  for (auto _ : state) benchmark::DoNotOptimize(view->viewport()->grab());
}
BENCHMARK(BM_PaintWholeTreeGraphOf20000Entries)->Unit(benchmark::kMillisecond)->Iterations(5);

// A mass modify of every one of 20,000 research entries while their editor is open, as
// the window makes it: one step recorded from the core's change (the entries' values before
// and after, the file put back and the step pushed, which the editor hears of), then the
// step undone and made again.
void BM_MassModifyStepOn20000Entries(benchmark::State& state) {
  Session session("massmodify", "tree.str", [](const std::string& folder) {
    GenerateProject(folder, ProjectSizes{20000, 0});
    return std::string("bench.vep");
  });
  session.Open();
  DocumentManager& documents = session.main->Documents();
  FileDocument& document = documents.Document(*session.file);
  double cost = 1;
  for (auto _ : state) {
    cost += 1;
    documents.RunOperation(document, QStringLiteral("mass modify"), {session.file}, [&] {
      for (const auto& entry : session.file->Entries())
        entry->FieldInstances().Item("COST")->SetValue(cost);
    });
    document.UndoStack()->undo();
    document.UndoStack()->redo();
  }
}
BENCHMARK(BM_MassModifyStepOn20000Entries)->Unit(benchmark::kMillisecond)->Iterations(5);

// The project file Name.vep over Name.str and Name.txt in Folder (editable), beside a small
// icon file it writes too; returns the project file's name.
std::string WriteOneFileProject(const std::string& folder, const std::string& name) {
  Write(folder + "icons.str", "0.1\r\n1\r\n0\t0\t0\t1\r\nKEY\t1\t1\t0\t1\t0\tx\tKey\r\n");
  Write(folder + "icons.txt", "ICON_A {\r\n KEY GL_A\r\n}\r\n\r\n");
  Write(folder + name + ".vep",
        "0.1\r\nB_\r\nBench\r\n%059\r\n%032%009\r\ngamefile.txt\r\n" + folder + "\r\nnews.txt\r\n" +
            folder + "\r\nlib.txt\r\n" + folder + "\r\n" + folder + "\r\n" + name + ".str\r\n" +
            folder + "\r\n" + name + ".txt\r\nTrue\r\n0\r\n" + folder + "\r\nicons.str\r\n" +
            folder + "\r\nicons.txt\r\nFalse\r\n0\r\n@\r\n");
  return name + ".vep";
}

// A structure of Fields fields of every family: compulsory and optional words, repeating
// words and references to entries of the same file; Entries entries holding most of them.
std::string GenerateManyFields(const std::string& folder, int fields, int entries) {
  std::string structure = "0.1\r\n1\r\n0\t0\t0\t0\r\n";
  std::string body;
  for (int i = 0; i < fields; ++i) {
    const std::string key = "F" + std::to_string(i);
    switch (i % 4) {
      case 0:
        structure += key + "\t1\t1\t0\t1\t0\t1\tA compulsory word\r\n";
        body += " " + key + " " + std::to_string(i) + "\r\n";
        break;
      case 1:
        structure += key + "\t0\t0\t0\t1\t0\t2\tAn optional word\r\n";
        body += " " + key + " x\r\n";
        break;
      case 2:
        structure += key + "\t0\t0\t1\t1\t0\t3\tA repeating word\r\n";
        body += " " + key + " a\r\n " + key + " b\r\n";
        break;
      default:
        structure += key + "\t0\t0\t0\t1\tmany.str\tE0\tAn entry of this file\r\n";
        body += " " + key + " E1\r\n";
    }
  }
  Write(folder + "many.str", structure + "@\r\n");
  std::string data;
  for (int e = 0; e < entries; ++e) data += "E" + std::to_string(e) + " {\r\n" + body + "}\r\n\r\n";
  Write(folder + "many.txt", data);
  return WriteOneFileProject(folder, "many");
}

// A project of one wide file (20,000 entries of 50 fields, see WriteWideFile) beside a small
// icon file.
std::string GenerateWide(const std::string& folder) {
  WriteWideFile(folder, 20000);
  return WriteOneFileProject(folder, "wide");
}

// The table window of the wide file made and painted once, as View > Table opens it.
void BM_OpenTableOn20000Entries(benchmark::State& state) {
  Session session("table", "wide.str", GenerateWide);
  for (auto _ : state) {
    frmTable table(*session.main, *session.file);
    table.resize(1000, 620);
    table.show();
    const QPixmap shown = table.grab();
    benchmark::DoNotOptimize(shown.width());
  }
  state.counters["rows"] = static_cast<double>(session.file->Entries().Count());
}
BENCHMARK(BM_OpenTableOn20000Entries)->Unit(benchmark::kMillisecond)->Iterations(5);

// One value typed into 5,000 selected cells of a number column (Ctrl+Enter): worked out,
// recorded as one undo step and shown. Each round is undone, untimed.
void BM_TableSetOneValueIn5000Cells(benchmark::State& state) {
  Session session("tableset", "wide.str", GenerateWide);
  frmTable table(*session.main, *session.file);
  table.resize(1000, 620);
  table.show();
  QAbstractItemModel* shown = table.View()->model();
  table.View()->setCurrentIndex(shown->index(0, 1));
  table.View()->selectionModel()->select(QItemSelection(shown->index(0, 1), shown->index(4999, 1)),
                                         QItemSelectionModel::Select);
  QUndoStack* stack = session.main->Document(*session.file).UndoStack();
  int steps = 0;
  for (auto _ : state) {
    const int before = stack->index();
    if (!table.SetSelected(QStringLiteral("777"))) state.SkipWithError("not set");
    steps = stack->index() - before;
    QApplication::processEvents();
    if (steps != 1) {
      state.SkipWithError(table.Status().toStdString().c_str());
      break;
    }
    state.PauseTiming();
    stack->undo();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["steps"] = steps;
}
BENCHMARK(BM_TableSetOneValueIn5000Cells)->Unit(benchmark::kMillisecond)->Iterations(5);

// The rows sorted by a number column and that order applied to the file (one step that moves
// nearly every entry), with the file's entry editor open. Each round is undone, untimed.
void BM_TableApplyOrderOf20000Entries(benchmark::State& state) {
  Session session("tableorder", "wide.str", GenerateWide);
  session.Open();
  frmTable table(*session.main, *session.file);
  table.resize(1000, 620);
  table.show();
  QUndoStack* stack = session.main->Document(*session.file).UndoStack();
  for (auto _ : state) {
    table.View()->sortByColumn(1, Qt::DescendingOrder);
    if (!table.ApplyOrder()) state.SkipWithError("not applied");
    QApplication::processEvents();
    state.PauseTiming();
    stack->undo();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TableApplyOrderOf20000Entries)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ShowAnotherEntryOf200Fields(benchmark::State& state) {
  Session session("fields", "many.str",
                  [](const std::string& folder) { return GenerateManyFields(folder, 200, 50); });
  frmEditingEntriesAndFields* editor = session.Open();
  auto* list = editor->findChild<ListView*>(QStringLiteral("lstEntries"));
  list->setCurrentItem(list->ItemAt(0));  // the controls are made at the first showing
  int next = 1;
  for (auto _ : state) {
    // As a click on another item: the entry left is saved, the next one shown.
    list->setCurrentItem(list->ItemAt(next));
    next = (next + 1) % list->ItemCount();
  }
  state.counters["controls"] = static_cast<double>(editor->FieldControls().size());
}
BENCHMARK(BM_ShowAnotherEntryOf200Fields)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varn::bench

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
