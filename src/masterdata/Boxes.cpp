/*
 * Creates the labels and line edits of the master data windows and places them through ui::place.
 */
#include "masterdata/Boxes.h"

#include <QLabel>
#include <QLineEdit>

#include "datacontrols/Ui.h"

namespace cc::masterdata {

QLabel* label(QWidget* parent, const QString& text, int left, int top, int width)
{
    auto* l = new QLabel(text, parent);
    // The label sits 40 lower than its box: with top 100 it spans 140 to 395, within the box's 100
    // to 415.
    ui::place(l, left, top + 40, width, 255);
    return l;
}

QLineEdit* labelledBox(QWidget* parent, const QString& objectName, const QString& text, int left, int top,
                       int boxWidth, int labelWidth)
{
    label(parent, text, left, top, labelWidth);
    auto* box = new QLineEdit(parent);
    box->setObjectName(objectName);
    // The label's width is also the box's offset: left 200 and labelWidth 900 put the box at 1100.
    ui::place(box, left + labelWidth, top, boxWidth, 315);
    return box;
}

void markKeyBox(QWidget* box)
{
    box->setStyleSheet(QStringLiteral("background-color: #C0FFC0;"));
}

}  // namespace cc::masterdata
