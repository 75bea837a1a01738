#pragma once
// "退出系统": ends the program, after copying Dsys.ASS into
// Backup/dbbackup.DBS on request.

#include <QDialog>

#include <memory>

#include "core/Session.h"

namespace Ui {
class FrmUnload;
}

class FrmUnload : public QDialog {
    Q_OBJECT
public:
    explicit FrmUnload(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmUnload() override;

    // Copies Dsys.ASS to Backup/dbbackup.DBS (the database backup's folder,
    // made when missing) through a temporary name, readable by the owner
    // only; the failure to tell the user, or the empty text.
    static QString copyBackup();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void backUpAndQuit();
    std::unique_ptr<Ui::FrmUnload> ui;
};
