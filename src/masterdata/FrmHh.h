#pragma once
// 包装资料设置: the packaging data of every item number. The whole table in
// the grid, a row of boxes above it for a new row, the shared data-form
// toolbar, and the row dialog 修改明细 for viewing, editing and deleting one
// item number's row.

#include <QWidget>

#include <memory>

#include "core/Session.h"

namespace Ui {
class FrmHh;
}

namespace cc {
class RecordSource;
}  // namespace cc

class FrmHh : public QWidget {
    Q_OBJECT
public:
    // Built for the login context: its connection is the one the window reads and writes.
    explicit FrmHh(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmHh() override;

    // Toolbar actions, as the buttons run them.
    void newEntry();     // 新增
    bool store();        // 存储; true when the row was added
    void deleteRow();    // 删除
    void openQuery();    // 查询: the row dialog over the whole table
    void openCurrentRow();  // double-click on the grid
    void toggleFixes();  // 附加字符 / 删除字符

    cc::RecordSource* source() const { return Adodc1; }
    bool pendingCheck() const { return pendingCheck_; }
    bool fixesShown() const { return fixesShown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The duplicate test when the item number box is left during a new entry.
    void checkDuplicate();
    void refuseDuplicate();
    void bucketToggled(bool on);

    bool pendingCheck_ = false;
    // The fixed characters box is open (附加字符 pressed): a new entry starts with its text.
    bool fixesShown_ = false;

    std::unique_ptr<Ui::FrmHh> ui;
    cc::RecordSource* Adodc1;
};
