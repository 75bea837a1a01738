#pragma once
// "数据备份与恢复": "备份" backs the configured database up into
// Backup/<DataBaseName>.BAK and says where; "恢复" restores the database
// from that file after asking (the work is the restore of BackupStore), and
// then asks for a new login. The dialog stays responsive while the engine
// writes the backup.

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
    // A restore was tried (the user said Yes): whether the database was replaced.
    void restoreEnded(bool ok);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void backup();
    void restore();
    void ended(bool ok, const QString& reason);
    cc::admin::BackupJob* job_ = nullptr;
    std::unique_ptr<Ui::FrmBack> ui;
};
