#pragma once
// The production orders window "生产单": the ship date gives the order
// number (a number of the day), lines are added one item at a time with the
// item's unit, staff and cartons filled in from its packaging data, the list
// shows every line of every order, one order prints through "生产单.rpt",
// and a double-click opens the line editor (FrmModiyScd).

#include <QWidget>

#include <memory>

#include "core/Session.h"
#include "production/ProductionOrderStore.h"

namespace cc {
class RecordSource;
class TypingPause;
}
class QCalendarWidget;
class QLineEdit;
class FrmModiyScd;
namespace Ui {
class FrmScd;
}

class FrmScd : public QWidget {
    Q_OBJECT
public:
    explicit FrmScd(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmScd() override;

    static inline const QString PastDateQuestion =
        QStringLiteral("发货日期小于或等于当前日期，确定使用此日期吗？");
    static inline const QString NoNumberMessage = QStringLiteral("请先选择发货日期，生成单号后再添加！");

    // A click on a day of the month view (also what tests call).
    void pickDate(const QDate& date);
    // "新增单号".
    void newNumber();
    // A click and a double-click on a list line; the double-click returns the
    // opened line editor.
    void lineClicked(int row);
    FrmModiyScd* lineDoubleClicked(int row);
    // The item's unit as the window holds it.
    QString unit() const { return unit_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    cc::ProductionOrderStore store() const;
    void showMonthView();
    QDate shipDate() const;
    // The ship date typed; when no day is chosen, invalid after the user is
    // asked to choose one on the calendar shown.
    QDate chosenShipDate();
    void itemChanged(const QString& text);
    void itemLeft();
    void quantityChanged();
    void staffChanged(QLineEdit* box);
    void add();
    void deleteLine();
    void print();
    void listLines();

    cc::Session session_;
    // The number in the box was formed from the ship date and is not yet
    // confirmed by a line of this window (a clicked line's number joins its order).
    bool numberPending_ = false;
    // Boxes emptied by the window itself run none of their change rules.
    bool quiet_ = false;
    bool fillingStaff_ = false;
    cc::TypingPause* staffPause_ = nullptr;
    cc::ProductionOrderStore::Packing packing_;
    QString unit_;

    std::unique_ptr<Ui::FrmScd> ui;
    QCalendarWidget* MonthView1;
    cc::RecordSource* Adodc1;
};
