/*
 * Shows the processing entries of one order line, with a summary per step, and lets a reviewer
 * correct cells. The constructor fixes the order, item and reviewer, and showEntries() then reads
 * the list at the start and on each change of the two filter boxes. A cell edit goes from the
 * delegate to editCell(), which writes through the store and reads the list again. Right clicks
 * reach the window by two ways, the event filter for the list and the summary label, and
 * mousePressEvent() for the rest.
 */
#include "production/FrmJgxq.h"

#include <QLineEdit>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QScreen>
#include <QStyledItemDelegate>

#include "core/SharedState.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "ui_FrmJgxq.h"

using namespace cc;

namespace {
// Edits of the list go through the store, which holds the limit and the
// voucher rule; the list is read again afterwards.
class StoreDelegate : public QStyledItemDelegate {
public:
    StoreDelegate(FrmJgxq* window, DataGrid* grid) : QStyledItemDelegate(grid), window_(window), grid_(grid) {}
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        // Reads the editor's user property, the value Qt marks as the one being edited, so this
        // works for whatever editor the grid opens. The model itself is not written.
        const QByteArray prop = editor->metaObject()->userProperty().name();
        const QString text = editor->property(prop.constData()).toString();
        const QString column = grid_->source()->columnName(index.column());
        window_->editCell(index.row(), column, text);
    }

private:
    FrmJgxq* window_;
    DataGrid* grid_;
};

}  // namespace

// The item number is trimmed because showEntries() compares it exactly. The reviewer is taken
// once, so the right to edit does not change while the window is open.
FrmJgxq::FrmJgxq(const QString& orderNo, const QString& itemNo, const Session& session, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Tool),
      orderNo_(orderNo),
      itemNo_(itemNo.trimmed()),
      reviewer_(session.user.CurReviewer),
      ui(std::make_unique<Ui::FrmJgxq>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ui->LabXQ->setFont(ui::font(QStringLiteral("宋体"), 15.75, true));

    Adodc1 = listSource(this, session.db, QStringLiteral("生产明细账"));
    ui->DataGrid1->setSource(Adodc1);
    ui->DataGrid1->setShownColumns({QStringLiteral("单号"), QStringLiteral("货号"), QStringLiteral("订单数量"),
                                    QStringLiteral("内包装"), QStringLiteral("加工户"), QStringLiteral("加工数量"),
                                    QStringLiteral("单位"), QStringLiteral("单价"), QStringLiteral("提成"),
                                    QStringLiteral("换算合计"), QStringLiteral("备注")});
    ui->DataGrid1->column(QStringLiteral("单价")).displayFormat(QStringLiteral("￥#,##0.000"));
    ui->DataGrid1->column(QStringLiteral("提成")).displayFormat(QStringLiteral("￥#,##0.000"));
    ui->DataGrid1->column(QStringLiteral("换算合计")).setCaption(QStringLiteral("订单加工总数"));
    // Only a user with the review right corrects entries.
    if (!reviewer_.isEmpty()) {
        ui->DataGrid1->setEditable(true);
        ui->DataGrid1->setItemDelegate(new StoreDelegate(this, ui->DataGrid1));
    }

    connect(ui->TxtName, &QLineEdit::textChanged, this, &FrmJgxq::showEntries);
    connect(ui->Txtjs, &QLineEdit::textChanged, this, &FrmJgxq::showEntries);
    // Mouse presses on the cells arrive at the viewport, but focus arrives at the grid itself, so
    // both are watched.
    ui->DataGrid1->viewport()->installEventFilter(this);
    ui->DataGrid1->installEventFilter(this);
    ui->LabXQ->installEventFilter(this);
    showEntries();
}

FrmJgxq::~FrmJgxq() = default;

