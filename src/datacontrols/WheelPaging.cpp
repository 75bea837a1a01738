/*
 * Turns a single wheel notch over a registered window into a Page Up or Page Down key for the
 * focused control. One shared filter sits on the application while at least one window is in
 * windows_, and install and remove add and drop it as that set fills and empties. For each wheel
 * event, eventFilter finds the registered window, asks pageKeyFor for a key and posts it, or lets
 * the event pass.
 */
#include "datacontrols/WheelPaging.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

namespace cc {

namespace {
constexpr int OneNotch = 120;
}

WheelPaging& WheelPaging::self()
{
    static WheelPaging* filter = new WheelPaging;  // lives for the whole run
    return *filter;
}

void WheelPaging::install(QWidget* window)
{
    if (!window || isInstalled(window))
        return;
    WheelPaging& p = self();
    if (p.windows_.isEmpty())
        qApp->installEventFilter(&p);
    p.windows_.insert(window);
    // By the time destroyed arrives the widget is partly torn down, so the pointer serves only as
    // a set key. After an earlier remove, this call finds nothing and returns.
    connect(window, &QObject::destroyed, &p, [window] { remove(window); });
}

void WheelPaging::remove(QWidget* window)
{
    WheelPaging& p = self();
    if (!p.windows_.remove(window))
        return;
    if (p.windows_.isEmpty())
        qApp->removeEventFilter(&p);
}

bool WheelPaging::isInstalled(const QWidget* window) { return self().windows_.contains(window); }

int WheelPaging::pageKeyFor(QPoint angleDelta, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    // A fast turn giving (0, -240) matches neither notch, yields 0 and scrolls as usual.
    if (buttons != Qt::NoButton || modifiers != Qt::NoModifier || angleDelta.x() != 0)
        return 0;
    if (angleDelta.y() == -OneNotch)
        return Qt::Key_PageDown;
    if (angleDelta.y() == OneNotch)
        return Qt::Key_PageUp;
    return 0;
}

// The climb follows parentWidget past window borders too, so a dialog whose parent is a registered
// window also pages.
QWidget* WheelPaging::pagingWindowOf(QWidget* w) const
{
    for (; w; w = w->parentWidget())
        if (windows_.contains(w))
            return w;
    return nullptr;
}

bool WheelPaging::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || !watched->isWidgetType())
        return false;
    QWidget* window = pagingWindowOf(static_cast<QWidget*>(watched));
    if (!window)
        return false;
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const int key = pageKeyFor(wheel->angleDelta(), wheel->buttons(), wheel->modifiers());
    if (!key)
        return false;
    // The wheel event goes to the widget under the pointer, but the key must reach the one with
    // the focus.
    QWidget* target = window->focusWidget() ? window->focusWidget() : QApplication::focusWidget();
    if (!target)
        return false;
    // Queued like a typed key; the notch itself is used up, so the list moves
    // by exactly one page.
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    return true;
}

}  // namespace cc
