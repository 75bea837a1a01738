#include "datacontrols/ListSetup.h"

#include <QWidget>

#include "datacontrols/DataGrid.h"
#include "datacontrols/RecordSource.h"

namespace cc {

RecordSource* listSource(QWidget* window, const Db& db, const QString& table, const QString& objectName)
{
    auto* source = new RecordSource(window);
    if (!objectName.isEmpty())
        source->setObjectName(objectName);
    source->setDb(db);
    if (!table.isEmpty())
        source->setTable(table);
    source->setMessageParent(window);
    return source;
}

DataGrid* listGrid(QWidget* parent, RecordSource* source, const QString& objectName)
{
    auto* grid = new DataGrid(parent);
    grid->setObjectName(objectName);
    grid->setSource(source);
    return grid;
}

}  // namespace cc
