#pragma once
// "用户管理": the users of 系统人员 (用户名, 姓名, 职务). "  增 加" opens
// "增加用户"; the administrator deletes a user ("  删 除") and opens the
// rights editor on a user ("权限设定").

#include <QWidget>

#include "core/Session.h"

class QPushButton;
namespace cc {
class DataGrid;
class RecordSource;
}

class FrmYhgl : public QWidget {
    Q_OBJECT
public:
    explicit FrmYhgl(const cc::Session& session, QWidget* parent = nullptr);

    // Reads the users again (after a user was added).
    void RefDS();

    QPushButton* CmdAdd;
    QPushButton* CmdDel;
    QPushButton* CmdSys;
    QPushButton* CmdExit;
    cc::DataGrid* DataGrid1;

private:
    bool administratorAsserted();
    void addUser();
    void deleteUser();
    void openRights();

    cc::Session session_;
    cc::RecordSource* Adodc1;
};
