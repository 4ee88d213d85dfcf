// The per-file document: each change gives back what it replaced, applying that again
// restores the file, and the change is signalled once with what changed.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <string>
#include <vector>

#include "entries/Entry.h"
#include "project/File.h"
#include "project/FileTestKit.h"
#include "structure/Structure.h"
#include "structure/StructureTestKit.h"
#include "support/ExpectError.h"
#include "textio/VarnError.h"
#include "widgets/FileDocument.h"

namespace varn::test {
namespace {

// HP holds one value; TAG may repeat.
const std::string kStructure = Tabbed("0.1~1~0~0~0~0~HP|0|0|0|1|0|10|h~TAG|0|0|1|1|0|t|t~@");

class FileDocumentTest : public testing::Test {
 protected:
  void SetUp() override {
    file = kit.Add(kStructure, "A { HP 1 TAG x TAG y } B { HP 2 } C { }");
    file->Import(nullptr);
    ASSERT_TRUE(file->Imported);
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : file->Entries()) names.push_back(entry->Name);
    return names;
  }
  static std::vector<std::string> Values(const Entry& entry) {
    std::vector<std::string> values;
    for (const auto& value : entry.FieldInstances()) {
      values.push_back(value->Field()->Name + "=" + value->ValueAsString());
    }
    return values;
  }
  Entry& EntryAt(std::size_t position) const { return *file->Entries().Item(position); }

  FileKit kit;
  std::shared_ptr<File> file;
};

TEST_F(FileDocumentTest, FieldValuesAreReplacedAndTheBeforeRestoresThem) {
  FileDocument document(*file);
  QSignalSpy changed(&document, &FileDocument::FieldValuesChanged);
  Entry& a = EntryAt(1);
  EntryFieldValues after = FileDocument::FieldValues(a);
  after.erase(after.begin() + 1);  // TAG x goes
  after[0].Value = std::string("7");

  const EntryFieldValues before = document.SetFieldValues(a, after);
  EXPECT_EQ(Values(a), (std::vector<std::string>{"HP=7", "TAG=y"}));
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].value<Entry*>(), &a);

  document.SetFieldValues(a, before);
  EXPECT_EQ(Values(a), (std::vector<std::string>{"HP=1", "TAG=x", "TAG=y"}));
  EXPECT_EQ(a.FieldInstances().KeyAt(1), "HP");
}

TEST_F(FileDocumentTest, FieldValuesWithAKeyTwiceChangeNothing) {
  FileDocument document(*file);
  QSignalSpy changed(&document, &FileDocument::FieldValuesChanged);
  Entry& a = EntryAt(1);
  EntryFieldValues after = FileDocument::FieldValues(a);
  after.push_back(after[0]);  // HP again, under the same key
  ExpectVarnError(ErrorNumber::DuplicateKey, [&] { document.SetFieldValues(a, after); });
  EXPECT_EQ(Values(a), (std::vector<std::string>{"HP=1", "TAG=x", "TAG=y"}));
  EXPECT_EQ(changed.count(), 0);
}

TEST_F(FileDocumentTest, AChangeToManyEntriesSignalsTheChangedOnesAndCanBeReversed) {
  FileDocument document(*file);
  QSignalSpy changed(&document, &FileDocument::FieldValuesChanged);
  // A changes its value, B keeps it (set to what it was), C gains one.
  const EntriesValuesChange changes = document.ChangeEntriesValues([&] {
    EntryAt(1).FieldInstances().Item(1)->SetValue(std::string("5"));
    EntryAt(2).FieldInstances().Item(1)->SetValue(std::string("2"));
    EntryAt(3)
        .FieldInstances()
        .Add(file->Structure()->Fields().Item("HP").get(), "HP")
        ->SetValue(3.0);
  });
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].Entry.get(), &EntryAt(1));
  EXPECT_EQ(changes[1].Entry.get(), &EntryAt(3));
  EXPECT_TRUE(changes[1].Before.empty());
  ASSERT_EQ(changed.count(), 2);
  EXPECT_EQ(changed[1][0].value<Entry*>(), &EntryAt(3));
  EXPECT_TRUE(file->Changed);

  document.ApplyEntriesValues(changes, false);
  EXPECT_EQ(Values(EntryAt(1)), (std::vector<std::string>{"HP=1", "TAG=x", "TAG=y"}));
  EXPECT_TRUE(Values(EntryAt(3)).empty());
  document.ApplyEntriesValues(changes, true);
  EXPECT_EQ(Values(EntryAt(1)), (std::vector<std::string>{"HP=5", "TAG=x", "TAG=y"}));
  EXPECT_EQ(Values(EntryAt(3)), (std::vector<std::string>{"HP=3"}));
}

