#pragma once
// "计算器": a desk calculator with a scientific mode.

#include <QHash>
#include <QWidget>

#include <memory>

#include "administration/Calculator.h"
#include "core/Session.h"

class QPushButton;
namespace Ui {
class Frmjsq;
}

class Frmjsq : public QWidget {
    Q_OBJECT
public:
    explicit Frmjsq(const cc::Session& session, QWidget* parent = nullptr);
    ~Frmjsq() override;

    // A press of the button with that caption ("7", "Sqrt", "Shift", "Mode", ...).
    void press(const QString& caption);
    QPushButton* button(const QString& caption) const { return buttons_.value(caption); }
    bool scientific() const { return scientific_; }

private:
    void showInverse(bool on);
    void switchMode();

    std::unique_ptr<Ui::Frmjsq> ui;
    Calculator calc_;
    QHash<QString, QPushButton*> buttons_;
    bool scientific_ = false;
};
