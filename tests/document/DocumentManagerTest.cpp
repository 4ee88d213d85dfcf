// The document manager over two small entry files and a text file, without windows: steps
// that span files, the changed state of each file, changes that raise or change nothing,
// core operations that fail half way, and steps of two stacks that change one file.
#include <gtest/gtest.h>

#include <QUndoStack>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/ChangeFieldValues.h"
#include "document/ChangeText.h"
#include "document/DocumentManager.h"
#include "document/InsertEntries.h"
#include "document/MoveEntries.h"
#include "document/RemoveEntries.h"
#include "document/RenameEntries.h"
#include "entries/Entry.h"
#include "entries/EntryValues.h"
#include "project/FileTestKit.h"
#include "structure/Field.h"
#include "structure/StructureTestKit.h"
#include "support/ExpectError.h"
#include "textio/VarnError.h"

namespace varn::test {
namespace {

// HP holds one value, TAG may repeat, NEXT names an entry of a.txt.
const std::string kStructure =
    Tabbed("0.1~1~0~0~0~0~HP|0|0|0|1|0|10|h~TAG|0|0|1|1|0|t|t~NEXT|0|0|0|1|a.str|A|n~@");

// Fixture of three imported files: a.txt and b.txt under kStructure, and t.txt under a structure
// of its own. Each file's document is marked clean right after import, so Changed starts false for
// all three.
class DocumentManagerTest : public testing::Test {
 public:
  void SetUp() override {
    // A holds HP 1 and TAG x, B holds HP 2 and C holds no values; in b.txt, D and E hold HP 4 and
    // 5.
    const std::string aText = "A { HP 1 TAG x } B { HP 2 } C { }";
    const std::string bText = "D { HP 4 } E { HP 5 }";
    const std::string textText = "first\r\nsecond";
    a = kit.Add("a.str", kStructure, "a.txt", &aText);
    b = kit.Add("b.str", kStructure, "b.txt", &bText);
    // t.txt is changed only through ChangeText, not through entry commands.
    text = kit.Add("t.str", Tabbed("0.1~0~"), "t.txt", &textText);
    for (File* file : {a.get(), b.get(), text.get()}) {
      file->Import(nullptr);
      ASSERT_TRUE(file->Imported);
      // Marking clean right after import makes the imported state the one that Changed compares
      // against.
      manager.Document(*file).MarkClean();
    }
  }

  // The files as imported again, with no documents yet.
  void Reset() {
    // The manager's documents are cleared, the files are dropped and the kit's file list is
    // emptied, and then SetUp imports fresh files, so a case starts from the same entries with
    // empty stacks.
    manager.Clear();
    a.reset();
    b.reset();
    text.reset();
    kit.Files.Clear();
    SetUp();
  }

  FileDocument& Doc(const std::shared_ptr<File>& file) { return manager.Document(*file); }
  // Positions start at 1: At(a, 1) is A and At(a, 3) is C, as the HP changes and the expected
  // texts below show.
  static std::shared_ptr<Entry> At(const std::shared_ptr<File>& file, std::size_t position) {
    return file->Entries().Item(position);
  }

  // Each entry's name and values, as "A:HP=1,TAG=x B:HP=2".
  static std::string Held(const std::shared_ptr<File>& file) {
    // An entry with no values still shows its name and a colon, as "C:", and values come in the
    // order of FieldInstances.
    std::string out;
    for (const auto& entry : file->Entries()) {
      out += (out.empty() ? "" : " ") + entry->Name.str() + ":";
      std::string values;
      for (const auto& value : entry->FieldInstances())
        values += (values.empty() ? "" : ",") + value->Field()->Name + "=" + value->ValueAsString();
      out += values;
    }
    return out;
  }

  // A command giving Entry's HP the value Hp (its other values kept).
  std::unique_ptr<DocumentCommand> SetHp(const std::shared_ptr<File>& file,
                                         const std::shared_ptr<Entry>& entry,
                                         const std::string& hp) {
    // Every value of the entry is copied and any HP value is replaced, and the whole list goes to
    // ChangeFieldValues; an entry without HP, such as C, gets no HP this way.
    EntryFieldValues values = FieldValues(*entry);
    for (auto& record : values)
      if (record.Field->Name == "HP") record.Value = CompactText(hp);
    return std::make_unique<ChangeFieldValues>(Doc(file), entry, values, QStringLiteral("hp"));
  }

