/*
 * Builds a grid of 31 day rows and runs the entry of one employee's month in it. find opens an
 * entry: it settles the name, asks the store whether the month exists, and only for an open month
 * clears the rows, notes name, year and month, and enables saving. The clicks then change two
 * pieces of state, the presence flags and the hoursMode property on each hour box, and showHalf
 * redraws a half-day from both. save turns the rows into DayEntry values and hands them to
 * AttendanceStore in one call.
 */
#include "staff/FrmWorkertime.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>

#include "core/MonthKey.h"
#include "core/ProgramFolder.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/StoreCall.h"
#include "staff/StaffPickers.h"
#include "ui_FrmWorkertime.h"

using namespace cc;
using namespace cc::staff;

namespace {
const QString FullCaption = QStringLiteral("全    勤");
const QString RestCaption = QStringLiteral("整    休");
// Hour and overtime boxes hold a few digits.
int numberWidth(const QWidget* box) { return box->fontMetrics().horizontalAdvance(QStringLiteral("00.00")) * 2; }

}  // namespace

// The pictures compiled in (a static library's resources are started by hand).
static void initStaffResources() { Q_INIT_RESOURCE(staff); }

void HalfDayPicture::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void HalfDayPicture::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends a press before the double-click, so clicked has already gone out once: on a day row
    // flip runs first and toHours after it.
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

FrmWorkertime::FrmWorkertime(const Session& session, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::FrmWorkertime>()), session_(session)
{
    initStaffResources();
    ui->setupUi(this);
    months = new MonthChooser(ui->LabYear, ui->Comb1, this);
    lookup_ = new StaffLookup(ui->TxtName, session_);
    // The flags must have all 31 entries before the rows are built, because buildDayRow ends by
    // drawing both halves from them.
    AmPresent = QList<bool>(DayRows, false);
    PmPresent = QList<bool>(DayRows, false);
    for (int i = 0; i < DayRows; ++i)
        buildDayRow(i);

    connect(ui->CmdFind, &QPushButton::clicked, this, &FrmWorkertime::find);
    connect(ui->CmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->CmdFull, &QPushButton::clicked, this, &FrmWorkertime::full);
    connect(ui->CmdSave, &QPushButton::clicked, this, &FrmWorkertime::save);
}

FrmWorkertime::~FrmWorkertime() = default;

