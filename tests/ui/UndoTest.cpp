// Undo and redo through the documents: each kind of change is one step that puts back
// exactly the bytes an export wrote before it, and redo the bytes after it; the file's
// changed state stays true to its content; steps whose entries are gone are forgotten.
#include <gtest/gtest.h>

#include <QUndoStack>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/ChangeFieldValues.h"
#include "document/ChangeText.h"
#include "document/DocumentManager.h"
#include "document/FileDocument.h"
#include "document/InsertEntries.h"
#include "document/MoveEntries.h"
#include "document/RemoveEntries.h"
#include "document/RenameEntries.h"
#include "entries/Entry.h"
#include "project/DemoGameKit.h"
#include "project/FileTestKit.h"
#include "project/References.h"
#include "structure/StructureTestKit.h"

namespace varn::test {
namespace {

// The demo game with a document for each file, as the main window keeps them.
struct UndoSession {
  DemoGame Game;
  DocumentManager Documents;

  FileDocument& Doc(const std::string& key) { return Documents.Document(Game.FileKeyed(key)); }
  void Push(std::unique_ptr<DocumentCommand> command) { Documents.Push(std::move(command)); }
  QUndoStack& Stack(const std::string& key) { return *Doc(key).UndoStack(); }
  std::shared_ptr<Entry> Lore(const std::string& name) { return Game.EntryOf("lore.str", name); }
  std::size_t PositionOf(const std::string& key, const std::string& name) {
    return Game.FileKeyed(key).Entries().PositionOf(Game.EntryOf(key, name).get());
  }
  // Exports every file, then tells the documents, as the main window does after an export.
  std::map<std::string, std::string> Exported() {
    auto files = Game.Exported();
    Documents.NoteFileStates();
    return files;
  }

