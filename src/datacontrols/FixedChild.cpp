#include "datacontrols/FixedChild.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include "datacontrols/Ui.h"

namespace cc::ui {

namespace {
class FixedChildPlacer : public QObject {
public:
    FixedChildPlacer(QWidget* window, int topTwips) : QObject(window), window_(window), top_(topTwips)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Show && !placed_) {
            placed_ = true;
            // The frame is changed once the window is on screen: changing
            // it while it is being shown would hide it again.
            QTimer::singleShot(0, this, &FixedChildPlacer::place);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void place()
    {
        QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(window_->parentWidget());
        if (!sub)
            return;
        const bool active = sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub;
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        // As large as its form, no larger than the work area: a form larger
        // than that scrolls inside the window.
        sub->adjustSize();
        const QSize area = sub->mdiArea() ? sub->mdiArea()->viewport()->size() : sub->size();
        sub->resize(sub->size().boundedTo(area));
        // The window itself is placed in the work area (not a control inside
        // a form): centred horizontally, at its distance from the top when
        // the area is tall enough for it.
        const int top = qMin(px(top_), qMax(0, area.height() - sub->height()));
        sub->move(qMax(0, (area.width() - sub->width()) / 2), top);
        sub->show();
        if (active && sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
    }

    QWidget* window_;
    int top_;
    bool placed_ = false;
};
}  // namespace

void placeAsFixedChild(QWidget* window, int topTwips) { new FixedChildPlacer(window, topTwips); }

}  // namespace cc::ui
