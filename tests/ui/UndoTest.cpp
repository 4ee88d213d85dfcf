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

#include "entries/Entry.h"
#include "project/DemoGameKit.h"
#include "project/FileTestKit.h"
#include "project/References.h"
#include "structure/StructureTestKit.h"
#include "widgets/DocumentChanges.h"
#include "widgets/FileDocument.h"
#include "widgets/UndoStep.h"

namespace varn::test {
namespace {

// The demo game with a document for each file, as the main window keeps them.
struct UndoSession {
  DemoGame Game;
  std::map<const File*, std::unique_ptr<FileDocument>> Documents;

  FileDocument& Doc(const std::string& key) {
    File& file = Game.FileKeyed(key);
    auto& document = Documents[&file];
    if (!document) document = std::make_unique<FileDocument>(file);
    return *document;
  }
  QUndoStack& Stack(const std::string& key) { return *Doc(key).UndoStack(); }
  std::shared_ptr<Entry> Lore(const std::string& name) { return Game.EntryOf("lore.str", name); }
  std::size_t PositionOf(const std::string& key, const std::string& name) {
    return Game.FileKeyed(key).Entries().PositionOf(Game.EntryOf(key, name).get());
  }
  // Exports every file, then tells the documents, as the main window does after an export.
  std::map<std::string, std::string> Exported() {
    auto files = Game.Exported();
    for (const auto& [file, document] : Documents) document->NoteStateChanged();
    return files;
  }

