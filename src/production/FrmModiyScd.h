#pragma once
// The production order line editor "修改明细": the lines of one order with
// one item number (the double-clicked one shown first), edited behind
// " 修 改"/" 保 存 ", their staff filled from the item's packaging data
// ("检索"), or deleted. Closing tells the production orders window.

#include <QDialog>
#include <QVariant>

#include <memory>

#include "core/Session.h"

namespace cc {
class RecordSource;
}
namespace Ui {
class FrmModiyScd;
}

// A dialog, so that it opens over the window that opened it.
class FrmModiyScd : public QDialog {
    Q_OBJECT
public:
    static inline const QString EditCaption = QStringLiteral(" 修 改");
    static inline const QString SaveCaption = QStringLiteral(" 保 存 ");
    static inline const QString BadDateMessage = QStringLiteral("日期输入错误，请重新输入！");

    // The lines of the order and item (trimmed) of the double-clicked line,
    // opened on that line (found by its id).
    FrmModiyScd(const cc::Session& session, const QVariant& lineId, const QString& number, const QString& item,
                QWidget* parent = nullptr);
    ~FrmModiyScd() override;

    // Binds the ten boxes to the current line.
    void Set_Txt();
    bool isEditing() const { return editing_; }
    cc::RecordSource* lines() const { return Adodc1; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape closes as the close box does: an open edit is asked about first.
    void reject() override;

private:
    void lock(bool locked);
    void edit();
    bool save();
    void deleteLine();
    void findStaff();
    void showCount();

    bool editing_ = false;
    std::unique_ptr<Ui::FrmModiyScd> ui;
    cc::RecordSource* Adodc1;
};
