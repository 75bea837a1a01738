/*
 * Prepares a window's record source, named, connected and bound to its table, and routes its
 * failures to a box over that window.
 */
#include "datacontrols/ListSetup.h"

#include <QWidget>

#include "datacontrols/RecordSource.h"
#include "datacontrols/StoreCall.h"

namespace cc {

RecordSource* listSource(QWidget* window, const Db& db, const QString& table, const QString& objectName)
{
    auto* source = new RecordSource(window);
    if (!objectName.isEmpty())
        source->setObjectName(objectName);
    source->setDb(db);
    if (!table.isEmpty())
        source->setTable(table);
    showFailures(source, window);
    return source;
}

void showFailures(RecordSource* source, QWidget* window)
{
    // The window is the context object, so the link ends when it is destroyed; with no window the
    // source fills that place.
    QObject::connect(source, &RecordSource::failed, window ? static_cast<QObject*>(window) : source,
                     [window](const Outcome& outcome, const QString& caption) { ui::show(window, outcome, caption); });
}

}  // namespace cc
