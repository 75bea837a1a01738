#pragma once
// What both attendance windows share: the year label with its calendar and
// the month list that together name a month, and the staff lookup behind
// the name box (initials or full name; one match puts the full name in).

#include <QLabel>
#include <QList>
#include <QObject>
#include <QVariantMap>

#include "core/Session.h"
#include "core/Db.h"

class QCalendarWidget;
class QComboBox;
class QLineEdit;
namespace cc {
class TypingPause;
}

namespace cc::staff {

// The year label: a click opens the calendar.
class YearLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class MonthChooser : public QObject {
    Q_OBJECT
public:
    // Works the window's year label LabYear (set to this year) and month list
    // Comb1 (filled with "1" to "12", nothing picked), and makes the calendar MV1.
    MonthChooser(YearLabel* year, QComboBox* month, QWidget* window);

    YearLabel* LabYear;
    QCalendarWidget* MV1;
    QComboBox* Comb1;

    int year() const;
    bool monthPicked() const;
    int month() const;  // 0 when none is picked
    QString monthKey() const;
    // MV1 below the year label; a clicked date sets the year only.
    void showCalendar();
    void pickDate(const QDate& date);
};


class StaffLookup : public QObject {
    Q_OBJECT
public:
    // Follows every change of the box: ygb rows whose initials equal the text
    // (letter case ignored) or whose 姓名 equals it (blanks around either aside);
    // exactly one match replaces the box by that row's trimmed 姓名.
    StaffLookup(QLineEdit* box, const Session& session);

    const QList<QVariantMap>& rows() const { return rows_; }
    bool isEmpty() const { return rows_.isEmpty(); }
    // 姓名 of the first row (lowest id).
    QString firstName() const;
    // Looks the box's text up now (off the window's thread where it can).
    void refresh();
    // Finishes a lookup still waiting for the typing pause or its read.
    void settle();
    // Settles the lookup and puts the first match's name into the box (what
    // a search by name starts with); without a match tells parent that the
    // name is unknown and returns false.
    bool settleOnFirst(QWidget* parent);

private:
    QLineEdit* box_;
    Session session_;
    QList<QVariantMap> rows_;
    cc::TypingPause* pause_;
};

}  // namespace cc::staff
