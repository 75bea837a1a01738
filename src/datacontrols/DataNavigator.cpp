/*
 * Steps a record source through its rows with four buttons around a caption. A click calls the
 * source, and the source's currentChanged signal comes back to updateButtons, which enables or
 * disables the buttons. The caption takes no part in this; its text comes from setCaption.
 */
#include "datacontrols/DataNavigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "datacontrols/RecordSource.h"

namespace cc {

namespace {
QToolButton* navButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setAutoRaise(true);
    return b;
}
}  // namespace

DataNavigator::DataNavigator(RecordSource* source, QWidget* parent) : QWidget(parent), source_(source)
{
    first_ = navButton(this, QStringLiteral("First"), QStringLiteral("|◀"));
    previous_ = navButton(this, QStringLiteral("Previous"), QStringLiteral("◀"));
    next_ = navButton(this, QStringLiteral("Next"), QStringLiteral("▶"));
    last_ = navButton(this, QStringLiteral("Last"), QStringLiteral("▶|"));
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("Caption"));
    caption_->setAlignment(Qt::AlignCenter);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    row->addWidget(first_);
    row->addWidget(previous_);
    row->addWidget(caption_, 1);
    row->addWidget(next_);
    row->addWidget(last_);
    setAutoFillBackground(true);

    // The lambdas look up source_ at the moment of the click, so connecting once serves whichever
    // source is set later, and a click without one does nothing.
    connect(first_, &QToolButton::clicked, this, [this] { if (source_) source_->moveFirst(); });
    connect(previous_, &QToolButton::clicked, this, [this] { if (source_) source_->movePrevious(); });
    connect(next_, &QToolButton::clicked, this, [this] { if (source_) source_->moveNext(); });
    connect(last_, &QToolButton::clicked, this, [this] { if (source_) source_->moveLast(); });
    // Must follow the creation of the buttons, because setSource ends in updateButtons, which uses
    // them.
    setSource(source);
}

void DataNavigator::setSource(RecordSource* source)
{
    // Drops the old source's connections to this bar; without this, setting the same source twice
    // would run updateButtons twice per change.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_)
        connect(source_, &RecordSource::currentChanged, this, &DataNavigator::updateButtons);
    updateButtons();
}

void DataNavigator::setCaption(const QString& caption) { caption_->setText(caption); }

QString DataNavigator::caption() const { return caption_->text(); }

void DataNavigator::updateButtons()
{
    // With currentRow() at -1 the buttons are still enabled while isAdding() is true.
    const bool any = source_ && (source_->currentRow() >= 0 || source_->isAdding());
    for (QToolButton* b : {first_, previous_, next_, last_})
        b->setEnabled(any);
}

}  // namespace cc
