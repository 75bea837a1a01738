#pragma once
// "数据备份与恢复": "备份" backs the configured database up into
// Backup/<DataBaseName>.BAK and says where; "恢复" has no action. The
// dialog stays responsive while the engine writes the backup.

#include <QDialog>

#include <memory>

#include "core/Session.h"

namespace cc::admin {
class BackupJob;
}
namespace Ui {
class FrmBack;
}

class FrmBack : public QDialog {
    Q_OBJECT
public:
    explicit FrmBack(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmBack() override;

    // The backup under way (tests wait for its end).
    cc::admin::BackupJob* job() const { return job_; }

signals:
    void backupEnded(bool ok);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void backup();
    void ended(bool ok, const QString& reason);
    cc::admin::BackupJob* job_ = nullptr;
    std::unique_ptr<Ui::FrmBack> ui;
};
