#pragma once
// The delivery note query "发货单查询": the notes of one month, optionally of
// one purchaser (exact name, helped by a pop-up list of customers) and of one
// paid state, with the sum of their amounts ("合计：…元整"). The condition of
// the last query is kept: the sum and the print follow it, not the filters
// as they stand when "打  印" is pressed.

#include "core/Session.h"
#include <QWidget>

#include <optional>

#include "sales/DeliveryNoteStore.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace cc {
class DataGrid;
class RecordSource;
class TypingPause;
}

class FrmFindFhd : public QWidget {
    Q_OBJECT
public:
    explicit FrmFindFhd(const cc::Session& session, QWidget* parent = nullptr);

    // The sum of 总金额 over the kept condition, into the sum label.
    void JiSuan();

    QComboBox* CombNf;
    QComboBox* CombYf;
    QLineEdit* TxtLtd;
    QCheckBox* ChkFk;
    QCheckBox* ChkAll;
    QPushButton* CmdFind;
    QPushButton* CmdPrint;
    QPushButton* CmdExit;
    QLabel* LabCount;
    cc::DataGrid* DataGrid1;
    cc::DataGrid* DataGrid2;

public slots:
    void find();        // 查  询
    void printNotes();  // 打  印

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void nameTyped();
    void customerChosen(int row);

    QWidget* Picture1;
    QWidget* Picture2;
    cc::RecordSource* Adodc1;  // the notes
    cc::RecordSource* Adodc2;  // the pop-up customers
    cc::TypingPause* namePause_;
    quint64 sumAsked_ = 0;  // the query whose sum is awaited
    std::optional<cc::DeliveryFilter> kept_;
};
