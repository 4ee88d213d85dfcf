#pragma once

#include <stdexcept>
#include <string>

namespace varn {

// Error numbers raised by the editor. The first group is the documented table every
// window reports; the second group is this program's own (collections, file system,
// conversions, guards against runaway nesting).
namespace ErrorNumber {
inline constexpr int WriteOnce = 1024;
inline constexpr int BadFileAccessSetup = 1025;
inline constexpr int ReadBeforeOpen = 1026;
inline constexpr int OpenBeforeSetup = 1027;
inline constexpr int ProjectLoadedTwice = 1028;
inline constexpr int NotImportedYet = 1031;       // an editing window updated before its import
inline constexpr int InvalidArgumentType = 1032;  // a field whose kind of value is not 0, 1 or 2
inline constexpr int NoEntryNorStructure = 1034;  // the field panel was given neither
inline constexpr int MultipleWithoutArg = 1035;
inline constexpr int InvalidFormat = 1040;
inline constexpr int ImportAfterProperties = 1041;
inline constexpr int ExportBeforeImport = 1042;
inline constexpr int UnknownConsequenceTag = 1043;
inline constexpr int ExportUneditable = 1044;
inline constexpr int InvalidSortingMethod = 1045;  // mass modify: a sorting method outside 0..2
inline constexpr int InvalidModification = 1046;   // mass modify: a modification outside 0..3
inline constexpr int NoGLIconFile = 1053;
inline constexpr int NoGLIconFileProvided = 1054;
inline constexpr int NotLinkedToIcon = 1055;
inline constexpr int StringsFileMismatch = 1057;
inline constexpr int InvalidReadFormat = 1060;
inline constexpr int InvalidWriteFormat = 1061;
inline constexpr int FileNotFound = 1069;
inline constexpr int NotABracket = 65534;

// This program's own numbers.
inline constexpr int WrongVersion =
    1070;  // a versioned file read mid-session has a bad version word
inline constexpr int FileSystem =
    1071;  // the operating system refused a read, write, copy or listing
inline constexpr int NotANumber = 1072;     // a word that must be a whole number is not one
inline constexpr int TooDeep = 1073;        // nesting beyond what the editor follows
inline constexpr int NoProject = 1074;      // an operation needs the open project and there is none
inline constexpr int NoHost = 1075;         // the program set no host before the core needed one
inline constexpr int NotExported = 1076;    // files of an export were not written (listed)
inline constexpr int InvalidChoice = 1077;  // a choice that the operation's window does not offer
inline constexpr int LineTooLong = 1078;    // a line of a text file longer than a reader takes
inline constexpr int DuplicateKey = 1090;   // keyed collection: key already present
inline constexpr int MissingKey = 1091;     // keyed collection: no such key or position
}  // namespace ErrorNumber

// The one exception type of the editor: a number, the source that raised it and a
// description meant for the user.
class VarnError : public std::runtime_error {
 public:
  VarnError(int number, std::string source, std::string description)
      : std::runtime_error(description),
        number_(number),
        source_(std::move(source)),
        description_(std::move(description)) {}

  int Number() const { return number_; }
  const std::string& Source() const { return source_; }
  const std::string& Description() const { return description_; }

 private:
  int number_;
  std::string source_;
  std::string description_;
};

}  // namespace varn
