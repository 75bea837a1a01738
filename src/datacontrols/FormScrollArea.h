#pragma once
// The scroll area a form (or a panel of one) is laid out in: as large as its
// page wants to be when there is room, and scrolling when the window is
// smaller than the page (a large screen scale on a small screen), so every
// control stays within reach. ui::scrollable puts a whole form in one; a form
// may also place it as a custom widget around a panel.

#include <QScrollArea>

namespace cc::ui {

class FormScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit FormScrollArea(QWidget* parent = nullptr);
    // The page's own size (a plain scroll area offers only a few lines of text).
    QSize sizeHint() const override;
    // Without a horizontal scroll bar, the page's own width at the least.
    QSize minimumSizeHint() const override;

protected:
    // The page arriving or changing its size changes the area's own size.
    bool viewportEvent(QEvent* event) override;
};

}  // namespace cc::ui
