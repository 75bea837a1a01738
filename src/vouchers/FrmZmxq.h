#pragma once
// "账目详情": the lines of one voucher with their total. Purchase,
// processing and stock vouchers list their lines; a customer-order voucher
// ("X") its order lines, without widths and without a total.

#include <QWidget>

#include <memory>

#include "core/Numbers.h"
#include "core/Session.h"

namespace Ui {
class FrmZmxq;
}
namespace cc {
class DataGrid;
class RecordSource;
}  // namespace cc

class FrmZmxq : public QWidget {
    Q_OBJECT
public:
    explicit FrmZmxq(const cc::Session& session, const QString& number = {}, QWidget* parent = nullptr);
    ~FrmZmxq() override;
    // Shows the details of a voucher modally; an empty number opens nothing.
    static FrmZmxq* openFor(QWidget* parent, const cc::Session& session, const QString& number);
    // The details of the voucher of a list's row (its 凭证号), read on the
    // list's connection; nullptr for no row.
    static FrmZmxq* openForRow(QWidget* parent, const cc::Session& session, cc::RecordSource* list, int row);

    void js();  // the total and the result line
    QString resultText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::FrmZmxq> ui;
    cc::Session session_;
    QString number_;

    cc::RecordSource* Adodc1;
};
