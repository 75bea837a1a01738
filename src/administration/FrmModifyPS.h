#pragma once
// "密码修改": a new password for the user of a login name, given the current one.

#include <QDialog>

#include <memory>

#include "core/Session.h"

namespace Ui {
class FrmModifyPS;
}

class FrmModifyPS : public QDialog {
    Q_OBJECT
public:
    explicit FrmModifyPS(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmModifyPS() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void change();
    cc::Session session_;
    std::unique_ptr<Ui::FrmModifyPS> ui;
};
