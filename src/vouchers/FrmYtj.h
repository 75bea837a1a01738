#pragma once
// "现金账月明细统计" (FrmYtj) and "现金账目年明细统计" (FrmNtj): the cash
// journal summed for a month of a chosen year, or for a year. The year box
// lists 2000 to the current year, the current one chosen.

#include <QWidget>

#include <memory>

#include "core/Session.h"

namespace Ui {
class FrmYtj;
}
namespace cc {
class RecordSource;
}

class CashPeriodWindow : public QWidget {
    Q_OBJECT
public:
    ~CashPeriodWindow() override;
    void count();  // "统  计[&C]": the year ComNf, the month ComYf (hidden in the yearly window)

protected:
    CashPeriodWindow(const cc::Session& session, bool yearly, QWidget* parent);
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::FrmYtj> ui;
    bool yearly_;
    cc::RecordSource* Adodc1;
};

class FrmYtj : public CashPeriodWindow {
    Q_OBJECT
public:
    explicit FrmYtj(const cc::Session& session, QWidget* parent = nullptr);
};

class FrmNtj : public CashPeriodWindow {
    Q_OBJECT
public:
    explicit FrmNtj(const cc::Session& session, QWidget* parent = nullptr);
};
