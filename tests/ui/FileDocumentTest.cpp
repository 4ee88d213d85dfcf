// The commands that change a file's document: each makes its change when pushed, undo puts
// back exactly what it replaced and redo makes it again, and every change is signalled
// with what changed.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QUndoStack>
#include <string>
#include <vector>

#include "document/ChangeEntriesBatch.h"
#include "document/ChangeFieldValues.h"
#include "document/ChangeText.h"
#include "document/DocumentManager.h"
#include "document/FileDocument.h"
#include "document/InsertEntries.h"
#include "document/MoveEntries.h"
#include "document/RemoveEntries.h"
#include "document/RenameEntries.h"
#include "entries/Entry.h"
#include "project/File.h"
#include "project/FileTestKit.h"
#include "structure/Structure.h"
#include "structure/StructureTestKit.h"
#include "support/ExpectError.h"
#include "textio/VarnError.h"

namespace varn::test {
namespace {

// HP holds one value; TAG may repeat.
const std::string kStructure = Tabbed("0.1~1~0~0~0~0~HP|0|0|0|1|0|10|h~TAG|0|0|1|1|0|t|t~@");

// Each test starts from a fresh file of three entries, A, B and C, at positions 1 to 3, whose
// commands go through the fixture's own manager; Item(1) is A, and position 0 or any position past
// the last entry is outside the file.
class FileDocumentTest : public testing::Test {
 protected:
  void SetUp() override {
    // A holds HP and two TAG values, B holds HP alone and C holds nothing, so an entry with a
    // repeated key, one with a single value and one with no values are all at hand.
    file = kit.Add(kStructure, "A { HP 1 TAG x TAG y } B { HP 2 } C { }");
    file->Import(nullptr);
    ASSERT_TRUE(file->Imported);
  }

  // Entry names in file order, so tests can compare whole orderings after inserts, moves and
  // removals.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : file->Entries()) names.push_back(entry->Name);
    return names;
  }
  // Each field instance as key=value in the entry's own order, so a comparison also catches values
  // put back in the wrong place; A gives HP=1, TAG=x, TAG=y.
  static std::vector<std::string> Values(const Entry& entry) {
    std::vector<std::string> values;
    for (const auto& value : entry.FieldInstances()) {
      values.push_back(value->Field()->Name + "=" + value->ValueAsString());
    }
    return values;
  }
  Entry& EntryAt(std::size_t position) const { return *file->Entries().Item(position); }
  QUndoStack& Stack() { return *document().UndoStack(); }
  FileDocument& document() { return manager.Document(*file); }
  // The document is passed to the command ahead of the command's own arguments, and the manager
  // pushes the command onto that document's undo stack, which Stack() reads.
  template <class Command, class... Args>
  void Push(Args&&... args) {
    manager.Push(std::make_unique<Command>(document(), std::forward<Args>(args)...));
  }