  // One step homed at A that changes an entry of A and one of B.
  void StepOverBoth(const std::string& aHp, const std::string& bHp) {
    // While step lives, both pushes are gathered into one step on A's stack, the home given here,
    // and the step ends with step's scope at the end of the function.
    DocumentManager::Step step(manager, Doc(a), QStringLiteral("both"));
    manager.Push(SetHp(a, At(a, 1), aHp));
    manager.Push(SetHp(b, At(b, 1), bHp));
  }

  // Undo on A's stack gives both files back as Before says, unchanged; redo as After says.
  void ExpectOneStepOnA(const std::string& aBefore, const std::string& bBefore,
                        const std::string& aAfter, const std::string& bAfter) {
    // After undo neither file may count as changed, since SetUp marked the imported state clean.
    // After redo B must count as changed, both in its document and in the file's own Changed flag,
    // though the step sits on A's stack.
    Doc(a).UndoStack()->undo();
    EXPECT_EQ(Held(a), aBefore);
    EXPECT_EQ(Held(b), bBefore);
    EXPECT_FALSE(Doc(a).Changed());
    EXPECT_FALSE(Doc(b).Changed());
    Doc(a).UndoStack()->redo();
    EXPECT_EQ(Held(a), aAfter);
    EXPECT_EQ(Held(b), bAfter);
    EXPECT_TRUE(Doc(b).Changed());
    EXPECT_TRUE(b->Changed);
  }

