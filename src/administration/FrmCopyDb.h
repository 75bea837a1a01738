#pragma once
// "复制数据库" (系统管理, administrator only): every table of another database
// (this program's layout or the earlier program's; SQLite, PostgreSQL, or
// SQL Server through ODBC) is copied into the configured database, which
// must be empty (CopyStore). The copy runs on a thread of its own with
// connections of its own: the bar shows the rows copied and 取消 stops it,
// the configured database then as it was. At the end the rows and amount
// sums of every table in the source and in the copy stand side by side in
// the list. The users are then the source's: closing the window asks for a
// new login.

#include <QDialog>

#include <atomic>
#include <memory>

#include "core/Session.h"

namespace Ui {
class FrmCopyDb;
}

class FrmCopyDb : public QDialog {
    Q_OBJECT
public:
    explicit FrmCopyDb(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmCopyDb() override;

    // Whether a copy is running now (tests and the benchmark wait for its end).
    bool copying() const { return copying_; }

signals:
    // The copy has ended: whether the configured database now holds the copy.
    void copyEnded(bool copied);

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void copy();
    void cancelOrClose();
    void ended(bool copied, bool cancelled, const QString& failure, const QStringList& comparison, bool earlier);

    cc::Session session_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    bool copying_ = false;
    bool copied_ = false;
    std::unique_ptr<Ui::FrmCopyDb> ui;
};
