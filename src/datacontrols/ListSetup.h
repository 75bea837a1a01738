#pragma once
// How a window sets up its record sources, written once: a source works on
// the connection of the window's login context and shows its boxes over the
// window. The grids come from the window's form and are given their source
// with DataGrid::setSource.

#include <QString>

#include "core/Db.h"

class QWidget;

namespace cc {

class RecordSource;

// A record source of window on db (the connection of its login context),
// writing to table (none: set later), with objectName when one is given.
RecordSource* listSource(QWidget* window, const Db& db, const QString& table = {},
                         const QString& objectName = {});

}  // namespace cc
