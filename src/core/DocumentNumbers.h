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
//
// Vouchers ("C", "J", "K") are previewed before they are issued, and two
// clerks may preview vouchers of one kind at the same moment. Their numbers
// are held (rule.held): a preview takes its number with reserve(), under the
// kind's number lock, as a row of 预留单号 keyed by a holder made for that
// one preview (newHolder(), never a host name, so two programs on one
// computer never share it). The next preview of the kind meanwhile takes the
// next free number. The print confirms the held number with claim() in the
// transaction that issues the voucher; a preview closed without printing
// gives it back with release(), and the next preview of the kind takes the
// lowest number given back, so the numbers stay without gaps.
//
// A preview that dies with its program gives nothing back: its number comes
// back by the lease. An open preview renews its row every
// lease().renewSeconds; a row not renewed for lease().seconds, read on the
// database's clock (the server's on PostgreSQL and SQL Server, the clock of
// the computer holding the file on SQLite), counts as given back. A preview
// whose row was taken by another preview after its lease ran out (its
// program stood still that long) is refused at the print; one whose row is
// still there, or whose number nobody took, issues it as usual. A number
// given back in one year and not taken again before the year's end stays
// unused: the new year's vouchers start again at 000001.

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
    // Open previews hold numbers of this kind in 预留单号 (reserve()): the
    // next number follows them too.
    bool held = false;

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
// number); "C", "J" and "K" restart yearly, "X" continues. Registered: a
// voided voucher's number stays in the register (registerVoided).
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

// How long a number held by a preview stays its own without a renewal, and
// how often an open preview renews it.
struct Lease {
    int seconds = 120;
    int renewSeconds = 30;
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
    // when there is none. Each column is read through its (length, number)
    // index, a few probes whatever its data.
    static QString greatest(const Db& db, const NumberRule& rule);
    // The statements that read the greatest number starting with a text
    // from the kind's own column (or, with inRegister, from the register of
    // drawn numbers): the greatest length present up to a bound (one value
    // bound, after the kind in the register), then the text's range within
    // one length (length, text, the first text past it, the LIKE pattern).
    // Tests look at their plans.
    static QStringList greatestReads(const Db& db, const NumberRule& rule, bool inRegister = false);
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
    // A voided number of a registered kind (a voucher undone by the reverse
    // review) stays taken: written to the register, once. Inside the
    // transaction that voids it.
    static void registerVoided(const Db& db, const NumberRule& rule, const QString& number);
    // One transaction under the kind's lock: confirms the wanted number and
    // runs write with the number to use. Returns that number; throws DbError
    // (nothing written) when a statement fails.
    static QString store(const Db& db, const NumberRule& rule, const QString& wanted,
                         const std::function<void(const QString& number)>& write);

    // ---- numbers held by open previews (rules with held set)
    // A holder key of its own for one preview.
    static QString newHolder();
    // One transaction under the kind's lock: the lowest number of the current
    // year given back (released, or its lease run out) that no row carries,
    // else the next free number; held for holder from now on. Returns it.
    static QString reserve(const Db& db, const NumberRule& rule, const QString& holder);
    // What reserve() would take now; nothing is held.
    static QString nextToReserve(const Db& db, const NumberRule& rule);
    // The holder's number stays its own for another lease. False when the
    // holder holds no number any more (another preview took it over).
    static bool renew(const Db& db, const QString& holder);
    // Gives the holder's number back (a preview closed without printing).
    static void release(const Db& db, const QString& holder);
    // Inside a transaction holding the kind's lock: whether holder may issue
    // the number (it still holds it, or nobody holds it and no row carries
    // it); when it may, the number is no longer held. False when another
    // preview holds it or a row carries it.
    static bool claim(const Db& db, const NumberRule& rule, const QString& number, const QString& holder);
    static Lease lease();
    // A shorter lease (tests); a default Lease restores the program's.
    static void setLease(const Lease& lease);

private:
    static QString yearPart(int year);
};

}  // namespace cc
