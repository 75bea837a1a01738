#pragma once
// What the windows share about size and place: twips (1/1440 inch, 15 per
// pixel at 96 dpi) for the few starting sizes the windows keep, the Chinese
// font names mapped to the installed faces, and where a window opens, how
// large it may be and how a form larger than that scrolls. The controls of
// a window are laid out by its form's layouts, never placed here.

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

namespace cc::ui {

constexpr int TwipsPerPixel = 15;
constexpr int px(int twips) { return (twips + TwipsPerPixel / 2) / TwipsPerPixel; }

// 宋体 and 黑体 resolve to the installed CJK fonts (done once).
void installFontSubstitutions();
QFont font(const QString& family, double pointSize, bool bold = false);
// The font of printed paper (and its preview) for a family as the layouts
// name it (宋体, 黑体, 楷体_GB2312): faces whose text reads back from a PDF
// exactly as it was printed, the screen's face where they lack a character.
QFont paperFont(const QString& family, double pointSize, bool bold = false);
// The program's font for every window: 宋体 9 pt through the substitutions
// above (the start-up and the tests that look at the windows use it alike).
void installProgramFont();

// Centres a top-level window over the window it belongs to (its parent's
// window, when that is on screen), else on the screen it is on; kept inside
// the screen's work area.
void centre(QWidget* w);
// The room a window may take: the screen's work area for a top-level window,
// the workspace's visible area for a window inside the main window.
QRect roomFor(const QWidget* w);
// Makes a window no larger than its room (see roomFor); a form larger than
// that scrolls (see scrollable), or stands cut by its own minimum size.
void fitToRoom(QWidget* w);

// A window whose form may be larger than the screen at a large scale: the
// form is laid out in a page inside a scroll area filling the window, so
// every control stays reachable by the scroll bars when the window is
// smaller than the form. The window takes the form's name, title and size:
//
//     ui::scrollable(this, *ui);   // in place of ui->setupUi(this)
QWidget* scrollPage(QWidget* window);
void adoptPage(QWidget* window, QWidget* page);
template <class Form>
void scrollable(QWidget* window, Form& form)
{
    QWidget* page = scrollPage(window);
    form.setupUi(page);
    adoptPage(window, page);
}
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

// Makes a top-level window fill the screen: maximised, and sized to the
// screen's work area as well where no window manager maximises it.
void fillScreen(QWidget* w);

}  // namespace cc::ui

namespace cc::ui {
// Shows a window modally for the whole program without waiting for it to
// close: the caller's work is done when the window is on screen, and the
// window itself carries on from its buttons. A window not sized or placed
// yet takes its form's size (no larger than the screen) and stands centred
// over its parent.
void showModal(QWidget* w);
// The keys of a dialog: Enter presses its default button (the form's button
// marked default) and Esc its cancel button (the form's button whose
// property "cancel" is set), as a dialog of the window system does. A button
// with the focus answers Enter itself, a box of several lines keeps Enter for
// its new line, and a box that acts on Enter of its own (returnPressed
// connected) keeps it too. Without a cancel button Esc closes the window.
// Done by showModal for every window it shows; once per window.
void dialogKeys(QWidget* window);
// Moves a window that is shown back inside its screen's work area where its
// frame reaches past the edge (done by showModal).
void keepOnScreen(QWidget* w);

// A password box: what is typed shows as "*", one for each character, in
// every style (styles draw their own dot otherwise).
void passwordBox(QLineEdit* box);
}  // namespace cc::ui
