#pragma once
// The name of this workstation in the working tables that every workstation
// shares (工时汇总, 帐单): the host name, unless set (tests, a second
// workstation in one process).

#include <QString>

namespace cc::workstation {

QString name();
// Empty: the host name again.
void setName(const QString& key);

}  // namespace cc::workstation
