#include "masterdata/FrmInsert.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include "datacontrols/DataCombo.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "core/Numbers.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/Ui.h"
#include "masterdata/Boxes.h"
#include "masterdata/FrmRevise.h"
#include "masterdata/ProductPhoto.h"

using namespace cc;

namespace {
// The list without the photo bytes: each photo is read when its row is chosen.
// Weights and sizes are shown and changed only in the product edit dialog.
const ListQuery List = ListQuery::from(QStringLiteral("pet"))
                           .select(QStringLiteral("类别, 编号, 品名, 规格, 装箱率, 单价, 单位, 外箱尺码, 备注, id")
                                       .split(QStringLiteral(", ")))
                           .orderBy({QStringLiteral("id")});

QString textOf(QWidget* box)
{
    if (auto* e = qobject_cast<QLineEdit*>(box))
        return e->text();
    return static_cast<QPlainTextEdit*>(box)->toPlainText();
}
}  // namespace

FrmInsert::FrmInsert(const Session& session, QWidget* parent) : QWidget(parent), db_(session.db)
{
    setObjectName(QStringLiteral("FrmInsert"));
    setWindowTitle(QStringLiteral("新产品入库"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();

    Adodc1 = listSource(this, session.db, QStringLiteral("pet"), QStringLiteral("Adodc1"));
    DataGrid1->setSource(Adodc1);
    DataGrid1->column(QStringLiteral("id")).hide();
    DataGrid1->setForcedColumn(QStringLiteral("编号"));
    DataGrid1->setEditable(false);  // changes go through the edit dialog
    Adodc1->open(List);
    const QString categories = QStringLiteral("select 类别 from 类别 order by id");
    DtComb1->fill(db_, categories, {}, QStringLiteral("类别"));
    DtComb1->setCurrentIndex(-1);
    DtComb1->setEditText(QString());

    connect(Adodc1, &RecordSource::currentChanged, this, [this](int) { productChosen(); });
    connect(DataGrid1, &DataGrid::rowDoubleClicked, this, [this](int) { editProduct(); });
    connect(CmdSelect, &QPushButton::clicked, this, &FrmInsert::choosePicture);
    connect(CmdSave, &QPushButton::clicked, this, [this] { SaveFile(); });
    connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(CmdDel, &QPushButton::clicked, this, &FrmInsert::deleteProduct);

    productChosen();
}

FrmInsert::~FrmInsert() = default;

void FrmInsert::buildControls()
{
    DataGrid1 = new DataGrid(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    ui::place(DataGrid1, 120, 120, 9000, 9600);

    auto* frame = new QGroupBox(QStringLiteral("产品图片"), this);
    ui::place(frame, 9360, 60, 5400, 4200);
    imgFile = new QLabel(frame);
    imgFile->setObjectName(QStringLiteral("imgFile"));
    imgFile->setScaledContents(true);
    ui::place(imgFile, 120, 300, 5160, 3780);

    constexpr int left = 9360, boxWidth = 3600;
    const QStringList labels{QStringLiteral("产品编号："), QStringLiteral("产品名称："), QStringLiteral("规    格："),
                             QStringLiteral("单    价："), QStringLiteral("装 箱 率："), QStringLiteral("外箱尺码：")};
    const int tops[] = {4400, 5240, 5660, 6080, 6920, 7340};
    for (int i = 0; i < labels.size(); ++i) {
        QLineEdit* box = masterdata::labelledBox(this, QStringLiteral("TxtPet_%1").arg(i), labels[i], left, tops[i],
                                                 boxWidth, 1000);
        connect(box, &QLineEdit::textChanged, this, &FrmInsert::entryChanged);
        TxtPet << box;
    }
    auto* number = static_cast<QLineEdit*>(TxtPet[0]);
    number->setReadOnly(true);
    number->setToolTip(QStringLiteral("调入图片后自动写入，无须手工操作。"));
    masterdata::label(this, QStringLiteral("元"), left + 4650, 6080, 300);
    masterdata::label(this, QStringLiteral("PCS/箱"), left + 4650, 6920, 700);
    masterdata::label(this, QStringLiteral("公分"), left + 4650, 7340, 500);

    masterdata::label(this, QStringLiteral("所属类别："), left, 4820, 1000);
    DtComb1 = new DataCombo(this);
    DtComb1->setObjectName(QStringLiteral("DtComb1"));
    DtComb1->setEditable(true);
    ui::place(DtComb1, left + 1000, 4820, boxWidth, 315);
    connect(DtComb1, &QComboBox::currentTextChanged, this, &FrmInsert::entryChanged);

    masterdata::label(this, QStringLiteral("单位："), left, 6500, 1000);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems({QStringLiteral("PCS"), QStringLiteral("DZ")});
    Combo1->setCurrentIndex(-1);
    ui::place(Combo1, left + 1000, 6500, 1500, 315);

    masterdata::label(this, QStringLiteral("备    注："), left, 7760, 1000);
    auto* remark = new QPlainTextEdit(this);
    remark->setObjectName(QStringLiteral("TxtPet_6"));
    ui::place(remark, left + 1000, 7760, boxWidth, 900);
    connect(remark, &QPlainTextEdit::textChanged, this, &FrmInsert::entryChanged);
    TxtPet << remark;

    auto button = [this](const QString& name, const QString& caption, int l) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        ui::place(b, l, 8900, 1250, 450);
        return b;
    };
    CmdSelect = button(QStringLiteral("CmdSelect"), QStringLiteral("选择图片[&F]"), left);
    CmdSave = button(QStringLiteral("CmdSave"), QStringLiteral("保存[&S]"), left + 1350);
    CmdDel = button(QStringLiteral("CmdDel"), QStringLiteral("删除[&D]"), left + 2700);
    CmdCancel = button(QStringLiteral("CmdCancel"), QStringLiteral("确定[&C]"), left + 4050);
    CmdSave->setEnabled(false);
}

QString FrmInsert::productNumberOf(const QString& path)
{
    const QString title = QFileInfo(path).fileName();
    const int dot = title.indexOf(QLatin1Char('.'));
    return dot < 0 ? title : title.left(dot);
}

bool FrmInsert::showPicture(const QString& path)
{
    QPixmap picture;
    if (path.isEmpty() || !picture.load(path)) {
        imgFile->clear();
        return false;
    }
    imgFile->setPixmap(picture);
    return true;
}

void FrmInsert::choosePicture()
{
    const QString path = msg::openFileName(this, QStringLiteral("选择图片"));
    if (path.isEmpty()) {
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
    chosenFile_ = path;
    imgFile->setPixmap(probe);
    static_cast<QLineEdit*>(TxtPet[0])->setText(productNumberOf(path));
}

void FrmInsert::entryChanged()
{
    CmdSave->setEnabled(!static_cast<QLineEdit*>(TxtPet[0])->text().isEmpty());
}

bool FrmInsert::SaveFile()
{
    if (textOf(TxtPet[0]).isEmpty()) {
        msg::box(this, QStringLiteral("请填入完整的产品编号！"));
        TxtPet[0]->setFocus();
        return false;
    }
    if (DtComb1->currentText().isEmpty()) {
        msg::box(this, QStringLiteral("请选择产品要归属的类！"));
        DtComb1->setFocus();
        return false;
    }
    if (Combo1->currentIndex() < 0) {
        msg::box(this, QStringLiteral("请选择单位！"));
        Combo1->setFocus();
        return false;
    }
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
    Adodc1->setValue(QStringLiteral("类别"), DtComb1->currentText());
    Adodc1->setValue(QStringLiteral("单位"), Combo1->currentText());
    if (!Adodc1->store()) {
        Adodc1->cancel();
        return false;  // the record source has shown the error; the entry stays
    }
    ClenTxt();
    productChosen();
    return true;
}

void FrmInsert::ClenTxt()
{
    for (QWidget* box : std::as_const(TxtPet)) {
        if (auto* e = qobject_cast<QLineEdit*>(box))
            e->clear();
        else
            static_cast<QPlainTextEdit*>(box)->clear();
    }
    DtComb1->setCurrentIndex(-1);
    DtComb1->setEditText(QString());
    chosenFile_.clear();
    imgFile->clear();
}

void FrmInsert::productChosen()
{
    if (Adodc1->currentRow() < 0)
        return;
    masterdata::showProductPhoto(imgFile, Adodc1->currentId(), db_);
}

void FrmInsert::deleteProduct()
{
    // The chosen row goes, by its identity: products may share a number.
    if (Adodc1->currentRow() < 0 || !Adodc1->remove()) {
        CmdDel->setEnabled(false);
        return;
    }
    Adodc1->moveLast();
}

void FrmInsert::editProduct()
{
    if (Adodc1->currentRow() < 0)
        return;
    FrmRevise::showFor(this, db_, Adodc1->currentId(), Adodc1->value(QStringLiteral("编号")).toString(),
                       [this] { refreshList(); });
}

void FrmInsert::refreshList() { Adodc1->requery(); }
