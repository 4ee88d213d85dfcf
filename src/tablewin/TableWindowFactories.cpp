/*
 * Registers the table window hook, which builds an frmTable for a file and hands it back as a
 * plain widget.
 */
#include "tablewin/TableWindowFactories.h"

#include "shell/WindowFactories.h"
#include "tablewin/frmTable.h"
#include "widgets/WindowHost.h"

namespace varn {

void InstallTableWindowFactories(WindowFactories& factories) {
  factories.CreateTableWindow = [](WindowHost& host, File& file) -> QWidget* {
    return new frmTable(host, file);
  };
}

}  // namespace varn
