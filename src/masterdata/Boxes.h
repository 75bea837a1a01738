#pragma once
// Labelled boxes of the master data windows, placed in twips as the windows
// were laid out.

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace cc::masterdata {

// A label at (left, top) and its box right of it; the box carries objectName.
QLineEdit* labelledBox(QWidget* parent, const QString& objectName, const QString& label, int left, int top,
                       int boxWidth, int labelWidth = 900);
QLabel* label(QWidget* parent, const QString& text, int left, int top, int width = 900);

// Light green: the boxes a new row starts from (item number, serial number).
void markKeyBox(QWidget* box);

}  // namespace cc::masterdata
