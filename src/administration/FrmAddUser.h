#pragma once
// "增加用户": login name, display name, job title and password of a new user.

#include <QDialog>

#include <memory>

#include "core/Session.h"

namespace Ui {
class FrmAddUser;
}

class FrmAddUser : public QDialog {
    Q_OBJECT
public:
    explicit FrmAddUser(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmAddUser() override;

signals:
    void userAdded();

private:
    void store();
    cc::Session session_;
    std::unique_ptr<Ui::FrmAddUser> ui;
};
