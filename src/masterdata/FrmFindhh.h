#pragma once
// 修改明细: one packaging row at a time, found by its item number, viewed,
// edited and deleted. Opened by the packaging window on a chosen item number
// (a double-click on its grid) or over the whole table (its 查询 button);
// there is only ever one, brought to the front when asked for again.

#include <QDialog>
#include <QPointer>

#include <memory>

#include "core/Db.h"

namespace Ui {
class FrmFindhh;
}

namespace cc {
class RecordSource;
}  // namespace cc

class FrmFindhh : public QDialog {
    Q_OBJECT
public:
    // Opens the dialog on an item number (the rows of that number), or on the
    // whole table when the number is empty; an open dialog is reused. A new
    // dialog works on db (the opener's connection).
    static FrmFindhh* showFor(QWidget* parent, const QString& hh, bool modal, const cc::Db& db);
    // The open dialog, or nullptr.
    static FrmFindhh* instance();

    ~FrmFindhh() override;

    void find();        // " 查 询"
    void editOrStore();  // " 修 改" / " 保 存"
    void deleteRow();   // " 删 除"
    void leave();       // " 确 定"
    bool isEditing() const { return editing_; }
    cc::RecordSource* source() const { return Adodc1; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape leaves as the close box does: unstored edits are asked about.
    void reject() override;

private:
    FrmFindhh(QWidget* parent, const cc::Db& db);
    void loadAll();
    void search(const QString& hh);
    void setEditing(bool on);
    void rowShown();
    void showCount();
    // Asks about unstored edits; false when the user's store failed.
    bool settleEdits();

    bool editing_ = false;
    bool leaving_ = false;

    std::unique_ptr<Ui::FrmFindhh> ui;
    cc::RecordSource* Adodc1;
};
