#pragma once
// "接管早期数据库": before the login, a configured database of the firm's
// earlier program (its tables without row identities, no version) is shown
// with its tables and rows, and the user is asked once whether this program
// shall adopt it. On 是 the database is backed up by the engine's own tool
// (as 备份 does), then adopted in one transaction (core/Adoption.h) on a
// thread of its own while this window shows which table it is at; a summary
// of what was found and done is written into the program folder, and the
// login follows. On 否 nothing is changed and the program ends, saying why.

#include <QDialog>

#include <memory>

#include "core/Db.h"

namespace cc::admin {
class BackupJob;
}
namespace Ui {
class FrmAdopt;
}

class FrmAdopt : public QDialog {
    Q_OBJECT
public:
    // The question and, on 是, the work: true when the login may follow (the
    // database needs no adoption, it could not be read, which the login
    // tells, or it was adopted); false when the program is to end.
    static bool offer(const cc::ConnectionSettings& dbSettings);

    FrmAdopt(cc::ConnectionSettings dbSettings, QString backupTarget, QWidget* parent = nullptr);
    ~FrmAdopt() override;

    // Where the summary of the last adoption was written.
    static QString summaryOf(const cc::ConnectionSettings& dbSettings);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void backedUp(bool ok, const QString& reason);
    void adopt();
    void adopted(bool ok, const QString& summaryOrReason);
    void step(int done, int total, const QString& table);

    cc::ConnectionSettings dbSettings_;
    QString backupTarget_;
    cc::admin::BackupJob* job_ = nullptr;
    bool started_ = false;
    bool finished_ = false;
    std::unique_ptr<Ui::FrmAdopt> ui;
};
