/*
 * Keeps a calendar hidden until it is placed under a date box, and reports a picked day through
 * the picked signal once it is not in the future.
 */
#include "datacontrols/MonthView.h"

#include "core/Clock.h"
#include "datacontrols/MessageBox.h"

namespace cc {

MonthView::MonthView(QWidget* parent) : QCalendarWidget(parent)
{
    setObjectName(QStringLiteral("MonthView1"));
    setGridVisible(true);
    hide();
    connect(this, &QCalendarWidget::clicked, this, &MonthView::pick);
    // activated also covers Enter, so the keyboard passes the same date check as the mouse.
    connect(this, &QCalendarWidget::activated, this, &MonthView::pick);
}

QString MonthView::dateText(const QDate& date) { return date.toString(QStringLiteral("yyyy-M-d")); }

// Text that does not fit the pattern gives an invalid QDate.
QDate MonthView::fromText(const QString& text) { return QDate::fromString(text.trimmed(), QStringLiteral("yyyy-M-d")); }

void MonthView::showAt(const QPoint& pos)
{
    setSelectedDate(clock::today());
    adjustSize();
    move(pos);
    // Brings the view above sibling widgets that would cover it.
    raise();
    show();
}

void MonthView::pick(const QDate& date)
{
    if (date > clock::today()) {
        msg::box(parentWidget(),
                 QStringLiteral("日期输入错误，日期“") + dateText(date) + QStringLiteral("”大于当前日期，请重新选择！"),
                 msg::Icon::Critical, msg::Buttons::Ok, QStringLiteral("日期输入错误！"));
        return;
    }
    hide();
    emit picked(date);
}

}  // namespace cc
