#pragma once
// The month view that drops down under a date box: a click on today or an
// earlier day gives that date and closes it; a later day is refused with the
// date error box and the view stays open. Dates show as yyyy-M-d, whatever
// the desktop's locale says.

#include <QCalendarWidget>
#include <QDate>

namespace cc {

class MonthView : public QCalendarWidget {
    Q_OBJECT
public:
    explicit MonthView(QWidget* parent);

    // The date as the program's date boxes show it.
    static QString dateText(const QDate& date);
    // A date box's text read back (yyyy-M-d, also with zero-padded parts).
    static QDate fromText(const QString& text);

    // Shows the view at a position of its parent, with today selected.
    void showAt(const QPoint& pos);
    // A click on a day (also what tests call).
    void pick(const QDate& date);

signals:
    void picked(const QDate& date);
};

}  // namespace cc
