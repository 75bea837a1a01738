#include "shell/MainFrm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "core/Bootstrap.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "shell/FrmBk.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/StoreCall.h"
#include "core/ProgramFolder.h"
#include "core/SharedState.h"
#include "datacontrols/Ui.h"
#include "shell/WindowRegistry.h"
#include "schema/Rights.h"
#include "ui_MainFrm.h"

// The pictures live in this static library; they must be registered by hand.
static void initMainResources() { Q_INIT_RESOURCE(MainFrm); }

using namespace cc;
using mainmenu::Does;

namespace {

QPointer<MainFrm>& current()
{
    static QPointer<MainFrm> w;
    return w;
}

const QString NotYet = QStringLiteral("尚待开发！");
const QString ComingSoon = QStringLiteral("尚待开发,敬请关注！");

// The menu skin: white to light blue menus, a pale yellow selection framed in blue.
const char* const MenuSkin = R"(
QMenuBar { background: palette(button); font-family: "宋体"; }
QMenuBar::item:selected { background: #F8DEA5; border: 1px solid #0000FF; }
QMenuBar::item:pressed { background: #C6E3FF; }
QMenu { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #FFFFFF, stop:1 #A5C3FF);
        border: 1px solid #000080; }
QMenu::item:selected { background: #FFFBC6; border: 1px solid #0000FF; color: #004000; }
QMenu::item:disabled { color: #808080; }
)";

}  // namespace

MainFrm::MainFrm() : ui(std::make_unique<Ui::MainFrm>())
{
    initMainResources();
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    mdi_ = ui->mdiArea;
    Toolbar2 = ui->Toolbar2;
    Pic1 = ui->Pic1;
    TV1 = ui->TV1;
    // The background panel must not take the size of a maximised window when clicked.
    mdi_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    // The background panel fills the workspace whatever its size.
    mdi_->viewport()->installEventFilter(this);
    // Further rows of shortcut buttons show and hide with the first.
    Toolbar2->installEventFilter(this);
    connect(TV1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { clickTreeNode(item->text(0)); });

    buildMenus();
    buildToolbar();
    buildStatusBar();
}

MainFrm::~MainFrm()
{
    if (current() == this)
        current() = nullptr;
}

// ------------------------------------------------------------------ building

void MainFrm::buildMenus()
{
    menuBar()->setStyleSheet(QString::fromUtf8(MenuSkin));
    for (const mainmenu::Menu& m : mainmenu::menus()) {
        QMenu* menu = menuBar()->addMenu(m.caption);
        menu->setObjectName(m.name);
        menu->setStyleSheet(QString::fromUtf8(MenuSkin));
        QHash<QString, QMenu*> submenus;
        for (const mainmenu::MenuItem& item : m.items) {
            QMenu* into = item.parent.isEmpty() ? menu : submenus.value(item.parent, menu);
            QAction* a = nullptr;
            if (item.does == Does::Separator) {
                a = into->addSeparator();
            } else if (item.does == Does::Submenu) {
                QMenu* sub = into->addMenu(item.caption);
                sub->setObjectName(item.name + QStringLiteral("Menu"));
                submenus.insert(item.name, sub);
                a = sub->menuAction();
            } else {
                a = into->addAction(item.caption);
                if (!item.shortcut.isEmpty())
                    a->setShortcut(QKeySequence(item.shortcut));
                const mainmenu::MenuItem* entry = &item;
                connect(a, &QAction::triggered, this, [this, entry] { run(*entry); });
            }
            a->setObjectName(item.name);
            // A hidden item is neither shown nor reachable by its shortcut.
            a->setVisible(item.shown);
            menuActions_.insert(item.name, a);
        }
    }
}

void MainFrm::buildToolbar()
{
    for (const mainmenu::ToolButton& b : mainmenu::toolButtons()) {
        QAction* a = nullptr;
        if (b.key.isEmpty()) {
            a = Toolbar2->addSeparator();
        } else {
            a = Toolbar2->addAction(QIcon(QStringLiteral(":/app/icons/%1.png").arg(b.key)), b.caption);
            a->setObjectName(b.key);
            const int index = b.index;
            connect(a, &QAction::triggered, this, [this, index] { runToolButton(index); });
        }
        buttons_.insert(b.index, a);
        toolActions_ << a;
    }
    // The tree button stays hidden: nothing the user reaches shows the tree.
    buttons_.value(2)->setVisible(false);
}

void MainFrm::wrapToolbar()
{
    QList<QToolBar*> rows = {Toolbar2};
    rows << toolbarRows_;
    // The width each button takes in either look, measured once while it stands in a row.
    const auto measure = [&] {
        for (QToolBar* row : rows)
            for (QAction* a : row->actions()) {
                auto* b = qobject_cast<QToolButton*>(row->widgetForAction(a));
                if (!b || buttonWidths_.contains(a))
                    continue;
                const Qt::ToolButtonStyle shown = b->toolButtonStyle();
                QList<int> widths;
                for (Qt::ToolButtonStyle look : {Qt::ToolButtonTextUnderIcon, Qt::ToolButtonIconOnly}) {
                    b->setToolButtonStyle(look);
                    widths << b->sizeHint().width();
                }
                b->setToolButtonStyle(shown);
                buttonWidths_.insert(a, widths);
            }
    };
    measure();
    const QStyle* st = Toolbar2->style();
    const int spacing = st->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, Toolbar2);
    const int ends = 2 * (st->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, Toolbar2) +
                          st->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, Toolbar2)) +
                     st->pixelMetric(QStyle::PM_ToolBarHandleExtent, nullptr, Toolbar2) +
                     st->pixelMetric(QStyle::PM_ToolBarExtensionExtent, nullptr, Toolbar2);
    const int room = qMax(width() - ends, 1);
    // The buttons in order, a new row where the next one would not fit.
    const auto rowsOf = [&](int look) {
        QList<QList<QAction*>> wanted(1);
        int used = 0;
        for (QAction* a : toolActions_) {
            const int w = a->isVisible() ? buttonWidths_.value(a).value(look, 0) + spacing : 0;
            if (used > 0 && used + w > room && !a->isSeparator()) {
                wanted.append(QList<QAction*>());
                used = 0;
            }
            wanted.last() << a;
            used += w;
        }
        return wanted;
    };
    // The captions under the icons where the buttons fit one row; on a
    // smaller screen the icons alone (each caption the button's tip), so the
    // buttons take one row of the work's height, not two.
    QList<QList<QAction*>> wanted = rowsOf(0);
    Qt::ToolButtonStyle look = Qt::ToolButtonTextUnderIcon;
    if (wanted.size() > 1) {
        wanted = rowsOf(1);
        look = Qt::ToolButtonIconOnly;
    }
    for (QToolBar* row : rows)
        row->setToolButtonStyle(look);
    for (int r = 0; r < wanted.size(); ++r) {
        if (r >= rows.size()) {
            auto* row = new QToolBar(this);
            row->setObjectName(QStringLiteral("Toolbar2Row%1").arg(r + 1));
            row->setMovable(false);
            row->setFloatable(false);
            row->setToolButtonStyle(look);
            row->setIconSize(Toolbar2->iconSize());
            addToolBarBreak(Qt::TopToolBarArea);
            addToolBar(Qt::TopToolBarArea, row);
            rows << row;
            toolbarRows_ << row;
        }
        if (rows[r]->actions() != wanted[r]) {
            for (QAction* a : rows[r]->actions())
                rows[r]->removeAction(a);
            rows[r]->addActions(wanted[r]);
        }
    }
    // Rows no longer needed go empty and hidden.
    for (int r = wanted.size(); r < rows.size(); ++r)
        for (QAction* a : rows[r]->actions())
            rows[r]->removeAction(a);
    showToolbarRows();
    measure();
}

void MainFrm::showToolbarRows()
{
    for (QToolBar* row : toolbarRows_)
        row->setVisible(!Toolbar2->isHidden() && !row->actions().isEmpty());
}

void MainFrm::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    // Panel 3 takes what the others leave; each panel is as wide as its text.
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addWidget(panel, i == 2 ? 1 : 0);
        panels_ << panel;
    }
}

