#pragma once
// The name of this workstation in the working table that every workstation
// shares (工时汇总): the host name, unless set (tests, a second workstation
// in one process). Two programs with one host name share it; the print
// table of the cash journal (帐单) keys its rows by print run instead.

#include <QString>

namespace cc::workstation {

QString name();
// Empty: the host name again.
void setName(const QString& key);

}  // namespace cc::workstation
