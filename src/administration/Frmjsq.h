#pragma once
// "计算器": a desk calculator with a scientific mode.

#include <QHash>
#include <QWidget>

#include "administration/Calculator.h"
#include "core/Session.h"

class QLabel;
class QLineEdit;
class QPushButton;

class Frmjsq : public QWidget {
    Q_OBJECT
public:
    explicit Frmjsq(const cc::Session& session, QWidget* parent = nullptr);

    // A press of the button with that caption ("7", "Sqrt", "Shift", "Mode", ...).
    void press(const QString& caption);
    QPushButton* button(const QString& caption) const { return buttons_.value(caption); }
    bool scientific() const { return scientific_; }

    QLineEdit* Text1;
    QLabel* displaylb;

private:
    void showInverse(bool on);
    void switchMode();

    Calculator calc_;
    QHash<QString, QPushButton*> buttons_;
    bool scientific_ = false;
};
