#pragma once
// What a window may ask of the main window: a text in a status panel, the
// user's shortcut buttons shown again, the shortcut toolbar shown, the
// window its dialogs stand on, and the end of the program. The shell's main
// window implements it; a window includes this header, never the main
// window's own, and gets along when there is no main window (tests, a
// window left open after the main window closed).

#include <QString>

class QWidget;

namespace cc {

class MainWindow {
public:
    // Puts a text into panel (1 to 4) of the status bar.
    virtual void setStatusText(const QString& text, int panel) = 0;
    // Puts a window's hint into panel 3; it goes when that window closes.
    virtual void setStatusHint(QWidget* window, const QString& text) = 0;
    // Shows the user's shortcut buttons 4 to 23 as stored for the user.
    virtual void UserTools() = 0;
    // Shows or hides the shortcut toolbar Toolbar2.
    virtual void setShortcutBarVisible(bool visible) = 0;
    // The window a dialog of a window stands on.
    virtual QWidget* dialogParent() = 0;
    // Closes every window of the program and asks for a login again (users
    // and rights may have changed); false when a window refused to close.
    virtual bool logInAgain() = 0;

protected:
    ~MainWindow() = default;
};

// The main window shown, or nullptr.
MainWindow* mainWindow();
// The main window's dialog parent, nullptr when there is no main window.
QWidget* dialogParent();
// Ends the program at once: every window closes, the event loop ends.
void quitProgram();
// The main window's logInAgain(); false when there is no main window.
bool logInAgain();

}  // namespace cc

// Puts a text into panel (1 to 4) of the main window's status bar; does
// nothing when the main window is gone.
void SetStatusText(const QString& text, int panel);
// Puts a window's hint into panel 3 of the main window's status bar; it goes
// when the window closes. Does nothing when the main window is gone.
void SetStatusHint(QWidget* window, const QString& text);
