#pragma once
// Numbers of documents and master rows: a prefix ("CG", "KC", "Kh", "GS",
// or a voucher letter "C", "J", "K", "X"), for most kinds the last two digits
// of the year, and a zero-padded sequence. The next number follows the
// greatest one stored in the kind's columns and, for the kinds a window
// keeps across several stores, in the register of drawn numbers (已用单号).
// Each of these greatest numbers is one row read from the end of an index on
// (length, number); a number is taken when any of the kind's columns or the
// register holds it.
//
// A window that shows its number from the moment it opens draws it with
// next() (nothing is reserved then) and confirms it when it stores its first
// row, inside the store's transaction under the kind's number lock:
//
//     number_ = DocumentNumbers::store(db, numbering::purchaseOrder(), number_,
//                                      [&](const QString& n) { db.insert("采购单", {{"单号", n}, ...}); });
//
// store() keeps the wanted number when it is still free and otherwise writes
// under the next free one, which it returns so the window can show it.
// A number drawn only at store time passes an empty wanted number.

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

#include "core/Db.h"

namespace cc {

// A further table column that carries numbers of a kind.
struct NumberPlace {
    QString table;
    QString column;
};

struct NumberRule {
    QString prefix;             // "CG", "Kh", "X" ...; letters only
    QString table;              // table record holding the numbers
    QString column;             // its column of numbers
    int digits = 6;             // width of the sequence; it grows past it when it runs out
    bool withYear = true;       // two-digit year between prefix and sequence
    bool yearlyRestart = true;  // the sequence starts at 1 again in a new year
    QList<NumberPlace> alsoIn{};  // further columns holding numbers of this kind
    // A number given to a store is written to the register of drawn numbers
    // and never given again, even when every row carrying it is deleted
    // (the kinds a window keeps across several stores).
    bool registered = false;

    // The database-wide lock under which numbers of this kind are confirmed.
    QString lockName() const { return QStringLiteral("number:") + prefix; }
};

namespace numbering {
// Purchase orders: 采购单.单号, "CG" + YY + 6 digits, yearly restart.
NumberRule purchaseOrder();
// Stock production orders: 库存生产单.单号, "KC" + YY + 6 digits, yearly restart.
NumberRule stockOrder();
// Customers: petkh.客户编号, "Kh" + 4 digits.
NumberRule customer();
// Suppliers: 供应商.供应商编号, "GS" + 4 digits.
NumberRule supplier();
// Vouchers: letter + YY + 6 digits in the 凭证号 column of the table holding
// the voucher's lines and of 应收应付 (a payable or receivable holds its
// number); "C", "J" and "K" restart yearly, "X" continues.
NumberRule voucher(QChar letter, const QString& linesTable);
// Customer order vouchers: "X" on order lines (订单), their receivables
// (应收应付) and the income of pay-first lines (总账), registered.
NumberRule orderVoucher();
// The lock under which a voucher's payable or receivable row (应收应付) is
// read and changed: every writer of its amounts (orders adding to it,
// payments and receipts, the reverse review) takes it, so no change is lost.
inline QString payableLock(const QString& voucher) { return QStringLiteral("voucher:") + voucher.trimmed(); }
}  // namespace numbering

// Numbers of the day: the last two digits of the year, the month and the day
// without leading zeros (1 Apr 2013 gives "1341", 11 Jan and 1 Nov 2013 both
// "13111"), then the first of base, base-1 .. base-N that no row carries.
// A number counts as taken once a row stored under it exists; a window shows
// the first free one and confirms it with its first store, inside that
// store's transaction under the rule's number lock (confirmDaily).
struct DayNumberRule {
    QString table;       // table record holding the numbers
    QString column;      // its column of numbers
    int suffixes = 5;    // "-1" .. "-5" after the base
    QString lockName() const { return QStringLiteral("number:day:") + table; }
};

namespace numbering {
// Reconciliation statements: 核账单.单号, base and "-1".."-5".
DayNumberRule statement();
// Production orders: 生产单.单号, base and "-1".."-5", under a lock of their own.
DayNumberRule productionOrder();
}  // namespace numbering

class DayNumbers {
public:
    static QString base(const QDate& date);
    // base, base-1 .. base-N in the order they are given.
    static QStringList candidates(const DayNumberRule& rule, const QDate& date);
    static bool isTaken(const Db& db, const DayNumberRule& rule, const QString& number);
    // The first candidate of the date no row carries; empty when all are taken.
    static QString firstFree(const Db& db, const DayNumberRule& rule, const QDate& date);
    // Inside a transaction holding the rule's lock: the wanted number when it
    // is one of the date's candidates and no row carries it yet, otherwise
    // the first free candidate; empty when every candidate is taken.
    static QString confirm(const Db& db, const DayNumberRule& rule, const QString& wanted, const QDate& date);
};

class DocumentNumbers {
public:
    // The first number of a year: "CG13000001", "Kh0001".
    static QString first(const NumberRule& rule, int year);
    // The number that follows a stored one in the given year. The sequence is
    // the leading number of what follows the prefix and year (0 when none);
    // with a yearly restart a year part below the current one starts at 1,
    // any other year part continues the sequence under the current year.
    static QString after(const NumberRule& rule, const QString& stored, int year);

    // The greatest number of the kind (longest, then greatest as text) in its
    // columns and, for a registered kind, in the register; trimmed, empty
    // when there is none.
    static QString greatest(const Db& db, const NumberRule& rule);
    // The greater of two numbers by the same order.
    static QString greaterOf(const QString& a, const QString& b);
    // The first free number after the greatest stored one, for the clock's
    // current year: after a number of a later year (the clock set back) the
    // sequence goes on after the greatest number of the current year too, so
    // J15000003 stored gives J14000004, then J14000005. Nothing is reserved.
    static QString next(const Db& db, const NumberRule& rule);
    // Whether a row of the kind's columns or (registered kinds) the register holds the number.
    static bool isTaken(const Db& db, const NumberRule& rule, const QString& number);
    // Inside a transaction holding the kind's lock: the wanted number when no
    // row carries it yet, otherwise (or when empty) the next free one,
    // stepping on while a number is taken. A registered kind writes the
    // number to the register.
    static QString confirm(const Db& db, const NumberRule& rule, const QString& wanted);
    // One transaction under the kind's lock: confirms the wanted number and
    // runs write with the number to use. Returns that number; throws DbError
    // (nothing written) when a statement fails.
    static QString store(const Db& db, const NumberRule& rule, const QString& wanted,
                         const std::function<void(const QString& number)>& write);

private:
    static QString yearPart(int year);
};

}  // namespace cc
