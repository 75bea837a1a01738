#pragma once
// "数据库配置检查": whether the listed tables exist in the second database
// Dsys, and emptying ticked ones (the administrator only). Never the main database.

#include <QDialog>

#include "core/Session.h"

class QCheckBox;
class QListWidget;
class QPushButton;

class FrmDatabaseSet : public QDialog {
    Q_OBJECT
public:
    explicit FrmDatabaseSet(const cc::Session& session, QWidget* parent = nullptr);

    QListWidget* List1;
    QCheckBox* Check1;
    QListWidget* List2;
    QPushButton* LblOK;
    QPushButton* LblDelete;
    QPushButton* CmdExit;

    void check();
    void clear();
    // The second database examined (Dsys beside the configured one; tests name another).
    void setDsys(const cc::ConnSpec& spec) { dsys_ = spec; }

private:
    QStringList ticked() const;
    cc::Session session_;
    cc::ConnSpec dsys_;
};
