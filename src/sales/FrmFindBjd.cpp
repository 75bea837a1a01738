#include "sales/FrmFindBjd.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "datacontrols/DataGrid.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/Ui.h"
#include "masterdata/ProductPhoto.h"
#include "sales/QuoteStore.h"

using namespace cc;

namespace {
QLineEdit* box(QWidget* parent, const char* name, const QString& caption, int left)
{
    ui::place(new QLabel(caption, parent), left, 5045, 1100, 270);
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    ui::place(b, left + 1100, 5000, 1800, 330);
    return b;
}
}  // namespace

FrmFindBjd::FrmFindBjd(const Session& session, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmFindBjd"));
    setWindowTitle(QStringLiteral("产品报价单查询"));
    setAttribute(Qt::WA_DeleteOnClose);

    Adodc1 = listSource(this, session.db, QStringLiteral("报价产品明细"));
    Adodc2 = listSource(this, session.db, QStringLiteral("报价单"));

    auto* linesFrame = new QGroupBox(QStringLiteral("产品信息"), this);
    ui::place(linesFrame, 60, 60, 9800, 4800);
    DataGrid1 = new DataGrid(linesFrame);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setSource(Adodc1);
    DataGrid1->setShownColumns(QuoteStore::lineColumns());
    DataGrid1->column(QStringLiteral("装箱率")).setCaption(QStringLiteral("装箱率(PCS/箱)"));
    DataGrid1->setForcedColumn(QStringLiteral("编号"));
    ui::place(DataGrid1, 60, 300, 9680, 4440);

    Frame2 = new QGroupBox(QStringLiteral("样品图："), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    ui::place(Frame2, 9960, 60, 4900, 4800);
    imgFile = new QLabel(Frame2);
    imgFile->setObjectName(QStringLiteral("imgFile"));
    imgFile->setScaledContents(true);
    ui::place(imgFile, 120, 300, 4660, 4380);

    TxtDh = box(this, "TxtDh", QStringLiteral("单 号："), 120);
    TxtBh = box(this, "TxtBh", QStringLiteral("产品编号："), 3200);
    OptPet = new QRadioButton(QStringLiteral("删除产品报价"), this);
    OptPet->setObjectName(QStringLiteral("OptPet"));
    ui::place(OptPet, 6400, 5000, 1700, 330);
    OptBjd = new QRadioButton(QStringLiteral("删除报价单"), this);
    OptBjd->setObjectName(QStringLiteral("OptBjd"));
    ui::place(OptBjd, 8200, 5000, 1500, 330);
    CmdDel = new QPushButton(QStringLiteral("删除[&D]"), this);
    CmdDel->setObjectName(QStringLiteral("CmdDel"));
    CmdDel->setEnabled(false);  // no deletion is offered here
    ui::place(CmdDel, 10000, 4960, 1200, 400);
    CmdQuit = new QPushButton(QStringLiteral("退出[&Q]"), this);
    CmdQuit->setObjectName(QStringLiteral("CmdQuit"));
    ui::place(CmdQuit, 11400, 4960, 1200, 400);

    auto* headerFrame = new QGroupBox(QStringLiteral("单据信息"), this);
    ui::place(headerFrame, 60, 5500, 14800, 3200);
    DataGrid2 = new DataGrid(headerFrame);
    DataGrid2->setObjectName(QStringLiteral("DataGrid2"));
    DataGrid2->setSource(Adodc2);
    DataGrid2->setShownColumns({QStringLiteral("单号"), QStringLiteral("客户编号"), QStringLiteral("公司名称"),
                                QStringLiteral("联系电话"), QStringLiteral("手机"), QStringLiteral("联系人"),
                                QStringLiteral("E_mail"), QStringLiteral("交货地点"), QStringLiteral("报价日期"),
                                QStringLiteral("备注"), QStringLiteral("操作员")});
    ui::place(DataGrid2, 60, 300, 14680, 2840);

    TxtDh->installEventFilter(this);
    // Both boxes filter once typing pauses, reading off the window's thread.
    numberPause_ = new TypingPause(this, [] {});
    connect(TxtDh, &QLineEdit::textChanged, this, [this] {
        const bool listHeaders = selDh_;  // as it was when the key was pressed
        numberPause_->typed([this, listHeaders] { numberTyped(listHeaders); });
    });
    productPause_ = new TypingPause(this, [this] { productTyped(); });
    productPause_->watch(TxtBh);
    connect(DataGrid2, &DataGrid::rowDoubleClicked, this, &FrmFindBjd::headerChosen);
    connect(DataGrid1, &DataGrid::rowChanged, this, &FrmFindBjd::lineMoved);
    connect(CmdQuit, &QPushButton::clicked, this, &QWidget::close);

    Adodc2->open(ListQuery::from(QStringLiteral("报价单")).orderBy({QStringLiteral("id")}));
    Adodc1->open(ListQuery::from(QStringLiteral("报价产品明细")).orderBy({QStringLiteral("id")}));
    // The photo of the first product; with no product the picture stays empty.
    try {
        showPhoto(QuoteStore(Adodc1->db()).productIdContaining(QString()));
    } catch (const DbError&) {
        imgFile->clear();
    }
    resize(ui::px(15000), ui::px(8800));
}

FrmFindBjd::~FrmFindBjd() = default;

bool FrmFindBjd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TxtDh && event->type() == QEvent::FocusIn)
        selDh_ = true;
    return QWidget::eventFilter(watched, event);
}

