#pragma once
// The scroll area a master data form is laid out in: as large as its form
// wants to be when there is room, and scrolling when the window is smaller
// than the form (a large screen scale on a small screen), so every control
// stays within reach. A form places it as a custom widget around its page.
// Beside it, what the master data windows do with their forms' controls.

#include <QScrollArea>
#include <QString>

class QPlainTextEdit;

namespace cc::masterdata {

class FormScroll : public QScrollArea {
    Q_OBJECT
public:
    explicit FormScroll(QWidget* parent = nullptr);
    // The page's own size (a plain scroll area offers only a few lines of text).
    QSize sizeHint() const override;
    // Without a horizontal scroll bar, the page's own width at the least.
    QSize minimumSizeHint() const override;

protected:
    // The page arriving or changing its size changes the area's own size.
    bool viewportEvent(QEvent* event) override;
};

// The control of a window's form by its name; a form without it is a fault
// of the program, not of the user's data.
template <class Control>
Control* formControl(QWidget* window, const QString& name)
{
    auto* c = window->findChild<Control*>(name);
    Q_ASSERT_X(c, "formControl", qPrintable(name));
    return c;
}

// A text box of several lines in a form: no higher than the given number of
// lines of its font (it may shrink below them when the window is low).
void showLines(QPlainTextEdit* box, int lines);

}  // namespace cc::masterdata
