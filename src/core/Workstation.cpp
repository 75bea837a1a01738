#include "core/Workstation.h"

#include <QSysInfo>

namespace cc::workstation {

namespace {
QString& override()
{
    static QString key;
    return key;
}
}  // namespace

QString name()
{
    const QString& key = override();
    return key.isEmpty() ? QSysInfo::machineHostName() : key;
}

void setName(const QString& key) { override() = key; }

}  // namespace cc::workstation
