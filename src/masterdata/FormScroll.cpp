/*
 * Makes a scroll area report its page's size to the surrounding layout, and caps the height of
 * text boxes. Page changes reach viewportEvent, which has the layout ask the size hints again.
 */
#include "masterdata/FormScroll.h"

#include <QEvent>
#include <QLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QtMath>

namespace cc::masterdata {

FormScroll::FormScroll(QWidget* parent) : QScrollArea(parent)
{
    // The page grows with the viewport; scrolling starts once its minimum size no longer fits.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
}

QSize FormScroll::sizeHint() const
{
    if (!widget())
        return QScrollArea::sizeHint();
    const int f = 2 * frameWidth();
    return widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) + QSize(f, f);
}

QSize FormScroll::minimumSizeHint() const
{
    QSize least = QScrollArea::minimumSizeHint();
    // With no way to scroll sideways, the width must hold the page plus a vertical scroll bar.
    if (widget() && horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
        least.setWidth(widget()->sizeHint().width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth());
    return least;
}

bool FormScroll::viewportEvent(QEvent* event)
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

void showLines(QPlainTextEdit* box, int lines)
{
    const QMargins m = box->contentsMargins();
    // With a line spacing of 15 and a document margin of 4, three lines give 45 + 8 = 53, before
    // the contents margins.
    const int text = box->fontMetrics().lineSpacing() * lines + 2 * qCeil(box->document()->documentMargin());
    box->setMaximumHeight(text + m.top() + m.bottom());
}

}  // namespace cc::masterdata
