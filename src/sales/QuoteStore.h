#pragma once
// Quotations: headers (报价单), their product lines (报价产品明细) and the
// quotation being built (lsbjd, one scratch list for all workstations, the
// same columns as the lines). A scratch line is a product of pet under the
// quotation's number; closing the lines window appends the scratch lines to
// the quotation's lines.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "core/Db.h"

namespace cc {

class QuoteStore {
public:
    explicit QuoteStore(Db db) : db_(std::move(db)) {}

    static inline const QString DuplicateMessage =
        QStringLiteral("此产品已被添加到报价单,请重新输入产品编号!");
    // The columns of a line, in their order (报价产品明细 and lsbjd alike).
    static const QStringList& lineColumns();

    // Empties the scratch list (the lines window opening).
    void clearScratch() const;
    // Adds the product (pet row of that identity) as a scratch line under the
    // quotation number, 编号 品名 规格 单价 单位 taken from the product. False
    // when the product's 编号 is already a scratch line (nothing added).
    // Throws DbError.
    bool addScratch(const QString& quoteNo, const QVariant& productId) const;
    void removeScratch(const QVariant& lineId) const;
    // Every scratch line in the order added (the workbook takes them all).
    QList<QVariantMap> scratchLines() const;
    // Appends every scratch line to 报价产品明细, in one transaction.
    void copyScratchToLines() const;

    // The header's 公司名称 and 交货地点 (empty when it is not stored).
    QVariantMap header(const QString& quoteNo) const;
    // What the quotation prints: the number's stored lines, then its scratch
    // lines being collected, with bound value quoteNo twice.
    static QString reportStatement();

    // Identity of the first product (by id) whose 编号 equals the text, or
    // contains it; an invalid value when none does.
    QVariant productIdEqual(const QString& number) const;
    QVariant productIdContaining(const QString& text) const;
    // Its statement, with its bound values added to params.
    QString productIdContainingSql(const QString& text, QVariantList& params) const;

private:
    Db db_;
};

}  // namespace cc
