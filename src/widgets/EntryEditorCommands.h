#pragma once

#include <set>
#include <string>

namespace varn {

// The commands of the main window's "Tree", "Field" and "Entry" menus, which it passes on
// to the active child window when that window implements this (the entry editor does).
// For any other active window the items do nothing.
class EntryEditorCommands {
 public:
  virtual ~EntryEditorCommands() = default;

  virtual void mnuTreeJumpTo() = 0;
  virtual void mnuTreeConnect() = 0;
  virtual void mnuTreeAddNew() = 0;
  virtual void mnuTreeInsert() = 0;
  virtual void mnuTreeRemove() = 0;
  virtual void mnuFieldMassModify() = 0;
  virtual void mnuFieldJumpTo() = 0;
  virtual void mnuFieldRevertToGame() = 0;
  virtual void mnuEntryPrerequisite() = 0;
  virtual void mnuEntryConsequence() = 0;

  // Whether Tools > Mass modify applies while this window is active (an entry editor of
  // an editable file). The main window asks each time a child window is activated.
  virtual bool CanMassModify() const = 0;
  // The keys of the entries selected in the window's entry list (what mass modify's
  // "Exclude unselected entries" keeps).
  virtual std::set<std::string> SelectedEntryKeys() const = 0;
};

}  // namespace varn
