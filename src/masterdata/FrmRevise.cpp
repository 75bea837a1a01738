#include "masterdata/FrmRevise.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "datacontrols/DataCombo.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/Ui.h"
#include "masterdata/Boxes.h"
#include "masterdata/ProductPhoto.h"

using namespace cc;

FrmRevise* FrmRevise::showFor(QWidget* parent, const Db& db, const QVariant& productId, const QString& productNumber,
                              std::function<void()> stored)
{
    auto* dlg = new FrmRevise(parent, db, productId, productNumber, std::move(stored));
    if (dlg->Adodc1->currentRow() < 0) {
        msg::warn(parent, QStringLiteral("此产品已不存在，无法修改！"));
        delete dlg;
        return nullptr;
    }
    ui::showModal(dlg);
    ui::centre(dlg);
    return dlg;
}

FrmRevise::FrmRevise(QWidget* parent, const Db& db, const QVariant& productId, const QString& productNumber,
                     std::function<void()> stored)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), id_(productId), stored_(std::move(stored))
{
    setObjectName(QStringLiteral("FrmRevise"));
    setWindowTitle(QStringLiteral("产品信息修改--【") + productNumber + QStringLiteral("】"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ui::px(9600), ui::px(5400));

    auto* frame = new QGroupBox(QStringLiteral("样品图"), this);
    ui::place(frame, 5400, 120, 4000, 4300);
    imgFile = new QLabel(frame);
    imgFile->setObjectName(QStringLiteral("imgFile"));
    imgFile->setScaledContents(true);
    ui::place(imgFile, 120, 300, 3760, 3880);

    // Boxes 0 to 9 by their place on the form; 4 (the remark) has several lines.
    struct Place { const char* label; int left, top, width, labelWidth; };
    const Place places[] = {
        {"产品编号：", 120, 120, 3600, 1000}, {"产品名称：", 120, 960, 3600, 1000},
        {"规    格：", 120, 1380, 3600, 1000}, {"单    价：", 120, 1800, 1800, 1000},
        {"备    注：", 120, 3480, 3600, 1000}, {"毛    重：", 120, 2640, 1200, 1000},
        {"净    重：", 2400, 2640, 1200, 900},  {"尺    码：", 120, 3060, 800, 1000},
        {"×", 1950, 3060, 800, 250},            {"×", 3030, 3060, 800, 250}};
    for (int i = 0; i < 10; ++i) {
        const Place& p = places[i];
        const QString name = QStringLiteral("TxtPet_%1").arg(i);
        if (i == 4) {
            masterdata::label(this, QString::fromUtf8(p.label), p.left, p.top, p.labelWidth);
            auto* remark = new QPlainTextEdit(this);
            remark->setObjectName(name);
            ui::place(remark, p.left + p.labelWidth, p.top, p.width, 900);
            TxtPet << remark;
        } else {
            TxtPet << masterdata::labelledBox(this, name, QString::fromUtf8(p.label), p.left, p.top, p.width,
                                              p.labelWidth);
        }
    }
    masterdata::label(this, QStringLiteral("元"), 3000, 1800, 300);
    masterdata::label(this, QStringLiteral("CM"), 4150, 3060, 400);

    masterdata::label(this, QStringLiteral("所属类别："), 120, 540, 1000);
    auto* category = new DataCombo(this);
    category->setObjectName(QStringLiteral("DtComb1"));
    category->setEditable(true);
    ui::place(category, 1120, 540, 3600, 315);
    DtComb1 = category;
    masterdata::label(this, QStringLiteral("单    位："), 120, 2220, 1000);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems({QStringLiteral("PCS"), QStringLiteral("DZ")});
    ui::place(Combo1, 1120, 2220, 1500, 315);

    CmdOk = new QPushButton(QStringLiteral("确定[&O]"), this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    CmdOk->setDefault(true);
    ui::place(CmdOk, 7800, 4650, 1500, 450);
    connect(CmdOk, &QPushButton::clicked, this, &FrmRevise::confirm);

    Adodc1 = listSource(this, db, QStringLiteral("pet"), QStringLiteral("Adodc1"));
    const char* columns[] = {"编号", "品名", "规格", "单价", "备注", "毛重", "净重", "尺码1", "尺码2", "尺码3"};
    for (int i = 0; i < 10; ++i) {
        if (auto* e = qobject_cast<QLineEdit*>(TxtPet[i]))
            Adodc1->bind(e, QString::fromUtf8(columns[i]));
        else
            Adodc1->bind(static_cast<QPlainTextEdit*>(TxtPet[i]), QString::fromUtf8(columns[i]));
    }
    // The category list: the categories of the firm, with the product's own
    // even when it is no longer among them.
    const QString categories = QStringLiteral("select 类别 from 类别 order by id");
    category->fill(db, categories, {}, QStringLiteral("类别"));
    Adodc1->bind(DtComb1, QStringLiteral("类别"));
    Adodc1->bind(Combo1, QStringLiteral("单位"));
    Adodc1->open(ListQuery::from(QStringLiteral("pet")).where(QStringLiteral("id = ?"), {productId}));
    const QString own = Adodc1->value(QStringLiteral("类别")).toString();
    if (!own.isEmpty() && DtComb1->findText(own) < 0) {
        DtComb1->addItem(own);
        Adodc1->refreshBoxes();
    }

    masterdata::showProductPhoto(imgFile, productId, db);
}

FrmRevise::~FrmRevise() = default;

bool FrmRevise::confirm()
{
    if (!Adodc1->store())
        return false;
    if (stored_)
        stored_();
    close();
    return true;
}
