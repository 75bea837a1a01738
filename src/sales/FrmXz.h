#pragma once
// The customer picker "选择": a search box over the customers and a pick list
// whose chosen customer goes into the order window's customer boxes. Nothing
// in the program opens it; the order window picks from its own list.

#include <QDialog>
#include <QPointer>

class FrmDd;
class QLabel;
class QLineEdit;

class FrmXz : public QDialog {
    Q_OBJECT
public:
    // The picker writes into the given order window.
    explicit FrmXz(FrmDd* orderWindow, QWidget* parent = nullptr);

    // Puts a customer into the order window and closes.
    void pick(const QString& customerNo, const QString& customerName);

private:
    QPointer<FrmDd> orderWindow_;
    QLineEdit* Text1;
    QLabel* Label1;
};