  // Gives the lore entry Name the value Value of the field keyed Key, through its document.
  void SetLore(const std::string& name, const std::string& key, FieldValue value) {
    Entry& entry = *Lore(name);
    Doc("lore.str").SetFieldValues(entry, With(entry, key, std::move(value)));
  }
  // Entry's values with the value of the field keyed Key set to Value (added when absent).
  static EntryFieldValues With(const Entry& entry, const std::string& key, FieldValue value) {
    EntryFieldValues values = FileDocument::FieldValues(entry);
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
    EntryFieldValues values = FileDocument::FieldValues(entry);
    values.push_back(
        {entry.Structure()->Fields().Item(fieldKey).get(), std::string(), FieldValue(to)});
    return values;
  }
};

// Renames Entry of the lore file everywhere, as the entry editor does: one step on the
// lore file's stack.
void RenameEverywhereInOneStep(UndoSession& s, const std::string& name,
                               const std::string& newName) {
  auto rename = std::make_shared<RenameEverywhere>(*s.Game.Project, s.Game.FileKeyed("lore.str"),
                                                   s.Lore(name), newName);
  rename->Redo();
  RenameEverywhereChange::Referring referring;
  for (const auto& change : rename->Changes()) {
    FileDocument* document = &s.Doc(change.Reference.ReferringFile->Key);
    if (referring.empty() || referring.back().first != document)
      referring.push_back({document, {}});
    referring.back().second.push_back(change.Reference.ReferringEntry.get());
  }
  auto change = std::make_unique<RenameEverywhereChange>(s.Doc("lore.str"), rename, referring);
  change->Signal();
  UndoStep::Record(s.Doc("lore.str"), std::move(change), QStringLiteral("rename of LORE_FIRE"));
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
         Entry& poling = *s.Lore("LORE_POLING");
         EntryNames names = FileDocument::Names(poling);
         names.Name = "LORE_RAFTING";
         names.GLName = "Rafting";
         s.Doc("lore.str").SetNames(poling, names);
       }},
      {"new entry LORE_NEW", [](UndoSession& s) { s.Doc("lore.str").AddEntry("LORE_NEW", 2); }},
      {"deletion of LORE_TIDES",
       [](UndoSession& s) {
         // As the editor deletes: out of the file, and its values gone.
         FileDocument& lore = s.Doc("lore.str");
         UndoStep step(lore, QStringLiteral("deletion of LORE_TIDES"));
         const auto tides = lore.RemoveEntry(s.PositionOf("lore.str", "LORE_TIDES"));
         lore.SetFieldValues(*tides, {});
       }},
      {"paste over LORE_SILTING",
       [](UndoSession& s) {
         // As the editor pastes: a copy takes the place and key of the entry it replaces.
         FileDocument& lore = s.Doc("lore.str");
         UndoStep step(lore, QStringLiteral("paste over LORE_SILTING"));
         const std::size_t position = s.PositionOf("lore.str", "LORE_SILTING");
         auto copy = std::make_shared<Entry>();
         copy->SetStructure(s.Game.FileKeyed("lore.str").Structure());
         copy->Name = "LORE_COPY";
         const auto replaced = lore.RemoveEntry(position);
         copy->Key = replaced->Key;
         lore.InsertEntry(copy, position);
         lore.SetFieldValues(*copy, FileDocument::FieldValues(*s.Lore("LORE_FIRE")));
         lore.SetFieldValues(*replaced, {});
       }},
      {"move of LORE_FIRE", [](UndoSession& s) { s.Doc("lore.str").MoveEntry(1, 4); }},
      {"mass modify",
       [](UndoSession& s) {
         s.Doc("lore.str").ChangeEntriesValues([&] {
           for (const auto& entry : s.Game.FileKeyed("lore.str").Entries())
             entry->FieldInstances().Item("ERA")->SetValue(3.0);
         });
       }},
      {"link of UNIT_SCOUT",
       [](UndoSession& s) {
         // A link command that changes an entry of another file: still one step here.
         UndoStep step(s.Doc("lore.str"), QStringLiteral("link of UNIT_SCOUT"));
         Entry& scout = *s.Game.EntryOf("units.str", "UNIT_SCOUT");
         s.Doc("units.str")
             .SetFieldValues(scout,
                             UndoSession::LinkedTo(scout, "REQUIRES", s.Lore("LORE_POLING")));
         Entry& tides = *s.Lore("LORE_TIDES");
         s.Doc("lore.str").SetFieldValues(tides, UndoSession::With(tides, "SECRET", {}));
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
  Entry& fire = *s.Lore("LORE_FIRE");
  lore.SetFieldValues(fire, FileDocument::FieldValues(fire));
  lore.SetNames(fire, FileDocument::Names(fire));
  lore.ChangeEntriesValues([] {});
  { UndoStep step(lore, QStringLiteral("nothing")); }
  EXPECT_EQ(s.Stack("lore.str").count(), 0);
}

TEST(UndoTest, StepsOpenedInsideAStepJoinIt) {
  UndoSession s;
  FileDocument& lore = s.Doc("lore.str");
  const auto before = s.Exported();
  {
    UndoStep outer(lore, QStringLiteral("outer"));
    lore.AddEntry("LORE_A", 0);
    UndoStep inner(lore, QStringLiteral("inner"));
    lore.AddEntry("LORE_B", 0);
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
  Entry& punt = *s.Game.EntryOf("units.str", "UNIT_PUNT");
  s.Doc("units.str").SetNames(punt, {"UNIT_RAFT", punt.GLName.str(), punt.Article.str()});
  s.Stack("units.str").undo();
  EXPECT_TRUE(units.Changed);
  EXPECT_EQ(s.Stack("lore.str").count(), 1);
}

TEST(UndoTest, AReimportForgetsTheStepsThatHoldTheFilesEntries) {
  UndoSession s;
  FileDocument& lore = s.Doc("lore.str");
  FileDocument& units = s.Doc("units.str");
  s.SetLore("LORE_FIRE", "COST", 11.0);
  Entry& scout = *s.Game.EntryOf("units.str", "UNIT_SCOUT");
  units.SetNames(scout, {"UNIT_SPY", scout.GLName.str(), scout.Article.str()});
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
  FileDocument document(*file);
  document.SetText("changed");
  document.SetText("changed again");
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
