#pragma once
// "用户管理": the users of 系统人员 (用户名, 姓名, 职务). "  增 加" opens
// "增加用户"; the administrator deletes a user ("  删 除") and opens the
// rights editor on a user ("权限设定").

#include <QWidget>

#include <memory>

#include "core/Session.h"

namespace cc {
class RecordSource;
}
namespace Ui {
class FrmYhgl;
}

class FrmYhgl : public QWidget {
    Q_OBJECT
public:
    explicit FrmYhgl(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmYhgl() override;

    // Reads the users again (after a user was added).
    void RefDS();

private:
    bool administratorAsserted();
    void addUser();
    void deleteUser();
    void openRights();

    cc::Session session_;
    std::unique_ptr<Ui::FrmYhgl> ui;
    cc::RecordSource* Adodc1;
};