// ------------------------------------------------------------------ load

MainFrm* MainFrm::showMain(const Session& session)
{
    if (MainFrm* old = current().data())
        old->close();
    auto* w = new MainFrm();
    current() = w;
    w->load(session);
    cc::ui::fillScreen(w);
    w->show();
    w->arrange();
    return w;
}

MainFrm* MainFrm::instance() { return current().data(); }

void MainFrm::load(const Session& session)
{
    session_ = session;
    const auto& user = session_.user;
    // The rights row is the row of the user who logged in, found by login name
    // as the login found it; without a row no right switches anything off.
    if (!cc::ui::attempt(this, [&] { session_.readRights(); }, QStringLiteral("打开记录集错误")))
        session_.rights.clear();
    windows().setSession(session_);

    setStatusText(QStringLiteral("澄川ERP管理"), 1);
    setStatusText(user.CurUserName, 2);
    // The day of the login; it is not renewed while the program runs.
    setStatusText(QStringLiteral("今天是：") + clock::today().toString(QStringLiteral("yyyy-M-d")), 4);
    setStatusText(QStringLiteral("欢迎使用澄川软件！"), 3);

    TvDir();
    UserTools();
    QuanXian();

    auto* bk = new FrmBk();
    connect(bk, &FrmBk::lockWanted, this, [this] { lockSystem(); });
    connect(bk, &FrmBk::quitWanted, this, &MainFrm::quitProgram);
    bkWindow_ = mdi_->addSubWindow(bk, Qt::FramelessWindowHint);
    bkWindow_->setObjectName(QStringLiteral("FrmBkWindow"));
    bkWindow_->show();
    fillWorkspace();

    for (int i = 0; i < TV1->topLevelItemCount(); ++i)
        if (TV1->topLevelItem(i)->data(0, Qt::UserRole).toString() == QStringLiteral("n4"))
            TV1->topLevelItem(i)->setExpanded(false);
}

