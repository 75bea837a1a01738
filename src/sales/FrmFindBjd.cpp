/*
 * Shows quotation headers and quotation lines as two lists that share one filter on the quotation
 * number. Typing in the number box narrows the headers and the lines, while double-clicking a
 * header puts its number in the box and narrows the lines alone; selDh_ tells the two cases apart.
 * The product box narrows only the lines. Each of these paths ends in applyLineRule, which joins
 * both box texts into one condition, reads the lines in the background and then settles the photo.
 */
#include "sales/FrmFindBjd.h"

#include <QEvent>

#include "datacontrols/DataGrid.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/TypingPause.h"
#include "sales/QuotationList.h"
#include "ui_FrmFindBjd.h"

using namespace cc;

FrmFindBjd::FrmFindBjd(const Session& session, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::FrmFindBjd>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);

    lines_ = new QuotationList(this, session.db, QStringLiteral("报价产品明细"), ui->SplitTop, ui->DataGrid1,
                               ui->imgFile);
    Adodc1 = lines_->source();
    Adodc2 = listSource(this, session.db, QStringLiteral("报价单"));

    QuotationList::showLineColumns(ui->DataGrid1);
    ui->DataGrid1->column(QStringLiteral("装箱率")).setCaption(QStringLiteral("装箱率(PCS/箱)"));

    ui->DataGrid2->setSource(Adodc2);
    ui->DataGrid2->setShownColumns({QStringLiteral("单号"), QStringLiteral("客户编号"), QStringLiteral("公司名称"),
                                    QStringLiteral("联系电话"), QStringLiteral("手机"), QStringLiteral("联系人"),
                                    QStringLiteral("E_mail"), QStringLiteral("交货地点"), QStringLiteral("报价日期"),
                                    QStringLiteral("备注"), QStringLiteral("操作员")});
    ui->DataGrid2->column(QStringLiteral("公司名称")).width(CompanyNameTwips);

    ui->TxtDh->installEventFilter(this);
    // Both boxes filter once typing pauses, reading off the window's thread.
    numberPause_ = new TypingPause(this, [] {});
    // Connected by hand instead of through watch(), so that selDh_ is read when the text changes
    // and not when the pause ends, by which time a double-click may have reset it.
    connect(ui->TxtDh, &QLineEdit::textChanged, this, [this] {
        const bool listHeaders = selDh_;  // as it was when the key was pressed
        numberPause_->typed([this, listHeaders] { numberTyped(listHeaders); });
    });
    productPause_ = new TypingPause(this, [this] { productTyped(); });
    productPause_->watch(ui->TxtBh);
    connect(ui->DataGrid2, &DataGrid::rowDoubleClicked, this, &FrmFindBjd::headerChosen);
    connect(ui->CmdQuit, &QPushButton::clicked, this, &QWidget::close);

    Adodc2->open(ListQuery::from(QStringLiteral("报价单")).orderBy({QStringLiteral("id")}));
    Adodc1->open(lines_->rows());
    // The photo of the first product; with no product the picture stays empty.
    lines_->showPhotoContaining(QString());
}

FrmFindBjd::~FrmFindBjd() = default;

QString FrmFindBjd::colBh() const { return lines_->number(); }

bool FrmFindBjd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->TxtDh && event->type() == QEvent::FocusIn)
        selDh_ = true;
    return QWidget::eventFilter(watched, event);
}

void FrmFindBjd::numberTyped(bool listHeaders)
{
    if (listHeaders) {
        QVariantList params;
        const QString where = Adodc2->db().contains(QStringLiteral("报价单"), QStringLiteral("单号"), ui->TxtDh->text(), params);
        Adodc2->openLater(ListQuery::from(QStringLiteral("报价单")).where(where, params).orderBy({QStringLiteral("id")}));
    }
    applyLineRule();
}

void FrmFindBjd::productTyped()
{
    lines_->setNumber(ui->TxtBh->text());
    applyLineRule();
}

void FrmFindBjd::headerChosen(int row)
{
    // Must be reset before setText below, whose textChanged handler reads the flag: the header
    // list then keeps its rows while the lines narrow to the chosen number.
    selDh_ = false;
    if (row >= 0 && Adodc2->rowCount() > 0) {
        const QString number = Adodc2->value(row, QStringLiteral("单号")).toString();
        // Setting the same text again sends no textChanged, so an unchanged number falls through
        // to the direct call at the end.
        if (number != ui->TxtDh->text()) {
            ui->TxtDh->setText(number);  // runs the line rule
            return;
        }
    }
    applyLineRule();
}

void FrmFindBjd::applyLineRule()
{
    const Db db = Adodc1->db();
    // Both conditions add their values to this one list, so they must be built in the order they
    // are joined below: number first, then product.
    QVariantList params;
    const QString byNumber = db.contains(lines_->table(), QStringLiteral("单号"), ui->TxtDh->text(), params);
    const QString byProduct = db.contains(lines_->table(), QStringLiteral("编号"), ui->TxtBh->text(), params);
    // Copied now so that the photo belongs to the text this query was built from, even if the box
    // has changed when the rows arrive.
    const QString product = ui->TxtBh->text();
    Adodc1->openLater(lines_->rows(byNumber + QStringLiteral(" AND ") + byProduct, params), [this, product] {
        if (Adodc1->isEmpty())
            ui->imgFile->clear();
        else
            lines_->showPhotoContaining(product);
    });
}
