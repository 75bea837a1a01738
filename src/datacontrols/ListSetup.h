#pragma once
// How a window sets up its record sources and their grids, written once: a
// source works on the connection of the window's login context and shows its
// boxes over the window; a grid shows its source under the name tests and
// layouts know it by.

#include <QString>

#include "core/Db.h"

class QWidget;

namespace cc {

class DataGrid;
class RecordSource;

// A record source of window on db (the connection of its login context),
// writing to table (none: set later), with objectName when one is given.
RecordSource* listSource(QWidget* window, const Db& db, const QString& table = {},
                         const QString& objectName = {});

// A grid in parent, named objectName, showing source.
DataGrid* listGrid(QWidget* parent, RecordSource* source, const QString& objectName = QStringLiteral("DataGrid1"));

}  // namespace cc