void MainFrm::TvDir()
{
    TV1->clear();
    QHash<QString, QTreeWidgetItem*> byKey;
    QTreeWidgetItem* last = nullptr;
    for (const mainmenu::TreeNode& n : mainmenu::treeNodes()) {
        QTreeWidgetItem* parent = byKey.value(n.parent);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TV1);
        item->setText(0, n.text);
        item->setData(0, Qt::UserRole, n.key);
        item->setIcon(0, QIcon(QStringLiteral(":/app/tree%1.png").arg(n.picture)));
        if (!n.key.isEmpty())
            byKey.insert(n.key, item);
        last = item;
    }
    // Making the last node visible opens its parents.
    for (QTreeWidgetItem* p = last ? last->parent() : nullptr; p; p = p->parent())
        p->setExpanded(true);
}

void MainFrm::UserTools()
{
    const auto readChoice = [this] {
        const Db& db = session_.db;
        if (!db.isValid())
            throw DbError(QStringLiteral("未连接数据库"));
        // The owner is stored trimmed (自定义工具栏 dialog): compared trimmed.
        return db.firstRow(
            db.firstRowOnly(QStringLiteral("SELECT * FROM 自定义工具栏 WHERE TRIM(使用者) = ? ORDER BY id")),
            {session_.user.CurUserName.trimmed()});
    };
    // A choice that cannot be read shows no user button.
    const QVariantMap choice =
        cc::ui::attempt(this, readChoice, QStringLiteral("打开记录集错误")).value_or(QVariantMap());
    const QStringList& flags = schema::toolbarFlagColumns();
    for (int i = 0; i < flags.size(); ++i) {
        // An empty flag counts as not chosen.
        const QVariant v = choice.value(flags[i]);
        buttons_.value(mainmenu::FirstUserButton + i)->setVisible(!v.isNull() && v.toInt() == 1);
    }
    if (isVisible())
        wrapToolbar();
}

