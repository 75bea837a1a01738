#pragma once
// The production order line editor "修改明细": the lines of one order with
// one item number (the double-clicked one shown first), edited behind
// " 修 改"/" 保 存 ", their staff filled from the item's packaging data
// ("检索"), or deleted. Closing tells the production orders window.

#include <QVariant>
#include <QWidget>

#include "core/Session.h"

namespace cc {
class DataNavigator;
class RecordSource;
}
class QLineEdit;
class QPushButton;

class FrmModiyScd : public QWidget {
    Q_OBJECT
public:
    static inline const QString EditCaption = QStringLiteral(" 修 改");
    static inline const QString SaveCaption = QStringLiteral(" 保 存 ");
    static inline const QString BadDateMessage = QStringLiteral("日期输入错误，请重新输入！");

    // The lines of the order and item (trimmed) of the double-clicked line,
    // opened on that line (found by its id).
    FrmModiyScd(const cc::Session& session, const QVariant& lineId, const QString& number, const QString& item,
                QWidget* parent = nullptr);

    // Binds the ten boxes to the current line.
    void Set_Txt();
    bool isEditing() const { return editing_; }
    cc::RecordSource* lines() const { return Adodc1; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void lock(bool locked);
    void edit();
    bool save();
    void deleteLine();
    void findStaff();
    void showCount();

    bool editing_ = false;
    QLineEdit* TxtDh;
    QLineEdit* TxtHyh;
    QLineEdit* TxtHh;
    QLineEdit* TxtSl;
    QLineEdit* TxtJs;
    QLineEdit* TxtRq;
    QLineEdit* Txtbz;
    QLineEdit* TxtFzr1;
    QLineEdit* TxtFzr2;
    QLineEdit* TxtFzr3;
    QPushButton* CmdFindFzr;
    QPushButton* CmdFind;
    QPushButton* CmdEdit;
    QPushButton* CmdDel;
    QPushButton* CmdExit;
    cc::RecordSource* Adodc1;
    cc::DataNavigator* Nav;
};