  FileKit kit;
  DocumentManager manager;
  std::shared_ptr<File> a, b, text;
};

TEST_F(DocumentManagerTest, AStepAcrossTwoFilesIsUndoneAndRedoneAsOne) {
  const std::string aBefore = Held(a), bBefore = Held(b);
  // Entry A gets HP 7 and D gets HP 8; the one step is recorded on A's stack only, and B's stack
  // stays empty.
  StepOverBoth("7", "8");
  const std::string aAfter = Held(a), bAfter = Held(b);
  EXPECT_EQ(aAfter, "A:HP=7,TAG=x B:HP=2 C:");
  EXPECT_EQ(bAfter, "D:HP=8 E:HP=5");
  EXPECT_EQ(Doc(a).UndoStack()->count(), 1);
  EXPECT_EQ(Doc(b).UndoStack()->count(), 0);
  ExpectOneStepOnA(aBefore, bBefore, aAfter, bAfter);
}

TEST_F(DocumentManagerTest, ChangedFollowsTheStacksAndTheLastExport) {
  struct Case {
    const char* name;
    std::function<void(DocumentManagerTest&)> actions;
    bool aChanged;
    bool bChanged;
  };
  // Each case gives actions and whether a and b must count as changed after them. MarkClean plays
  // the part of an export, so changed means different from the state at the last MarkClean; for
  // example, marking clean and then undoing leaves a changed.
  const std::vector<Case> cases{
      {"a change undone back to the import",
       [](DocumentManagerTest& t) {
         t.manager.Push(t.SetHp(t.a, At(t.a, 2), "9"));
         t.Doc(t.a).UndoStack()->undo();
       },
       false, false},
      {"exported, then undone",
       [](DocumentManagerTest& t) {
         t.manager.Push(t.SetHp(t.a, At(t.a, 2), "9"));
         t.Doc(t.a).MarkClean();
         t.Doc(t.a).UndoStack()->undo();
       },
       true, false},
      {"exported, undone and redone",
       [](DocumentManagerTest& t) {
         t.manager.Push(t.SetHp(t.a, At(t.a, 2), "9"));
         t.Doc(t.a).MarkClean();
         t.Doc(t.a).UndoStack()->undo();
         t.Doc(t.a).UndoStack()->redo();
       },
       false, false},
      {"a step of another file's stack changed it",
       [](DocumentManagerTest& t) { t.StepOverBoth("7", "8"); }, true, true},
      {"that step undone",
       [](DocumentManagerTest& t) {
         t.StepOverBoth("7", "8");
         t.Doc(t.a).UndoStack()->undo();
       },
       false, false},
      {"exported with that step, which is then undone",
       [](DocumentManagerTest& t) {
         t.StepOverBoth("7", "8");
         t.Doc(t.b).MarkClean();
         t.Doc(t.a).UndoStack()->undo();
       },
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset gives every case fresh files and documents, so no case sees the stacks or clean state
    // left by another.
    Reset();
    c.actions(*this);
    EXPECT_EQ(Doc(a).Changed(), c.aChanged);
    EXPECT_EQ(Doc(b).Changed(), c.bChanged);
    // The core's flag, which the project window and the export read, follows.
    EXPECT_EQ(a->Changed, c.aChanged);
    EXPECT_EQ(b->Changed, c.bChanged);
  }
}

TEST_F(DocumentManagerTest, ReimportGivesUpTheStepsOfOtherStacksThatChangedTheFile) {
  StepOverBoth("7", "8");
  // Reimport reads B from its file again, so D is back to HP 4 and B no longer counts as changed.
  Doc(b).Reimport(nullptr);
  EXPECT_EQ(Held(b), "D:HP=4 E:HP=5");
  EXPECT_FALSE(Doc(b).Changed());
  // The step held B's old entries: it is gone, and A keeps its change with no way back.
  EXPECT_EQ(Doc(a).UndoStack()->count(), 0);
  EXPECT_EQ(Held(a), "A:HP=7,TAG=x B:HP=2 C:");
  EXPECT_TRUE(Doc(a).Changed());
  EXPECT_TRUE(a->Changed);
}

TEST_F(DocumentManagerTest, AChangeThatRaisesIsNotRecordedAndChangesNothing) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<DocumentCommand>(DocumentManagerTest&)> command;
    int error;
  };
  // Each case builds a command whose push throws DuplicateKey: a value list holding HP twice, two
  // new entries both named N, and a new entry given the key of C.
  const std::vector<Case> cases{
      {"HP twice",
       [](DocumentManagerTest& t) {
         EntryFieldValues values = FieldValues(*At(t.a, 1));
         values.push_back(values.front());
         return std::make_unique<ChangeFieldValues>(t.Doc(t.a), At(t.a, 1), values, QString());
       },
       ErrorNumber::DuplicateKey},
      {"two new entries under one key, the first put in already when the second fails",
       [](DocumentManagerTest& t) -> std::unique_ptr<DocumentCommand> {
         std::vector<PlacedEntry> placed{{t.a->NewDefault("N"), 1}, {t.a->NewDefault("N"), 2}};
         return std::make_unique<InsertEntries>(t.Doc(t.a), placed, QString());
       },
       ErrorNumber::DuplicateKey},
      {"an entry under the key of one in the file",
       [](DocumentManagerTest& t) -> std::unique_ptr<DocumentCommand> {
         auto entry = t.a->NewDefault("X");
         // X takes C's key, so the keys clash even though the names differ.
         entry->Key = At(t.a, 3)->Key;
         return std::make_unique<InsertEntries>(t.Doc(t.a), std::vector<PlacedEntry>{{entry, 1}},
                                                QString());
       },
       ErrorNumber::DuplicateKey},
  };
  for (const Case& c : cases) {
    // Each case runs once alone and once inside a step homed at b while its command changes a; in
    // both runs the failing push must leave a exactly as it was.
    for (const bool inStep : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (inStep ? ", in a step" : ""));
      const std::string before = Held(a);
      // The whole push is given to ExpectVarnError, so the error must come out of Push itself and,
      // in the step run, out through the step's scope as well.
      ExpectVarnError(c.error, [&] {
        auto command = c.command(*this);
        if (!inStep) {
          manager.Push(std::move(command));
          return;
        }
        DocumentManager::Step step(manager, Doc(b), QStringLiteral("step"));
        manager.Push(std::move(command));
      });
      EXPECT_EQ(Held(a), before);
      // No step, not even an empty one on the step's home stack.
      EXPECT_EQ(Doc(a).UndoStack()->count(), 0);
      EXPECT_EQ(Doc(b).UndoStack()->count(), 0);
      EXPECT_FALSE(Doc(a).Changed());
      EXPECT_FALSE(Doc(b).Changed());
    }
  }
}

