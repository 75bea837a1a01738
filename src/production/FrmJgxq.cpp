#include "production/FrmJgxq.h"

#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "core/SharedState.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"

using namespace cc;

namespace {
// Edits of the list go through the store, which holds the limit and the
// voucher rule; the list is read again afterwards.
class StoreDelegate : public QStyledItemDelegate {
public:
    StoreDelegate(FrmJgxq* window, DataGrid* grid) : QStyledItemDelegate(grid), window_(window), grid_(grid) {}
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        const QByteArray prop = editor->metaObject()->userProperty().name();
        const QString text = editor->property(prop.constData()).toString();
        const QString column = grid_->shownColumns().value(index.column());
        window_->editCell(index.row(), column, text);
    }

private:
    FrmJgxq* window_;
    DataGrid* grid_;
};

// A picture of our own: a soft gradient behind the list.
QPixmap background(const QSize& size)
{
    QPixmap p(size);
    QPainter painter(&p);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(235, 244, 255));
    g.setColorAt(1, QColor(255, 255, 255));
    painter.fillRect(p.rect(), g);
    return p;
}
}  // namespace

FrmJgxq::FrmJgxq(const QString& orderNo, const QString& itemNo, const Session& session, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Tool),
      orderNo_(orderNo),
      itemNo_(itemNo.trimmed()),
      reviewer_(session.user.CurReviewer)
{
    setObjectName(QStringLiteral("FrmJgxq"));
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(QStringLiteral("FrmJgxq { background: white; }"));
    resize(ui::px(13005), ui::px(7380));

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    ui::place(Picture1, 0, 0, 12975, 7335);
    Picture1->setPixmap(background(Picture1->size()));

    // The filter captions in bold, each in front of its box.
    for (const auto& [text, left] : {std::pair{"姓名：", 120}, std::pair{"备注：", 2100}}) {
        auto* caption = new QLabel(QString::fromUtf8(text), Picture1);
        caption->setFont(ui::font(QStringLiteral("宋体"), 9, true));
        ui::place(caption, left, 165, 680, 270);
    }
    TxtName = new QLineEdit(Picture1);
    TxtName->setObjectName(QStringLiteral("TxtName"));
    ui::place(TxtName, 700, 120, 1300, 330);
    Txtjs = new QLineEdit(Picture1);
    Txtjs->setObjectName(QStringLiteral("Txtjs"));
    ui::place(Txtjs, 2800, 120, 2000, 330);

    LabXQ = new QLabel(QStringLiteral("结果"), Picture1);
    LabXQ->setObjectName(QStringLiteral("LabXQ"));
    LabXQ->setFont(ui::font(QStringLiteral("宋体"), 15.75, true));
    LabXQ->setStyleSheet(QStringLiteral("color: red"));
    ui::place(LabXQ, 5200, 60, 7600, 1800);

    Adodc1 = listSource(this, session.db, QStringLiteral("生产明细账"));
    DataGrid1 = listGrid(Picture1, Adodc1);
    DataGrid1->setShownColumns({QStringLiteral("单号"), QStringLiteral("货号"), QStringLiteral("订单数量"),
                                QStringLiteral("内包装"), QStringLiteral("加工户"), QStringLiteral("加工数量"),
                                QStringLiteral("单位"), QStringLiteral("单价"), QStringLiteral("提成"),
                                QStringLiteral("换算合计"), QStringLiteral("备注")});
    DataGrid1->column(QStringLiteral("单价")).displayFormat(QStringLiteral("￥#,##0.000"));
    DataGrid1->column(QStringLiteral("提成")).displayFormat(QStringLiteral("￥#,##0.000"));
    DataGrid1->column(QStringLiteral("换算合计")).setCaption(QStringLiteral("订单加工总数"));
    ui::place(DataGrid1, 60, 1900, 12855, 5350);
    // Only a user with the review right corrects entries.
    if (!reviewer_.isEmpty()) {
        DataGrid1->setEditable(true);
        DataGrid1->setItemDelegate(new StoreDelegate(this, DataGrid1));
    }

    connect(TxtName, &QLineEdit::textChanged, this, &FrmJgxq::showEntries);
    connect(Txtjs, &QLineEdit::textChanged, this, &FrmJgxq::showEntries);
    DataGrid1->viewport()->installEventFilter(this);
    DataGrid1->installEventFilter(this);
    LabXQ->installEventFilter(this);
    showEntries();
}

void FrmJgxq::showEntries()
{
    const Db db = Adodc1->db();
    QVariantList byNameValues, byRemarkValues;
    const QString byName = db.contains(QStringLiteral("加工户"), TxtName->text(), byNameValues);
    const QString byRemark = db.contains(QStringLiteral("备注"), Txtjs->text(), byRemarkValues);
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
    LabXQ->setText(ProductionStore::summaryText(s));
}

double FrmJgxq::JiSuan(const QString& step)
{
    double sum = 0;
    for (int row = 0; row < Adodc1->count(); ++row)
        if (Adodc1->value(row, QStringLiteral("生产流程")).toString().trimmed() == step)
            sum += Adodc1->value(row, QStringLiteral("换算合计")).toDouble();
    return sum;
}

void FrmJgxq::editCell(int row, const QString& column, const QString& text)
{
    const schema::Column* c = Adodc1->table()->column(column);
    if (!c || reviewer_.isEmpty())
        return;
    QString message;
    ProductionStore::EditResult result;
    try {
        // A number goes to the store as typed, which refuses one that does not fit.
        const QVariant value =
            c->type == schema::ColType::Float ? QVariant(text) : RecordSource::fromText(text, c->type);
        result = ProductionStore(Adodc1->db()).editDetail(Adodc1->rowId(row), c->name, value, &message);
    } catch (const DbError& e) {
        msg::critical(this, e.boxText(), QStringLiteral("错误"));
        return;
    }
    if (result == ProductionStore::EditResult::Stale)
        msg::warn(this, RecordSource::StaleRowMessage);
    else if (result == ProductionStore::EditResult::LimitRefused || result == ProductionStore::EditResult::Invalid)
        msg::box(this, message);
    // The summary stays as it was; the list shows what is stored.
    Adodc1->requery();
}

bool FrmJgxq::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton &&
        (watched == DataGrid1->viewport() || watched == LabXQ)) {
        close();
        return true;
    }
    if (watched == DataGrid1 && event->type() == QEvent::FocusIn)
        WheelPaging::install(this);
    return QDialog::eventFilter(watched, event);
}

void FrmJgxq::mousePressEvent(QMouseEvent* event)
{
    // The strip of the window's own surface beside the picture.
    if (event->button() == Qt::RightButton && !Picture1->geometry().contains(event->position().toPoint())) {
        close();
        return;
    }
    QDialog::mousePressEvent(event);
}

void FrmJgxq::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::centre(this);
}
