#include "staff/FrmWorkertime.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "core/MonthKey.h"
#include "core/ProgramFolder.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/Ui.h"
#include "staff/StaffPickers.h"

using namespace cc;
using namespace cc::staff;

namespace {
const QString FullCaption = QStringLiteral("全    勤");
const QString RestCaption = QStringLiteral("整    休");
constexpr int RowHeight = 480;
constexpr int ColumnWidth = 7200;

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
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

FrmWorkertime::FrmWorkertime(const Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    initStaffResources();
    setObjectName(QStringLiteral("FrmWorkertime"));
    setWindowTitle(QStringLiteral("员工考勤登记"));
    resize(ui::px(15000), ui::px(9600));

    const StaffMonthBar top = buildStaffMonthBar(this);
    topBar_ = top.bar;
    TxtName = top.TxtName;
    months = top.months;
    CmdFind = top.CmdFind;
    CmdExit = new QPushButton(QStringLiteral("退  出"), topBar_);
    CmdExit->setObjectName(QStringLiteral("CmdExit"));
    ui::place(CmdExit, 7000, 60, 1200, 420);
    lookup_ = new StaffLookup(TxtName, session_);

    dayArea_ = new QWidget(this);
    ui::place(dayArea_, 75, 720, 14700, 8400);
    AmPresent = QList<bool>(DayRows, false);
    PmPresent = QList<bool>(DayRows, false);
    for (int i = 0; i < DayRows; ++i)
        buildDayRow(i);
    CmdFull = new QPushButton(FullCaption, dayArea_);
    CmdFull->setObjectName(QStringLiteral("CmdFull"));
    // Below the last day (the 31st stands in the right column's sixteenth row).
    ui::place(CmdFull, ColumnWidth + 600, 16 * RowHeight + 120, 1500, 420);
    CmdSave = new QPushButton(QStringLiteral("保    存"), dayArea_);
    CmdSave->setObjectName(QStringLiteral("CmdSave"));
    ui::place(CmdSave, ColumnWidth + 2400, 16 * RowHeight + 120, 1500, 420);
    CmdFull->setEnabled(false);
    CmdSave->setEnabled(false);

    connect(CmdFind, &QPushButton::clicked, this, &FrmWorkertime::find);
    connect(CmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(CmdFull, &QPushButton::clicked, this, &FrmWorkertime::full);
    connect(CmdSave, &QPushButton::clicked, this, &FrmWorkertime::save);
}

FrmWorkertime::~FrmWorkertime() = default;

void FrmWorkertime::buildDayRow(int i)
{
    // Days 1 to 15 in the left column, 16 to 31 in the right one.
    const int left = i < 15 ? 0 : ColumnWidth;
    const int top = (i < 15 ? i : i - 15) * RowHeight;
    auto* day = new QPushButton(QStringLiteral("%1日").arg(i + 1), dayArea_);
    day->setObjectName(QStringLiteral("CmdRq_%1").arg(i));
    ui::place(day, left, top, 700, 420);
    auto half = [&](Half h, int x) {
        auto* pic = new HalfDayPicture(dayArea_);
        pic->setObjectName(QStringLiteral("Pic%1_%2").arg(h == Am ? 1 : 2).arg(i));
        pic->setScaledContents(true);
        ui::place(pic, x, top, 900, 420);
        auto* box = new QLineEdit(dayArea_);
        box->setObjectName(QStringLiteral("Txt%1_%2").arg(h == Am ? 1 : 2).arg(i));
        ui::place(box, x, top, 500, 360);
        box->installEventFilter(this);
        box->hide();
        auto* unit = new QLabel(QStringLiteral("小时"), dayArea_);
        unit->setObjectName(QStringLiteral("Labtime%1_%2").arg(h == Am ? 1 : 2).arg(i));
        ui::place(unit, x + 500, top + 50, 400, 300);
        unit->hide();
        connect(pic, &HalfDayPicture::clicked, this, [this, h, i] { flip(h, i); });
        connect(pic, &HalfDayPicture::doubleClicked, this, [this, h, i] { toHours(h, i); });
        (h == Am ? Pic1 : Pic2) << pic;
        (h == Am ? Txt1 : Txt2) << box;
        (h == Am ? Labtime1 : Labtime2) << unit;
    };
    half(Am, left + 780);
    half(Pm, left + 1760);
    // The two overtime boxes stand in the two gaps of the label "中午加班 H/晚上加班 H".
    // The gaps are made as wide as a box in the label's own font, so no box
    // ever covers a word of it, whatever font the system gives 宋体.
    auto* jb = new QLabel(dayArea_);
    jb->setObjectName(QStringLiteral("Labjb_%1").arg(i));
    const QFontMetrics fm = jb->fontMetrics();
    const int boxWidth = ui::px(620);
    const QString gap(qMax(7, (boxWidth + 6) / qMax(1, fm.horizontalAdvance(QLatin1Char(' '))) + 1), QLatin1Char(' '));
    const QString noon = QStringLiteral("中午加班");
    const QString evening = noon + gap + QStringLiteral("H/晚上加班");
    jb->setText(evening + gap + QStringLiteral("H"));
    const QRect at = ui::twipsRect(left + 2760, top + 60, 0, 300);
    jb->setGeometry(at.x(), at.y(), fm.horizontalAdvance(jb->text()) + 4, at.height());
    auto overtime = [&](int x, const char* name) {
        auto* box = new QLineEdit(dayArea_);
        box->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
        box->setGeometry(x, ui::px(top), boxWidth, ui::px(360));
        return box;
    };
    Txtjb1 << overtime(at.x() + fm.horizontalAdvance(noon) + 3, "Txtjb1");
    Txtjb2 << overtime(at.x() + fm.horizontalAdvance(evening) + 3, "Txtjb2");
    Labjb << jb;
    CmdRq << day;
    connect(day, &QPushButton::clicked, this, [this, i] { flipDay(i); });
    showHalf(Am, i);
    showHalf(Pm, i);
}

QPixmap FrmWorkertime::picture(Half half, bool present)
{
    initStaffResources();
    const QString file = half == Am ? (present ? QStringLiteral("sw.jpg") : QStringLiteral("sw2.jpg"))
                                    : (present ? QStringLiteral("xw.jpg") : QStringLiteral("xw2.jpg"));
    QPixmap p(programPath(QStringLiteral("ico/") + file));
    if (p.isNull())
        p.load(QStringLiteral(":/staff/ico/") + file);
    return p;
}

bool FrmWorkertime::inHours(Half half, int i) const
{
    // Hours mode is kept on the hour box itself.
    return (half == Am ? Txt1 : Txt2).at(i)->property("hoursMode").toBool();
}

void FrmWorkertime::showHalf(Half half, int i)
{
    const bool hours = inHours(half, i);
    (half == Am ? Pic1 : Pic2).at(i)->setVisible(!hours);
    (half == Am ? Txt1 : Txt2).at(i)->setVisible(hours);
    (half == Am ? Labtime1 : Labtime2).at(i)->setVisible(hours);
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
    AmPresent[i] = !AmPresent[i];
    PmPresent[i] = !PmPresent[i];
    toPicture(Am, i);
    toPicture(Pm, i);
}

bool FrmWorkertime::eventFilter(QObject* watched, QEvent* event)
{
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
    CmdFull->setText(FullCaption);
}

DayEntry FrmWorkertime::dayEntry(int i) const
{
    DayEntry d;
    d.am = {inHours(Am, i), AmPresent.at(i), Txt1.at(i)->text()};
    d.pm = {inHours(Pm, i), PmPresent.at(i), Txt2.at(i)->text()};
    d.noonText = Txtjb1.at(i)->text();
    d.eveningText = Txtjb2.at(i)->text();
    return d;
}

void FrmWorkertime::find()
{
    CmdFull->setEnabled(false);
    CmdSave->setEnabled(false);
    if (!months->monthPicked()) {
        msg::box(this, QStringLiteral("必须选择月份！"));
        months->Comb1->setFocus();
        return;
    }
    const QString key = months->monthKey();
    lookup_->settle();
    if (lookup_->isEmpty()) {
        msg::warn(this, QStringLiteral("系统中不存在此姓名，请查证！"));
        return;
    }
    TxtName->setText(lookup_->firstName());
    bool entered = false;
    try {
        entered = AttendanceStore(session_.db).monthEntered(TxtName->text(), key);
    } catch (const DbError& e) {
        msg::critical(this, e.boxText(), QStringLiteral("错误"));
        return;
    }
    if (entered)
        return;  // entered before: the screen stays as it is
    fixedName_ = TxtName->text();
    fixedYear_ = months->year();
    fixedMonth_ = months->month();
    ClearTxt();
    CmdFull->setEnabled(true);
    CmdSave->setEnabled(true);
}

void FrmWorkertime::full()
{
    const bool toFull = CmdFull->text() == FullCaption;
    for (int i = 0; i < DayRows; ++i) {
        AmPresent[i] = PmPresent[i] = toFull;
        toPicture(Am, i);
        toPicture(Pm, i);
    }
    CmdFull->setText(toFull ? RestCaption : FullCaption);
}

void FrmWorkertime::save()
{
    MonthEntry month{fixedName_, fixedYear_, fixedMonth_, {}};
    for (int i = 0; i < DayRows; ++i)
        month.days << dayEntry(i);
    AttendanceStore::SaveResult result = AttendanceStore::SaveResult::Saved;
    try {
        AttendanceStore store(session_.db);
        store.afterRow = afterSavedRow;
        result = store.saveMonth(month);
    } catch (const DbError& e) {
        // Nothing was stored: what was typed stays and the save can be tried again.
        msg::critical(this, e.boxText(), QStringLiteral("错误"));
        return;
    }
    CmdFull->setEnabled(false);
    CmdSave->setEnabled(false);
    if (result == AttendanceStore::SaveResult::AlreadyEntered)
        msg::warn(this, AttendanceStore::AlreadyEnteredMessage);
}

void FrmWorkertime::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The top bar and the day area follow the window's width; the day area its height.
    const int w = qMax(0, width() - ui::px(150));
    topBar_->resize(w, topBar_->height());
    dayArea_->resize(w, qMax(0, height() - topBar_->height() - ui::px(200)));
}
