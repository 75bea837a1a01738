#pragma once
// "数据备份与恢复": "备份" backs the configured database up into
// Backup/<DataBaseName>.BAK and says where; "恢复" (the administrator's
// alone: it replaces everybody's data) restores the database from that file
// after asking (the work is the restore of BackupStore, on a thread of its
// own, with a bar saying how far it is), and then asks for a new login. The
// dialog stays responsive while the engine writes the backup or restores.

#include <QDialog>

#include <memory>

#include "core/Session.h"

class QThread;

namespace cc::admin {
class BackupJob;
struct RestoreOutcome;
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
    // Whether a restore is under way (the dialog does not close meanwhile).
    bool restoring() const { return restoring_ != nullptr; }
    // Esc does nothing while a restore runs.
    void reject() override;

signals:
    void backupEnded(bool ok);
    // A restore was tried (the user said Yes): whether the database was replaced.
    void restoreEnded(bool ok);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void backup();
    void restore();
    void restoreFinished(const cc::admin::RestoreOutcome& out);
    void ended(bool ok, const QString& reason);
    cc::Session session_;
    cc::admin::BackupJob* job_ = nullptr;
    QThread* restoring_ = nullptr;
    std::unique_ptr<Ui::FrmBack> ui;
};