void FrmWorkertime::buildDayRow(int i)
{
    // Days 1 to 15 in the left columns of the day grid, 16 to 31 in the right ones.
    const int row = i < 15 ? i : i - 15;
    // One side fills eight columns, offsets 0 to 7, so the right side can start at 9. Index 14
    // (day 15) goes to row 14, column 0; index 15 (day 16) to row 0, column 9; index 30 to row 15.
    const int column = i < 15 ? 0 : 9;
    auto* grid = ui->dayGrid;
    auto* area = ui->dayArea;
    auto* day = new QPushButton(QStringLiteral("%1日").arg(i + 1), area);
    day->setObjectName(QStringLiteral("CmdRq_%1").arg(i));
    grid->addWidget(day, row, column);
    // A half-day shows its picture, or in hours mode its hour box with "小时"
    // after it, in the same place.
    auto half = [&](Half h, int at) {
        auto* place = new QStackedWidget(area);
        place->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* pic = new HalfDayPicture(place);
        pic->setObjectName(QStringLiteral("Pic%1_%2").arg(h == Am ? 1 : 2).arg(i));
        pic->setAlignment(Qt::AlignCenter);
        auto* hours = new QWidget(place);
        auto* hoursRow = new QHBoxLayout(hours);
        hoursRow->setContentsMargins(0, 0, 0, 0);
        hoursRow->setSpacing(2);
        auto* box = new QLineEdit(hours);
        box->setObjectName(QStringLiteral("Txt%1_%2").arg(h == Am ? 1 : 2).arg(i));
        box->setMaximumWidth(numberWidth(box));
        box->installEventFilter(this);
        auto* unit = new QLabel(QStringLiteral("小时"), hours);
        unit->setObjectName(QStringLiteral("Labtime%1_%2").arg(h == Am ? 1 : 2).arg(i));
        unit->setBuddy(box);
        hoursRow->addWidget(box, 1);
        hoursRow->addWidget(unit);
        // The order sets the page numbers showHalf relies on: 0 is the picture, 1 the hour box.
        place->addWidget(pic);
        place->addWidget(hours);
        grid->addWidget(place, row, at);
        // h and i are copied because the slots run after this function has returned. Rows are
        // built in ascending order, so appending below keeps list position equal to day index.
        connect(pic, &HalfDayPicture::clicked, this, [this, h, i] { flip(h, i); });
        connect(pic, &HalfDayPicture::doubleClicked, this, [this, h, i] { toHours(h, i); });
        (h == Am ? Pic1 : Pic2) << pic;
        (h == Am ? Txt1 : Txt2) << box;
        (h == Am ? Labtime1 : Labtime2) << unit;
    };
    half(Am, column + 1);
    half(Pm, column + 2);
    // "中午加班 [ ] H/晚上加班 [ ] H": the two overtime boxes between the words.
    auto words = [&](const QString& text, const QString& name, int at) {
        auto* l = new QLabel(text, area);
        l->setObjectName(name.arg(i));
        grid->addWidget(l, row, at);
        return l;
    };
    auto overtime = [&](const char* name, int at) {
        auto* box = new QLineEdit(area);
        box->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
        box->setMaximumWidth(numberWidth(box));
        grid->addWidget(box, row, at);
        return box;
    };
    // Each caption reaches the overtime box after it.
    Labjb << words(QStringLiteral("中午加班"), QStringLiteral("Labjb_%1"), column + 3);
    Txtjb1 << overtime("Txtjb1", column + 4);
    Labjb.last()->setBuddy(Txtjb1.last());
    Txtjb2 << overtime("Txtjb2", column + 6);
    words(QStringLiteral("H/晚上加班"), QStringLiteral("LabjbEvening_%1"), column + 5)->setBuddy(Txtjb2.last());
    words(QStringLiteral("H"), QStringLiteral("LabjbHours_%1"), column + 7);
    CmdRq << day;
    connect(day, &QPushButton::clicked, this, [this, i] { flipDay(i); });
    showHalf(Am, i);
    showHalf(Pm, i);
}

QPixmap FrmWorkertime::picture(Half half, bool present)
{
    // This static function can be called without a window, so it starts the resources itself; a
    // repeated start is allowed.
    initStaffResources();
    const QString file = half == Am ? (present ? QStringLiteral("sw.jpg") : QStringLiteral("sw2.jpg"))
                                    : (present ? QStringLiteral("xw.jpg") : QStringLiteral("xw2.jpg"));
    QPixmap p(programPath(QStringLiteral("ico/") + file));
    if (p.isNull())
        p.load(QStringLiteral(":/staff/ico/") + file);
    return p;
}

// A box that never had the property gives an invalid QVariant, which reads as false, so new rows
// start as pictures.
bool FrmWorkertime::inHours(Half half, int i) const
{
    // Hours mode is kept on the hour box itself.
    return (half == Am ? Txt1 : Txt2).at(i)->property("hoursMode").toBool();
}

void FrmWorkertime::showHalf(Half half, int i)
{
    const bool hours = inHours(half, i);
    auto* place = qobject_cast<QStackedWidget*>((half == Am ? Pic1 : Pic2).at(i)->parentWidget());
    place->setCurrentIndex(hours ? 1 : 0);
    (half == Am ? Pic1 : Pic2).at(i)->setPixmap(picture(half, isPresent(half, i)));
    (half == Am ? Pic1 : Pic2).at(i)->setProperty("present", isPresent(half, i));
}

void FrmWorkertime::flip(Half half, int i)
{
    auto& flags = half == Am ? AmPresent : PmPresent;
    flags[i] = !flags[i];
    showHalf(half, i);
}

void FrmWorkertime::toHours(Half half, int i)
{
    QLineEdit* box = (half == Am ? Txt1 : Txt2).at(i);
    box->setProperty("hoursMode", true);
    showHalf(half, i);
    box->setFocus();
}

void FrmWorkertime::toPicture(Half half, int i)
{
    (half == Am ? Txt1 : Txt2).at(i)->setProperty("hoursMode", false);
    showHalf(half, i);
}

void FrmWorkertime::flipDay(int i)
{
    // Each half is inverted on its own, so present/absent becomes absent/present. toPicture then
    // ends hours mode and redraws, so the flags must change first.
    AmPresent[i] = !AmPresent[i];
    PmPresent[i] = !PmPresent[i];
    toPicture(Am, i);
    toPicture(Pm, i);
}

