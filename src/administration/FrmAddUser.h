#pragma once
// "增加用户": login name, display name, job title and password of a new user.

#include <QDialog>

#include "core/Session.h"

class QLineEdit;
class QPushButton;

class FrmAddUser : public QDialog {
    Q_OBJECT
public:
    explicit FrmAddUser(const cc::Session& session, QWidget* parent = nullptr);

    QLineEdit* TxtUser;
    QLineEdit* TxtName;
    QLineEdit* TxtZW;
    QLineEdit* TxtPS;
    QPushButton* CmdOk;
    QPushButton* CmdExit;

signals:
    void userAdded();

private:
    void store();
    cc::Session session_;
};
