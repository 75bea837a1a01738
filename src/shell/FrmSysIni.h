#pragma once
// The database settings dialog "系统初始化设置": reads the settings from
// Setup.ini, stores what the user typed, tests it against the user table and,
// when the test succeeds, makes it the connection in use and says so to the
// start-up flow (shell/Startup.h), which shows the login.

#include <QDialog>

#include <memory>

namespace cc {
struct ConnectionSettings;
}
namespace Ui {
class FrmSysIni;
}

class FrmSysIni : public QDialog {
    Q_OBJECT
public:
    // Opens the dialog modally (the program's only window at that moment).
    static FrmSysIni* showSettings();

    FrmSysIni();
    ~FrmSysIni() override;

signals:
    // The settings were stored and are in use, just before the dialog closes.
    void settingsApplied();

public slots:
    void readSettings();   // "读 取"
    void applySettings();  // "设 定"

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // The test of "设 定": Text1 gets the first login name; returns why the
    // test failed (the driver's reason), or the empty text.
    QString testConnection(const cc::ConnectionSettings& dbSettings);

    std::unique_ptr<Ui::FrmSysIni> ui;
};
