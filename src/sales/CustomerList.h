#pragma once
// The customer lists of the sales windows (the delivery note's, the delivery
// note query's pop-up, the customer picker's): customer number and company
// name, and room for a company name of twenty characters.

#include <QHeaderView>
#include <QScrollBar>
#include <QSize>

#include "datacontrols/DataGrid.h"

namespace cc {

// Shows the two customer columns of the grid's source.
inline void showCustomerColumns(DataGrid* grid)
{
    grid->setShownColumns({QStringLiteral("客户编号"), QStringLiteral("公司名称")});
    grid->column(QStringLiteral("公司名称")).width(CompanyNameTwips);
}

// The size of a customer list in the grid's font: as wide as a customer
// number and a company name of twenty characters with their cell margins,
// and as high as its heading and the given number of lines.
inline QSize customerListSize(const DataGrid* grid, int lines)
{
    const int character = grid->fontMetrics().horizontalAdvance(QChar(0x6D77));
    return {(6 + 21) * character + grid->verticalScrollBar()->sizeHint().width() + 2 * grid->frameWidth(),
            grid->horizontalHeader()->sizeHint().height() + lines * grid->verticalHeader()->defaultSectionSize()};
}

}  // namespace cc
