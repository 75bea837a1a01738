#pragma once
// The upgrade window shown before the login when the database's version is
// behind the program's: the upgrade runs on a thread of its own with a
// connection of its own, and the window shows the change being made and a
// progress bar. While another program instance upgrades the same database
// the window says so ("数据库正在升级…") and tries again every second; " 退出"
// then ends the program. It says when it is done (finished, with the reason
// of a failure, empty on success).

#include <QWidget>

#include <atomic>
#include <memory>

#include "core/Db.h"

namespace Ui {
class FrmUpgrade;
}
class QThread;

class FrmUpgrade : public QWidget {
    Q_OBJECT
public:
    explicit FrmUpgrade(const cc::ConnectionSettings& settings);
    ~FrmUpgrade() override;  // waits for its thread

    // Starts the upgrade (or the wait for the other instance's).
    void start();
    // Whether it waits for another instance's upgrade now.
    bool isWaitingForAnother() const { return waiting_; }

signals:
    void finished(const QString& failure);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showProgress(const cc::UpgradeProgress& p);
    void showWaiting();
    void end(const QString& failure);

    std::unique_ptr<Ui::FrmUpgrade> ui;
    cc::ConnectionSettings settings_;
    QThread* thread_ = nullptr;
    std::atomic<bool> cancelled_{false};
    bool waiting_ = false;
    bool ended_ = false;
};
