#pragma once

#include <memory>
#include <string>
#include <vector>

#include "project/File.h"
#include "project/Files.h"
#include "project/ImportEvent.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"
#include "textio/FileReference.h"

namespace varn::test {

// A temporary folder holding structure files and data files, the host pointing its
// structure folder there, and the files of a project under test.
class FileKit {
 public:
  ScriptedHost Host;
  TempDir Dir;
  varn::Files Files;
  std::vector<ImportEvent> Events;
  ImportEventCollector Collector{[this](const ImportEvent& e) { Events.push_back(e); }};

  FileKit() { Host.Values.StructurePath = Dir.Path(); }

  // A file whose structure file Key holds StructureText and whose data file DataName holds
  // DataText (when given); the structure is loaded and the kit listens to the file.
  std::shared_ptr<File> Add(const std::string& key, const std::string& structureText,
                            const std::string& dataName, const std::string* dataText,
                            bool editable = true, int duplicates = 0) {
    Dir.Write(key, structureText);
    if (dataText != nullptr) Dir.Write(dataName, *dataText);
    FileReference data, structure;
    data.Setup(Dir.Path(), dataName);
    structure.Setup(Dir.Path(), key);
    auto file = Files.Add(data, " \t", ";", structure, editable, duplicates, key);
    file->LoadStructure();
    file->SetListener(&Collector);
    return file;
  }

  std::shared_ptr<File> Add(const std::string& structureText, const std::string& dataText) {
    return Add("data.str", structureText, "data.txt", &dataText);
  }

  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& e : Events) texts.push_back(ImportWarningText(e));
    return texts;
  }
};

}  // namespace varn::test
