/*
 * Runs MassModify over a fresh copy of the ops sample game for each case. A case takes the default
 * choices for one items.txt field, adjusts them in a lambda, and checks Problem, the outcome, the
 * number of changed entries and the field values read back through OpsGame::ItemValues. Accepted
 * choices must leave Problem empty before Go runs. Refused choices must give Problem and Go's
 * InvalidChoice error the same text, and must leave every value as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "project/MassModify.h"
#include "project/OpsGameKit.h"
#include "support/ExpectError.h"
#include "textio/VarnError.h"

namespace varn::test {
namespace {

// Fills all four restriction controls at once. From and To are passed as typed text, so MassModify
// itself parses numeric bounds such as " 0 ".
void Restrict(OpsGame& game, MassModifyChoices& c, const std::string& fieldKey,
              SortingMethod method, const std::string& from, const std::string& to) {
  c.Restrict = true;
  c.RestrictionField = game.ItemField(fieldKey);
  c.SortingMethod = method;
  c.From = from;
  c.To = to;
}

// Ticks Modify along with the kind and operand, because DefaultChoices leaves Modify off.
void SetTo(MassModifyChoices& c, Modification modification, const std::string& operand) {
  c.Modify = true;
  c.Modification = modification;
  c.Operand = operand;
}

// Field is what DefaultChoices receives, and Shown may differ from it: one case adds FLAG under a
// restriction on COST and compares FLAG. Done, the default outcome, is the only one for which no
// host message is expected.
struct GoCase {
  std::string Name;
  std::string Field;  // the field chosen in "Field:"
  std::function<void(OpsGame&, MassModifyChoices&)> Choose;
  std::string Shown;   // the field whose values are compared
  std::string Values;  // its values afterwards, as OpsGame::ItemValues gives them
  // Counts entries, not instances: setting TAG to 5 turns ITEM_A's two TAGs into "5|5" but counts
  // that entry once.
  std::size_t Changed;
  MassModifyOutcome Outcome = MassModifyOutcome::Done;
};

TEST(MassModifyTest, GoChangesTheIncludedEntries) {
  using M = Modification;
  using S = SortingMethod;
  // Cases start from COST 10;2.5;05;abc;20 and TAG red|blue;-;-;apple;M, and only entries whose
  // written text changes are counted. Adding the word abc adds 0, so 10 and 20 stay, 2.5 rounds to
  // 2 and 05 becomes 5, giving 2. Adding 2.5 gives 12.5→12 and 22.5→22, halves going to even. The
  // value abc is never touched.
  const std::vector<GoCase> cases = {
      {"nothing ticked", "COST", [](auto&, auto&) {}, "COST", "10;2.5;05;abc;20", 0,
       MassModifyOutcome::NothingToDo},
      {"add lacking only", "TAG", [](auto&, auto& c) { c.WhetherToAdd = WhetherToAdd::AddLacking; },
       "TAG", "red|blue;t;t;apple;M", 2},
      {"add lacking and set: the added values are set too", "TAG",
       [](auto&, auto& c) {
         c.WhetherToAdd = WhetherToAdd::AddLacking;
         SetTo(c, M::SetTo, "5");
       },
       "TAG", "5|5;5;5;5;5", 5},
      {"add lacking and append", "TAG",
       [](auto&, auto& c) {
         c.WhetherToAdd = WhetherToAdd::AddLacking;
         SetTo(c, M::Append, "!");
       },
       "TAG", "red!|blue!;t!;t!;apple!;M!", 5},
      {"remove every instance", "TAG",
       [](auto&, auto& c) { c.WhetherToAdd = WhetherToAdd::RemoveAll; }, "TAG", "-;-;-;-;-", 3},
      {"add a word: counts as 0, numbers only rounded and made numbers", "COST",
       [](auto&, auto& c) { SetTo(c, M::Add, "abc"); }, "COST", "10;2;5;abc;20", 2},
      {"add 2.5 with rounding, halves to even", "COST",
       [](auto&, auto& c) { SetTo(c, M::Add, "2.5"); }, "COST", "12;5;8;abc;22", 4},
      {"multiply without rounding", "COST",
       [](auto&, auto& c) {
         // Without rounding, 2.5×1.5 stays 3.75; the next case rounds it to 4 and 7.5 to 8.
         SetTo(c, M::MultiplyBy, "1.5");
         c.RoundOff = false;
       },
       "COST", "15;3.75;7.5;abc;30", 4},
      {"multiply with rounding", "COST", [](auto&, auto& c) { SetTo(c, M::MultiplyBy, "1.5"); },
       "COST", "15;4;8;abc;30", 4},
      {"multiply by a word: counts as 1", "COST",
       [](auto&, auto& c) {
         // A word operand multiplies by 1, so only 05, rewritten as 5, changes. In the next case
         // every product passes the largest double, so even 05 keeps its form.
         SetTo(c, M::MultiplyBy, "x");
         c.RoundOff = false;
       },
       "COST", "10;2.5;5;abc;20", 1},
      {"a result too large to write leaves the value", "COST",
       [](auto&, auto& c) { SetTo(c, M::MultiplyBy, "1e308"); }, "COST", "10;2.5;05;abc;20", 0},
      {"large results keep 15 digits", "COST",
       [](auto&, auto& c) { SetTo(c, M::MultiplyBy, "123456789012345678"); }, "COST",
       "1.23456789012346E+18;3.08641972530864E+17;6.17283945061728E+17;abc;"
       "2.46913578024691E+18",
       4},
      {"append to a value that refers to an entry", "REQ",
       [](OpsGame& g, auto& c) {
         // REQ values are first turned into entry references. Append still works on the name as
         // text and gives ITEM_A_X, which names no entry.
         for (const auto& entry : g.Items().Entries()) {
           if (auto req = entry->FieldInstances().ItemByField(g.ItemField("REQ").get())) {
             req->ValueToObject(g.Project.get());
             // A failed ASSERT only returns from this lambda, so the loop goes on to the remaining
             // cases.
             ASSERT_TRUE(req->ValueEntry());
           }
         }
         SetTo(c, M::Append, "_X");
       },
       "REQ", "-;ITEM_A_X;ITEM_B_X;ITEM_C_X;ITEM_A_X", 4},
      {"set a field that names entries", "REQ",
       [](auto&, auto& c) { SetTo(c, M::SetTo, "ITEM_E"); }, "REQ", "-;ITEM_E;ITEM_E;ITEM_E;ITEM_E",
       4},
      {"selected entries only", "COST",
       [](auto&, auto& c) {
         c.SelectedOnly = true;
         c.SelectedKeys = {"ITEM_B", "ITEM_D"};
         SetTo(c, M::SetTo, "1");
       },
       "COST", "10;1;05;1;20", 2},
      {"no entry selected", "COST",
       [](auto&, auto& c) {
         // SelectedOnly with no keys changes nothing but still counts as Done, so no message
         // appears.
         c.SelectedOnly = true;
         SetTo(c, M::SetTo, "1");
       },
       "COST", "10;2.5;05;abc;20", 0},
      {"alphabetical: character codes, both ends included", "COST",
       [](OpsGame& g, auto& c) {
         // By character code, lower-case "apple" and "red" sort after "M". Only ITEM_E's M, equal
         // to To, is in range, and ITEM_B and ITEM_C have no TAG.
         Restrict(g, c, "TAG", S::Alphabetical, "A", "M");
         SetTo(c, M::SetTo, "0");
       },
       "COST", "10;2.5;05;abc;0", 1},
      {"alphabetical: a shorter text sorts first", "COST",
       [](OpsGame& g, auto& c) {
         // "red" sorts after "r" because the shorter text comes first, and "M" sorts before
         // "apple", which leaves only ITEM_D.
         Restrict(g, c, "TAG", S::Alphabetical, "apple", "r");
         SetTo(c, M::SetTo, "0");
       },
       "COST", "10;2.5;05;0;20", 1},
      {"restriction tests the first instance only", "COST",
       [](OpsGame& g, auto& c) {
         // ITEM_A's TAGs are red then blue, and only red is tested.
         Restrict(g, c, "TAG", S::Alphabetical, "blue", "blue");
         SetTo(c, M::SetTo, "0");
       },
       "COST", "10;2.5;05;abc;20", 0},
      {"numerical: ends included, words and missing values excluded", "FLAG",
       [](OpsGame& g, auto& c) {
         // COST 10, 2.5 and 05 lie within 2.5..10, abc is no number and 20 is above the range.
         // ITEM_B already has FLAG, so only ITEM_A and ITEM_C gain one.
         c.WhetherToAdd = WhetherToAdd::AddLacking;
         Restrict(g, c, "COST", S::Numerical, "2.5", "10");
       },
       "FLAG", ";;;-;-", 2},
      {"numerical on a field without value counts it as 0", "COST",
       [](OpsGame& g, auto& c) {
         // Only ITEM_B has FLAG, and its absent value reads as 0. " 0 " is accepted with its
         // spaces, and entries lacking FLAG fall outside the range.
         Restrict(g, c, "FLAG", S::Numerical, "-1", " 0 ");
         SetTo(c, M::SetTo, "7");
       },
       "COST", "10;7;05;abc;20", 1},
      {"numerical with a From that is no number", "COST",
       [](OpsGame& g, auto& c) {
         // An unparsable bound gives NotANumber and one message, and leaves COST unchanged.
         Restrict(g, c, "COST", S::Numerical, "", "10");
         SetTo(c, M::SetTo, "7");
       },
       "COST", "10;2.5;05;abc;20", 0, MassModifyOutcome::NotANumber},
      {"numerical with a To that is no number", "COST",
       [](OpsGame& g, auto& c) {
         Restrict(g, c, "COST", S::Numerical, "1", "ten");
         SetTo(c, M::SetTo, "7");
       },
       "COST", "10;2.5;05;abc;20", 0, MassModifyOutcome::NotANumber},
      {"order in referenced file", "COST",
       [](OpsGame& g, auto& c) {
         // The REQ values are B→ITEM_A, C→ITEM_B, D→ITEM_C and E→ITEM_A. Ranked by place in
         // items.txt, ITEM_B..ITEM_C takes ITEM_C and ITEM_D, while ITEM_A has no REQ to rank.
         Restrict(g, c, "REQ", S::OrderInReferencedFile, "ITEM_B", "ITEM_C");
         SetTo(c, M::SetTo, "0");
       },
       "COST", "10;2.5;0;0;20", 2},
      {"order with From and To the same entry", "COST",
       [](OpsGame& g, auto& c) {
         Restrict(g, c, "REQ", S::OrderInReferencedFile, "ITEM_A", "ITEM_A");
         SetTo(c, M::SetTo, "0");
       },
       "COST", "10;0;05;abc;0", 2},
      {"order with To before From", "COST",
       [](OpsGame& g, auto& c) {
         // A reversed range, or a From that names no entry, matches nothing but is not refused:
         // the outcome is Done and no message appears.
         Restrict(g, c, "REQ", S::OrderInReferencedFile, "ITEM_C", "ITEM_B");
         SetTo(c, M::SetTo, "0");
       },
       "COST", "10;2.5;05;abc;20", 0},
      {"order with a From that names no entry", "COST",
       [](OpsGame& g, auto& c) {
         Restrict(g, c, "REQ", S::OrderInReferencedFile, "ITEM_Z", "ITEM_E");
         SetTo(c, M::SetTo, "0");
       },
       "COST", "10;2.5;05;abc;20", 0},
      {"selection and restriction together", "COST",
       [](OpsGame& g, auto& c) {
         // Both filters must pass: of ITEM_B and ITEM_C, only ITEM_B names ITEM_A.
         c.SelectedOnly = true;
         c.SelectedKeys = {"ITEM_B", "ITEM_C"};
         Restrict(g, c, "REQ", S::OrderInReferencedFile, "ITEM_A", "ITEM_A");
         SetTo(c, M::SetTo, "0");
       },
       "COST", "10;0;05;abc;20", 1},
  };
  for (const auto& c : cases) {
    // A new game for each case, because Go writes into the project and the host records messages.
    OpsGame game;
    MassModify modify(*game.Project, game.Items());
    MassModifyChoices choices = modify.DefaultChoices(game.ItemField(c.Field));
    c.Choose(game, choices);
    ASSERT_EQ(modify.Problem(choices), "") << c.Name;
    const MassModifyResult result = modify.Go(choices);
    EXPECT_EQ(result.Outcome, c.Outcome) << c.Name;
    EXPECT_EQ(result.EntriesChanged, c.Changed) << c.Name;
    EXPECT_EQ(game.ItemValues(c.Shown), c.Values) << c.Name;
    EXPECT_EQ(game.Host.BusyDepth, 0) << c.Name;
    const bool messageShown = c.Outcome != MassModifyOutcome::Done;
    // This ASSERT guards the Messages[0] read below it: any outcome other than Done shows exactly
    // one message.
    ASSERT_EQ(game.Host.Messages.size(), messageShown ? 1u : 0u) << c.Name;
    if (c.Outcome == MassModifyOutcome::NothingToDo) {
      EXPECT_EQ(game.Host.Messages[0].Text, "These settings will do nothing");
    }
  }
}

TEST(MassModifyTest, RefusesWhatTheWindowDoesNotOffer) {
  struct Case {
    std::string Name;
    std::string Field;
    std::function<void(OpsGame&, MassModifyChoices&)> Choose;
    std::string Problem;
  };
  // Each case is a choice the window would not offer. Go must refuse it before writing anything.
  const std::vector<Case> cases = {
      {"remove a compulsory field", "COST",
       [](auto&, auto& c) {
         // With both RemoveAll and SetTo on COST, the compulsory message wins over the
         // removing-while-modifying message that TAG gets next.
         c.WhetherToAdd = WhetherToAdd::RemoveAll;
         SetTo(c, Modification::SetTo, "1");
       },
       "The field COST is compulsory and cannot be removed"},
      {"modify while removing", "TAG",
       [](auto&, auto& c) {
         c.WhetherToAdd = WhetherToAdd::RemoveAll;
         SetTo(c, Modification::SetTo, "1");
       },
       "The field TAG cannot be modified while it is removed"},
      {"modify a field without value", "FLAG",
       [](auto&, auto& c) { SetTo(c, Modification::Append, "1"); },
       "The field FLAG carries no value to modify"},
      {"modify a nested field", "PART", [](auto&, auto& c) { SetTo(c, Modification::SetTo, "1"); },
       "The field PART holds nested entries, which cannot be modified"},
      {"order by a field that names no entries", "TAG",
       [](OpsGame& g, auto& c) {
         c.WhetherToAdd = WhetherToAdd::AddLacking;
         Restrict(g, c, "COST", SortingMethod::OrderInReferencedFile, "1", "2");
       },
       "The field COST does not name entries of another file, so it has no order to restrict by"},
      {"a field of another file", "TAG",
       [](OpsGame& g, auto& c) {
         // An icons.txt field replaces TAG after DefaultChoices. The before and after values are
         // still read from TAG.
         c.TargetField = g.IconField("NOTE");
         c.WhetherToAdd = WhetherToAdd::AddLacking;
       },
       "No field of items.txt is chosen to modify"},
  };
  for (const auto& c : cases) {
    OpsGame game;
    MassModify modify(*game.Project, game.Items());
    MassModifyChoices choices = modify.DefaultChoices(game.ItemField(c.Field));
    c.Choose(game, choices);
    EXPECT_EQ(modify.Problem(choices), c.Problem) << c.Name;
    const std::string before = game.ItemValues(c.Field);
    const VarnError error =
        ExpectVarnError(ErrorNumber::InvalidChoice, [&] { modify.Go(choices); });
    EXPECT_EQ(error.Description(), c.Problem) << c.Name;
    EXPECT_EQ(game.ItemValues(c.Field), before) << c.Name;
  }
}

TEST(MassModifyTest, OutOfRangeChoicesRaiseTheirErrorsDuringGo) {
  OpsGame game;
  MassModify modify(*game.Project, game.Items());
  // Problem is not consulted here: an out-of-range SortingMethod fails only inside Go, and COST,
  // 05 included, is left as it was.
  MassModifyChoices sorting = modify.DefaultChoices(game.ItemField("COST"));
  SetTo(sorting, Modification::SetTo, "1");
  Restrict(game, sorting, "COST", static_cast<SortingMethod>(7), "1", "2");
  ExpectVarnError(ErrorNumber::InvalidSortingMethod, [&] { modify.Go(sorting); });
  EXPECT_EQ(game.ItemValues("COST"), "10;2.5;05;abc;20");

  // The entry reached first gets its added value before the modification fails.
  MassModifyChoices modification = modify.DefaultChoices(game.ItemField("TAG"));
  modification.WhetherToAdd = WhetherToAdd::AddLacking;
  // ITEM_B and ITEM_C both lack TAG. ITEM_B gains t, then the bad modification stops Go, so ITEM_C
  // stays "-" and ITEM_B is not undone.
  modification.SelectedOnly = true;
  modification.SelectedKeys = {"ITEM_B", "ITEM_C"};
  SetTo(modification, static_cast<Modification>(9), "1");
  ExpectVarnError(ErrorNumber::InvalidModification, [&] { modify.Go(modification); });
  EXPECT_EQ(game.ItemValues("TAG"), "red|blue;t;-;apple;M");
  EXPECT_EQ(game.Host.BusyDepth, 0);
}

TEST(MassModifyTest, OffersTheWindowsListsAndControlRules) {
  OpsGame game;
  MassModify modify(*game.Project, game.Items());
  EXPECT_EQ(modify.Caption(), "Modifying fields in items.txt");
  // Names come in structure order, including PART, which cannot be modified.
  EXPECT_EQ(modify.FieldNames(),
            (std::vector<std::string>{"COST", "TAG", "FLAG", "REQ", "PART", "GLICON"}));
  EXPECT_EQ(modify.FieldByName("REQ"), game.ItemField("REQ"));
  EXPECT_EQ(modify.FieldByName("req"), nullptr);

  // With no field given, the first field, COST, becomes both the target and the restriction field.
  // Given TAG, the restriction field follows the target.
  const MassModifyChoices first = modify.DefaultChoices(nullptr);
  EXPECT_EQ(first.TargetField, game.ItemField("COST"));
  EXPECT_EQ(first.RestrictionField, game.ItemField("COST"));
  EXPECT_EQ(first.WhetherToAdd, WhetherToAdd::OnlyModify);
  // Modify starts off and RoundOff on, which is why the cases above tick Modify and clear RoundOff
  // for exact products.
  EXPECT_FALSE(first.Modify);
  EXPECT_TRUE(first.RoundOff);
  EXPECT_EQ(modify.DefaultChoices(game.ItemField("TAG")).RestrictionField, game.ItemField("TAG"));

  EXPECT_FALSE(MassModify::CanRemove(*game.ItemField("COST")));
  EXPECT_TRUE(MassModify::CanRemove(*game.ItemField("TAG")));
  // TAG can be modified unless it is being removed. FLAG, which has no value, and PART, which
  // holds nested entries, are refused here.
  EXPECT_TRUE(MassModify::CanModify(*game.ItemField("TAG"), WhetherToAdd::AddLacking));
  EXPECT_FALSE(MassModify::CanModify(*game.ItemField("TAG"), WhetherToAdd::RemoveAll));
  EXPECT_FALSE(MassModify::CanModify(*game.ItemField("FLAG"), WhetherToAdd::OnlyModify));
  EXPECT_FALSE(MassModify::CanModify(*game.ItemField("PART"), WhetherToAdd::OnlyModify));
  EXPECT_TRUE(MassModify::CanOrder(*game.ItemField("REQ")));
  EXPECT_FALSE(MassModify::CanOrder(*game.ItemField("COST")));
  // SetTo on REQ takes entry names, as in the ITEM_E case; Append takes plain text.
  EXPECT_TRUE(MassModify::OperandIsEntryList(*game.ItemField("REQ"), Modification::SetTo));
  EXPECT_FALSE(MassModify::OperandIsEntryList(*game.ItemField("REQ"), Modification::Append));

  // REQ offers the items.txt entries in file order, GLICON the icon file's entry, and COST
  // nothing.
  EXPECT_EQ(modify.ReferencedEntryNames(*game.ItemField("REQ")),
            (std::vector<std::string>{"ITEM_A", "ITEM_B", "ITEM_C", "ITEM_D", "ITEM_E"}));
  EXPECT_EQ(modify.ReferencedEntryNames(*game.ItemField("GLICON")),
            std::vector<std::string>{"ICON_ITEM_A"});
  EXPECT_TRUE(modify.ReferencedEntryNames(*game.ItemField("COST")).empty());
}

}  // namespace
}  // namespace varn::test
