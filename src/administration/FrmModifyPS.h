#pragma once
// "密码修改": a new password for the user of a login name, given the current one.

#include <QDialog>

#include "core/Session.h"

class QLineEdit;
class QPushButton;

class FrmModifyPS : public QDialog {
    Q_OBJECT
public:
    explicit FrmModifyPS(const cc::Session& session, QWidget* parent = nullptr);

    QLineEdit* TxtUsername;
    QLineEdit* TxtOldPs;
    QLineEdit* TxtNewPs;
    QLineEdit* TxtNewPs2;
    QPushButton* CmdOk;
    QPushButton* CmdCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void change();
    cc::Session session_;
};
