/*
 * Works the controls for choosing a month and looking up an employee. MonthChooser keeps no values
 * of its own: year and month are read back from the label and the list each time. StaffLookup
 * starts a background read when typing pauses, keeps the matches in rows_, and writes a single
 * match's name into the box; settleOnFirst forces that sequence to finish before a search uses the
 * name.
 */
#include "staff/StaffPickers.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>

#include "core/BackgroundRead.h"
#include "core/Clock.h"
#include "core/MonthKey.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/TypingPause.h"
#include "staff/AttendanceStore.h"

namespace cc::staff {

void YearLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    emit clicked();
}

MonthChooser::MonthChooser(YearLabel* year, QComboBox* month, QWidget* window)
    : QObject(window), LabYear(year), Comb1(month)
{
    LabYear->setText(QString::number(clock::currentYear()));
    LabYear->setCursor(Qt::PointingHandCursor);
    MV1 = new QCalendarWidget(window);
    MV1->setObjectName(QStringLiteral("MV1"));
    MV1->setWindowFlags(Qt::Popup);
    MV1->hide();
    for (int m = 1; m <= 12; ++m)
        Comb1->addItem(QString::number(m));
    // Adding to an empty list selects its first entry; this puts the choice back to none, so
    // monthPicked starts false.
    Comb1->setCurrentIndex(-1);
    connect(LabYear, &YearLabel::clicked, this, &MonthChooser::showCalendar);
    connect(MV1, &QCalendarWidget::clicked, this, &MonthChooser::pickDate);
}

int MonthChooser::year() const { return LabYear->text().toInt(); }
bool MonthChooser::monthPicked() const { return Comb1->currentIndex() >= 0; }
int MonthChooser::month() const { return monthPicked() ? Comb1->currentText().toInt() : 0; }
QString MonthChooser::monthKey() const { return MonthKey(year(), month()); }

void MonthChooser::showCalendar()
{
    // Opens on the first of the chosen month, or on 1 January of the shown year when no month is
    // picked.
    MV1->setSelectedDate(QDate(year(), monthPicked() ? month() : 1, 1));
    // The calendar is a pop-up window of its own, opened just below the label.
    MV1->move(LabYear->mapToGlobal(QPoint(0, LabYear->height())));
    MV1->show();
}

void MonthChooser::pickDate(const QDate& date)
{
    LabYear->setText(QString::number(date.year()));
    MV1->hide();
}

StaffLookup::StaffLookup(QLineEdit* box, const Session& session)
    : QObject(box), box_(box), session_(session)
{
    // The box is looked up once typing pauses, off the window's thread.
    pause_ = new TypingPause(this, [this] { refresh(); });
    pause_->watch(box);
}

void StaffLookup::refresh()
{
    const QString text = box_->text();
    const Db db = session_.db;
    QVariantList params;
    const QString sql = AttendanceStore::findStaffStatement(db, text, text, params);
    BackgroundRead::start(db, sql, params, this, [this, db, sql, params, text](const BackgroundRead::Result& r) {
        if (box_->text() != text)
            return;  // typed on meanwhile: that text's lookup follows
        // The old matches go first, so a failed read leaves none and settleOnFirst reports no
        // match instead of using an earlier name.
        rows_.clear();
        if (r.ok) {
            // Values are taken by position, 姓名 first and id second, and keyed by name because
            // firstName looks 姓名 up by key.
            for (const QVector<QVariant>& row : r.rows)
                rows_ << QVariantMap{{QStringLiteral("姓名"), row.value(0)}, {QStringLiteral("id"), row.value(1)}};
        } else {
            // Read again here, where the failure is told.
            const auto rows =
                cc::ui::attempt(box_->window(), [&] { return db.rows(sql, params); }, QStringLiteral("错误"));
            if (!rows)
                return;
            rows_ = *rows;
        }
        if (rows_.size() == 1)
            box_->setText(firstName());
    });
}

void StaffLookup::settle() { pause_->flush(); }

bool StaffLookup::settleOnFirst(QWidget* parent)
{
    // Without this, rows_ could still belong to text typed earlier.
    settle();
    if (isEmpty()) {
        msg::warn(parent, QStringLiteral("系统中不存在此姓名，请查证！"));
        return false;
    }
    // With several matches the first one wins.
    box_->setText(firstName());
    return true;
}

QString StaffLookup::firstName() const
{
    return rows_.isEmpty() ? QString() : rows_.first().value(QStringLiteral("姓名")).toString().trimmed();
}

}  // namespace cc::staff
