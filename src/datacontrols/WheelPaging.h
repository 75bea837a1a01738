#pragma once
// Wheel paging of the list windows: one notch of the mouse wheel towards the
// user acts as Page Down on the focused list, one notch away as Page Up.
// A window installs it once (a second install changes nothing); it ends when
// the window is destroyed (registry windows are deleted when they close) or
// when the window removes it earlier.

#include <QObject>
#include <QPoint>
#include <QSet>

class QWidget;

namespace cc {

class WheelPaging : public QObject {
    Q_OBJECT
public:
    static void install(QWidget* window);
    static void remove(QWidget* window);
    static bool isInstalled(const QWidget* window);

    // The page key for a wheel step: Qt::Key_PageDown for exactly one notch
    // towards the user, Qt::Key_PageUp for one notch away, 0 for anything
    // else (several notches, finer steps, a key or mouse button held).
    static int pageKeyFor(QPoint angleDelta, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WheelPaging() = default;
    static WheelPaging& self();
    QWidget* pagingWindowOf(QWidget* w) const;

    QSet<const QWidget*> windows_;
};

}  // namespace cc
