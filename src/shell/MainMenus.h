#pragma once
// The main window's commands as data: the twelve menus with every item, the
// shortcut toolbar's 23 buttons and the nodes of the navigation tree. The main
// window builds its menus, toolbar and tree from these tables and dispatches
// each choice by what the entry says it does.

#include <QList>
#include <QString>

namespace cc::mainmenu {

enum class Does {
    Nothing,        // an item without a function
    Open,           // opens its target as the registry records it
    OpenModal,      // opens its target modally
    OpenModeless,   // opens its target modeless
    Pending,        // answers "尚待开发！"
    Announced,      // answers "尚待开发,敬请关注！" (a window that is still to come)
    AdminRepair,    // data repair, administrator only
    CompanyRules,   // starts the outside rules program
    ToggleToolbar,  // shows or hides Toolbar2
    ToggleTree,     // shows or hides the left panel
    Quit,           // ends the program
    Separator,
    Submenu,        // opens the items whose parent names it
};

struct MenuItem {
    QString caption;
    QString name;  // the action's objectName
    QString shortcut;
    bool shown = true;
    Does does = Does::Nothing;
    QString target;  // window to open, for the Open kinds
    QString right;   // rights code that switches it off, or empty
    int button = 0;  // Toolbar2 button that does the same, or 0
    QString parent;  // name of the submenu item it belongs to, or empty
};

struct Menu {
    QString caption;
    QString name;
    QList<MenuItem> items;
};

const QList<Menu>& menus();
// The item of that name (nullptr when there is none).
const MenuItem* menuItem(const QString& name);

struct ToolButton {
    int index = 0;     // 1 to 23
    QString key;       // the action's objectName; empty for separators
    QString caption;
    QString menuItem;  // the menu item whose command it runs
};

const QList<ToolButton>& toolButtons();
constexpr int FirstUserButton = 4;
constexpr int LastUserButton = 23;

struct TreeNode {
    QString key;
    QString text;
    QString parent;
    int picture = 1;
};

const QList<TreeNode>& treeNodes();

struct TreeAction {
    QString text;
    QString right;  // granted only when the column holds 1; empty: no right needed
    Does does = Does::Nothing;
    QString target;
};

// The node-click rules in the order they are tested.
const QList<TreeAction>& treeActions();

}  // namespace cc::mainmenu