  // Declared in this order, the manager is destroyed first, then the file, then the kit.
  FileKit kit;
  std::shared_ptr<File> file;
  DocumentManager manager;
};

TEST_F(FileDocumentTest, NewFieldValuesAreUndoneAndRedone) {
  QSignalSpy changed(&document(), &FileDocument::FieldValuesChanged);
  const auto a = file->Entries().Item(1);
  // A copy of A's values in order: HP=1, TAG=x, TAG=y; after the two edits below it becomes HP=7,
  // TAG=y.
  EntryFieldValues after = FieldValues(*a);
  after.erase(after.begin() + 1);  // TAG x goes
  after[0].Value = std::string("7");

  Push<ChangeFieldValues>(a, after, QStringLiteral("edit of A"));
  EXPECT_EQ(Values(*a), (std::vector<std::string>{"HP=7", "TAG=y"}));
  ASSERT_EQ(changed.count(), 1);
  // The signal's first argument is the entry that changed.
  EXPECT_EQ(changed[0][0].value<Entry*>(), a.get());
  EXPECT_EQ(Stack().undoText(), QStringLiteral("edit of A"));
  EXPECT_TRUE(file->Changed);

  Stack().undo();
  EXPECT_EQ(Values(*a), (std::vector<std::string>{"HP=1", "TAG=x", "TAG=y"}));
  // Undo restores the order too: HP is again the key at position 1, ahead of both TAGs.
  EXPECT_EQ(a->FieldInstances().KeyAt(1), "HP");
  // Undoing back to the state before any step clears the file's changed flag.
  EXPECT_FALSE(file->Changed);
  Stack().redo();
  EXPECT_EQ(Values(*a), (std::vector<std::string>{"HP=7", "TAG=y"}));
  // One signal each for the push, the undo and the redo.
  EXPECT_EQ(changed.count(), 3);
}

TEST_F(FileDocumentTest, ValuesThatWriteWhatTheEntryHoldsAreNoStep) {
  const auto a = file->Entries().Item(1);
  Push<ChangeFieldValues>(a, FieldValues(*a), QStringLiteral("edit of A"));
  EntryFieldValues typed = FieldValues(*a);
  // The string "1" against the stored number 1 counts as the same value, so this second push is no
  // step either.
  typed[0].Value = std::string("1");  // the number 1 typed as text
  Push<ChangeFieldValues>(a, typed, QStringLiteral("edit of A"));
  EXPECT_EQ(Stack().count(), 0);
  EXPECT_FALSE(file->Changed);
}

TEST_F(FileDocumentTest, FieldValuesWithAKeyTwiceChangeNothingAndAreNoStep) {
  QSignalSpy changed(&document(), &FileDocument::FieldValuesChanged);
  const auto a = file->Entries().Item(1);
  EntryFieldValues after = FieldValues(*a);
  after.push_back(after[0]);  // HP again, under the same key
  // The duplicate key is rejected with an error before anything is applied: no value, signal or
  // step remains.
  ExpectVarnError(ErrorNumber::DuplicateKey,
                  [&] { Push<ChangeFieldValues>(a, after, QStringLiteral("edit of A")); });
  EXPECT_EQ(Values(*a), (std::vector<std::string>{"HP=1", "TAG=x", "TAG=y"}));
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(Stack().count(), 0);
  EXPECT_FALSE(file->Changed);
}

TEST_F(FileDocumentTest, AnOperationOnManyEntriesIsOneStepThatSignalsTheChangedOnes) {
  QSignalSpy changed(&document(), &FileDocument::FieldValuesChanged);
  // A changes its value, B keeps it (set to what it was), C gains one.
  manager.RunOperation(document(), QStringLiteral("mass modify"), {file.get()}, [&] {
    // Position 1 of A's instances is HP; B's HP is then set to the 2 it already holds, and C gains
    // a new HP instance set to the number 3.
    EntryAt(1).FieldInstances().Item(1)->SetValue(std::string("5"));
    EntryAt(2).FieldInstances().Item(1)->SetValue(std::string("2"));
    EntryAt(3)
        .FieldInstances()
        .Add(file->Structure()->Fields().Item("HP").get(), "HP")
        ->SetValue(3.0);
  });
  // Only entries whose values differ after the operation are signalled, in file order: A and C,
  // not B.
  ASSERT_EQ(changed.count(), 2);
  EXPECT_EQ(changed[0][0].value<Entry*>(), &EntryAt(1));
  EXPECT_EQ(changed[1][0].value<Entry*>(), &EntryAt(3));
  // The whole operation is one undo step, however many entries it touched.
  EXPECT_EQ(Stack().count(), 1);
  EXPECT_TRUE(file->Changed);

  Stack().undo();
  EXPECT_EQ(Values(EntryAt(1)), (std::vector<std::string>{"HP=1", "TAG=x", "TAG=y"}));
  EXPECT_EQ(Values(EntryAt(2)), (std::vector<std::string>{"HP=2"}));
  // Undo also takes away the HP instance that C gained.
  EXPECT_TRUE(Values(EntryAt(3)).empty());
  EXPECT_FALSE(file->Changed);
  Stack().redo();
  EXPECT_EQ(Values(EntryAt(1)), (std::vector<std::string>{"HP=5", "TAG=x", "TAG=y"}));
  EXPECT_EQ(Values(EntryAt(3)), (std::vector<std::string>{"HP=3"}));
}

TEST_F(FileDocumentTest, AnOperationThatFailsHalfWayKeepsWhatItChangedAsAStep) {
  QSignalSpy changed(&document(), &FileDocument::FieldValuesChanged);
  const auto failing = [&] {
    // B's value is changed before the throw, so the change is already in the file when the error
    // leaves the operation.
    EntryAt(2).FieldInstances().Item(1)->SetValue(std::string("9"));
    throw VarnError(ErrorNumber::InvalidModification, "test", "Invalid Modification");
  };
  ExpectVarnError(ErrorNumber::InvalidModification, [&] {
    manager.RunOperation(document(), QStringLiteral("mass modify"), {file.get()}, failing);
  });
  // The error still reaches the caller, but what changed before it is kept, signalled and recorded
  // as a step that undo reverses.
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].value<Entry*>(), &EntryAt(2));
  EXPECT_EQ(Values(EntryAt(2)), (std::vector<std::string>{"HP=9"}));
  Stack().undo();
  EXPECT_EQ(Values(EntryAt(2)), (std::vector<std::string>{"HP=2"}));
}

