#pragma once
// 新产品入库: the product list with the photo of the chosen product, and the
// entry of a new product from a picture file whose title gives its number.
// The list is read-only: a product is changed in its edit dialog, opened by
// a double-click.

#include <QList>
#include <QWidget>

#include <memory>

#include "core/Session.h"

namespace Ui {
class FrmInsert;
}

namespace cc {
class RecordSource;
}  // namespace cc

class FrmInsert : public QWidget {
    Q_OBJECT
public:
    // Built for the login context: its connection is the one the window reads and writes.
    explicit FrmInsert(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmInsert() override;

    // The product number a picture file gives: its title up to the first "."
    // (the whole title when it has none).
    static QString productNumberOf(const QString& path);

    void choosePicture();  // 选择图片[&F]
    bool SaveFile();       // 保存[&S]; true when the product was stored
    void ClenTxt();        // empties the entry; the unit stays as chosen
    void deleteProduct();  // 删除[&D]
    void editProduct();    // double-click on the list
    // The list read again (after the edit dialog stored a change).
    void refreshList();

    cc::RecordSource* source() const { return Adodc1; }
    QString chosenFile() const { return chosenFile_; }

private:
    void productChosen();
    void entryChanged();
    bool showPicture(const QString& path);

    QString chosenFile_;

    // The login context's connection; invalid for a window built without one,
    // which works on the program's connection.
    cc::Db db_;
    std::unique_ptr<Ui::FrmInsert> ui;
    cc::RecordSource* Adodc1;
    QList<QWidget*> TxtPet;  // 0 to 5 line boxes, 6 the remark
};
