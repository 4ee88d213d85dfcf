#include "widgets/UserInterface.h"

#include <QStringList>

namespace varn {

QString ToQtFileFilter(const QString& barFilter) {
  const QStringList parts = barFilter.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    const QString label = parts[i].trimmed();
    if (i + 1 >= parts.size()) {
      if (!label.isEmpty()) filters << label;
      break;
    }
    const QString pattern =
        parts[i + 1].trimmed().replace(QLatin1Char(';'), QLatin1Char(' ')).simplified();
    const QString inParentheses = QLatin1Char('(') + pattern + QLatin1Char(')');
    // Qt reads the patterns from the parentheses that end the label, so a label that
    // already shows them is kept as it is.
    if (label.endsWith(inParentheses)) {
      filters << label;
    } else if (label.isEmpty()) {
      filters << inParentheses;
    } else {
      filters << label + QLatin1Char(' ') + inParentheses;
    }
  }
  return filters.join(QStringLiteral(";;"));
}

}  // namespace varn