TEST_F(FileDocumentTest, AChangeThatFailsHalfWayStillSignalsWhatItChanged) {
  FileDocument document(*file);
  QSignalSpy changed(&document, &FileDocument::FieldValuesChanged);
  const auto failing = [&] {
    EntryAt(2).FieldInstances().Item(1)->SetValue(std::string("9"));
    throw VarnError(ErrorNumber::InvalidModification, "test", "Invalid Modification");
  };
  ExpectVarnError(ErrorNumber::InvalidModification, [&] { document.ChangeEntriesValues(failing); });
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].value<Entry*>(), &EntryAt(2));
  EXPECT_EQ(Values(EntryAt(2)), (std::vector<std::string>{"HP=9"}));
}

TEST_F(FileDocumentTest, AChangeThatChangesNothingLeavesTheFileUnchanged) {
  FileDocument document(*file);
  QSignalSpy changed(&document, &FileDocument::FieldValuesChanged);
  EXPECT_TRUE(document.ChangeEntriesValues([] {}).empty());
  EXPECT_EQ(changed.count(), 0);
  EXPECT_FALSE(file->Changed);
}

TEST_F(FileDocumentTest, NamesAreReplacedAndTheBeforeRestoresThem) {
  FileDocument document(*file);
  QSignalSpy changed(&document, &FileDocument::NamesChanged);
  Entry& b = EntryAt(2);
  const EntryNames before = document.SetNames(b, {"Bee", "The Bee", "Buzz"});
  EXPECT_EQ(FileDocument::Names(b), (EntryNames{"Bee", "The Bee", "Buzz"}));
  EXPECT_EQ(before.Name, "B");
  EXPECT_EQ(changed.count(), 1);
  document.SetNames(b, before);
  EXPECT_EQ(FileDocument::Names(b), before);
}

TEST_F(FileDocumentTest, AddedRemovedAndMovedEntriesAreSignalledAndReversible) {
  FileDocument document(*file);
  QSignalSpy added(&document, &FileDocument::EntryAdded);
  QSignalSpy removed(&document, &FileDocument::EntryRemoved);
  QSignalSpy moved(&document, &FileDocument::EntryMoved);

  const auto d = document.AddEntry("D", 2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "D", "B", "C"}));
  EXPECT_EQ(Values(*d), (std::vector<std::string>{}));
  ASSERT_EQ(added.count(), 1);
  EXPECT_EQ(added[0][1].value<std::size_t>(), 2u);
  document.AddEntry("E", 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "D", "B", "C", "E"}));

  // Moving forward, backward and to the end; each reversed by the swapped positions.
  struct Move {
    std::size_t from, to;
    std::vector<std::string> names;
  };
  for (const Move& m :
       {Move{1, 3, {"D", "B", "A", "C", "E"}}, Move{4, 2, {"A", "C", "D", "B", "E"}},
        Move{1, 5, {"D", "B", "C", "E", "A"}}}) {
    const std::vector<std::string> start = Names();
    document.MoveEntry(m.from, m.to);
    EXPECT_EQ(Names(), m.names) << m.from << " to " << m.to;
    document.MoveEntry(m.to, m.from);
    EXPECT_EQ(Names(), start);
  }
  EXPECT_EQ(moved.count(), 6);

  const auto b = document.RemoveEntry(3);
  EXPECT_EQ(b->Name, "B");
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "D", "C", "E"}));
  ASSERT_EQ(removed.count(), 1);
  EXPECT_EQ(removed[0][0].value<Entry*>(), b.get());
  document.InsertEntry(b, 3);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "D", "B", "C", "E"}));
  // The entry is back under its own key.
  EXPECT_EQ(file->Entries().Item("B"), b);
}

TEST_F(FileDocumentTest, PositionsOutsideTheFileChangeNothing) {
  FileDocument document(*file);
  QSignalSpy moved(&document, &FileDocument::EntryMoved);
  for (const auto& [from, to] : {std::pair<std::size_t, std::size_t>{0, 1}, {1, 4}, {4, 1}}) {
    ExpectVarnError(ErrorNumber::MissingKey, [&] { document.MoveEntry(from, to); });
  }
  ExpectVarnError(ErrorNumber::MissingKey, [&] { document.RemoveEntry(4); });
  ExpectVarnError(ErrorNumber::MissingKey, [&] { document.AddEntry("X", 9); });
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(moved.count(), 0);
}

TEST(FileDocumentTextTest, TextAndReimportAreSignalled) {
  FileKit kit;
  auto file = kit.Add(Tabbed("0.1~0~"), "first\r\nsecond");
  file->Import(nullptr);
  FileDocument document(*file);
  QSignalSpy text(&document, &FileDocument::TextChanged);
  QSignalSpy reimported(&document, &FileDocument::Reimported);

  EXPECT_EQ(document.SetText("changed"), "first\r\nsecond");
  EXPECT_EQ(file->FileAsString, "changed");
  EXPECT_EQ(text.count(), 1);

  document.Reimport(nullptr);
  EXPECT_EQ(file->FileAsString, "first\r\nsecond");
  EXPECT_EQ(reimported.count(), 1);
}

}  // namespace
}  // namespace varn::test
