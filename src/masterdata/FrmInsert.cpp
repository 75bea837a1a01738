/*
 * Keeps a read-only product list beside the entry boxes for a new product, with one picture area
 * serving both. Choosing a row loads that product's photo through productChosen(); choosing a file
 * shows the file and fills in the number. SaveFile() checks the entry, adds the row through Adodc1
 * and then empties the boxes for the next product. Changes to a stored product go to FrmRevise,
 * which calls refreshList() back after storing.
 */
#include "masterdata/FrmInsert.h"

#include <QFile>
#include <QFileInfo>
#include <QPixmap>

#include "datacontrols/DataCombo.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "core/Numbers.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/Ui.h"
#include "masterdata/FrmRevise.h"
#include "masterdata/ProductPhoto.h"
#include "ui_FrmInsert.h"

using namespace cc;

namespace {
// The list without the photo bytes: each photo is read when its row is chosen.
// Weights and sizes are shown and changed only in the product edit dialog.
const ListQuery List = ListQuery::from(QStringLiteral("pet"))
                           .select(QStringLiteral("类别, 编号, 品名, 规格, 装箱率, 单价, 单位, 外箱尺码, 备注, id")
                                       .split(QStringLiteral(", ")))
                           .orderBy({QStringLiteral("id")});

// The box must be a line edit or a plain text edit, as the entries of TxtPet are: whatever is not
// the first is cast to the second unchecked.
QString textOf(QWidget* box)
{
    if (auto* e = qobject_cast<QLineEdit*>(box))
        return e->text();
    return static_cast<QPlainTextEdit*>(box)->toPlainText();
}
}  // namespace

FrmInsert::FrmInsert(const Session& session, QWidget* parent)
    : QWidget(parent), db_(session.db), ui(std::make_unique<Ui::FrmInsert>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    ui->setupUi(this);
    ui::showLines(ui->TxtPet_6, 3);
    // The order matters: SaveFile() picks values by index, for example 3 for the price and 4 for
    // the packing rate, and the loop below casts 0 to 5 to line edits.
    TxtPet = {ui->TxtPet_0, ui->TxtPet_1, ui->TxtPet_2, ui->TxtPet_3, ui->TxtPet_4, ui->TxtPet_5, ui->TxtPet_6};
    for (int i = 0; i < 6; ++i)
        connect(static_cast<QLineEdit*>(TxtPet[i]), &QLineEdit::textChanged, this, &FrmInsert::entryChanged);
    connect(ui->TxtPet_6, &QPlainTextEdit::textChanged, this, &FrmInsert::entryChanged);
    connect(ui->DtComb1, &QComboBox::currentTextChanged, this, &FrmInsert::entryChanged);
    ui->Combo1->addItems({QStringLiteral("PCS"), QStringLiteral("DZ")});
    // No unit is preselected, so SaveFile() can tell by the index that none was chosen.
    ui->Combo1->setCurrentIndex(-1);

    Adodc1 = listSource(this, session.db, QStringLiteral("pet"), QStringLiteral("Adodc1"));
    ui->DataGrid1->setSource(Adodc1);
    ui->DataGrid1->setForcedColumn(QStringLiteral("编号"));
    ui->DataGrid1->setEditable(false);  // changes go through the edit dialog
    Adodc1->open(List);
    const QString categories = QStringLiteral("select 类别 from 类别 order by id");
    ui->DtComb1->fill(db_, categories, {}, QStringLiteral("类别"));
    ui->DtComb1->setCurrentIndex(-1);
    // Clearing the index alone need not clear typed text in an editable box, so the text is
    // emptied separately.
    ui->DtComb1->setEditText(QString());

    connect(Adodc1, &RecordSource::currentChanged, this, [this](int) { productChosen(); });
    connect(ui->DataGrid1, &DataGrid::rowDoubleClicked, this, [this](int) { editProduct(); });
    connect(ui->CmdSelect, &QPushButton::clicked, this, &FrmInsert::choosePicture);
    connect(ui->CmdSave, &QPushButton::clicked, this, [this] { SaveFile(); });
    connect(ui->CmdCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->CmdDel, &QPushButton::clicked, this, &FrmInsert::deleteProduct);

    // The list was opened before currentChanged was connected, so the first row's photo has to be
    // asked for here.
    productChosen();
}

FrmInsert::~FrmInsert() = default;

QString FrmInsert::productNumberOf(const QString& path)
{
    // The folder is dropped first, so dots in folder names do not count. "pics.old/A12.red.jpg"
    // gives "A12", and ".jpg" gives an empty number.
    const QString title = QFileInfo(path).fileName();
    const int dot = title.indexOf(QLatin1Char('.'));
    return dot < 0 ? title : title.left(dot);
}

bool FrmInsert::showPicture(const QString& path)
{
    // An empty path clears the picture too, which lets choosePicture() call this before any file
    // has been chosen.
    QPixmap picture;
    if (path.isEmpty() || !picture.load(path)) {
        ui->imgFile->clear();
        return false;
    }
    ui->imgFile->setPixmap(picture);
    return true;
}