  // Gives the lore entry Name the value Value of the field keyed Key, through its document.
  void SetLore(const std::string& name, const std::string& key, FieldValue value) {
    const auto entry = Lore(name);
    Push(std::make_unique<ChangeFieldValues>(
        Doc("lore.str"), entry, With(*entry, key, std::move(value)),
        QStringLiteral("edit of ") + QString::fromStdString(name)));
  }
  // Entry's values with the value of the field keyed Key set to Value (added when absent).
  static EntryFieldValues With(const Entry& entry, const std::string& key, FieldValue value) {
    EntryFieldValues values = FieldValues(entry);
    for (FieldValueRecord& record : values) {
      if (record.Key != key) continue;
      record.Value = std::move(value);
      return values;
    }
    values.push_back({entry.Structure()->Fields().Item(key).get(), key, std::move(value)});
    return values;
  }
  // Entry's values with every value of the field keyed Key added once more, linked to To.
  static EntryFieldValues LinkedTo(const Entry& entry, const std::string& fieldKey,
                                   const std::shared_ptr<Entry>& to) {
    EntryFieldValues values = FieldValues(entry);
    values.push_back(
        {entry.Structure()->Fields().Item(fieldKey).get(), std::string(), FieldValue(to)});
    return values;
  }
};

// Renames Entry of the lore file everywhere, as the entry editor does: one step on the
// lore file's stack.
void RenameEverywhereInOneStep(UndoSession& s, const std::string& name,
                               const std::string& newName) {
  RenameEverywhere rename(*s.Game.Project, s.Game.FileKeyed("lore.str"), s.Lore(name), newName);
  std::vector<File*> files{&s.Game.FileKeyed("lore.str")};
  for (const auto& change : rename.Changes()) files.push_back(change.Reference.ReferringFile);
  s.Documents.RunOperation(s.Doc("lore.str"), QStringLiteral("rename of LORE_FIRE"), files,
                           [&] { rename.Redo(); });
}

TEST(UndoTest, EachKindOfChangeIsOneStepThatPutsBackTheBytesAndRedoesThem) {
  struct Case {
    const char* step;  // the step's text, which the Edit menu shows
    std::function<void(UndoSession&)> change;
  };
  const std::vector<Case> cases = {
      {"edit of LORE_WEAVING", [](UndoSession& s) { s.SetLore("LORE_WEAVING", "COST", 21.0); }},
      {"rename of LORE_POLING",
       [](UndoSession& s) {
         const auto poling = s.Lore("LORE_POLING");
         EntryNames names = NamesOf(*poling);
         names.Name = "LORE_RAFTING";
         names.GLName = "Rafting";
         s.Push(std::make_unique<RenameEntries>(s.Doc("lore.str"), poling, names,
                                                QStringLiteral("rename of LORE_POLING")));
       }},
      {"new entry LORE_NEW",
       [](UndoSession& s) {
         s.Push(std::make_unique<InsertEntries>(
             s.Doc("lore.str"),
             std::vector<PlacedEntry>{{s.Game.FileKeyed("lore.str").NewDefault("LORE_NEW"), 2}},
             QStringLiteral("new entry LORE_NEW")));
       }},
      {"removal of LORE_TIDES",
       [](UndoSession& s) {
         s.Push(std::make_unique<RemoveEntries>(
             s.Doc("lore.str"), std::vector<std::size_t>{s.PositionOf("lore.str", "LORE_TIDES")},
             QStringLiteral("removal of LORE_TIDES")));
       }},
      {"move of LORE_FIRE",
       [](UndoSession& s) {
         s.Push(std::make_unique<MoveEntries>(s.Doc("lore.str"), 1, 4,
                                              QStringLiteral("move of LORE_FIRE")));
       }},
      {"mass modify",
       [](UndoSession& s) {
         File& lore = s.Game.FileKeyed("lore.str");
         s.Documents.RunOperation(s.Doc("lore.str"), QStringLiteral("mass modify"), {&lore}, [&] {
           for (const auto& entry : lore.Entries())
             entry->FieldInstances().Item("ERA")->SetValue(3.0);
         });
       }},
      {"link of UNIT_SCOUT",
       [](UndoSession& s) {
         // A step that changes an entry of another file too: still one step here.
         DocumentManager::Step step(s.Documents, s.Doc("lore.str"),
                                    QStringLiteral("link of UNIT_SCOUT"));
         const auto scout = s.Game.EntryOf("units.str", "UNIT_SCOUT");
         s.Push(std::make_unique<ChangeFieldValues>(
             s.Doc("units.str"), scout,
             UndoSession::LinkedTo(*scout, "REQUIRES", s.Lore("LORE_POLING")),
             QStringLiteral("edit of UNIT_SCOUT")));
         const auto tides = s.Lore("LORE_TIDES");
         s.Push(std::make_unique<ChangeFieldValues>(s.Doc("lore.str"), tides,
                                                    UndoSession::With(*tides, "SECRET", {}),
                                                    QStringLiteral("edit of LORE_TIDES")));
       }},
      {"rename of LORE_FIRE",
       [](UndoSession& s) { RenameEverywhereInOneStep(s, "LORE_FIRE", "LORE_EMBER"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    UndoSession s;
    const auto before = s.Exported();
    c.change(s);
    const auto after = s.Exported();
    ASSERT_NE(after, before);
    QUndoStack& stack = s.Stack("lore.str");
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.undoText(), QString::fromLatin1(c.step));
    for (int round = 0; round < 2; ++round) {
      stack.undo();
      EXPECT_EQ(s.Exported(), before);
      stack.redo();
      EXPECT_EQ(s.Exported(), after);
    }
    EXPECT_FALSE(s.Stack("units.str").canUndo()) << "the other file's stack is left alone";
  }
}

TEST(UndoTest, ChangesThatChangeNothingAddNoStep) {
  // The main window saves the shown entry before each undo: a save of what the entry
  // already holds must not become a step (it would drop what redo brings back).
  UndoSession s;
  FileDocument& lore = s.Doc("lore.str");
  const auto fire = s.Lore("LORE_FIRE");
  s.Push(std::make_unique<ChangeFieldValues>(lore, fire, FieldValues(*fire),
                                             QStringLiteral("edit of LORE_FIRE")));
  s.Push(std::make_unique<RenameEntries>(lore, fire, NamesOf(*fire),
                                         QStringLiteral("rename of LORE_FIRE")));
  s.Documents.RunOperation(lore, QStringLiteral("mass modify"), {&lore.File()}, [] {});
  { DocumentManager::Step step(s.Documents, lore, QStringLiteral("nothing")); }
  EXPECT_EQ(s.Stack("lore.str").count(), 0);
  EXPECT_FALSE(lore.Changed());
}

TEST(UndoTest, StepsOpenedInsideAStepJoinIt) {
  UndoSession s;
  FileDocument& lore = s.Doc("lore.str");
  File& file = s.Game.FileKeyed("lore.str");
  const auto before = s.Exported();
  const auto add = [&](const char* name) {
    s.Push(std::make_unique<InsertEntries>(
        lore, std::vector<PlacedEntry>{{file.NewDefault(name), 99}}, QStringLiteral("new entry")));
  };
  {
    DocumentManager::Step outer(s.Documents, lore, QStringLiteral("outer"));
    add("LORE_A");
    DocumentManager::Step inner(s.Documents, lore, QStringLiteral("inner"));
    add("LORE_B");
  }
  ASSERT_EQ(s.Stack("lore.str").count(), 1);
  EXPECT_EQ(s.Stack("lore.str").undoText(), QStringLiteral("outer"));
  s.Stack("lore.str").undo();
  EXPECT_EQ(s.Exported(), before);
}

TEST(UndoTest, ANewChangeAfterUndoDropsTheRedo) {
  UndoSession s;
  QUndoStack& stack = s.Stack("lore.str");
  s.SetLore("LORE_FIRE", "COST", 11.0);
  const auto first = s.Exported();
  s.SetLore("LORE_FIRE", "COST", 12.0);
  stack.undo();
  ASSERT_TRUE(stack.canRedo());
  s.SetLore("LORE_FIRE", "ERA", 2.0);
  EXPECT_FALSE(stack.canRedo());
  EXPECT_EQ(stack.count(), 2);
  stack.undo();
  EXPECT_EQ(s.Exported(), first);
}

TEST(UndoTest, UndoBackToTheLastExportCallsTheFileUnchangedAndNoOtherStep) {
  UndoSession s;
  QUndoStack& stack = s.Stack("lore.str");
  File& file = s.Game.FileKeyed("lore.str");
  s.SetLore("LORE_FIRE", "COST", 11.0);
  s.Exported();
  EXPECT_FALSE(file.Changed);
  s.SetLore("LORE_FIRE", "COST", 12.0);
  EXPECT_TRUE(file.Changed);
  stack.undo();
  EXPECT_FALSE(file.Changed) << "back at the export";
  stack.undo();
  EXPECT_TRUE(file.Changed) << "before the export";
  stack.redo();
  EXPECT_FALSE(file.Changed);
  stack.redo();
  EXPECT_TRUE(file.Changed);
}

TEST(UndoTest, AFileChangedByAnotherFilesStepStaysChangedThroughItsOwnUndo) {
  UndoSession s;
  s.Doc("units.str");
  s.Exported();
  File& units = s.Game.FileKeyed("units.str");
  RenameEverywhereInOneStep(s, "LORE_FIRE", "LORE_EMBER");
  ASSERT_TRUE(units.Changed);
  // An edit of the troops and its undo: the rename still stands in the troop file.
  const auto punt = s.Game.EntryOf("units.str", "UNIT_PUNT");
  s.Push(std::make_unique<RenameEntries>(
      s.Doc("units.str"), punt, EntryNames{"UNIT_RAFT", punt->GLName.str(), punt->Article.str()},
      QStringLiteral("rename of UNIT_PUNT")));
  s.Stack("units.str").undo();
  EXPECT_TRUE(units.Changed);
  EXPECT_EQ(s.Stack("lore.str").count(), 1);
}

TEST(UndoTest, AReimportForgetsTheStepsThatHoldTheFilesEntries) {
  UndoSession s;
  FileDocument& lore = s.Doc("lore.str");
  FileDocument& units = s.Doc("units.str");
  s.SetLore("LORE_FIRE", "COST", 11.0);
  const auto scout = s.Game.EntryOf("units.str", "UNIT_SCOUT");
  s.Push(std::make_unique<RenameEntries>(
      units, scout, EntryNames{"UNIT_SPY", scout->GLName.str(), scout->Article.str()},
      QStringLiteral("rename of UNIT_SCOUT")));
  // A lore step that reached into the troop file.
  RenameEverywhereInOneStep(s, "LORE_FIRE", "LORE_EMBER");
  ASSERT_EQ(s.Stack("lore.str").count(), 2);

  units.Reimport(s.Game.Project.get());
  EXPECT_EQ(s.Stack("units.str").count(), 0);
  EXPECT_EQ(s.Stack("lore.str").count(), 0) << "its steps held troop entries that are gone";
  EXPECT_FALSE(s.Game.FileKeyed("units.str").Changed);
  EXPECT_TRUE(s.Game.FileKeyed("lore.str").Changed) << "its edits are still in it";
  EXPECT_EQ(s.Game.EntryOf("units.str", "UNIT_SPY"), nullptr);

  lore.Reimport(s.Game.Project.get());
  EXPECT_FALSE(s.Game.FileKeyed("lore.str").Changed);
  EXPECT_FALSE(s.Stack("lore.str").canUndo());
}

TEST(UndoTest, TextChangesAreUndoneAndAReimportForgetsThem) {
  FileKit kit;
  auto file = kit.Add(Tabbed("0.1~0~"), "first\r\nsecond");
  file->Import(nullptr);
  DocumentManager documents;
  FileDocument& document = documents.Document(*file);
  for (const char* text : {"changed", "changed again"})
    documents.Push(std::make_unique<ChangeText>(document, text, QStringLiteral("text change")));
  QUndoStack& stack = *document.UndoStack();
  EXPECT_EQ(stack.undoText(), QStringLiteral("text change"));
  stack.undo();
  EXPECT_EQ(file->FileAsString, "changed");
  stack.undo();
  EXPECT_EQ(file->FileAsString, "first\r\nsecond");
  EXPECT_FALSE(file->Changed);
  stack.redo();
  EXPECT_EQ(file->FileAsString, "changed");
  EXPECT_TRUE(file->Changed);
  document.Reimport(nullptr);
  EXPECT_EQ(stack.count(), 0);
}

}  // namespace
}  // namespace varn::test
