#pragma once
// The delivery note query "发货单查询": the notes of one month, optionally of
// one purchaser (exact name, helped by a pop-up list of customers) and of one
// paid state, with the sum of their amounts ("合计：…元整"). The condition of
// the last query is kept: the sum and the print follow it, not the filters
// as they stand when "打  印" is pressed.

#include "core/Session.h"
#include <QWidget>

#include <memory>
#include <optional>

#include "sales/DeliveryNoteStore.h"

namespace cc {
class RecordSource;
class TypingPause;
}
namespace Ui {
class FrmFindFhd;
}

class FrmFindFhd : public QWidget {
    Q_OBJECT
public:
    explicit FrmFindFhd(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmFindFhd() override;

    // The sum of 总金额 over the kept condition, into the sum label.
    void JiSuan();

public slots:
    void find();        // 查  询
    void printNotes();  // 打  印

private:
    void nameTyped();
    void customerChosen(int row);

    std::unique_ptr<Ui::FrmFindFhd> ui;
    cc::RecordSource* Adodc1;  // the notes
    cc::RecordSource* Adodc2;  // the pop-up customers
    cc::TypingPause* namePause_;
    quint64 sumAsked_ = 0;  // the query whose sum is awaited
    std::optional<cc::DeliveryFilter> kept_;
};