void FrmFindBjd::showPhoto(const QVariant& productId)
{
    masterdata::showProductPhoto(imgFile, productId, Adodc1->db());
}

void FrmFindBjd::numberTyped(bool listHeaders)
{
    if (listHeaders) {
        QVariantList params;
        const QString where = Adodc2->db().contains(QStringLiteral("单号"), TxtDh->text(), params);
        Adodc2->openLater(ListQuery::from(QStringLiteral("报价单")).where(where, params).orderBy({QStringLiteral("id")}));
    }
    applyLineRule();
}

void FrmFindBjd::productTyped()
{
    colBh_ = TxtBh->text();
    applyLineRule();
}

void FrmFindBjd::headerChosen(int row)
{
    selDh_ = false;
    if (row >= 0 && Adodc2->rowCount() > 0) {
        const QString number = Adodc2->value(row, QStringLiteral("单号")).toString();
        if (number != TxtDh->text()) {
            TxtDh->setText(number);  // runs the line rule
            return;
        }
    }
    applyLineRule();
}

void FrmFindBjd::applyLineRule()
{
    const Db db = Adodc1->db();
    QVariantList params;
    const QString byNumber = db.contains(QStringLiteral("单号"), TxtDh->text(), params);
    const QString byProduct = db.contains(QStringLiteral("编号"), TxtBh->text(), params);
    const QString product = TxtBh->text();
    Adodc1->openLater(ListQuery::from(QStringLiteral("报价产品明细"))
                          .where(byNumber + QStringLiteral(" AND ") + byProduct, params)
                          .orderBy({QStringLiteral("id")}),
                      [this, db, product] {
                          if (Adodc1->isEmpty()) {
                              imgFile->clear();
                              return;
                          }
                          try {
                              showPhoto(QuoteStore(db).productIdContaining(product));
                          } catch (const DbError&) {
                              imgFile->clear();
                          }
                      });
}

void FrmFindBjd::lineMoved(int row)
{
    if (row < 0 || Adodc1->rowCount() == 0)
        return;
    colBh_ = Adodc1->value(row, QStringLiteral("编号")).toString();
    try {
        showPhoto(QuoteStore(Adodc1->db()).productIdEqual(colBh_));
    } catch (const DbError&) {
        imgFile->clear();
    }
}
