#include "datacontrols/ListSetup.h"

#include <QWidget>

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

}  // namespace cc
