/*
 * Builds the row of text buttons and passes each press on as a signal of the toolbar. A press
 * changes no state here: the window handling the signal calls enterNewState or enterStoredState
 * itself.
 */
#include "datacontrols/DataFormToolbar.h"

#include <QAction>

DataFormToolbar::DataFormToolbar(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("Toolbar1"));
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    addSeparator();  // 1
    add(Exit, QStringLiteral("退出"), &DataFormToolbar::exitClicked);
    addSeparator();  // 3
    add(New, QStringLiteral("新增"), &DataFormToolbar::newClicked);
    add(Delete, QStringLiteral("删除"), &DataFormToolbar::deleteClicked);
    add(Modify, QStringLiteral("修改"), &DataFormToolbar::modifyClicked)->setVisible(false);
    add(Query, QStringLiteral("查询"), &DataFormToolbar::queryClicked);
    add(Store, QStringLiteral("存储"), &DataFormToolbar::storeClicked)->setEnabled(false);
    add(Print, QStringLiteral("打印"), &DataFormToolbar::printClicked);
}

// Chains the action's triggered signal straight to the given toolbar signal. The index is not
// checked, so it must stay below 10, the size of buttons_.
QAction* DataFormToolbar::add(int index, const QString& caption, void (DataFormToolbar::*signal)())
{
    QAction* a = addAction(caption);
    a->setObjectName(QStringLiteral("Toolbar1_%1").arg(index));
    connect(a, &QAction::triggered, this, signal);
    buttons_[index] = a;
    return a;
}

QAction* DataFormToolbar::button(int index) const
{
    return (index >= 0 && index < 10) ? buttons_[index] : nullptr;
}

void DataFormToolbar::enterNewState()
{
    // Exit is not listed, so it stays usable while adding. The loop dereferences these slots
    // unchecked, relying on the constructor having filled them.
    for (int i : {New, Delete, Query, Print})
        buttons_[i]->setEnabled(false);
    buttons_[Store]->setEnabled(true);
    adding_ = true;
}

void DataFormToolbar::enterStoredState()
{
    for (int i : {New, Delete, Query, Print})
        buttons_[i]->setEnabled(true);
    buttons_[Store]->setEnabled(false);
    adding_ = false;
}
