#pragma once
// The login window: tests the database, lists the login names, refills a
// remembered password, fades in, checks the password and hands the login
// context to the start-up flow (shell/Startup.h), which opens the main window.

#include <QWidget>

#include <memory>

#include "core/Session.h"

class QTimer;

namespace Ui {
class frmLogin;
}

class frmLogin : public QWidget {
    Q_OBJECT
public:
    // Creates and loads the login. When the database test fails the user is
    // told and nullptr is returned (the start-up flow opens the settings).
    static frmLogin* showLogin(bool modal);
    ~frmLogin() override;

    int opacity() const { return opacity_; }
    // One tick of the fade-in.
    void fadeStep();

    // Public procedures of the window.
    bool Set_Dabase();
    void DefaultPS();

signals:
    // The user logged in: the login context, just before the login closes.
    void loggedIn(const cc::Session& session);

public slots:
    void logIn();
    void quitProgram();

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmLogin();
    void fillNames();

    std::unique_ptr<Ui::frmLogin> ui;
    QTimer* Timer1;
    int opacity_ = 255;
    // Why the configured database could not be used: a database of a newer
    // program, or the server's reason for refusing the connection.
    QString connectFailure_;
    bool newerDatabase_ = false;
};

// Window opacity 0 (invisible) to 255 (opaque).
void SetFormAlpha(QWidget* w, int alpha);
