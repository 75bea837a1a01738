#pragma once
// "数据库配置检查": whether the listed tables exist in the second database
// Dsys, and emptying ticked ones (the administrator only). Never the main database.

#include <QDialog>

#include <memory>

#include "core/Session.h"

namespace Ui {
class FrmDatabaseSet;
}

class FrmDatabaseSet : public QDialog {
    Q_OBJECT
public:
    explicit FrmDatabaseSet(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmDatabaseSet() override;

    void check();
    void clear();
    // The second database examined (Dsys beside the configured one; tests name another).
    void setDsys(const cc::ConnectionSettings& dbSettings) { dsys_ = dbSettings; }

private:
    QStringList ticked() const;
    cc::Session session_;
    cc::ConnectionSettings dsys_;
    std::unique_ptr<Ui::FrmDatabaseSet> ui;
};
