#pragma once
// The window registry: every window that a menu item, a shortcut button, a
// tree node or another window opens is opened here by its name ("FrmDd").
// The registry knows how each window is shown (inside the main window or
// standing outside it, modal or modeless, maximised or placed) and keeps each
// window at most once: opening it again brings the open one to the front.
//
// Windows that are not built yet open as a plain placeholder window with the
// window's caption; a subsystem replaces a placeholder by registering the
// real window's factory (see src/all/Windows.cpp):
//
//     cc::windows().add(QStringLiteral("FrmDd"), [] { return new FrmDd; });
//
// which keeps the showing mode recorded here, or with a full WindowSpec.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace cc {

enum class Placement {
    Child,    // a child window of the main window (closes with it)
    Outside,  // a window of its own; stays open when the main window closes
};
enum class Modality { Modeless, Modal };

struct WindowSpec {
    // Builds the window, not yet shown. It may return nullptr when the window
    // decided not to open (it has told the user why).
    std::function<QWidget*()> create;
    Placement placement = Placement::Child;
    Modality modality = Modality::Modeless;
    bool maximised = true;
    QString caption;  // the placeholder's caption; a real window sets its own
    bool placeholder = false;
};

class WindowRegistry {
public:
    using Creator = std::function<QWidget*()>;

    // Registers (or replaces) a window with how it is shown.
    void add(const QString& target, WindowSpec spec);
    // Registers the real window's factory for a known target, keeping the
    // showing mode and caption recorded for it.
    void add(const QString& target, Creator create);

    bool contains(const QString& target) const { return specs_.contains(target); }
    // The recorded way of showing a target (nullptr for an unknown target).
    const WindowSpec* spec(const QString& target) const;
    QStringList targets() const;
    // Targets that still open a placeholder.
    QStringList placeholders() const;

    // Opens the target the way it is registered, or brings the open one to
    // the front. Returns the window, or nullptr for an unknown target or a
    // window that declined to open.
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

    // Back to the placeholders of the shell (tests).
    void resetToPlaceholders();

private:
    friend WindowRegistry& windows();
    WindowRegistry();
    void bringToFront(QWidget* w) const;

    QHash<QString, WindowSpec> specs_;
    QHash<QString, QPointer<QWidget>> open_;
};

// The program's one registry.
WindowRegistry& windows();

// The stand-in for a window that is not built yet: the window's caption and a
// line saying the function is under construction.
class PlaceholderWindow : public QWidget {
    Q_OBJECT
public:
    PlaceholderWindow(const QString& target, const QString& caption);
    QString target() const { return objectName(); }
};

}  // namespace cc
