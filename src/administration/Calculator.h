#pragma once
// The desk calculator's arithmetic, kept apart from its buttons: a key at a
// time ("0" to "9", ".", "+/-", "+", "-", "*", "/", "=", "Sqrt", "Sin", "Cos",
// "Tan", "Log", "Ln", "Sin inv", "Cos inv", "Tan inv", "exp", "exp 10",
// "Recall", "AC"). A refused key answers its message and changes nothing.

#include <QString>

class Calculator {
public:
    // The message of a refused key ("除数不能为零", "函数的输入无效"), else empty.
    QString press(const QString& key);
    const QString& display() const { return display_; }
    double value() const { return value_; }

private:
    void show(double v);
    QString display_;
    double value_ = 0;
    double operand_ = 0;
    QString op_;
};
