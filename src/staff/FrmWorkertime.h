#pragma once
// 员工考勤登记: one employee's attendance for one month in half-days. "查 询"
// finds the month still open; each morning and afternoon is marked present
// or absent by its picture (or typed in hours), overtime typed beside it;
// "保    存" stores the month in one go through the attendance store.

#include "core/Session.h"
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QWidget>

#include <memory>

#include "staff/AttendanceStore.h"

class QLineEdit;
class QPushButton;
namespace Ui {
class FrmWorkertime;
}

namespace cc::staff {
class MonthChooser;
class StaffLookup;

// A half-day's picture: a click flips its state, a double-click turns the
// half-day to hours.
class HalfDayPicture : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
}  // namespace cc::staff

class FrmWorkertime : public QWidget {
    Q_OBJECT
public:
    explicit FrmWorkertime(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmWorkertime() override;

    static constexpr int DayRows = 31;
    enum Half { Am, Pm };

    // Every day row back to pictures, absent, boxes empty; "全    勤" again.
    void ClearTxt();

    // The four pictures: files ico/sw.jpg ... of the program folder, or the
    // drawings compiled in when a file is missing.
    static QPixmap picture(Half half, bool present);

    // The day rows as entered (what "保    存" stores).
    cc::DayEntry dayEntry(int i) const;
    bool isPresent(Half half, int i) const { return (half == Am ? AmPresent : PmPresent).at(i); }
    bool inHours(Half half, int i) const;

    // Actions of the day rows (what the clicks do).
    void flip(Half half, int i);
    void toHours(Half half, int i);
    void toPicture(Half half, int i);
    void flipDay(int i);

    cc::staff::MonthChooser* months;
    // The day rows, by day index 0 to 30.
    QList<QPushButton*> CmdRq;
    QList<cc::staff::HalfDayPicture*> Pic1, Pic2;
    QList<QLineEdit*> Txt1, Txt2;
    QList<QLabel*> Labtime1, Labtime2, Labjb;  // Labjb: "中午加班" before the noon box
    QList<QLineEdit*> Txtjb1, Txtjb2;

    // Tests: the store the save uses gets this hook after each row.
    std::function<void(int row)> afterSavedRow;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void find();
    void full();
    void save();
    void showHalf(Half half, int i);
    void buildDayRow(int i);

    std::unique_ptr<Ui::FrmWorkertime> ui;
    cc::staff::StaffLookup* lookup_;
    QList<bool> AmPresent, PmPresent;
    QString fixedName_;  // of the last "查 询" that found the month open
    int fixedYear_ = 0;
    int fixedMonth_ = 0;
    cc::Session session_;  // the login context: its connection and user
};
