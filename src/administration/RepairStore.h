#pragma once
// Data repair: the rows of one of four tables that hold no value in a chosen
// column, and their delete. The table is one of the four table records and the
// column must be one of that record's columns: only the record's own
// spellings reach a statement.

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "core/Db.h"
#include "core/ListQuery.h"

namespace cc::admin {

// 生产明细账, 采购单, 库存生产单, 包装明细, in the order of the window's options.
const QStringList& repairTables();
// The columns of one of them, in table order.
QStringList repairColumns(const QString& table);
// The record's spelling of a typed column name (trimmed, letter case
// ignored), or the empty text when the table has no such column.
QString repairColumn(const QString& table, const QString& typed);
// The rows of the table whose column is empty (column as repairColumn gave it).
ListQuery emptyRowsQuery(const Db& db, const QString& table, const QString& column);

struct RepairDeleted {
    int deleted = 0;
    int kept = 0;
};
// Deletes the found rows by identity in one transaction, each only while its
// column is still empty and it is neither reviewed (CK = 1) nor issued on a
// voucher (是否开单 = 1), where the table has those columns.
RepairDeleted deleteEmptyRows(const Db& db, const QString& table, const QString& column, const QVariantList& ids);

}  // namespace cc::admin
