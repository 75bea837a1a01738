#pragma once
// "退出系统": ends the program, after copying Dsys.ASS into
// Backup/dbbackup.DBS on request.

#include <QDialog>

#include "core/Session.h"

class QPushButton;

class FrmUnload : public QDialog {
    Q_OBJECT
public:
    explicit FrmUnload(const cc::Session& session, QWidget* parent = nullptr);

    QPushButton* CmdBackUp;
    QPushButton* CmdEnd;

    // Copies Dsys.ASS to Backup/dbbackup.DBS (the database backup's folder,
    // made when missing) through a temporary name, readable by the owner
    // only; the failure to tell the user, or the empty text.
    static QString copyBackup();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void backUpAndQuit();
};
