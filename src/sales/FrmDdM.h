#pragma once
// The order-line dialog "修改": the boxes of one order line and two buttons.
// Nothing in the program opens it and its buttons do nothing; it is kept so
// the order window's line can be shown in a dialog of its own later.

#include <QDialog>

class QLineEdit;
class QPushButton;

class FrmDdM : public QDialog {
    Q_OBJECT
public:
    explicit FrmDdM(QWidget* parent = nullptr);

private:
    QLineEdit* TxtDh;
    QLineEdit* Text2;
    QLineEdit* Text1;
    QLineEdit* Txtsl;
    QLineEdit* TxtDw;
    QLineEdit* Txtdj;
    QLineEdit* TxtJs;
    QLineEdit* Text3;
    QPushButton* CmdOk;
    QPushButton* CmdCencel;
};
