#pragma once
// The delivery note dialog "发货单": purchaser (typed or picked from the
// customers), ship date, total amount, tax included and paid; "添  加"
// begins a note and "保  存" stores it.

#include "core/Session.h"
#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace cc {
class DataGrid;
class RecordSource;
class TypingPause;
}

class FrmFhd : public QDialog {
    Q_OBJECT
public:
    explicit FrmFhd(const cc::Session& session, QWidget* parent = nullptr);

    void ClearTxt();
    void LockTxt();

    QPlainTextEdit* TxtLtd;  // the purchaser, several lines
    QDateEdit* DT1;
    QLineEdit* TxtJe;
    QCheckBox* ChkHs;
    QCheckBox* ChkFk;
    QPushButton* CmdAdd;
    QPushButton* CmdExit;

public slots:
    void addOrStore();

protected:
    // Each time the dialog becomes the active window it centres itself on the screen.
    void changeEvent(QEvent* event) override;

private:
    void purchaserTyped();
    bool entering_ = false;
    cc::RecordSource* Adodc2;
    cc::TypingPause* purchaserPause_;
    cc::DataGrid* DataGrid1;
};
