/*
 * Builds and finds the data files of a project. Add makes a File, gives it its structure source
 * and its data source, and files it under SKey. Item maps a copy's key back to its file's key, and
 * ItemByDataSource searches the files in project order by the name of their main data file.
 */
#include "project/Files.h"

#include <cctype>

#include "textio/FileAccess.h"
#include "textio/FileReference.h"

namespace varn {

std::shared_ptr<File> Files::Add(const FileReference& dataSource, const std::string& dataDelimiter,
                                 const std::string& dataCommentChar,
                                 const FileReference& structureSource, bool editable,
                                 int duplicates, const std::string& sKey) {
  auto file = std::make_shared<File>();
  file->Key = sKey;
  // Sets DummyFile when the structure folder is named "null".
  file->SetStructureSource(structureSource);
  file->SetDataSource(dataSource, dataDelimiter, dataCommentChar);
  file->Editable = editable;
  file->Duplicates = duplicates;
  AddItem(file, sKey);
  return file;
}

const std::shared_ptr<File>& Files::Item(const std::string& key) const {
  // A file's key followed by the number of one of its copies finds the file.
  if (!key.empty() && std::isdigit(static_cast<unsigned char>(key.back())) != 0) {
    // Only the last digit is dropped: "units.str12" looks up "units.str1".
    return KeyedCollection<File>::Item(key.substr(0, key.size() - 1));
  }
  return KeyedCollection<File>::Item(key);
}

std::shared_ptr<File> Files::ItemByDataSource(const std::string& dataSourceFileName) const {
  // A linear search; the first match in project order wins.
  for (const auto& file : *this) {
    if (file->DataSource().FileName() == dataSourceFileName) return file;
  }
  return nullptr;
}

}  // namespace varn
