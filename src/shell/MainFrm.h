#pragma once
// The main window: a multiple-document window with the menus, the shortcut
// toolbar Toolbar2, the status bar of four panels, the background panel and
// the hidden navigation tree. Every window it opens goes through the window
// registry (shell/WindowRegistry.h). Windows reach it through
// shell/MainWindow.h.

#include <QHash>
#include <QMainWindow>
#include <QVariantMap>

#include <memory>

#include "core/Session.h"
#include "shell/MainMenus.h"
#include "shell/MainWindow.h"

class FrmBk;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
namespace Ui {
class MainFrm;
}

class MainFrm : public QMainWindow, public cc::MainWindow {
    Q_OBJECT
public:
    // Creates, loads and shows the main window for the login context (its
    // rights row is read now); a main window still open is closed first. The
    // context goes to the window registry for every window opened from now on.
    static MainFrm* showMain(const cc::Session& session);
    // The open main window, or nullptr.
    static MainFrm* instance();

    QMdiArea* mdiArea() const { return mdi_; }

    // Public procedures of the window.
    void TvDir();      // builds the navigation tree
    void UserTools() override;  // shows the user's shortcut buttons 4 to 23
    void QuanXian();   // switches off what the user has no right to

    // Toolbar2 for the windows that hide and show it while they are open;
    // each does nothing when the main window is gone.
    static void setToolbar2Visible(bool visible);
    static void toggleToolbar2();
    static bool toolbar2Visible();

    // "锁定系统": closes every window of the program, each running its own
    // closing steps, then asks for a login again (loginWanted) and closes.
    // Returns false (and leaves everything open) when a window refused to close.
    bool lockSystem();
    // Ends the program at once.
    static void quitProgram();

    // A click on a navigation tree node with that text.
    void clickTreeNode(const QString& text);
    // Shows or hides the left panel with the tree.
    void toggleLeftPanel();

    QAction* menuAction(const QString& name) const { return menuActions_.value(name); }
    QAction* toolButton(int index) const { return buttons_.value(index); }
    QToolBar* toolbar2() const { return Toolbar2; }
    QTreeWidget* tree() const { return TV1; }
    QWidget* leftPanel() const { return Pic1; }
    FrmBk* backgroundPanel() const;
    QString statusText(int panel) const;
    void setStatusText(const QString& text, int panel) override;
    // A window's hint in status panel 3. It stays while the window is open
    // and goes when the window closes: the panel shows again what it showed
    // before the window's hint, unless another window's hint came meanwhile.
    void setStatusHint(QWidget* window, const QString& text) override;
    void setShortcutBarVisible(bool visible) override;
    QWidget* dialogParent() override { return this; }
    bool logInAgain() override { return lockSystem(); }
    // The rights row the window read at its load (empty when there is none).
    const QVariantMap& rightsRow() const { return session_.rights; }
    const cc::Session& session() const { return session_; }

    // Fits the window's parts to its size: the shortcut buttons wrap onto
    // further rows where one row is too narrow for them, and the background
    // panel fills the workspace.
    void arrange();

signals:
    // The system was locked: a login is wanted before the main window closes.
    void loginWanted();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    MainFrm();
    ~MainFrm() override;
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void wrapToolbar();
    void showToolbarRows();
    void fillWorkspace();
    void load(const cc::Session& session);
    void run(const cc::mainmenu::MenuItem& item);
    void runToolButton(int index);
    void runCommand(cc::mainmenu::Does does, const QString& target);
    void startCompanyRules();
    void switchToolbarFromMenu();
    bool closeOtherWindows();
    void statusHintGone(QObject* window);

    std::unique_ptr<Ui::MainFrm> ui;
    QMdiArea* mdi_ = nullptr;
    QToolBar* Toolbar2 = nullptr;
    QList<QToolBar*> toolbarRows_;      // the second and further rows of shortcut buttons
    QList<QAction*> toolActions_;       // every shortcut button and separator, in order
    QHash<QAction*, QList<int>> buttonWidths_;  // with the caption under the icon, and the icon alone
    QWidget* Pic1 = nullptr;
    QTreeWidget* TV1 = nullptr;
    QMdiSubWindow* bkWindow_ = nullptr;
    QList<QLabel*> panels_;
    QObject* hintOwner_ = nullptr;  // the window whose hint panel 3 shows
    QString restingHint_;           // panel 3's text before that hint
    QHash<QString, QAction*> menuActions_;
    QHash<int, QAction*> buttons_;
    cc::Session session_;
};
