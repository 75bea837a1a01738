#pragma once
// Fixture rows the tests of several subsystems write: one builder for each
// kind of row, so that every test lays out its rows the same way.

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

#include "core/Db.h"

namespace testing {

// A line of 生产明细账 (order S1, item A1) for a processing household; ck is
// its review mark, voucher its voucher number ("0" before the issue), and it
// counts as issued (是否开单) once it carries a number. Returns its id.
QVariant addProcessing(const cc::Db& db, const QString& household, double qty, double price, double bonus, int ck = 0,
                       const QString& voucher = QStringLiteral("0"), const QDate& day = QDate(2014, 5, 6));

// A line of 采购单 (order CG14000001, supplier G01, item B1), issued once it
// carries a voucher number. Returns its id.
QVariant addPurchase(const cc::Db& db, const QString& supplier, double qty, double price, int ck = 0,
                     const QString& voucher = QStringLiteral("0"));

// A row of 应收应付 of one piece for the amount still open; a receivable by
// default when its voucher number starts with X (a 销售 voucher).
void addPayable(const cc::Db& db, const QString& number, const QString& party, double open,
                std::optional<bool> receivable = {});

// An employee of ygb with the initials that find the name; telephone and
// address are written only when given.
void addStaff(const cc::Db& db, const QString& name, const QString& initials, const QString& tel = {},
              const QString& addr = {});

}  // namespace testing
