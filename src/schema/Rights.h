#pragma once
// The rights codes: each is a yes/no column of 系统人员 named by the code.

#include <QList>
#include <QString>
#include <QStringList>

namespace schema {

struct RightsCode {
    QString code;
    QString screen;  // the item the code gates, shown in the rights editor
};

// The catalogue in the order the rights editor lists it.
const QList<RightsCode>& rightsCatalogue();
QStringList allRightsCodes();

// The codes the main window reads.
const QStringList& MenuRightsCodes();

// The twenty shortcut-button flags of 自定义工具栏, by position: flag i shows button 4 + i.
const QStringList& toolbarFlagColumns();

}  // namespace schema
