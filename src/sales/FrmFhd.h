#pragma once
// The delivery note dialog "发货单": purchaser (typed or picked from the
// customers), ship date, total amount, tax included and paid; "添  加"
// begins a note and "保  存" stores it.

#include "core/Session.h"
#include <QDialog>

#include <memory>

namespace cc {
class RecordSource;
class TypingPause;
}
namespace Ui {
class FrmFhd;
}

class FrmFhd : public QDialog {
    Q_OBJECT
public:
    explicit FrmFhd(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmFhd() override;

    void ClearTxt();
    void LockTxt();

public slots:
    void addOrStore();

protected:
    // Each time the dialog becomes the active window it centres itself on the screen.
    void changeEvent(QEvent* event) override;

private:
    void purchaserTyped();
    std::unique_ptr<Ui::FrmFhd> ui;
    bool entering_ = false;
    cc::RecordSource* Adodc2;
    cc::TypingPause* purchaserPause_;
};