TEST_F(DocumentManagerTest, AChangeToWhatIsThereAlreadyIsDropped) {
  struct Case {
    const char* name;
    std::function<void(DocumentManagerTest&)> push;
  };
  // Every case pushes a change that would leave its file as it is; none may add a step to any of
  // the three stacks or mark any file changed.
  const std::vector<Case> cases{
      {"the same values",
       [](DocumentManagerTest& t) { t.manager.Push(t.SetHp(t.a, At(t.a, 1), "1")); }},
      {"the same names",
       [](DocumentManagerTest& t) {
         t.manager.Push(std::make_unique<RenameEntries>(t.Doc(t.a), At(t.a, 1),
                                                        NamesOf(*At(t.a, 1)), QString()));
       }},
      {"a move to where it stands",
       [](DocumentManagerTest& t) {
         t.manager.Push(std::make_unique<MoveEntries>(t.Doc(t.a), 2, 2, QString()));
       }},
      {"no entries to put in",
       [](DocumentManagerTest& t) {
         t.manager.Push(
             std::make_unique<InsertEntries>(t.Doc(t.a), std::vector<PlacedEntry>{}, QString()));
       }},
      {"the same text",
       [](DocumentManagerTest& t) {
         t.manager.Push(
             std::make_unique<ChangeText>(t.Doc(t.text), t.text->FileAsString, QString()));
       }},
      {"a step of such changes only",
       [](DocumentManagerTest& t) {
         // A already holds HP 1 and D holds HP 4, so both pushes are dropped and the step adds
         // nothing to A's stack.
         DocumentManager::Step step(t.manager, t.Doc(t.a), QStringLiteral("nothing"));
         t.manager.Push(t.SetHp(t.a, At(t.a, 1), "1"));
         t.manager.Push(t.SetHp(t.b, At(t.b, 1), "4"));
       }},
  };
  // The cases run one after another on the same files without Reset, which works only while each
  // of them changes nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.push(*this);
    for (File* file : {a.get(), b.get(), text.get()}) {
      EXPECT_EQ(manager.Document(*file).UndoStack()->count(), 0) << file->Key;
      EXPECT_FALSE(manager.Document(*file).Changed()) << file->Key;
    }
  }
}

TEST_F(DocumentManagerTest, AnOperationThatFailsHalfWayIsOneStepThatUndoesWhatItChanged) {
  const std::string aBefore = Held(a), bBefore = Held(b);
  ExpectVarnError(ErrorNumber::InvalidModification, [&] {
    // RunOperation is told that the body may change a and b; the body sets B's HP to 20, removes
    // C, sets E's HP to 50 and then throws. What it changed before the throw stays, recorded as
    // one step on a's stack, and the error still reaches the caller.
    manager.RunOperation(Doc(a), QStringLiteral("operation"), {a.get(), b.get()}, [&] {
      At(a, 2)->FieldInstances().Item(1)->SetValue(std::string("20"));
      a->Entries().Remove(3);
      At(b, 2)->FieldInstances().Item(1)->SetValue(std::string("50"));
      throw VarnError(ErrorNumber::InvalidModification, "test", "Invalid Modification");
    });
  });
  const std::string aAfter = Held(a), bAfter = Held(b);
  EXPECT_EQ(aAfter, "A:HP=1,TAG=x B:HP=20");
  EXPECT_EQ(bAfter, "D:HP=4 E:HP=50");
  ASSERT_EQ(Doc(a).UndoStack()->count(), 1);
  EXPECT_EQ(Doc(b).UndoStack()->count(), 0);
  EXPECT_TRUE(Doc(b).Changed());
  ExpectOneStepOnA(aBefore, bBefore, aAfter, bAfter);
}

TEST_F(DocumentManagerTest, NewEntriesAtTheEndAndInsideAreTakenOutAgainByUndo) {
  const std::string before = Held(a);
  // Position 0 and positions past the end put an entry at the end, where the one put in
  // inside then moves it.
  std::vector<PlacedEntry> placed{
      {a->NewDefault("END"), 0}, {a->NewDefault("MID"), 2}, {a->NewDefault("FAR"), 9}};
  // The result puts MID at position 2, ahead of B, while END and FAR follow C in the order they
  // were listed.
  manager.Push(std::make_unique<InsertEntries>(Doc(a), placed, QString()));
  const std::string after = Held(a);
  EXPECT_EQ(after, "A:HP=1,TAG=x MID: B:HP=2 C: END: FAR:");
  // Undo must take out all three entries, the two at the end included, and redo must put them back
  // at the same places.
  Doc(a).UndoStack()->undo();
  EXPECT_EQ(Held(a), before);
  Doc(a).UndoStack()->redo();
  EXPECT_EQ(Held(a), after);
}

