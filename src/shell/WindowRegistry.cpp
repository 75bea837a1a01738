/*
 * Turns a window's name into a window on screen. A constant table gives each name its showing mode
 * and rules; reset() copies it into entries_ and takes the rights from the menus, and add()
 * supplies the factories later. open() looks up the entry, raises the window if it is still
 * showing, and otherwise checks the rights against session_, calls the factory and shows the
 * result as a dialog, an MDI child or a window of its own. open_ holds guarded pointers, so a
 * window deleted elsewhere reads as null. setSession() has to come before open(), since the rights
 * check and the factory both use that session.
 */
#include "shell/WindowRegistry.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "shell/MainFrm.h"
#include "shell/MainMenus.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/Ui.h"

namespace cc {

namespace {

// The last two members have defaults, so most rows omit them; a row that sets administratorOnly
// must spell out shortcutBar first, as FrmCopyDb does.
struct Known {
    const char* target;
    const char* caption;
    Placement placement;
    Modality modality;
    bool maximised;
    ShortcutBar shortcutBar = ShortcutBar::Kept;
    bool administratorOnly = false;
};

// Every window the shell opens, with the way its opener shows it. Windows
// that stand outside the main window stay open when it closes. The rights
// code of each window is the one the menus give it (MainMenus.cpp).
constexpr Placement In = Placement::Child;
constexpr Placement Out = Placement::Outside;
constexpr Modality Free = Modality::Modeless;
constexpr Modality Modal = Modality::Modal;
constexpr ShortcutBar HidesBar = ShortcutBar::Hidden;
constexpr ShortcutBar SwitchesBar = ShortcutBar::Switched;
// The target becomes the key in entries_, so a name listed twice would keep only its later row.
const Known knownWindows[] = {
    // master data, purchasing and stock
    {"FrmInsert", "新产品入库", In, Free, true},
    {"FrmHh", "包装资料设置", In, Free, true, HidesBar},
    {"FrmZxdj", "纸箱登记", In, Free, false},
    {"FrmKH", "客户资料登记", In, Free, false},
    {"FrmGys", "供应商资料登记", In, Free, false},
    {"FrmFindKh", "客户查询", In, Free, true},
    {"FrmFindGys", "供应商查询", In, Free, true},
    {"FrmCg", "采购录入", In, Free, true, HidesBar},
    {"FrmSskc", "Form2", In, Free, true, SwitchesBar},
    // sales documents
    {"FrmDd", "客户订单", In, Free, true, HidesBar},
    {"FrmWt", "海运出口委托登记单", In, Free, true},
    {"FrmHzd", "核账单", In, Free, true},
    {"FrmFhd", "发货单", In, Modal, false},
    {"FrmFindBjd", "产品报价单查询", In, Free, true},
    {"FrmFindFhd", "发货单查询", In, Free, true},
    // production
    {"FrmScd", "生产单", In, Free, true},
    {"FrmSczz", "生产总账", In, Free, true},
    {"FrmScmxz", "生产明细账", Out, Free, true},
    {"FrmKc", "库存生产单", In, Free, true},
    {"FrmGh", "加工发放纪录", In, Free, true},
    // review, vouchers and finance
    {"FrmCK", "准开单审核", In, Free, true},
    {"FrmKd", "开单管理", In, Free, true},
    {"FrmYsYf", "应收应付款", Out, Free, true},
    {"FrmRtj", "现金账目明细统计", In, Free, true},
    {"FrmFind_work", "生产账目查询", In, Free, true},
    // staff and attendance
    {"FrmWorker", "员工信息登记", In, Free, true},
    {"FrmWorkertime", "员工考勤登记", In, Free, true},
    {"FrmWorkerCount", "员工考勤汇总", In, Free, true},
    {"Frmdc", "Form1", Out, Free, false},
    // system administration and tools
    {"FrmModifyPS", "密码修改", In, Modal, false},
    {"FrmDatabaseSet", "数据库配置检查", In, Modal, false},
    {"FrmBack", "数据备份与恢复", In, Modal, false},
    {"FrmCopyDb", "复制数据库", In, Modal, false, ShortcutBar::Kept, true},
    {"FrmUse", "全部赋予", In, Modal, false},
    {"FrmYhgl", "用户管理", In, Free, true},
    {"FrmErr", "数据错误处理", Out, Free, true, ShortcutBar::Kept, true},
    {"FrmSetTool", "自定义工具栏", In, Modal, false},
    {"frmAbout", "关于 澄川软件ERP管理系统", In, Modal, false},
};

}  // namespace

WindowRegistry::WindowRegistry() { reset(); }

WindowRegistry& windows()
{
    // Built at the first call, which runs reset() and so reads the menus.
    static WindowRegistry registry;
    return registry;
}

// The menus are read after the table because a right is only put on a target already present. If
// several menu items with a right name the same target, the last one read wins.
void WindowRegistry::reset()
{
    // The factories go with the entries, but open_ and session_ stay, so windows already open are
    // still found.
    entries_.clear();
    for (const Known& k : knownWindows) {
        const QString target = QString::fromUtf8(k.target);
        const QString caption = QString::fromUtf8(k.caption);
        WindowEntry s;
        s.placement = k.placement;
        s.modality = k.modality;
        s.maximised = k.maximised;
        s.caption = caption;
        s.shortcutBar = k.shortcutBar;
        s.administratorOnly = k.administratorOnly;
        entries_.insert(target, s);
    }
    // Each window needs the right its menu item needs, whoever opens it.
    for (const mainmenu::Menu& m : mainmenu::menus())
        for (const mainmenu::MenuItem& item : m.items)
            if (!item.target.isEmpty() && !item.right.isEmpty() && entries_.contains(item.target))
                entries_[item.target].right = item.right;
}

void WindowRegistry::add(const QString& target, WindowEntry entry) { entries_.insert(target, std::move(entry)); }

void WindowRegistry::add(const QString& target, Creator create)
{
    // An unknown target yields a default WindowEntry here, so it is registered as a maximised,
    // modeless child window that needs no right.
    WindowEntry s = entries_.value(target);
    s.create = std::move(create);
    entries_.insert(target, std::move(s));
}

void WindowRegistry::add(const QString& target, PlainCreator create)
{
    add(target, Creator([create = std::move(create)](const Session&) { return create(); }));
}

bool WindowRegistry::mayOpen(const QString& target) const
{
    const WindowEntry* s = entry(target);
    if (!s)
        return false;
    // This comes on top of the rights code: an administrator-only window must pass both tests.
    if (s->administratorOnly && !session_.isAdministrator())
        return false;
    return session_.allows(s->right);
}

// The pointer leads into entries_ and holds only until that hash is changed.
const WindowEntry* WindowRegistry::entry(const QString& target) const
{
    const auto it = entries_.constFind(target);
    return it == entries_.constEnd() ? nullptr : &it.value();
}

QStringList WindowRegistry::targets() const
{
    QStringList out = entries_.keys();
    // QHash keeps no order of its own; sorting makes the list the same each time.
    out.sort();
    return out;
}

QWidget* WindowRegistry::find(const QString& target) const
{
    QWidget* w = open_.value(target).data();
    // A closed window is deleted a little later, and until then it is hidden and counts as gone.
    // isHidden() does not turn true merely because a parent is hidden, as a test of visibility
    // would.
    return w && !w->isHidden() ? w : nullptr;
}

QList<QWidget*> WindowRegistry::openWindows() const
{
    QList<QWidget*> out;
    // Closed windows leave their keys behind in open_; find() filters them out.
    for (auto it = open_.constBegin(); it != open_.constEnd(); ++it)
        if (QWidget* w = find(it.key()))
            out << w;
    return out;
}

QWidget* WindowRegistry::open(const QString& target)
{
    const WindowEntry* s = entry(target);
    return s ? open(target, s->modality) : nullptr;
}

QWidget* WindowRegistry::open(const QString& target, Modality modality)
{
    const WindowEntry* s = entry(target);
    if (!s || !s->create)
        return nullptr;
    // An open window is raised before the rights are asked, and it keeps the modality it was
    // opened with, whatever the caller passes now.
    if (QWidget* w = find(target)) {
        bringToFront(w);
        return w;
    }
    MainFrm* main = MainFrm::instance();
    if (!mayOpen(target)) {
        msg::warn(main, RefusedText);
        return nullptr;
    }
    const WindowEntry how = *s;  // the factory may register windows itself
    QWidget* w = how.create(session_);
    if (!w)
        return nullptr;
    if (w->objectName().isEmpty())
        w->setObjectName(target);
    // Each opening is a fresh window, as the windows load their data when they open.
    w->setAttribute(Qt::WA_DeleteOnClose);
    // Replaces the pointer left by an earlier window of this name, and is done before showing so
    // that find() works as soon as the window is visible.
    open_.insert(target, w);
    applyShortcutBar(w, how.shortcutBar);

    // Modality is decided before placement. FrmFhd is listed as a modal child: opened as listed it
    // becomes a dialog, but a caller passing Modeless gets it as an MDI child, not maximised.
    if (modality == Modality::Modal) {
        w->setParent(main, w->windowFlags() | Qt::Dialog);
        w->adjustSize();
        if (how.maximised) {
            w->setWindowState(Qt::WindowMaximized);
        } else {
            ui::fitToRoom(w);
            ui::centre(w);
        }
        ui::showModal(w);
        return w;
    }
    // Without a main window a child window falls through and stands on its own.
    if (how.placement == Placement::Child && main) {
        QMdiSubWindow* sub = main->mdiArea()->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // A window that closes itself takes its frame with it.
        QObject::connect(w, &QObject::destroyed, sub, [sub] { sub->close(); });
        if (how.maximised) {
            sub->showMaximized();
        } else {
            sub->show();
            // Within the workspace: a form larger than it scrolls.
            ui::fitToRoom(w);
        }
        main->mdiArea()->setActiveSubWindow(sub);
        return w;
    }
    // Having no parent is what lets the window outlive the main window.
    w->setParent(nullptr, w->windowFlags() | Qt::Window);
    if (how.maximised) {
        ui::fillScreen(w);
        w->show();
    } else {
        ui::fitToRoom(w);
        ui::centre(w);
        w->show();
        ui::keepOnScreen(w);
    }
    w->raise();
    w->activateWindow();
    return w;
}

void WindowRegistry::applyShortcutBar(QWidget* w, ShortcutBar rule)
{
    // Undone when the window is gone: a window that refuses to close keeps
    // the toolbar as it had it.
    switch (rule) {
    case ShortcutBar::Kept:
        return;
    case ShortcutBar::Hidden:
        MainFrm::setToolbar2Visible(false);
        // The lambda captures nothing, because w is already being destroyed when it runs.
        QObject::connect(w, &QObject::destroyed, [] { MainFrm::setToolbar2Visible(true); });
        return;
    case ShortcutBar::Switched:
        MainFrm::toggleToolbar2();
        QObject::connect(w, &QObject::destroyed, [] { MainFrm::toggleToolbar2(); });
        return;
    }
}

void WindowRegistry::bringToFront(QWidget* w) const
{
    // An MDI child sits in a frame, and it is the frame that is minimised and activated, not w
    // itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        // Tested first because showNormal() would also undo a maximised frame.
        if (sub->isMinimized())
            sub->showNormal();
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
        sub->raise();
        return;
    }
    if (w->isMinimized())
        w->showNormal();
    w->raise();
    w->activateWindow();
}

}  // namespace cc
