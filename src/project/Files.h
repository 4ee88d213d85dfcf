#pragma once

#include <memory>
#include <string>

#include "project/File.h"
#include "textio/KeyedCollection.h"

namespace varn {

class FileReference;

// The data files of a project, in project order, keyed by structure file name.
class Files : public KeyedCollection<File> {
 public:
  std::shared_ptr<File> Add(const FileReference& dataSource, const std::string& dataDelimiter,
                            const std::string& dataCommentChar,
                            const FileReference& structureSource, bool editable, int duplicates,
                            const std::string& sKey);

  using KeyedCollection<File>::Item;
  // A key ending in a digit drops that one digit first, so "units.str3" finds "units.str".
  const std::shared_ptr<File>& Item(const std::string& key) const;

  // The first file whose main data file is named exactly DataSourceFileName, or null.
  std::shared_ptr<File> ItemByDataSource(const std::string& dataSourceFileName) const;
};

}  // namespace varn
