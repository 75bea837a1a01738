#pragma once
// 修改明细: one packaging row at a time, found by its item number, viewed,
// edited and deleted. Opened by the packaging window on a chosen item number
// (a double-click on its grid) or over the whole table (its 查询 button);
// there is only ever one, brought to the front when asked for again.

#include <QPointer>
#include <QWidget>

#include "core/Db.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace cc {
class DataNavigator;
class RecordSource;
}  // namespace cc

class FrmFindhh : public QWidget {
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

    cc::RecordSource* Adodc1;
    cc::DataNavigator* Nav;
    QLineEdit* TxtHh;
    QLineEdit* TxtBzl;
    QLineEdit* TxtNbz;
    QLineEdit* Txtdw;
    QLineEdit* Txtcm1;
    QLineEdit* Txtcm2;
    QLineEdit* Txtcm3;
    QLineEdit* Txtmz;
    QLineEdit* Txtjz;
    QCheckBox* Check1;
    QLineEdit* TxtTong;
    QLineEdit* TxtFzr1;
    QLineEdit* TxtFzr2;
    QLineEdit* TxtFzr3;
    QLineEdit* Txtbz;
    QLabel* LabFind;
    QPushButton* CmdFind;
    QPushButton* CmdEdit;
    QPushButton* CmdDel;
    QPushButton* CmdExit;
};
