#pragma once
// The boxes of an entry window bound to columns of a record source's
// current row: each shows its column (as cc::values shows it) and every
// change, typed or set by the window, goes into the source's edit buffer.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

#include "schema/Schema.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

namespace cc {

class BoxBinder : public QObject {
public:
    // read: a column's value as the boxes show it; write: a changed value;
    // typeOf: the column's type, for reading typed text.
    BoxBinder(QObject* parent, std::function<QVariant(const QString&)> read,
              std::function<void(const QString&, const QVariant&)> write,
              std::function<schema::ColType(const QString&)> typeOf);

    void bind(QLineEdit* box, const QString& column);
    void bind(QPlainTextEdit* box, const QString& column);
    void bind(QTextEdit* box, const QString& column);
    void bind(QComboBox* box, const QString& column);
    void bind(QCheckBox* box, const QString& column);
    void unbindAll();
    // Shows the current values in every bound box (changes made by showing
    // them are not taken as edits).
    void fill();

private:
    struct Binding {
        QPointer<QWidget> box;
        QString column;
    };
    void add(QWidget* box, const QString& column);
    void typed(const QString& column, const QString& text);
    void changed(const QString& column, const QVariant& value);

    std::function<QVariant(const QString&)> read_;
    std::function<void(const QString&, const QVariant&)> write_;
    std::function<schema::ColType(const QString&)> typeOf_;
    QList<Binding> bindings_;
    bool filling_ = false;
};

}  // namespace cc
