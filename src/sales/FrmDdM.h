#pragma once
// The order-line dialog "修改": the boxes of one order line and two buttons.
// Nothing in the program opens it and its buttons do nothing; it is kept so
// the order window's line can be shown in a dialog of its own later.

#include <QDialog>

#include <memory>

namespace Ui {
class FrmDdM;
}

class FrmDdM : public QDialog {
    Q_OBJECT
public:
    explicit FrmDdM(QWidget* parent = nullptr);
    ~FrmDdM() override;

private:
    std::unique_ptr<Ui::FrmDdM> ui;
};
