#include "datacontrols/FormScrollArea.h"

#include <QEvent>
#include <QLayout>
#include <QScrollBar>

namespace cc::ui {

FormScrollArea::FormScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
}

QSize FormScrollArea::sizeHint() const
{
    if (!widget())
        return QScrollArea::sizeHint();
    const int f = 2 * frameWidth();
    return widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) + QSize(f, f);
}

QSize FormScrollArea::minimumSizeHint() const
{
    QSize least = QScrollArea::minimumSizeHint();
    if (widget() && horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
        least.setWidth(widget()->sizeHint().width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth());
    return least;
}

bool FormScrollArea::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::LayoutRequest) {
        // The page is never smaller than its form needs: what does not fit
        // the window is scrolled to, never squeezed out of the page.
        if (widget() && widget()->layout())
            widget()->layout()->setSizeConstraint(QLayout::SetMinimumSize);
        updateGeometry();
    }
    return QScrollArea::viewportEvent(event);
}

}  // namespace cc::ui