bool FrmWorkertime::eventFilter(QObject* watched, QEvent* event)
{
    // buildDayRow installs this filter on the hour boxes only. The event is passed on afterwards,
    // so the box still handles the double-click itself.
    if (event->type() == QEvent::MouseButtonDblClick)
        for (int i = 0; i < DayRows; ++i) {
            if (watched == Txt1.at(i))
                toPicture(Am, i);
            else if (watched == Txt2.at(i))
                toPicture(Pm, i);
        }
    return QWidget::eventFilter(watched, event);
}

void FrmWorkertime::ClearTxt()
{
    for (int i = 0; i < DayRows; ++i) {
        AmPresent[i] = PmPresent[i] = false;
        for (QLineEdit* box : {Txt1.at(i), Txt2.at(i), Txtjb1.at(i), Txtjb2.at(i)})
            box->clear();
        toPicture(Am, i);
        toPicture(Pm, i);
    }
    ui->CmdFull->setText(FullCaption);
}

DayEntry FrmWorkertime::dayEntry(int i) const
{
    DayEntry d;
    // The texts go over as typed, without parsing, and also when the picture hides the box; the
    // first value tells which way the half-day was entered.
    d.am = {inHours(Am, i), AmPresent.at(i), Txt1.at(i)->text()};
    d.pm = {inHours(Pm, i), PmPresent.at(i), Txt2.at(i)->text()};
    d.noonText = Txtjb1.at(i)->text();
    d.eveningText = Txtjb2.at(i)->text();
    return d;
}

void FrmWorkertime::find()
{
    // Switched off first, so that every early return below leaves nothing to save.
    ui->CmdFull->setEnabled(false);
    ui->CmdSave->setEnabled(false);
    if (!months->monthPicked()) {
        msg::box(this, QStringLiteral("必须选择月份！"));
        months->Comb1->setFocus();
        return;
    }
    const QString key = months->monthKey();
    // This writes the matched full name into the box, so it has to come before the store is asked
    // by that text.
    if (!lookup_->settleOnFirst(this))
        return;
    // Two levels of answer: an empty result is a failed read, otherwise the value inside tells
    // whether the month is already stored.
    const auto entered = cc::ui::attempt(
        this, [&] { return AttendanceStore(session_.db).monthEntered(ui->TxtName->text(), key); },
        QStringLiteral("错误"));
    if (!entered)
        return;
    if (*entered)
        return;  // entered before: the screen stays as it is
    // save uses these copies, so changing the name or month on screen after the search does not
    // redirect the entry.
    fixedName_ = ui->TxtName->text();
    fixedYear_ = months->year();
    fixedMonth_ = months->month();
    ClearTxt();
    ui->CmdFull->setEnabled(true);
    ui->CmdSave->setEnabled(true);
}

void FrmWorkertime::full()
{
    // The button's caption is the toggle state. A click sets all days alike, whatever was marked
    // singly before, and ends hours mode; typed hours and overtime stay in their boxes.
    const bool toFull = ui->CmdFull->text() == FullCaption;
    for (int i = 0; i < DayRows; ++i) {
        AmPresent[i] = PmPresent[i] = toFull;
        toPicture(Am, i);
        toPicture(Pm, i);
    }
    ui->CmdFull->setText(toFull ? RestCaption : FullCaption);
}

void FrmWorkertime::save()
{
    MonthEntry month{fixedName_, fixedYear_, fixedMonth_, {}};
    for (int i = 0; i < DayRows; ++i)
        month.days << dayEntry(i);
    const auto result = cc::ui::attempt(
        this,
        [&] {
            AttendanceStore store(session_.db);
            store.afterRow = afterSavedRow;
            return store.saveMonth(month);
        },
        QStringLiteral("错误"));
    // A failure stores nothing: what was typed stays and the save can be tried again.
    if (!result)
        return;
    // Saved or found already entered, this entry is over: the buttons stay off until find meets an
    // open month again.
    ui->CmdFull->setEnabled(false);
    ui->CmdSave->setEnabled(false);
    if (*result == AttendanceStore::SaveResult::AlreadyEntered)
        msg::warn(this, AttendanceStore::AlreadyEnteredMessage);
}