void MainFrm::QuanXian()
{
    for (const QString& code : schema::MenuRightsCodes()) {
        if (session_.allows(code))
            continue;
        for (const mainmenu::Menu& m : mainmenu::menus())
            for (const mainmenu::MenuItem& item : m.items) {
                if (item.right != code)
                    continue;
                menuActions_.value(item.name)->setEnabled(false);
                if (item.button)
                    buttons_.value(item.button)->setEnabled(false);
            }
    }
}

// ------------------------------------------------------------------ commands

void MainFrm::run(const mainmenu::MenuItem& item) { runCommand(item.does, item.target); }

void MainFrm::runToolButton(int index)
{
    const mainmenu::ToolButton& b = mainmenu::toolButtons().at(index - 1);
    const mainmenu::MenuItem* item = mainmenu::menuItem(b.menuItem);
    if (!item)
        return;
    // The windows the shortcut buttons open are all modeless.
    runCommand(item->does == Does::OpenModal ? Does::OpenModeless : item->does, item->target);
}

void MainFrm::runCommand(Does does, const QString& target)
{
    switch (does) {
    case Does::Open:
        windows().open(target);
        break;
    case Does::OpenModal:
        windows().open(target, Modality::Modal);
        break;
    case Does::OpenModeless:
        windows().open(target, Modality::Modeless);
        break;
    case Does::Pending:
        msg::box(this, NotYet);
        break;
    case Does::Announced:
        msg::box(this, ComingSoon);
        break;
    case Does::AdminRepair:
        // The registry lets only the administrator open it.
        windows().open(target);
        break;
    case Does::CompanyRules:
        startCompanyRules();
        break;
    case Does::ToggleToolbar:
        switchToolbarFromMenu();
        break;
    case Does::ToggleTree:
        toggleLeftPanel();
        break;
    case Does::Quit:
        quitProgram();
        break;
    case Does::Nothing:
    case Does::Separator:
    case Does::Submenu:
        break;
    }
}

void MainFrm::clickTreeNode(const QString& text)
{
    for (const mainmenu::TreeAction& a : mainmenu::treeActions()) {
        if (a.text != text)
            continue;
        // The node's own right is granted only by a stored 1; otherwise
        // nothing happens. The window's right is then checked by the registry
        // as for every other opening.
        if (!session_.grants(a.right))
            return;
        runCommand(a.does, a.target);
        return;
    }
}

void MainFrm::startCompanyRules()
{
    const QString program = programPath(QStringLiteral("eDiary/eDiary.exe"));
    // Started as a program of its own with no arguments and no shell; the main
    // window does not wait for it.
    if (QFileInfo(program).isFile() && QProcess::startDetached(program, {}, QFileInfo(program).absolutePath()))
        return;
    msg::warn(this, QStringLiteral("无法启动公司内部规章制度程序：\n%1\n请确认该程序已安装在程序目录下。")
                        .arg(QDir::toNativeSeparators(program)));
}

void MainFrm::switchToolbarFromMenu()
{
    // The background panel follows the workspace, which grows or shrinks by the toolbar.
    Toolbar2->setVisible(Toolbar2->isHidden());
}

void MainFrm::toggleLeftPanel()
{
    Pic1->setVisible(Pic1->isHidden());
    arrange();
}

void MainFrm::setToolbar2Visible(bool visible)
{
    if (MainFrm* w = instance())
        w->setShortcutBarVisible(visible);
}

void MainFrm::toggleToolbar2()
{
    if (MainFrm* w = instance())
        w->Toolbar2->setVisible(w->Toolbar2->isHidden());
}

bool MainFrm::toolbar2Visible()
{
    const MainFrm* w = instance();
    return w && !w->Toolbar2->isHidden();
}

// ------------------------------------------------------------------ lock and quit

