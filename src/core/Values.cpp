/*
 * Converts typed text to column values and stored values to text for boxes, grid cells and
 * reports. fromText() keeps text it cannot read, and toText() shows such text again as it was
 * typed. cellText() and reportText() apply a display format first and fall back to the plain
 * forms. The number and date readers below serve the reports and accept values that a database
 * returns as text.
 */
#include "core/Values.h"

#include <QDateTime>
#include <QRegularExpression>

#include "core/Numbers.h"

namespace cc::values {

QVariant fromText(const QString& text, schema::ColType type)
{
    const QString t = text.trimmed();
    switch (type) {
    case schema::ColType::Integer:
    case schema::ColType::YesNo:
        if (t.isEmpty())
            return {};
        if (t == QStringLiteral("是"))
            return 1;
        if (t == QStringLiteral("否"))
            return 0;
        // An Integer text that is no number is kept for the column's rule to judge; a YesNo text
        // skips this test and is read by its leading number.
        if (type == schema::ColType::Integer && !num::typedNumber(t))
            return t;
        // Rounded to the nearest whole number, not cut off: 2.6 becomes 3.
        return qlonglong(qRound64(num::val(t)));
    case schema::ColType::Float:
        if (t.isEmpty())
            return {};
        // A text that is no number, or whose number lies beyond what is
        // stored, stays the text typed: the column's rule decides when it
        // is written (core/ColumnRules.h), never a 0 read from it.
        if (const std::optional<double> v = num::typedNumber(t))
            return *v;
        return t;
    case schema::ColType::Date:
    case schema::ColType::DateTime: {
        if (t.isEmpty())
            return {};
        // A date column keeps the date alone, so that "2013/4/5" typed into
        // a list is stored as the date and not as the text typed.
        const auto typed = [type](const QDateTime& d) {
            return type == schema::ColType::Date ? QVariant(d.date()) : QVariant(d);
        };
        // A format has to match the whole text, so dates with a time need entries of their own.
        // "2013-4-5" fails the first format and is read by the second as midnight of that day;
        // single letters accept one or two digits.
        for (const QString& f : {QStringLiteral("yyyy-M-d H:m:s"), QStringLiteral("yyyy-M-d"),
                                 QStringLiteral("yyyy/M/d H:m:s"), QStringLiteral("yyyy/M/d")}) {
            const QDateTime d = QDateTime::fromString(t, f);
            if (d.isValid())
                return typed(d);
        }
        // Takes the forms with a T between date and time; text that is no date either way is
        // returned as typed.
        const QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
        return iso.isValid() ? typed(iso) : QVariant(t);
    }
    default:
        return text;
    }
}

namespace {
QString dateText(const QDateTime& d)
{
    // Midnight counts as "no time given", so a value really stored for 00:00:00 shows its date
    // alone.
    return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("yyyy-MM-dd"))
                                   : d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
}  // namespace

QString toText(const QVariant& value, schema::ColType type)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (type == schema::ColType::Float) {
        bool ok = false;
        const double d = value.toDouble(&ok);
        // Text is left out even when it converts, so what fromText() kept as typed comes back
        // unchanged instead of being reformatted.
        if (ok && value.typeId() != QMetaType::QString)
            return num::show(d);
    }
    // A database that keeps dates as text hands them back as written
    // ("2013-04-05T10:30:00.000"): shown like a date read as one.
    const bool dateColumn = type == schema::ColType::Date || type == schema::ColType::DateTime;
    if (dateColumn && value.typeId() == QMetaType::QString) {
        const QDateTime d = QDateTime::fromString(value.toString().trimmed(), Qt::ISODateWithMs);
        if (d.isValid())
            return dateText(d);
    }
    if (value.typeId() == QMetaType::QDateTime)
        return dateText(value.toDateTime());
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString();
}

