#pragma once
// The window registry: every window that a menu item, a shortcut button, a
// tree node or another window opens is opened here by its name ("FrmDd").
// The registry knows how each window is shown (inside the main window or
// standing outside it, modal or modeless, maximised or placed) and keeps each
// window at most once: opening it again brings the open one to the front.
//
// The registry also holds the rules every opening obeys, whoever asks for
// the window (a menu item, a shortcut button, a tree node or another window):
// the rights code the user must not have switched off (the code the menus
// give the window), the windows only the administrator opens, and the
// windows that hide the main window's shortcut toolbar Toolbar2 while they
// are open. A refused opening opens nothing and tells the user why.
//
// The login context (core/Session.h) is set here at login and handed to each
// window's factory, so every window works on the connection of the login.
//
// Each subsystem registers its windows' factories (see src/all/Windows.cpp):
//
//     cc::windows().add(QStringLiteral("FrmDd"),
//                       [](const cc::Session& s) { return new FrmDd(s); });
//
// which keeps the showing mode and the rules recorded here, or with a full
// WindowEntry. A target without a factory opens nothing.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "core/Session.h"

namespace cc {

enum class Placement {
    Child,    // a child window of the main window (closes with it)
    Outside,  // a window of its own; stays open when the main window closes
};
enum class Modality { Modeless, Modal };

// What a window does to the main window's shortcut toolbar Toolbar2.
enum class ShortcutBar {
    Kept,      // leaves it as it is
    Hidden,    // hides it while open (its own toolbar stands in), shows it when closed
    Switched,  // switches it (shown <-> hidden) when it opens and back when it closes
};

struct WindowEntry {
    // Builds the window for the login context, not yet shown. It may return
    // nullptr when the window decided not to open (it has told the user why).
    std::function<QWidget*(const Session&)> create;
    Placement placement = Placement::Child;
    Modality modality = Modality::Modeless;
    bool maximised = true;
    QString caption;  // the caption the menus know the window by; the window sets its own
    // Rights code of 系统人员 whose 0 refuses the window; empty: no right needed.
    QString right;
    bool administratorOnly = false;
    ShortcutBar shortcutBar = ShortcutBar::Kept;
};

// The text of every refused opening.
inline const QString RefusedText = QStringLiteral("您的权限不够，请联系系统管理员！");

class WindowRegistry {
public:
    using Creator = std::function<QWidget*(const Session&)>;
    using PlainCreator = std::function<QWidget*()>;

    // Registers (or replaces) a window with how it is shown.
    void add(const QString& target, WindowEntry entry);
    // Registers the real window's factory for a known target, keeping the
    // showing mode, caption and rules recorded for it.
    void add(const QString& target, Creator create);
    // The same for a window that needs nothing of the login context.
    void add(const QString& target, PlainCreator create);

    // The login context handed to every window opened from now on (set at
    // login, emptied when the system is locked).
    void setSession(const Session& session) { session_ = session; }
    const Session& session() const { return session_; }
    // Whether the logged-in user may open the target (the menu's answer).
    bool mayOpen(const QString& target) const;

    bool contains(const QString& target) const { return entries_.contains(target); }
    // The recorded way of showing a target (nullptr for an unknown target).
    const WindowEntry* entry(const QString& target) const;
    QStringList targets() const;

    // Opens the target the way it is registered, or brings the open one to
    // the front. Returns the window, or nullptr for an unknown target, a
    // refused opening (after the refusal box) or a window that declined to open.
    QWidget* open(const QString& target);
    // The same with the modality chosen by the caller (the delivery note is
    // modal from the menu, modeless from the navigation tree).
    QWidget* open(const QString& target, Modality modality);
    // The open window of a target, or nullptr.
    QWidget* find(const QString& target) const;
    template <class W>
    W* find(const QString& target) const
    {
        return qobject_cast<W*>(find(target));
    }
    // Every window opened through the registry that is still open.
    QList<QWidget*> openWindows() const;

    // Back to the windows the shell knows, with their showing modes and
    // rules but without factories (tests).
    void reset();

private:
    friend WindowRegistry& windows();
    WindowRegistry();
    void bringToFront(QWidget* w) const;
    static void applyShortcutBar(QWidget* w, ShortcutBar rule);

    QHash<QString, WindowEntry> entries_;
    Session session_;
    QHash<QString, QPointer<QWidget>> open_;
};

// The program's one registry.
WindowRegistry& windows();

}  // namespace cc
