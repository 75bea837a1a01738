#pragma once
// 产品信息修改: one product with its photo, every shown value changeable.
// Opened from the product list on the chosen row (by its identity, so a
// product number that repeats still reaches the row the user chose), on the
// list's connection, with the product number for its caption.

#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class FrmRevise;
}

namespace cc {
class Db;
class RecordSource;
}

class FrmRevise : public QWidget {
    Q_OBJECT
public:
    // Opens the dialog modally on the product row, on db (the product
    // list's connection; invalid: the program's); stored runs after 确定
    // has stored the changes. nullptr (after a message) when the row is gone.
    static FrmRevise* showFor(QWidget* parent, const cc::Db& db, const QVariant& productId,
                              const QString& productNumber, std::function<void()> stored);

    ~FrmRevise() override;

    bool confirm();  // 确定[&O]
    cc::RecordSource* source() const { return Adodc1; }

private:
    FrmRevise(QWidget* parent, const cc::Db& db, const QVariant& productId, const QString& productNumber,
              std::function<void()> stored);

    QVariant id_;
    std::function<void()> stored_;

    std::unique_ptr<Ui::FrmRevise> ui;
    cc::RecordSource* Adodc1;
};
