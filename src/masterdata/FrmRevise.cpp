/*
 * Edits one product whose boxes are bound to a record source holding just that row. showFor()
 * builds the dialog, gives it up if the row is gone, and otherwise shows it. confirm() stores the
 * bound values, tells the opener through its callback and closes.
 */
#include "masterdata/FrmRevise.h"

#include <QPushButton>

#include "datacontrols/DataCombo.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/Ui.h"
#include "masterdata/ProductPhoto.h"
#include "ui_FrmRevise.h"

using namespace cc;

FrmRevise* FrmRevise::showFor(QWidget* parent, const Db& db, const QVariant& productId, const QString& productNumber,
                              std::function<void()> stored)
{
    // The row is looked up by the constructor, so whether it still exists is known only
    // afterwards. A dialog never shown gets no close event to delete it, hence the explicit
    // delete; once shown, it deletes itself on closing, and the caller must not keep the pointer
    // beyond that.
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
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      id_(productId),
      stored_(std::move(stored)),
      ui(std::make_unique<Ui::FrmRevise>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    ui->setupUi(this);
    ui::showLines(ui->TxtPet_4, 3);
    setWindowTitle(QStringLiteral("产品信息修改--【") + productNumber + QStringLiteral("】"));
    ui->Combo1->addItems({QStringLiteral("PCS"), QStringLiteral("DZ")});
    connect(ui->CmdOk, &QPushButton::clicked, this, &FrmRevise::confirm);

    Adodc1 = listSource(this, db, QStringLiteral("pet"), QStringLiteral("Adodc1"));
    const std::pair<QLineEdit*, const char*> boxes[] = {
        {ui->TxtPet_0, "编号"}, {ui->TxtPet_1, "品名"}, {ui->TxtPet_2, "规格"}, {ui->TxtPet_3, "单价"},
        {ui->TxtPet_5, "毛重"}, {ui->TxtPet_6, "净重"}, {ui->TxtPet_7, "尺码1"}, {ui->TxtPet_8, "尺码2"},
        {ui->TxtPet_9, "尺码3"}};
    for (const auto& [box, column] : boxes)
        Adodc1->bind(box, QString::fromUtf8(column));
    // Bound apart from the table above, which takes line edits only.
    Adodc1->bind(ui->TxtPet_4, QStringLiteral("备注"));
    // The category list: the categories of the firm, with the product's own
    // even when it is no longer among them.
    const QString categories = QStringLiteral("select 类别 from 类别 order by id");
    ui->DtComb1->fill(db, categories, {}, QStringLiteral("类别"));
    Adodc1->bind(ui->DtComb1, QStringLiteral("类别"));
    Adodc1->bind(ui->Combo1, QStringLiteral("单位"));
    Adodc1->open(ListQuery::from(QStringLiteral("pet")).where(QStringLiteral("id = ?"), {productId}));
    const QString own = Adodc1->value(QStringLiteral("类别")).toString();
    if (!own.isEmpty() && ui->DtComb1->findText(own) < 0) {
        // With the list A, B and a product in C, findText() gives -1 and C is added. The boxes
        // were filled when the row was opened, before C was there to select, so they are
        // refreshed.
        ui->DtComb1->addItem(own);
        Adodc1->refreshBoxes();
    }

    // The photo is only displayed: it is not bound, and confirm() does not touch it.
    masterdata::showProductPhoto(ui->imgFile, productId, db);
}

FrmRevise::~FrmRevise() = default;

bool FrmRevise::confirm()
{
    // On failure the dialog stays open with its entries, and the opener is not called.
    if (!Adodc1->store())
        return false;
    // Calling an empty std::function would throw, so an opener may pass none. It runs before
    // close(), which leads to the dialog's deletion.
    if (stored_)
        stored_();
    close();
    return true;
}
