/*
 * Forwards calls to the main window and, when there is none, does nothing or answers nullptr or
 * false.
 */
#include "shell/MainWindow.h"

#include <QApplication>

namespace cc {

QWidget* dialogParent()
{
    MainWindow* main = mainWindow();
    return main ? main->dialogParent() : nullptr;
}

bool logInAgain()
{
    MainWindow* main = mainWindow();
    return main && main->logInAgain();
}

void quitProgram()
{
    QApplication::closeAllWindows();
    // Ends the event loop even when a window has refused to close.
    QCoreApplication::exit(0);
}

}  // namespace cc

void SetStatusText(const QString& text, int panel)
{
    if (cc::MainWindow* main = cc::mainWindow())
        main->setStatusText(text, panel);
}

void SetStatusHint(QWidget* window, const QString& text)
{
    if (cc::MainWindow* main = cc::mainWindow())
        main->setStatusHint(window, text);
}