void FrmInsert::choosePicture()
{
    const QString path = msg::openFileName(this, QStringLiteral("选择图片"));
    if (path.isEmpty()) {
        // Nothing was picked: the earlier choice comes back into view, since the picture area may
        // be showing a listed product's photo by now.
        showPicture(chosenFile_);
        return;
    }
    // A file that is no readable picture would be stored as a photo no window
    // can show: it is refused and the earlier choice stays.
    QPixmap probe;
    if (!probe.load(path)) {
        msg::warn(this, QStringLiteral("所选文件不是可以读取的图片，请重新选择！"));
        showPicture(chosenFile_);
        return;
    }
    // Kept apart from what is on display: choosing a list row changes the picture but not this
    // path, and SaveFile() stores the file named here.
    chosenFile_ = path;
    ui->imgFile->setPixmap(probe);
    static_cast<QLineEdit*>(TxtPet[0])->setText(productNumberOf(path));
}

void FrmInsert::entryChanged()
{
    // The number alone decides about the button; category and unit are asked for by SaveFile().
    ui->CmdSave->setEnabled(!static_cast<QLineEdit*>(TxtPet[0])->text().isEmpty());
}

bool FrmInsert::SaveFile()
{
    if (textOf(TxtPet[0]).isEmpty()) {
        msg::box(this, QStringLiteral("请填入完整的产品编号！"));
        TxtPet[0]->setFocus();
        return false;
    }
    if (ui->DtComb1->currentText().isEmpty()) {
        msg::box(this, QStringLiteral("请选择产品要归属的类！"));
        ui->DtComb1->setFocus();
        return false;
    }
    if (ui->Combo1->currentIndex() < 0) {
        msg::box(this, QStringLiteral("请选择单位！"));
        ui->Combo1->setFocus();
        return false;
    }
    // The file is read before addNew(), so an unreadable one ends the storing with no row begun. A
    // product without a picture is allowed: the photo column is then not set.
    QByteArray photo;
    if (!chosenFile_.isEmpty()) {
        QFile file(chosenFile_);
        if (!file.open(QIODevice::ReadOnly)) {
            msg::critical(this, QStringLiteral("无法读取图片文件：") + chosenFile_, QStringLiteral("错误"));
            return false;
        }
        photo = file.readAll();
    }
    const QString remark = textOf(TxtPet[6]);
    Adodc1->addNew();
    if (!photo.isEmpty())
        Adodc1->setValue(QStringLiteral("photo"), photo);
    Adodc1->setValue(QStringLiteral("备注"), remark.isEmpty() ? QStringLiteral("无") : remark);
    Adodc1->setValue(QStringLiteral("编号"), textOf(TxtPet[0]));
    Adodc1->setValue(QStringLiteral("品名"), textOf(TxtPet[1]));
    Adodc1->setValue(QStringLiteral("规格"), textOf(TxtPet[2]));
    Adodc1->setValue(QStringLiteral("外箱尺码"), textOf(TxtPet[5]));
    Adodc1->setValue(QStringLiteral("单价"), num::val(textOf(TxtPet[3])));
    Adodc1->setValue(QStringLiteral("装箱率"), num::val(textOf(TxtPet[4])));
    Adodc1->setValue(QStringLiteral("类别"), ui->DtComb1->currentText());
    Adodc1->setValue(QStringLiteral("单位"), ui->Combo1->currentText());
    if (!Adodc1->store()) {
        // The begun row is dropped, while the boxes keep their text for another attempt.
        Adodc1->cancel();
        return false;  // the record source has shown the error; the entry stays
    }
    ClenTxt();
    // ClenTxt() has emptied the picture area, so the current product's photo is shown again.
    productChosen();
    return true;
}

// The boxes are of two classes without a common clear(), hence the test for each. The chosen file
// is forgotten as well; otherwise the next product would be stored with this one's photo.
void FrmInsert::ClenTxt()
{
    for (QWidget* box : std::as_const(TxtPet)) {
        if (auto* e = qobject_cast<QLineEdit*>(box))
            e->clear();
        else
            static_cast<QPlainTextEdit*>(box)->clear();
    }
    ui->DtComb1->setCurrentIndex(-1);
    ui->DtComb1->setEditText(QString());
    chosenFile_.clear();
    ui->imgFile->clear();
}

void FrmInsert::productChosen()
{
    if (Adodc1->currentRow() < 0)
        return;
    // Looked up by row identity, because the list query leaves the photo column out.
    masterdata::showProductPhoto(ui->imgFile, Adodc1->currentId(), db_);
}

void FrmInsert::deleteProduct()
{
    // The chosen row goes, by its identity: products may share a number.
    if (Adodc1->currentRow() < 0 || !Adodc1->remove()) {
        ui->CmdDel->setEnabled(false);
        return;
    }
    // If this changes the current row, currentChanged brings the matching photo.
    Adodc1->moveLast();
}

void FrmInsert::editProduct()
{
    if (Adodc1->currentRow() < 0)
        return;
    // The identity finds the row and the number serves the caption. The callback holds this
    // window, which is the dialog's parent, so the dialog does not outlive it.
    FrmRevise::showFor(this, db_, Adodc1->currentId(), Adodc1->value(QStringLiteral("编号")).toString(),
                       [this] { refreshList(); });
}

// Reads the rows again with the query already open.
void FrmInsert::refreshList() { Adodc1->requery(); }
