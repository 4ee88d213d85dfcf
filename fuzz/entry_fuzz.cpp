// Entry text read straight through an entry of the troops' structure (with its nested
// entry), then written and read again: the second reading must give the same text.
#include "FuzzKit.h"
#include "entries/Entry.h"
#include "project/File.h"
#include "project/Files.h"
#include "structure/Structure.h"
#include "textio/FileAccess.h"
#include "textio/VarnError.h"

namespace {

// Writes the entry with the same comment and delimiter setup the fuzzer reads with, and returns
// the text written.
std::string WrittenAgain(varn::fuzz::FuzzKit& kit, varn::Entry& entry) {
  varn::FileAccess out;
  out.Setup(";", " \t", 0);
  out.SetFileByName("entry_out.txt", kit.Folder());
  out.OpenFileForOutput();
  entry.WriteToFile(out, "");
  out.CloseFile();
  return kit.Read("entry_out.txt");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& kit = varn::fuzz::FuzzKit::Get();
  const auto& structure = kit.Demo().Files().Item("units.str")->Structure();
  kit.Write("entry.txt", data, size);
  varn::FileAccess in;
  in.Setup(";", " \t", 0);
  in.SetFileByName("entry.txt", kit.Folder());
  auto entry = std::make_shared<varn::Entry>();
  entry->SetStructure(structure);
  entry->Name = "FUZZ";
  std::string first;
  try {
    in.OpenFileForInput();
    // A true result is taken as a reading that gave no entry. The run ends without writing, just
    // as a true result on the second reading counts as a failed round trip.
    if (entry->ReadFromFile(in)) {
      // Destroy runs before every return, whichever way the reading ended.
      entry->Destroy();
      return 0;
    }
    first = WrittenAgain(kit, *entry);
  } catch (const varn::VarnError&) {
    entry->Destroy();
    return 0;
  }
  entry->Destroy();
  in.CloseFile();
  // The second reading starts at the first brace of the written text, so anything the writer put
  // before it is not read again.
  kit.Write("entry.txt", first.substr(first.find('{')));
  auto again = std::make_shared<varn::Entry>();
  again->SetStructure(structure);
  again->Name = "FUZZ";
  in.OpenFileForInput();
  if (again->ReadFromFile(in)) varn::fuzz::RoundTripFailed("entry text", first, "");
  const std::string second = WrittenAgain(kit, *again);
  again->Destroy();
  if (second != first) varn::fuzz::RoundTripFailed("entry text", first, second);
  return 0;
}