// Were the changes to one file recorded on two stacks, undoing the older step after the
// newer would put back what the newer one changed. The file's changes go to the stack of
// the newest change; the other stack's steps are given up and the file stays changed.
TEST_F(DocumentManagerTest, AFileChangedOnTwoStacksKeepsTheNewerChangesWhenUndone) {
  struct Case {
    const char* name;
    std::function<void(DocumentManagerTest&)> older;
    std::function<void(DocumentManagerTest&)> newer;
    // givenUp and kept pick, for each case, the stack whose steps must be dropped and the stack
    // that keeps the newest change; the captureless lambdas aStack and bStack convert to these
    // function pointers.
    QUndoStack* (*givenUp)(DocumentManagerTest&);
    QUndoStack* (*kept)(DocumentManagerTest&);
  };
  const auto aStack = [](DocumentManagerTest& t) { return t.Doc(t.a).UndoStack(); };
  const auto bStack = [](DocumentManagerTest& t) { return t.Doc(t.b).UndoStack(); };
  const std::vector<Case> cases{
      {"a step of A's stack, then a change on B's own",
       [](DocumentManagerTest& t) { t.StepOverBoth("7", "8"); },
       [](DocumentManagerTest& t) { t.manager.Push(t.SetHp(t.b, At(t.b, 1), "9")); }, aStack,
       bStack},
      {"a change on B's own stack, then a step of A's",
       [](DocumentManagerTest& t) { t.manager.Push(t.SetHp(t.b, At(t.b, 1), "8")); },
       [](DocumentManagerTest& t) { t.StepOverBoth("7", "9"); }, bStack, aStack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    c.older(*this);
    c.newer(*this);
    EXPECT_EQ(c.givenUp(*this)->count(), 0);
    ASSERT_EQ(c.kept(*this)->count(), 1);
    // In both cases the newer change set D's HP to 9 and the older one set it to 8, so this undo
    // takes D from 9 back to 8.
    c.kept(*this)->undo();
    // D holds what the older change gave it, not what it had before both.
    EXPECT_EQ(Held(b), "D:HP=8 E:HP=5");
    EXPECT_TRUE(Doc(b).Changed());
  }
}

TEST_F(DocumentManagerTest, ChangesToOtherEntriesOfTheFileLeaveTheOtherStackAsItIs) {
  const std::string bBefore = Held(b);
  StepOverBoth("7", "8");
  // Changing E's HP, and then renaming D, whose HP the step on a's stack set, does not give up
  // that step: a keeps 1 step and b gets 2.
  manager.Push(SetHp(b, At(b, 2), "9"));
  EntryNames names = NamesOf(*At(b, 1));
  names.Name = "DD";
  manager.Push(std::make_unique<RenameEntries>(Doc(b), At(b, 1), names, QString()));
  EXPECT_EQ(Doc(a).UndoStack()->count(), 1);
  EXPECT_EQ(Doc(b).UndoStack()->count(), 2);
  // Undone in either order, each step takes back its own change.
  Doc(a).UndoStack()->undo();
  // Undoing a's step first puts D's HP back to 4, while the name DD and E's HP 9 from b's own
  // steps remain.
  EXPECT_EQ(Held(b), "DD:HP=4 E:HP=9");
  Doc(b).UndoStack()->undo();
  Doc(b).UndoStack()->undo();
  EXPECT_EQ(Held(b), bBefore);
  // With all three steps undone both files are back at the state SetUp marked clean, so neither
  // counts as changed.
  EXPECT_FALSE(Doc(a).Changed());
  EXPECT_FALSE(Doc(b).Changed());
}

TEST_F(DocumentManagerTest, EntriesTakenOutThatLinkToThemselvesAreFreedWhenTheProjectCloses) {
  // B, at position 2, is watched through a weak_ptr so the test can see when its last owner lets
  // it go.
  std::weak_ptr<Entry> taken = At(a, 2);
  {
    EntryFieldValues values = FieldValues(*At(a, 2));
    Field* next = a->Structure()->Fields().Item("NEXT").get();
    // NEXT is given B itself as its value, so B links to itself.
    values.push_back({next, next->Key, At(a, 2)});
    manager.Push(std::make_unique<ChangeFieldValues>(Doc(a), At(a, 2), values, QString()));
  }
  manager.Push(std::make_unique<RemoveEntries>(Doc(a), std::vector<std::size_t>{2}, QString()));
  // Once taken out of the file B must still be alive, since undo can put it back.
  ASSERT_FALSE(taken.expired());
  // Clearing the manager ends its documents and their stacks, and B must then be freed, its link
  // to itself included.
  manager.Clear();
  EXPECT_TRUE(taken.expired());
}

}  // namespace
}  // namespace varn::test
