/*
 * Moves values between boxes and a record source reached through three callbacks. A change signal
 * leads through typed() or changed() to write_, and fill() brings values back from read_ into the
 * boxes. Both directions meet in filling_, which keeps values being shown from returning as edits.
 */
#include "datacontrols/BoxBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "core/Values.h"

namespace cc {

BoxBinder::BoxBinder(QObject* parent, std::function<QVariant(const QString&)> read,
                     std::function<void(const QString&, const QVariant&)> write,
                     std::function<schema::ColType(const QString&)> typeOf)
    : QObject(parent), read_(std::move(read)), write_(std::move(write)), typeOf_(std::move(typeOf))
{
}

void BoxBinder::add(QWidget* box, const QString& column)
{
    bindings_ << Binding{box, column};
    // Refills the boxes bound earlier as well, so the callbacks must be ready to answer before the
    // first bind().
    fill();
}

void BoxBinder::typed(const QString& column, const QString& text)
{
    changed(column, values::fromText(text, typeOf_(column)));
}

void BoxBinder::changed(const QString& column, const QVariant& value)
{
    // Setting a box's text or tick emits the same signal as typing does; without this test,
    // showing a row would write to its edit buffer.
    if (!filling_)
        write_(column, value);
}

void BoxBinder::bind(QLineEdit* box, const QString& column)
{
    // Having the binder as context ends the connection with the binder, and lets unbindAll() find
    // it.
    connect(box, &QLineEdit::textChanged, this, [this, column](const QString& t) { typed(column, t); });
    add(box, column);
}

void BoxBinder::bind(QPlainTextEdit* box, const QString& column)
{
    // This signal carries no text, so the box is read when it fires.
    connect(box, &QPlainTextEdit::textChanged, this, [this, box, column] { typed(column, box->toPlainText()); });
    add(box, column);
}

void BoxBinder::bind(QTextEdit* box, const QString& column)
{
    connect(box, &QTextEdit::textChanged, this, [this, box, column] { typed(column, box->toPlainText()); });
    add(box, column);
}

void BoxBinder::bind(QComboBox* box, const QString& column)
{
    connect(box, &QComboBox::currentTextChanged, this, [this, column](const QString& t) { typed(column, t); });
    add(box, column);
}

void BoxBinder::bind(QCheckBox* box, const QString& column)
{
    // A tick is already a value, so it skips the text conversion and is written as 1 or 0.
    connect(box, &QCheckBox::toggled, this, [this, column](bool on) { changed(column, on ? 1 : 0); });
    add(box, column);
}

void BoxBinder::unbindAll()
{
    // Removes just the connections from these boxes to this binder; other listeners stay. A box
    // destroyed meanwhile has a null pointer and took its connections with it.
    for (const Binding& b : std::as_const(bindings_))
        if (b.box)
            disconnect(b.box, nullptr, this, nullptr);
    bindings_.clear();
}

void BoxBinder::fill()
{
    filling_ = true;
    for (const Binding& b : std::as_const(bindings_)) {
        if (!b.box)
            continue;
        const QVariant v = read_(b.column);
        const QString text = values::toText(v, typeOf_(b.column));
        if (auto* e = qobject_cast<QLineEdit*>(b.box)) {
            e->setText(text);
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(b.box)) {
            p->setPlainText(text);
        } else if (auto* t = qobject_cast<QTextEdit*>(b.box)) {
            t->setPlainText(text);
        } else if (auto* c = qobject_cast<QCheckBox*>(b.box)) {
            // An empty column converts to 0 and shows unticked.
            c->setChecked(v.toInt() != 0);
        } else if (auto* c = qobject_cast<QComboBox*>(b.box)) {
            // An editable box can show any text. A fixed list needs an exact entry; without one
            // findText gives -1 and the box shows no selection, while the column keeps its value
            // because filling_ is set.
            if (c->isEditable())
                c->setEditText(text);
            else
                c->setCurrentIndex(c->findText(text));
        }
    }
    filling_ = false;
}

}  // namespace cc
