#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

#include "project/MassModify.h"
#include "widgets/ResizeMargins.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace varn {

class EditingForm;
class EntryEditorCommands;
class Field;
class File;
class WindowHost;

// The mass modify window: a small modeless child window that adds, removes or changes one
// field across the entries of the file an entry editor shows, optionally only for the
// entries selected in that editor and for those whose value of a field lies in a range.
// Its controls map one to one onto MassModifyChoices; the work is MassModify's, run on
// the file's document so that every window showing the file follows at once.
class frmMassModify : public QWidget {
  Q_OBJECT

 public:
  // Outer size set by Setup, in twips. The window and its frames are wider than first
  // designed (6495) so that every caption fits on one line in the font of this platform.
  static constexpr TwipSize kWindowSize{7350, 4380};

  explicit frmMassModify(WindowHost& host, QWidget* parent = nullptr);

  // Works from now on for NewForm (an entry editor) and its file, with DefaultField (a
  // field of the file's structure; the first field when null) chosen in both field lists.
  // A window already set up forgets its field lists first.
  void Setup(EditingForm& newForm, std::shared_ptr<Field> defaultField);

  // Places the window among the main window's child windows the first time, then shows
  // it with the focus.
  void Display();
  // True once the window is closed for good and only waits to be deleted.
  bool Unloading() const { return unloading_; }

  // The event handlers, one per control event.
  void cmbField_Click();
  void optWhetherToAdd_Click(int index);
  void chkModification_Click();
  void optModification_Click(int index);
  void chkRestrict_Click();
  void cmbRestrictionField_Click();
  void optSortingMethod_Click(int index);
  void cmdGo_Click();
  void cmdClose_Click();

 protected:
  QSize sizeHint() const override;

 private:
  void Load();
  // Closes the window for good (the close button, or the editor it works for went); the
  // next Setup starts from the design state.
  void Unload();
  // The choices the controls show, as Go hands them to MassModify.
  MassModifyChoices Choices() const;
  void Go();
  // "Modification:" is offered only where the field and the action allow a change.
  void ApplyModificationRule();
  std::shared_ptr<Field> FieldAt(int index) const;
  // Entries of another file are listed and ordered once that file is read: reads the
  // project file whose entries Field names, when it has not been read yet.
  void ImportReferencedFile(const Field& field);
  // Fills a list with the names of the entries of the project file that Field names.
  void FillWithReferencedEntries(QComboBox* list, const Field& field);

  WindowHost& host_;
  QPointer<QWidget> editor_;
  EditingForm* form_ = nullptr;
  EntryEditorCommands* commands_ = nullptr;
  QMetaObject::Connection editorGone_;
  File* file_ = nullptr;
  std::unique_ptr<MassModify> modify_;

  std::shared_ptr<Field> TargetField;
  std::shared_ptr<Field> RestrictionField;
  int SortingMethod = 0;
  int WhetherToAdd = 2;
  int Modification = 0;
  // Whether the operand is chosen from cmbModification rather than typed in
  // txtModification; set only when a modification button is clicked.
  bool operandFromList_ = false;
  bool unloading_ = false;

  QLabel* Label1_ = nullptr;
  QComboBox* cmbField_ = nullptr;
  QGroupBox* Frame1_ = nullptr;
  QCheckBox* chkSelectedOnly_ = nullptr;
  QGroupBox* Frame2_ = nullptr;
  QCheckBox* chkRestrict_ = nullptr;
  QLabel* Label2_ = nullptr;
  QComboBox* cmbRestrictionField_ = nullptr;
  QLabel* Label3_ = nullptr;
  std::array<QRadioButton*, 3> optSortingMethod_{};
  QLabel* Label4_ = nullptr;
  QLineEdit* txtRestrictionFrom_ = nullptr;
  QComboBox* cmbRestrictionFrom_ = nullptr;
  QLabel* Label5_ = nullptr;
  QLineEdit* txtRestrictionTo_ = nullptr;
  QComboBox* cmbRestrictionTo_ = nullptr;
  QGroupBox* Frame3_ = nullptr;
  std::array<QRadioButton*, 3> optWhetherToAdd_{};
  QGroupBox* Frame4_ = nullptr;
  QCheckBox* chkModification_ = nullptr;
  std::array<QRadioButton*, 4> optModification_{};
  QComboBox* cmbModification_ = nullptr;
  QLineEdit* txtModification_ = nullptr;
  QCheckBox* chkRoundOff_ = nullptr;
  QLabel* Label6_ = nullptr;
  QPushButton* cmdGo_ = nullptr;
  QPushButton* cmdClose_ = nullptr;
};

}  // namespace varn
