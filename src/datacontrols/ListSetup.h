#pragma once
// How a window sets up its record sources, written once: a source works on
// the connection of the window's login context, and what it refuses or fails
// to do (RecordSource::failed) is shown over the window with ui::show. The grids come from the window's form and are given their source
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

// Shows every failure source sends over window (done by listSource).
void showFailures(RecordSource* source, QWidget* window);

}  // namespace cc