QString cellText(const QVariant& value, schema::ColType type, const QString& format)
{
    // Empty comes before the yes/no test, so a cell without a value stays blank and does not read
    // 否.
    if (value.isNull() || !value.isValid())
        return {};
    // Listed values shown as words ("map:1=半天;0=NO"), as the reports print them.
    if (format.startsWith(QLatin1String("map:"), Qt::CaseInsensitive))
        return reportText(value, format);
    // Tested after the map format, so a yes/no column can show words of its own, but before number
    // formats, which therefore have no effect on such a column.
    if (type == schema::ColType::YesNo)
        return value.toInt() != 0 ? QStringLiteral("是") : QStringLiteral("否");
    if (!format.isEmpty()) {
        bool ok = false;
        const double d = value.toDouble(&ok);
        // Text that converts as a whole is formatted too; other text falls through to toText().
        if (ok)
            return num::format(d, format);
    }
    return toText(value, type);
}

double toNumber(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::QString: return num::val(v.toString());
    case QMetaType::QByteArray: return num::val(QString::fromUtf8(v.toByteArray()));
    default: return v.toDouble();
    }
}

bool isNumeric(const QVariant& v)
{
    // Goes by the type held, not by the content: the text "12" is not numeric here, and neither is
    // a bool.
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong:
        return true;
    default: return false;
    }
}

QDateTime toDateTime(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString s = v.toString().trimmed();
    // The readings go from strict to loose, each tried when the one before failed; the result
    // stays invalid when none fits.
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) {
        // Last resort: the first ten characters alone, so "2013-04-05 noon" still gives the start
        // of 2013-04-05.
        const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
        if (d.isValid())
            dt = d.startOfDay();
    }
    return dt;
}

QString reportText(const QVariant& value, const QString& format)
{
    const QString f = format.trimmed();
    const bool empty = !value.isValid() || value.isNull();
    // Decided before the empty test on purpose of the result: a missing value counts as 0 and
    // prints 否, while the formats below print nothing for it.
    if (f.compare(QLatin1String("yesno"), Qt::CaseInsensitive) == 0)
        return toNumber(value) != 0 ? QStringLiteral("是") : QStringLiteral("否");
    if (f.startsWith(QLatin1String("map:"), Qt::CaseInsensitive)) {
        if (empty)
            return {};
        // Numbers are compared in their shown form, without trailing zeros, so a stored 1.0 finds
        // the key "1".
        const QString text = isNumeric(value) ? num::show(value.toDouble()) : value.toString().trimmed();
        for (const QString& pair : f.mid(4).split(QLatin1Char(';'))) {
            const int eq = pair.indexOf(QLatin1Char('='));
            // Pairs without a key or an equals sign are skipped, and the first match wins. With
            // "map:1=半天;0=NO" a 0 passes the first pair and prints NO; a 2 matches neither and
            // prints as 2. Blanks around the key are ignored, those after the equals sign are
            // printed.
            if (eq > 0 && pair.left(eq).trimmed() == text)
                return pair.mid(eq + 1);
        }
        return text;
    }
    if (empty)
        return {};
    if (f.startsWith(QLatin1String("date:"), Qt::CaseInsensitive)) {
        const QDateTime dt = toDateTime(value);
        // The part after "date:" is the Qt date pattern; a value that cannot be read as a date
        // prints as stored.
        return dt.isValid() ? dt.toString(f.mid(5)) : value.toString();
    }
    // Whatever format is left is a number format, so a text value is printed by its leading
    // number.
    if (!f.isEmpty())
        return num::format(toNumber(value), f);
    if (isNumeric(value))
        return num::show(value.toDouble());
    // A database that keeps dates as text hands a date and time back as
    // written ("2013-04-05T00:00:00.000"): printed like one read as a date.
    static const QRegularExpression isoDateTime(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(\\.\\d{1,3})?$"));
    // The pattern is anchored at both ends, so a remark that merely begins with a date stays as it
    // is. "2013-04-05T00:00:00.000" matches and prints 2013-04-05.
    if (value.typeId() == QMetaType::QString && isoDateTime.match(value.toString()).hasMatch())
        return dateText(toDateTime(value));
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        return toText(value, schema::ColType::DateTime);
    if (value.typeId() == QMetaType::QByteArray)
        return {};  // pictures and other binary values print nothing
    return value.toString();
}

}  // namespace cc::values
