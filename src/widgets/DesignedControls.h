#pragma once

#include <QString>

#include "widgets/Latin.h"
#include "widgets/Twips.h"

class QPushButton;
class QWidget;

namespace varn {

// Helpers for windows laid out in twips: each control gets its name and its designed place,
// the windows use the point size they were designed for, and a button caption too wide for
// its button breaks onto a second line as the designed buttons' captions do.

// Names Control and puts it at its designed place (left, top, width, height in twips).
template <class Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height) {
  control->setObjectName(Latin(name));
  control->setGeometry(TwipsToRect(left, top, width, height));
  return control;
}

// The windows' sizes in twips were designed for an 8-point font.
inline constexpr int kDesignPointSize = 8;
void UseDesignFont(QWidget* window);

// Breaks Button's caption at the space that lets its first line fit, when the whole
// caption does not fit on one line and the button is tall enough for two.
void WrapCaption(QPushButton* button);

// A push button of Parent named Name, showing Caption (with its access key) and read out
// as Accessible.
QPushButton* NamedButton(QWidget* parent, const char* name, const char* caption,
                         const char* accessible);

}  // namespace varn
