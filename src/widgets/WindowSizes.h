#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

class QWidget;

namespace varn {

// The sizes the user last gave each kind of window, and whether the main window shows its
// child windows as tabs: kept in the user's own configuration (beside the recent projects),
// never in the settings file of the game folder. Windows are known by their object name.
class WindowSizes {
 public:
  // The size last remembered for Window, or an invalid size when there is none.
  static QSize Remembered(const QString& window);
  static void Remember(const QString& window, const QSize& size);

  // Forgets every remembered size, the tabbed view and the review setting (a fresh start).
  static void Forget();

  static bool TabbedView();
  static void SetTabbedView(bool tabbed);

  // Whether the changes files are about to undergo are shown before they are written or
  // read again (on unless the user turned it off).
  // The layout of the table of a file of Structure (its header's state: hidden columns,
  // widths, order, sort), or empty.
  static QByteArray TableLayout(const QString& structure);
  static void SetTableLayout(const QString& structure, const QByteArray& state);
  static bool ReviewBeforeWriting();
  static void SetReviewBeforeWriting(bool review);
};

// Lets a window laid out at designed places grow: each control keeps its designed place and
// takes a share of what the window has beyond its designed size, across and down. A share
// is a fraction of the extra width (or height) added to the control's left, top, width or
// height. The designed size is the window's minimum.
class SizeFollower {
 public:
  struct Share {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
  };

  // Notes Control's designed place (its geometry now) and its share.
  void Follow(QWidget* control, Share share);
  // Places every control for a window whose content is Extra larger than designed.
  void Arrange(const QSize& extra) const;

 private:
  struct Followed {
    QWidget* Control;
    QRect Designed;
    Share Shares;
  };
  std::vector<Followed> followed_;
};

}  // namespace varn
