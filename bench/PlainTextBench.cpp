// The plain-text editing window opening a large plain-text file: the import of the file
// and the window's load, through the main window as a user's double-click does it, until
// its text box has been painted once. Reports wall and process cpu time. Runs off screen:
//   QT_QPA_PLATFORM=offscreen varn_bench_ui [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "DataGenerator.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "shell/frmMain.h"
#include "textio/FileReference.h"
#include "windows/StandardWindows.h"

namespace varn::bench {
namespace {

// Notes the first paint of the text box, or of a widget inside it (its viewport).
class FirstPaint : public QObject {
 public:
  bool Seen = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      for (QObject* at = watched; at != nullptr && !Seen; at = at->parent()) {
        Seen = at->objectName() == QLatin1String("txtFile");
      }
    }
    return false;
  }
};

void BM_PlainTextWindowOpens(benchmark::State& state) {
  const auto bytes = static_cast<std::size_t>(state.range(0)) * 1024 * 1024;
  const std::string folder =
      (std::filesystem::temp_directory_path() / "varn-bench-plain").string() + "/";
  std::filesystem::remove_all(folder);
  GenerateProject(folder, ProjectSizes{1, 0, 1, bytes});
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  for (auto _ : state) {
    state.PauseTiming();
    auto main = std::make_unique<frmMain>();
    InstallStandardWindows(main->Factories());
    if (!main->Start()) {
      state.SkipWithError("the generated settings file did not load");
      break;
    }
    main->show();
    FileReference project;
    project.Setup(folder, "bench.vep");
    if (!main->OpenProject(&project) || main->Project() == nullptr) {
      state.SkipWithError("the generated project did not open");
      break;
    }
    File& readme = *main->Project()->Files().Item("readme.str");
    QApplication::processEvents();
    state.ResumeTiming();

    FirstPaint painted;
    qApp->installEventFilter(&painted);
    main->DisplayEditingWindow(&readme, "");
    QElapsedTimer waited;
    waited.start();
    while (!painted.Seen && waited.elapsed() < 60000) {
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    qApp->removeEventFilter(&painted);
    if (!painted.Seen) {
      state.SkipWithError("the text box was not painted within a minute");
      break;
    }

    state.PauseTiming();
    main.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_PlainTextWindowOpens)
    ->Arg(4)
    ->Arg(40)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
}  // namespace varn::bench

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
