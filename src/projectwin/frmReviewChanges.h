#pragma once

#include <QDialog>
#include <vector>

#include "project/ChangeList.h"
#include "widgets/WindowHost.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace varn {

class ComparisonTree;

// The changes files are about to undergo, shown before they happen: the files an export
// writes over, a backup put back, a file changed on disk read again. The user goes on
// (Export, Restore, Reload) or cancels, and may turn the review off for next time.
class frmReviewChanges : public QDialog {
  Q_OBJECT

 public:
  frmReviewChanges(ReviewPurpose purpose, const std::vector<ComparedFile>& files,
                   QWidget* parent = nullptr);

  // The review as WindowHost::ReviewChanges describes it.
  static ReviewAnswer Review(WindowHost& host, ReviewPurpose purpose,
                             const ComparisonMaker& compare);

 private:
  ComparisonTree* tvwChanges_ = nullptr;
  QLabel* lblFiles_ = nullptr;
  QCheckBox* chkReview_ = nullptr;
  QPushButton* cmdGoOn_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};

}  // namespace varn
