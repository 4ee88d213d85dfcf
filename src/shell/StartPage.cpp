/*
 * Builds the start page's widgets and fills its recent-projects list from the stored list. The
 * constructor wires each button, and activation of a list item, to one of the owner's Commands
 * callbacks. Refresh must be called to fill the list. Each real item carries its project path
 * under a private data role that OpenCurrent reads back, so the shown text (title and path) can
 * differ from the path that is opened.
 */
#include "shell/StartPage.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/RecentProjects.h"
#include "widgets/DesignedControls.h"
#include "widgets/Latin.h"

namespace varn {

namespace {
// The full project path of an item, kept apart from its display text; the placeholder item has
// none.
constexpr int kPathRole = Qt::UserRole + 1;
}  // namespace

StartPage::StartPage(Commands commands, QWidget* parent)
    : QWidget(parent), commands_(std::move(commands)) {
  setObjectName(Latin("StartPage"));
  setAccessibleName(Latin("Start page"));
  auto* title = new QLabel(Latin("Varn Editor"), this);
  QFont big = title->font();
  big.setPointSizeF(big.pointSizeF() * 1.8);
  big.setBold(true);
  title->setFont(big);
  auto* caption = new QLabel(Latin("&Recent projects:"), this);
  lstRecent_ = new QListWidget(this);
  lstRecent_->setObjectName(Latin("lstRecent"));
  lstRecent_->setAccessibleName(Latin("Recent projects"));
  // The caption's &R shortcut then moves focus to the list.
  caption->setBuddy(lstRecent_);
  QPushButton* cmdOpen = NamedButton(this, "cmdOpenProject", "&Open project...", "Open project");
  QPushButton* cmdNew = NamedButton(this, "cmdNewProject", "&New project from the game...",
                                    "New project from the game");
  cmdSample_ =
      NamedButton(this, "cmdOpenSample", "Open the &sample project", "Open the sample project");

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdOpen);
  buttons->addWidget(cmdNew);
  buttons->addWidget(cmdSample_);
  buttons->addStretch(1);
  auto* column = new QVBoxLayout;
  column->addWidget(title);
  column->addSpacing(12);
  column->addLayout(buttons);
  column->addSpacing(12);
  column->addWidget(caption);
  column->addWidget(lstRecent_, 1);
  // A column of a readable width in the middle of a wide window.
  auto* outer = new QHBoxLayout(this);
  outer->addStretch(1);
  // With stretch factors 1, 3 and 1, the column takes about three fifths of any width and stays
  // centred.
  outer->addLayout(column, 3);
  outer->addStretch(1);

  connect(cmdOpen, &QPushButton::clicked, this, [this] { commands_.Open(); });
  connect(cmdNew, &QPushButton::clicked, this, [this] { commands_.New(); });
  connect(cmdSample_, &QPushButton::clicked, this, [this] { commands_.OpenSample(); });
  connect(lstRecent_, &QListWidget::itemActivated, this, [this] { OpenCurrent(); });
}

void StartPage::Refresh(const QString& sample) {
  // An empty sample hides the button, so OpenSample can only be reached when a sample path was
  // found.
  cmdSample_->setVisible(!sample.isEmpty());
  lstRecent_->clear();
  const QStringList recent = RecentProjects::Load();
  for (const QString& project : recent) {
    const QString title = RecentProjects::TitleOf(project);
    auto* item =
        new QListWidgetItem(title.isEmpty() ? project : title + Latin(" - ") + project, lstRecent_);
    item->setData(kPathRole, project);
  }
  if (recent.isEmpty()) {
    // The placeholder can be neither selected nor activated, and it carries no path.
    auto* item = new QListWidgetItem(Latin("(none yet)"), lstRecent_);
    item->setFlags(Qt::NoItemFlags);
  } else {
    // Selecting the first row lets Enter open the newest project at once.
    lstRecent_->setCurrentRow(0);
  }
}

void StartPage::OpenCurrent() {
  const QListWidgetItem* item = lstRecent_->currentItem();
  // No current item, or the placeholder, carries no path and opens nothing.
  if (item == nullptr || item->data(kPathRole).toString().isEmpty()) return;
  commands_.OpenRecent(item->data(kPathRole).toString());
}

}  // namespace varn
