/*
 * Builds the parameterised INSERT, UPDATE and DELETE statements for one table. New values pass
 * through storable() first, and update() and remove() hand the head of their statement to
 * writeById(), which adds the identity and the standing condition.
 */
#include "core/TableWriter.h"

#include <QStringList>

#include "core/ColumnRules.h"

namespace cc {

TableWriter::TableWriter(Db db, schema::Table table, QString condition, QVariantList conditionParams)
    : db_(std::move(db)), table_(std::move(table)), condition_(std::move(condition)),
      conditionParams_(std::move(conditionParams))
{
}

QVariantMap TableWriter::storable(const QVariantMap& values) const
{
    QVariantMap out;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const schema::Column* c = table_.column(it.key());
        if (c && c->type != schema::ColType::Identity)
            out.insert(c->name, rules::storable(*c, it.value()));
    }
    return out;
}

QVariant TableWriter::insert(const QVariantMap& values) const { return db_.insert(table_, storable(values)); }

int TableWriter::update(const QVariant& id, const QVariantMap& values) const
{
    const QVariantMap v = storable(values);
    // An UPDATE needs at least one column to set; the 1 is reported without asking the database,
    // so it does not prove that the row exists.
    if (v.isEmpty())
        return 1;  // nothing to change
    QStringList sets;
    QVariantList params;
    for (auto it = v.cbegin(); it != v.cend(); ++it) {
        sets << db_.id(it.key()) + QStringLiteral(" = ?");
        params << it.value();
    }
    return writeById(QStringLiteral("UPDATE %1 SET %2").arg(db_.id(table_.name), sets.join(QStringLiteral(", "))),
                     params, id);
}

int TableWriter::remove(const QVariant& id) const
{
    return writeById(QStringLiteral("DELETE FROM ") + db_.id(table_.name), {}, id);
}

int TableWriter::writeById(const QString& head, QVariantList params, const QVariant& id) const
{
    if (!id.isValid())
        return 0;
    QString sql = head + QStringLiteral(" WHERE %1 = ?").arg(db_.id(table_.identityColumn()));
    // Parameters follow the order of the question marks: the SET values, the identity, then those
    // of the condition.
    params << id;
    if (!condition_.isEmpty()) {
        // The brackets keep an OR inside the condition from reaching rows with another identity.
        sql += QStringLiteral(" AND (") + condition_ + QLatin1Char(')');
        params += conditionParams_;
    }
    return db_.exec(sql, params);
}

}  // namespace cc
