/*
 * Builds the mass modify window's controls at fixed twip positions and keeps a set of member
 * fields (TargetField, WhetherToAdd, Modification, RestrictionField, SortingMethod,
 * operandFromList_) matching what the controls show. Setup binds the window to one editor and its
 * file and makes a MassModify for them. It then refills both field lists with signals blocked and
 * calls the handlers in order, so each control's visibility and enabled state follow the chosen
 * fields. Go saves the editor, gathers Choices and runs MassModify::Go as one document operation
 * on the file, then reports the count in the status bar. Unload marks the window as closing and
 * schedules its deletion, either from Close or when the editor is destroyed.
 */
#include "massmodify/frmMassModify.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <initializer_list>

#include "document/FileDocument.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "structure/Field.h"
#include "structure/Structure.h"
#include "textio/FileAccess.h"
#include "textio/Host.h"
#include "textio/VarnError.h"
#include "widgets/ChildWindow.h"
#include "widgets/CodePageGuard.h"
#include "widgets/DesignedControls.h"
#include "widgets/EditingForm.h"
#include "widgets/EntryEditorCommands.h"
#include "widgets/TextCodec.h"
#include "widgets/Twips.h"
#include "widgets/UserInterface.h"
#include "widgets/WindowHost.h"

namespace varn {

namespace {

// The source named in the errors this window raises.
constexpr const char* kSource = "VarnEditor.frmMassModify";

// The left of the "Action:" frame and of the buttons below it, in twips.
constexpr int kRightColumn = 3480;

// An option button of a control array, named with its index ("optModification2").
QRadioButton* Option(QWidget* parent, const char* array, int index, const char* caption, int left,
                     int top, int width) {
  auto* button = new QRadioButton(Latin(caption), parent);
  const QString name = Latin(array) + QString::number(index);
  button->setObjectName(name);
  // Every option button is 255 twips high, the height the single-line labels and check boxes here
  // use too.
  button->setGeometry(TwipsToRect(left, top, width, 255));
  return button;
}

}  // namespace

// Only the controls exist after construction: file_ and modify_ stay null until Setup, and FieldAt
// returns null meanwhile.
frmMassModify::frmMassModify(WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
  Load();
}

void frmMassModify::Load() {
  setObjectName(Latin("frmMassModify"));
  setWindowTitle(Latin("Modify Field Across Entries"));
  UseDesignFont(this);

  Label1_ = Place(new QLabel(Latin("Field:"), this), "Label1", 120, 120, 480, 255);
  cmbField_ = Place(new QComboBox(this), "cmbField", 600, 120, 3975, 315);
  // The buddy ties the label to the list it describes.
  Label1_->setBuddy(cmbField_);
  cmbField_->setAccessibleName(Latin("Field"));

  Frame1_ =
      Place(new QGroupBox(Latin("Restriction of entries:"), this), "Frame1", 120, 480, 3255, 3375);
  // Controls placed inside a frame take coordinates relative to that frame, not to the window.
  chkSelectedOnly_ = Place(new QCheckBox(Latin("Exclude unselected entries"), Frame1_),
                           "chkSelectedOnly", 120, 240, 3015, 255);
  Frame2_ = Place(new QGroupBox(Frame1_), "Frame2", 120, 600, 3015, 2655);
  Frame2_->setAccessibleName(Latin("Restriction by field value"));
  // Frame2_ has no caption of its own: this check box, at the frame's top edge, stands in its
  // place.
  chkRestrict_ = Place(new QCheckBox(Latin("Restrict by field value:"), Frame2_), "chkRestrict",
                       120, 0, 2775, 255);
  Label2_ = Place(new QLabel(Latin("Field by which to restrict:"), Frame2_), "Label2", 120, 360,
                  2775, 255);
  cmbRestrictionField_ = Place(new QComboBox(Frame2_), "cmbRestrictionField", 120, 600, 2775, 315);
  Label2_->setBuddy(cmbRestrictionField_);
  cmbRestrictionField_->setAccessibleName(Latin("Field by which to restrict"));
  Label3_ = Place(new QLabel(Latin("Sorting method:"), Frame2_), "Label3", 120, 1200, 1455, 255);
  optSortingMethod_[0] = Option(Frame2_, "optSortingMethod", 0, "Alphabetical", 120, 1440, 1455);
  optSortingMethod_[1] = Option(Frame2_, "optSortingMethod", 1, "Numerical", 1620, 1440, 1275);
  optSortingMethod_[2] =
      Option(Frame2_, "optSortingMethod", 2, "Order in referenced file", 120, 1680, 2775);
  Label4_ = Place(new QLabel(Latin("From:"), Frame2_), "Label4", 120, 1920, 480, 255);
  txtRestrictionFrom_ = Place(new QLineEdit(Frame2_), "txtRestrictionFrom", 600, 1920, 2295, 285);
  // The text box and the list share one rectangle; optSortingMethod_Click shows exactly one of
  // them.
  cmbRestrictionFrom_ = Place(new QComboBox(Frame2_), "cmbRestrictionFrom", 600, 1920, 2295, 315);
  Label5_ = Place(new QLabel(Latin("To:"), Frame2_), "Label5", 120, 2280, 480, 255);
  txtRestrictionTo_ = Place(new QLineEdit(Frame2_), "txtRestrictionTo", 600, 2280, 2295, 285);
  cmbRestrictionTo_ = Place(new QComboBox(Frame2_), "cmbRestrictionTo", 600, 2280, 2295, 315);
  Label4_->setBuddy(txtRestrictionFrom_);
  Label5_->setBuddy(txtRestrictionTo_);
  txtRestrictionFrom_->setAccessibleName(Latin("From"));
  cmbRestrictionFrom_->setAccessibleName(Latin("From"));
  txtRestrictionTo_->setAccessibleName(Latin("To"));
  cmbRestrictionTo_->setAccessibleName(Latin("To"));

  Frame3_ = Place(new QGroupBox(Latin("Action:"), this), "Frame3", kRightColumn, 480, 3630, 2895);
  optWhetherToAdd_[0] =
      Option(Frame3_, "optWhetherToAdd", 0, "Add field to entries lacking it", 120, 240, 3390);
  optWhetherToAdd_[1] =
      Option(Frame3_, "optWhetherToAdd", 1, "Remove field from all entries", 120, 480, 3390);
  optWhetherToAdd_[2] =
      Option(Frame3_, "optWhetherToAdd", 2, "Do not add or remove, only modify", 120, 720, 3390);
  Frame4_ = Place(new QGroupBox(Frame3_), "Frame4", 120, 960, 3390, 1815);
  Frame4_->setAccessibleName(Latin("Modification"));
  chkModification_ =
      Place(new QCheckBox(Latin("Modification:"), Frame4_), "chkModification", 120, 0, 1455, 255);
  optModification_[0] = Option(Frame4_, "optModification", 0, "Set to", 120, 240, 1095);
  optModification_[1] = Option(Frame4_, "optModification", 1, "Append", 120, 480, 1095);
  optModification_[2] = Option(Frame4_, "optModification", 2, "Add", 120, 720, 1095);
  optModification_[3] = Option(Frame4_, "optModification", 3, "Multiply by", 120, 960, 1455);
  cmbModification_ = Place(new QComboBox(Frame4_), "cmbModification", 1320, 240, 1935, 315);
  // optModification_Click shows either this box or cmbModification_, never both.
  txtModification_ = Place(new QLineEdit(Frame4_), "txtModification", 1320, 600, 1935, 285);
  cmbModification_->setAccessibleName(Latin("Modification value"));
  txtModification_->setAccessibleName(Latin("Modification value"));
  chkRoundOff_ =
      Place(new QCheckBox(Latin("Round off"), Frame4_), "chkRoundOff", 1860, 960, 1215, 255);
  Label6_ =
      Place(new QLabel(Latin("Maths operations leave non-numerical values unchanged"), Frame4_),
            "Label6", 120, 1200, 3135, 495);
  Label6_->setWordWrap(true);

  cmdGo_ = Place(new QPushButton(Latin("&Go!"), this), "cmdGo", kRightColumn, 3480, 975, 375);
  cmdClose_ = Place(new QPushButton(Latin("&Close"), this), "cmdClose", kRightColumn + 1080, 3480,
                    975, 375);

  // The design state.
  for (QComboBox* typed : {cmbRestrictionFrom_, cmbRestrictionTo_, cmbModification_}) {
    // Editable so a name can be typed as well as picked; NoInsert keeps typed text out of the
    // items.
    typed->setEditable(true);
    typed->setInsertPolicy(QComboBox::NoInsert);
    // The focus goes to the list's typing box, and on this platform a list holding a value
    // is spoken by its value: the box carries the list's name.
    typed->lineEdit()->setAccessibleName(typed->accessibleName());
    CodePageGuard::Watch(typed->lineEdit(), host_.UI());
    typed->hide();
  }
  for (QLineEdit* box : {txtRestrictionFrom_, txtRestrictionTo_, txtModification_})
    CodePageGuard::Watch(box, host_.UI());
  // With both modification operand controls hidden now, neither shows until Setup calls
  // optModification_Click.
  txtModification_->hide();
  optSortingMethod_[0]->setChecked(true);
  optWhetherToAdd_[2]->setChecked(true);
  chkRoundOff_->setChecked(true);
  // The check boxes start unchecked, so these calls disable the controls that depend on them;
  // setChecked above emits no clicked signal.
  chkRestrict_Click();
  chkModification_Click();

  // currentIndexChanged also fires on changes made in code, which is why Setup blocks these
  // signals while it refills the lists.
  connect(cmbField_, &QComboBox::currentIndexChanged, this,
          [this] { host_.Guard([this] { cmbField_Click(); }); });
  connect(cmbRestrictionField_, &QComboBox::currentIndexChanged, this,
          [this] { host_.Guard([this] { cmbRestrictionField_Click(); }); });
  connect(chkModification_, &QCheckBox::clicked, this, [this] { chkModification_Click(); });
  connect(chkRestrict_, &QCheckBox::clicked, this, [this] { chkRestrict_Click(); });
  // Both the action and the sorting arrays hold three buttons, so one loop connects both.
  for (int i = 0; i < 3; ++i) {
    connect(optWhetherToAdd_[i], &QRadioButton::clicked, this,
            [this, i] { host_.Guard([this, i] { optWhetherToAdd_Click(i); }); });
    connect(optSortingMethod_[i], &QRadioButton::clicked, this,
            [this, i] { host_.Guard([this, i] { optSortingMethod_Click(i); }); });
  }
  for (int i = 0; i < 4; ++i) {
    connect(optModification_[i], &QRadioButton::clicked, this,
            [this, i] { host_.Guard([this, i] { optModification_Click(i); }); });
  }
  connect(cmdGo_, &QPushButton::clicked, this, [this] { cmdGo_Click(); });
  connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

QSize frmMassModify::sizeHint() const {
  // kWindowSize is the outer size; the widget's own size is that minus the frame margins. Setup
  // fixes the widget at this size.
  const TwipSize client = ResizeMargins::ClientFromOuter(kWindowSize);
  return TwipsToSize(client.Width, client.Height);
}

void frmMassModify::Setup(EditingForm& newForm, std::shared_ptr<Field> defaultField) {
  VarnProject* project = host_.Project();
  // Nothing has been changed yet when this throws, so a window already in use keeps its old
  // editor.
  if (project == nullptr || newForm.File() == nullptr) {
    throw VarnError(ErrorNumber::NoProject, kSource, "Mass modify needs an open project");
  }
  // The window works for one editor; when that editor goes, so does the window.
  disconnect(editorGone_);
  editor_ = newForm.Widget();
  form_ = &newForm;
  // Null when the editor offers no entry commands; Choices then sends no selected keys.
  commands_ = dynamic_cast<EntryEditorCommands*>(editor_.data());
  file_ = newForm.File();
  // Each Setup replaces the previous MassModify with one for the new file.
  modify_ = std::make_unique<MassModify>(*project, *file_);
  editorGone_ = connect(editor_, &QObject::destroyed, this, [this] { Unload(); });

  setWindowTitle(TextCodec::ToQString(modify_->Caption()));
  setFixedSize(sizeHint());

  // A field of a nested structure (from the field menu of a nested entry's control) is no
  // field of this file: the first field is chosen instead.
  const auto& fields = file_->Structure()->Fields();
  // Fields are numbered from 1 and list indexes from 0: a default that is the third field gives
  // position 3 and chosen 2. A null or unmatched default leaves 0.
  int chosen = 0;
  for (std::size_t position = 1; position <= fields.Count(); ++position) {
    if (fields.Item(position) == defaultField) chosen = static_cast<int>(position) - 1;
  }
  {
    // Blocked so clearing and filling do not run the handlers halfway; they run once, below, after
    // both lists are complete.
    const QSignalBlocker fieldSignals(cmbField_);
    const QSignalBlocker restrictionSignals(cmbRestrictionField_);
    cmbField_->clear();
    cmbRestrictionField_->clear();
    for (const std::string& name : modify_->FieldNames()) {
      cmbField_->addItem(TextCodec::ToQString(name));
      cmbRestrictionField_->addItem(TextCodec::ToQString(name));
    }
    // An empty structure gets index -1, which FieldAt turns into a null field.
    cmbField_->setCurrentIndex(fields.Count() == 0 ? -1 : chosen);
    cmbRestrictionField_->setCurrentIndex(fields.Count() == 0 ? -1 : chosen);
  }
  // TargetField and RestrictionField must be set before the option handlers below read them.
  cmbField_Click();
  cmbRestrictionField_Click();

  // Resets the option groups, calling each handler because setChecked alone triggers none.
  // optModification_Click comes after cmbField_Click so operandFromList_ reflects the new target
  // field.
  optSortingMethod_[0]->setChecked(true);
  optSortingMethod_Click(0);
  optWhetherToAdd_[2]->setChecked(true);
  optWhetherToAdd_Click(2);
  optModification_[0]->setChecked(true);
  optModification_Click(0);
}

void frmMassModify::Display() {
  // Taken before ShowChild, which gives the window a sub window the first time.
  const bool placed = SubWindowOf(this) != nullptr;
  QMdiSubWindow* sub = host_.ShowChild(this);
  if (placed) return;
  // A fixed dialog border: no minimise or maximise button, no resizing.
  sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  sub->adjustSize();
  host_.ShowChild(this);
}

std::shared_ptr<Field> frmMassModify::FieldAt(int index) const {
  // Maps a 0-based list index onto the 1-based field list: index 0 gives Item(1); -1 or any index
  // past the last field gives null.
  if (file_ == nullptr || index < 0) return nullptr;
  const auto& fields = file_->Structure()->Fields();
  if (static_cast<std::size_t>(index) >= fields.Count()) return nullptr;
  return fields.Item(static_cast<std::size_t>(index) + 1);
}

void frmMassModify::cmbField_Click() {
  TargetField = FieldAt(cmbField_->currentIndex());
  // Runs before the removal check, so a switch to "only modify" below applies the rule again for
  // the new action.
  ApplyModificationRule();
  const bool removable = TargetField && MassModify::CanRemove(*TargetField);
  optWhetherToAdd_[1]->setVisible(removable);
  // When "Remove" is hidden while chosen, the action falls back to "only modify".
  if (!removable && WhetherToAdd == 1) {
    optWhetherToAdd_[2]->setChecked(true);
    optWhetherToAdd_Click(2);
  }
}

void frmMassModify::optWhetherToAdd_Click(int index) {
  WhetherToAdd = index;
  ApplyModificationRule();
}

void frmMassModify::ApplyModificationRule() {
  const bool modifiable =
      TargetField &&
      MassModify::CanModify(*TargetField, static_cast<varn::WhetherToAdd>(WhetherToAdd));
  chkModification_->setEnabled(modifiable);
  // setChecked emits no clicked signal, so the handler is called to disable the modification
  // controls too.
  if (!modifiable && chkModification_->isChecked()) {
    chkModification_->setChecked(false);
    chkModification_Click();
  }
}

void frmMassModify::chkModification_Click() {
  const bool on = chkModification_->isChecked();
  cmbModification_->setEnabled(on);
  txtModification_->setEnabled(on);
  for (QRadioButton* button : optModification_) button->setEnabled(on);
}

void frmMassModify::optModification_Click(int index) {
  Modification = index;
  // False when no target field is set, so the typed operand box is shown then.
  operandFromList_ = TargetField && MassModify::OperandIsEntryList(
                                        *TargetField, static_cast<varn::Modification>(index));
  if (operandFromList_) {
    FillWithReferencedEntries(cmbModification_, *TargetField);
    // Clears the typing box so no entry name is preset as the operand.
    cmbModification_->setEditText(QString());
  }
  cmbModification_->setVisible(operandFromList_);
  txtModification_->setVisible(!operandFromList_);
}

void frmMassModify::chkRestrict_Click() {
  // The restriction controls are only enabled or disabled here; which of them are visible is left
  // to optSortingMethod_Click.
  const bool on = chkRestrict_->isChecked();
  using Controls = std::initializer_list<QWidget*>;
  for (QWidget* control : Controls{cmbRestrictionField_, txtRestrictionFrom_, cmbRestrictionFrom_,
                                   txtRestrictionTo_, cmbRestrictionTo_}) {
    control->setEnabled(on);
  }
  for (QRadioButton* button : optSortingMethod_) button->setEnabled(on);
}

void frmMassModify::cmbRestrictionField_Click() {
  RestrictionField = FieldAt(cmbRestrictionField_->currentIndex());
  const bool ordered = RestrictionField && MassModify::CanOrder(*RestrictionField);
  optSortingMethod_[2]->setVisible(ordered);
  // When "Order in referenced file" is hidden while chosen, sorting falls back to alphabetical.
  if (!ordered && SortingMethod == 2) {
    optSortingMethod_[0]->setChecked(true);
    optSortingMethod_Click(0);
  }
}

void frmMassModify::optSortingMethod_Click(int index) {
  SortingMethod = index;
  const bool ordered = index == 2;
  // The lists are refilled only for referenced-file order with a restriction field; each starts on
  // its first entry when it has any.
  if (ordered && RestrictionField) {
    for (QComboBox* list : {cmbRestrictionFrom_, cmbRestrictionTo_}) {
      FillWithReferencedEntries(list, *RestrictionField);
      if (list->count() > 0) list->setCurrentIndex(0);
    }
  }
  cmbRestrictionFrom_->setVisible(ordered);
  cmbRestrictionTo_->setVisible(ordered);
  txtRestrictionFrom_->setVisible(!ordered);
  txtRestrictionTo_->setVisible(!ordered);
  // "From:" and "To:" name the controls shown.
  Label4_->setBuddy(ordered ? static_cast<QWidget*>(cmbRestrictionFrom_) : txtRestrictionFrom_);
  Label5_->setBuddy(ordered ? static_cast<QWidget*>(cmbRestrictionTo_) : txtRestrictionTo_);
}

void frmMassModify::ImportReferencedFile(const Field& field) {
  VarnProject* project = host_.Project();
  // Only a field naming entries of another file has anything to read.
  if (project == nullptr || field.Kind() != ValueKind::EntryName) return;
  File* referenced = project->Files().Find(field.ArgumentTypeText());
  // Skips a file not found in the project, one already imported and a dummy file.
  if (referenced == nullptr || referenced->Imported || referenced->DummyFile) return;
  host_.Document(*referenced).Reimport(project);
}

void frmMassModify::FillWithReferencedEntries(QComboBox* list, const Field& field) {
  // The import comes first so that the names listed include the referenced file's entries.
  ImportReferencedFile(field);
  list->clear();
  for (const std::string& name : modify_->ReferencedEntryNames(field)) {
    list->addItem(TextCodec::ToQString(name));
  }
}

MassModifyChoices frmMassModify::Choices() const {
  MassModifyChoices choices;
  choices.TargetField = TargetField;
  choices.WhetherToAdd = static_cast<varn::WhetherToAdd>(WhetherToAdd);
  choices.Modify = chkModification_->isChecked();
  choices.Modification = static_cast<varn::Modification>(Modification);
  // The operand is read from whichever control optModification_Click last showed.
  choices.Operand = TextCodec::FromQString(operandFromList_ ? cmbModification_->currentText()
                                                            : txtModification_->text());
  choices.RoundOff = chkRoundOff_->isChecked();
  choices.SelectedOnly = chkSelectedOnly_->isChecked();
  // Selected keys are gathered only when the user restricts to selected entries and the editor can
  // supply them.
  if (choices.SelectedOnly && commands_ != nullptr)
    choices.SelectedKeys = commands_->SelectedEntryKeys();
  choices.Restrict = chkRestrict_->isChecked();
  choices.RestrictionField = RestrictionField;
  choices.SortingMethod = static_cast<varn::SortingMethod>(SortingMethod);
  const bool ordered = SortingMethod == 2;
  // From and To come from the lists only in referenced-file order, matching the controls
  // optSortingMethod_Click shows.
  choices.From = TextCodec::FromQString(ordered ? cmbRestrictionFrom_->currentText()
                                                : txtRestrictionFrom_->text());
  choices.To = TextCodec::FromQString(ordered ? cmbRestrictionTo_->currentText()
                                              : txtRestrictionTo_->text());
  return choices;
}

void frmMassModify::cmdGo_Click() {
  host_.Guard([this] { Go(); });
}

void frmMassModify::Go() {
  // Does nothing once the editor has been destroyed (the QPointer is then null) or before any
  // Setup.
  if (!editor_ || file_ == nullptr) return;
  // What the editor shows but has not yet written into its entry counts too.
  form_->Save();
  const MassModifyChoices choices = Choices();
  // Restricting by a referenced field reads that field's file first, as the lists do.
  if (choices.Restrict && choices.RestrictionField) ImportReferencedFile(*choices.RestrictionField);
  MassModifyResult result;
  // The result is set inside the operation; a failure there leaves its outcome unchanged from the
  // default, so no status is shown.
  host_.Documents().RunOperation(host_.Document(*file_), QStringLiteral("mass modify"), {file_},
                                 [&] { result = modify_->Go(choices); });
  if (result.Outcome != MassModifyOutcome::Done) return;
  // For example, three changes give "3 entries of " followed by the file name and " changed";
  // exactly one gives " entry".
  const std::string said = std::to_string(result.EntriesChanged) +
                           (result.EntriesChanged == 1 ? " entry" : " entries") + " of " +
                           file_->DataSource().FileName() + " changed";
  TheHost().Status(said);
}

void frmMassModify::cmdClose_Click() { Unload(); }

void frmMassModify::Unload() {
  // Deleted once the event at hand is handled: the button that asked is inside, and an
  // editor that goes is still being taken down, so the child windows must not move now.
  unloading_ = true;
  // Deleting the sub window also deletes this widget inside it.
  if (QMdiSubWindow* sub = SubWindowOf(this)) {
    sub->deleteLater();
  } else {
    deleteLater();
  }
}

}  // namespace varn
