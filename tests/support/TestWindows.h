#pragma once
// Test fixture of the window side: TestHome plus scripted message boxes and
// helpers that find and close the program's windows and their controls.

#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

#include "support/TestHome.h"

namespace testing {

// Scripts the message boxes of the process and makes every fixture close
// the windows it leaves behind; a fixture fails its test when a box was
// asked for inside a transaction (msg::script::refused()).
bool installWindowSupport();
inline const bool windowSupportInstalled = installWindowSupport();

// The open top-level widget of the given class (nullptr when none).
template <class W>
W* openWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<W*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// Fails the running test (naming what is missing) and ends it.
[[noreturn]] void failMissingChild(const QWidget* window, const char* type, const QString& name);

// The control of window named name (its form's object name), found at any
// depth: tests reach a window's controls as the user does, by name. A
// missing one fails the test, saying which.
template <class T>
T* child(const QWidget* window, const QString& name)
{
    T* found = window ? window->findChild<T*>(name) : nullptr;
    if (!found)
        failMissingChild(window, T::staticMetaObject.className(), name);
    return found;
}
template <class T>
T* child(const QWidget* window, const char* name)
{
    return child<T>(window, QString::fromUtf8(name));
}

// Sends the focus-in event a control gets when the user enters it (an
// offscreen window gets no real focus).
void focusIn(QWidget* control);

// The bytes of a w×h picture of one colour in format ("JPG", "PNG"), as a
// product photo is stored.
QByteArray pictureBytes(int w, int h, const QColor& colour, const char* format = "JPG");

// One member of a zip file (a saved workbook's sheet) as text; empty when
// it cannot be read.
QString unzipped(const QString& file, const QString& member);

// Closes and deletes every top-level window.
void closeAllWindows();

// Runs step inside the program's event loop and tells whether the program
// was still running a moment later (closing what the user saw last must not
// end it while another window of the program is open).
bool programGoesOnAfter(const std::function<void()>& step);

// The shipped report layout file, copied from the build's program folder into
// the test's (replacing one there): true when it was copied.
bool installLayout(const QString& file);

}  // namespace testing
