#include "FuzzKit.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "project/File.h"
#include "project/Files.h"
#include "project/Settings.h"
#include "textio/FileReference.h"
#include "textio/Host.h"
#include "textio/VarnError.h"

namespace varn::fuzz {

class FuzzKit::QuietHost : public SettingsHost {
 public:
  MsgAnswer Message(const std::string&, MsgButtons buttons, MsgIcon) override {
    return buttons == MsgButtons::OK ? MsgAnswer::OK : MsgAnswer::No;
  }
  std::string ChooseFileToOpen(const std::string&, const std::string&,
                               const std::string&) override {
    return {};
  }
};

namespace {

// Where the sample copy lives: a folder in memory when the system offers one (every input
// is written, read and written again there, and a disk would make that the slowest part),
// unless TMPDIR names another place.
std::filesystem::path WorkFolder() {
  std::error_code error;
  if (std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", error) &&
      ::access("/dev/shm", W_OK) == 0) {
    return "/dev/shm";
  }
  return std::filesystem::temp_directory_path();
}

}  // namespace

FuzzKit& FuzzKit::Get() {
  static FuzzKit kit;
  return kit;
}

// The host lives as long as the process: readers may reach it until the very end.
FuzzKit::FuzzKit() : host_(*new QuietHost()) {
  sample_ = VARN_SAMPLE;
  folder_ =
      (WorkFolder() / ("varn-fuzz-" + std::to_string(static_cast<long>(getpid())))).string() + "/";
  std::filesystem::remove_all(folder_);
  std::filesystem::copy(sample_, folder_, std::filesystem::copy_options::recursive);
  SetHost(&host_);
  // The sample's settings name folders relative to the sample itself. (So the fuzzer
  // must be given absolute paths.)
  std::filesystem::current_path(folder_);
  if (ReadSettings(host_, host_.Values, folder_, "VarnEd.ini") != SettingsResult::Loaded) {
    std::fprintf(stderr, "the sample's settings did not load\n");
    std::abort();
  }
}

FuzzKit::~FuzzKit() {
  demo_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void FuzzKit::Write(const std::string& name, const std::uint8_t* data, std::size_t size) const {
  std::ofstream out(folder_ + name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void FuzzKit::Write(const std::string& name, const std::string& bytes) const {
  Write(name, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string FuzzKit::Read(const std::string& name) const {
  std::ifstream in(folder_ + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void FuzzKit::Restore(const std::string& name) const {
  // Copied through streams, which carry on when a signal interrupts a read or write:
  // libFuzzer's timers now and then interrupt a whole-file copy, which then fails.
  std::ifstream in(sample_ + "/" + name, std::ios::binary);
  std::ofstream out(folder_ + name, std::ios::binary | std::ios::trunc);
  out << in.rdbuf();
}

std::shared_ptr<VarnProject> FuzzKit::Load(const std::string& name) {
  auto project = std::shared_ptr<VarnProject>(new VarnProject(), [](VarnProject* p) {
    p->Destroy();
    delete p;
  });
  FileReference reference;
  reference.Setup(folder_ + "projects/", name);
  try {
    if (project->LoadFromFile(reference, "//", "\t")) return nullptr;
  } catch (const VarnError&) {
    return nullptr;
  }
  return project;
}

VarnProject& FuzzKit::Demo() {
  if (!demo_) {
    demo_ = Load("demo.vep");
    if (!demo_) {
      std::fprintf(stderr, "the sample's project did not load\n");
      std::abort();
    }
    // The backups are tested on their own; kept here, they would cost most of each input.
    demo_->KeepBackups = false;
  }
  return *demo_;
}

void FuzzKit::RoundTrip(const std::string& key, const std::string& dataFile) {
  VarnProject& project = Demo();
  const std::string strings = "game/DEMO_gl_str.txt";
  Restore(strings);
  File& file = *project.Files().Item(key);
  file.Editable = true;
  // The project is kept from one input to the next: only this input's import counts.
  file.Imported = false;
  try {
    file.Import(&project);
  } catch (const VarnError&) {
    return;
  }
  if (!file.Imported) return;
  try {
    file.Export(&project);
  } catch (const VarnError&) {
    return;
  }
  const std::string first = Read(dataFile);
  const std::string firstStrings = Read(strings);
  file.Imported = false;
  file.Import(&project);
  if (!file.Imported) RoundTripFailed("the exported file does not import", first, first);
  file.Export(&project);
  const std::string second = Read(dataFile);
  if (second != first) RoundTripFailed(dataFile.c_str(), first, second);
  const std::string secondStrings = Read(strings);
  if (secondStrings != firstStrings) RoundTripFailed(strings.c_str(), firstStrings, secondStrings);
}

void RoundTripFailed(const char* what, const std::string& first, const std::string& second) {
  std::fprintf(stderr, "%s: the second export differs from the first (%zu and %zu bytes)\n", what,
               first.size(), second.size());
  std::size_t at = 0;
  while (at < first.size() && at < second.size() && first[at] == second[at]) ++at;
  std::fprintf(stderr, "first difference at byte %zu\n", at);
  std::abort();
}

}  // namespace varn::fuzz

// The sample is copied and its project loaded before the first input, so that this slow
// start does not count against the time limit of one input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  varn::fuzz::FuzzKit::Get().Demo();
  return 0;
}