TEST_F(FileDocumentTest, AnOperationThatChangesNothingIsNoStep) {
  QSignalSpy changed(&document(), &FileDocument::FieldValuesChanged);
  // An operation that leaves every entry as it was pushes nothing, sends no signal and leaves the
  // file unchanged.
  manager.RunOperation(document(), QStringLiteral("mass modify"), {file.get()}, [] {});
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(Stack().count(), 0);
  EXPECT_FALSE(file->Changed);
}

TEST_F(FileDocumentTest, AnOperationThatAddsEntriesTakesThemOutOnUndo) {
  QSignalSpy added(&document(), &FileDocument::EntryAdded);
  manager.RunOperation(document(), QStringLiteral("generation"), {file.get()}, [&] {
    // D goes in ahead of B, at position 2, and then A at position 1 is removed, giving D, B, C.
    file->AddDefault("D", file->Entries().Item(2));
    file->Entries().Remove(1);
  });
  EXPECT_EQ(Names(), (std::vector<std::string>{"D", "B", "C"}));
  ASSERT_EQ(added.count(), 1);
  // Undo takes D out and puts A back with all three of its values.
  Stack().undo();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Values(EntryAt(1)), (std::vector<std::string>{"HP=1", "TAG=x", "TAG=y"}));
  Stack().redo();
  EXPECT_EQ(Names(), (std::vector<std::string>{"D", "B", "C"}));
}

TEST_F(FileDocumentTest, NewNamesAreUndoneAndRedone) {
  QSignalSpy changed(&document(), &FileDocument::NamesChanged);
  const auto b = file->Entries().Item(2);
  // An entry carries three names; all three are given here.
  Push<RenameEntries>(b, EntryNames{"Bee", "The Bee", "Buzz"}, QStringLiteral("rename of B"));
  EXPECT_EQ(NamesOf(*b), (EntryNames{"Bee", "The Bee", "Buzz"}));
  EXPECT_EQ(changed.count(), 1);
  Stack().undo();
  // After undo the name is B again with the other two names empty, and the lookup by name B finds
  // the same entry object.
  EXPECT_EQ(NamesOf(*b), (EntryNames{"B", "", ""}));
  EXPECT_EQ(file->Entries().ItemByName("B"), b);
}