// The summary is worked out from the rows just listed, so the filters narrow the amounts done as
// well as the list. The order quantity comes from the last row, the one with the highest id. With
// no rows, only the any flag tells the summary text what to say.
void FrmJgxq::showEntries()
{
    const Db db = Adodc1->db();
    QVariantList byNameValues, byRemarkValues;
    // Within one order line and item: their index finds the few rows, which
    // are compared as they are (no trigram lookup over the whole table).
    const QString byName = db.contains(QStringLiteral("加工户"), ui->TxtName->text(), byNameValues);
    const QString byRemark = db.contains(QStringLiteral("备注"), ui->Txtjs->text(), byRemarkValues);
    Adodc1->open(ListQuery::from(QStringLiteral("生产明细账"))
                     .where(QStringLiteral("单号 = ? AND 货号 = ?"),
                            {orderNo_, itemNo_})
                     .where(byName, byNameValues)
                     .where(byRemark, byRemarkValues)
                     .orderBy({QStringLiteral("id")}));
    ProductionStore::Summary s;
    const int n = Adodc1->count();
    s.any = n > 0;
    if (s.any) {
        s.orderQuantity = Adodc1->value(n - 1, QStringLiteral("订单数量")).toDouble();
        for (int i = 0; i < 3; ++i)
            s.done[i] = JiSuan(production::Steps[i]);
        Adodc1->setCurrentRow(n - 1);
    }
    ui->LabXQ->setText(ProductionStore::summaryText(s));
}

// Goes by the rows now in the source, so it must run after the list is opened. Listed rows of 100
// and 50 for the step and 30 for another give 150. The stored step is trimmed before comparing,
// the argument is not.
double FrmJgxq::JiSuan(const QString& step)
{
    double sum = 0;
    for (int row = 0; row < Adodc1->count(); ++row)
        if (Adodc1->value(row, QStringLiteral("生产流程")).toString().trimmed() == step)
            sum += Adodc1->value(row, QStringLiteral("换算合计")).toDouble();
    return sum;
}

// The row is a position in the present list, which rowId() turns into the stored row's identity;
// the store decides whether the change is allowed.
void FrmJgxq::editCell(int row, const QString& column, const QString& text)
{
    const schema::Column* c = Adodc1->table()->column(column);
    // Checked here too, since the method is public and can be called without the grid's own
    // editing being switched on.
    if (!c || reviewer_.isEmpty())
        return;
    QString message;
    const auto result = cc::ui::attempt(
        this,
        [&] {
            // A number goes to the store as typed, which refuses one that does not fit.
            const QVariant value =
                c->type == schema::ColType::Float ? QVariant(text) : RecordSource::fromText(text, c->type);
            return ProductionStore(Adodc1->db()).editDetail(Adodc1->rowId(row), c->name, value, &message);
        },
        QStringLiteral("错误"));
    // No result means the attempt failed; the list is then left as it is, without another read.
    if (!result)
        return;
    if (*result == ProductionStore::EditResult::Stale)
        msg::warn(this, RecordSource::StaleRowMessage);
    else if (*result == ProductionStore::EditResult::LimitRefused || *result == ProductionStore::EditResult::Invalid)
        msg::box(this, message);
    // The summary stays as it was; the list shows what is stored.
    Adodc1->requery();
}

// A right press on the list or the label closes the window and is consumed, so the list does not
// also act on it. Other events go on as usual, the focus event among them.
bool FrmJgxq::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton &&
        (watched == ui->DataGrid1->viewport() || watched == ui->LabXQ)) {
        close();
        return true;
    }
    if (watched == ui->DataGrid1 && event->type() == QEvent::FocusIn)
        WheelPaging::install(this);
    return QDialog::eventFilter(watched, event);
}

void FrmJgxq::mousePressEvent(QMouseEvent* event)
{
    // The strip of the window's own surface beside the picture.
    if (event->button() == Qt::RightButton && !ui->Picture1->geometry().contains(event->position().toPoint())) {
        close();
        return;
    }
    QDialog::mousePressEvent(event);
}

// Activation changes come both when the window gains and when it loses focus, hence the second
// test. Size comes before position, as centring depends on it: a window of 1200 by 600 on a free
// area of 1024 by 728 becomes 1024 by 600 and is then centred.
void FrmJgxq::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // On a small screen the window keeps within it, centred.
        if (screen())
            resize(size().boundedTo(screen()->availableGeometry().size()));
        ui::centre(this);
    }
}
