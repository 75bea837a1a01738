#pragma once
// The main window: a multiple-document window holding every child window.

#include <QMainWindow>

class QMdiArea;

class MainFrm : public QMainWindow {
    Q_OBJECT
public:
    // Creates and shows the main window for the logged-in user.
    static MainFrm* showMain();
    // The open main window, or nullptr.
    static MainFrm* instance();

    QMdiArea* mdiArea() const { return mdi_; }

private:
    MainFrm();
    ~MainFrm() override;
    QMdiArea* mdi_;
};

// Puts a text into panel (1 to 4) of the main window's status bar; does
// nothing when the main window is gone.
void SetStatusText(const QString& text, int panel);