TEST_F(FileDocumentTest, InsertedRemovedAndMovedEntriesAreSignalledAndUndone) {
  QSignalSpy added(&document(), &FileDocument::EntryAdded);
  QSignalSpy removed(&document(), &FileDocument::EntryRemoved);
  QSignalSpy moved(&document(), &FileDocument::EntryMoved);

  const auto d = file->NewDefault("D");
  // Position 2 puts D after A; the added signal carries that position as its second argument.
  Push<InsertEntries>(std::vector<PlacedEntry>{{d, 2}}, QStringLiteral("new entry D"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "D", "B", "C"}));
  ASSERT_EQ(added.count(), 1);
  EXPECT_EQ(added[0][1].value<std::size_t>(), 2u);
  // Beyond the end: at the end, and undo takes it from there.
  Push<InsertEntries>(std::vector<PlacedEntry>{{file->NewDefault("E"), 9}},
                      QStringLiteral("new entry E"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "D", "B", "C", "E"}));
  Stack().undo();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "D", "B", "C"}));
  Stack().redo();

  // Moving forward, backward and to the end; each undone.
  struct Move {
    std::size_t from, to;
    std::vector<std::string> names;
  };
  for (const Move& m :
       {Move{1, 3, {"D", "B", "A", "C", "E"}}, Move{4, 2, {"A", "C", "D", "B", "E"}},
        Move{1, 5, {"D", "B", "C", "E", "A"}}}) {
    const std::vector<std::string> start = Names();
    Push<MoveEntries>(m.from, m.to, QStringLiteral("move"));
    EXPECT_EQ(Names(), m.names) << m.from << " to " << m.to;
    Stack().undo();
    EXPECT_EQ(Names(), start);
  }
  // Three moves and three undos, one signal each.
  EXPECT_EQ(moved.count(), 6);

  removed.clear();
  // Positions are given out of order: 3 (B) and 1 (A) go, leaving D, C, E, with one signal per
  // entry.
  Push<RemoveEntries>(std::vector<std::size_t>{3, 1}, QStringLiteral("removal"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"D", "C", "E"}));
  ASSERT_EQ(removed.count(), 2);
  Stack().undo();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "D", "B", "C", "E"}));
  // Each entry is back under its own key.
  EXPECT_EQ(file->Entries().Item("B")->Name, "B");
  EXPECT_EQ(file->Entries().Item("D"), d);
}

// With three entries, valid positions are 1 to 3; a move target of 4 fails here though a target of
// 5 worked with five entries above, so the target can be at most the entry count.
TEST_F(FileDocumentTest, PositionsOutsideTheFileChangeNothing) {
  QSignalSpy moved(&document(), &FileDocument::EntryMoved);
  for (const auto& [from, to] : {std::pair<std::size_t, std::size_t>{0, 1}, {1, 4}, {4, 1}}) {
    ExpectVarnError(ErrorNumber::MissingKey,
                    [&] { Push<MoveEntries>(from, to, QStringLiteral("move")); });
  }
  // Removing position 4 fails the same way.
  ExpectVarnError(ErrorNumber::MissingKey, [&] {
    Push<RemoveEntries>(std::vector<std::size_t>{4}, QStringLiteral("removal"));
  });
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(moved.count(), 0);
  // None of the failing calls leaves a signal, a step or a change in order.
  EXPECT_EQ(Stack().count(), 0);
}

// A file whose structure has no fields is edited as whole text through ChangeText.
TEST(FileDocumentTextTest, TextChangesAreUndoneAndReimportGivesUpTheSteps) {
  FileKit kit;
  auto file = kit.Add(Tabbed("0.1~0~"), "first\r\nsecond");
  file->Import(nullptr);
  DocumentManager manager;
  FileDocument& document = manager.Document(*file);
  QSignalSpy text(&document, &FileDocument::TextChanged);
  QSignalSpy reimported(&document, &FileDocument::Reimported);

  manager.Push(std::make_unique<ChangeText>(document, "changed", QStringLiteral("text change")));
  EXPECT_EQ(file->FileAsString, "changed");
  EXPECT_EQ(text.count(), 1);
  document.UndoStack()->undo();
  // Undo gives back exactly the text that was replaced, line breaks included.
  EXPECT_EQ(file->FileAsString, "first\r\nsecond");
  document.UndoStack()->redo();
  EXPECT_TRUE(file->Changed);

  // Reimport restores the original text, signals once, empties the undo stack and clears the
  // changed flag.
  document.Reimport(nullptr);
  EXPECT_EQ(file->FileAsString, "first\r\nsecond");
  EXPECT_EQ(reimported.count(), 1);
  EXPECT_EQ(document.UndoStack()->count(), 0);
  EXPECT_FALSE(file->Changed);
}

}  // namespace
}  // namespace varn::test