bool MainFrm::closeOtherWindows()
{
    // Windows standing outside the main window and dialogs first, then the
    // child windows; each runs its own closing steps and may refuse.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == this || w->isHidden() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
            continue;
        if (!w->close())
            return false;
    }
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (!sub->close())
            return false;
    return true;
}

bool MainFrm::lockSystem()
{
    if (!closeOtherWindows())
        return false;
    // No window may act for the last user any more.
    windows().setSession({});
    // The login is on screen before the main window goes, so the program
    // never stands without a window.
    emit loginWanted();
    close();
    return true;
}

void MainFrm::quitProgram() { cc::quitProgram(); }

void MainFrm::closeEvent(QCloseEvent* event)
{
    // The child windows close with the main window, each with its own steps;
    // windows standing outside it stay open.
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (!sub->close()) {
            event->ignore();
            return;
        }
    if (current() == this)
        current() = nullptr;
    event->accept();
}

// ------------------------------------------------------------------ layout and status

FrmBk* MainFrm::backgroundPanel() const { return bkWindow_ ? qobject_cast<FrmBk*>(bkWindow_->widget()) : nullptr; }

void MainFrm::arrange()
{
    wrapToolbar();
    fillWorkspace();
}

void MainFrm::fillWorkspace()
{
    // A child window of the workspace has no layout to fill it: the
    // background panel is given the workspace's whole area.
    if (bkWindow_)
        bkWindow_->setGeometry(mdi_->viewport()->rect());
}

bool MainFrm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && mdi_) {
        // When the main window becomes active again (a menu or a dialog
        // closed), the workspace would activate the child it activated
        // first, which can be the background panel, and bring it over the
        // window the user was working in. The child in front stays in front.
        const QList<QMdiSubWindow*> order = mdi_->subWindowList(QMdiArea::StackingOrder);
        QPointer<QMdiSubWindow> front;
        for (auto it = order.crbegin(); it != order.crend() && !front; ++it)
            if ((*it)->isVisible())
                front = *it;
        if (front && front != bkWindow_)
            QTimer::singleShot(0, this, [this, front] {
                if (front && front->isVisible() && mdi_->activeSubWindow() != front)
                    mdi_->setActiveSubWindow(front);
            });
    }
    return QMainWindow::event(event);
}

void MainFrm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    arrange();
}

QString MainFrm::statusText(int panel) const
{
    return panel >= 1 && panel <= panels_.size() ? panels_[panel - 1]->text() : QString();
}

void MainFrm::setStatusText(const QString& text, int panel)
{
    if (panel >= 1 && panel <= panels_.size())
        panels_[panel - 1]->setText(text);
    if (panel == 3)
        hintOwner_ = nullptr;  // no window's hint any more
}

void MainFrm::setStatusHint(QWidget* window, const QString& text)
{
    if (!window || panels_.size() < 3)
        return;
    if (hintOwner_ != window) {
        if (!hintOwner_)
            restingHint_ = panels_[2]->text();
        hintOwner_ = window;
        // Watched once for its whole life: closed (hidden or deleted), its hint goes.
        if (!window->property("cc.statusHintWatched").toBool()) {
            window->setProperty("cc.statusHintWatched", true);
            window->installEventFilter(this);
            connect(window, &QObject::destroyed, this, &MainFrm::statusHintGone);
        }
    }
    panels_[2]->setText(text);
}

void MainFrm::statusHintGone(QObject* window)
{
    if (!window || window != hintOwner_)
        return;
    hintOwner_ = nullptr;
    panels_[2]->setText(restingHint_);
}

bool MainFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (mdi_ && watched == mdi_->viewport() && event->type() == QEvent::Resize)
        fillWorkspace();
    if (watched == Toolbar2 && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        showToolbarRows();
    if (event->type() == QEvent::Hide && !event->spontaneous())
        statusHintGone(watched);
    return QMainWindow::eventFilter(watched, event);
}

void MainFrm::setShortcutBarVisible(bool visible) { Toolbar2->setVisible(visible); }

cc::MainWindow* cc::mainWindow() { return MainFrm::instance(); }
