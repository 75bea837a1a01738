#include "datacontrols/TypingPause.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include "core/BackgroundRead.h"

namespace cc {

namespace {
QList<QPointer<TypingPause>>& everyPause()
{
    static QList<QPointer<TypingPause>> pauses;
    return pauses;
}
}  // namespace

TypingPause::TypingPause(QObject* parent, std::function<void()> run, int pauseMs)
    : QObject(parent), run_(std::move(run))
{
    timer_.setSingleShot(true);
    timer_.setInterval(pauseMs);
    connect(&timer_, &QTimer::timeout, this, &TypingPause::runNow);
    everyPause() << this;
}

TypingPause::~TypingPause() { everyPause().removeAll(this); }

void TypingPause::watch(QLineEdit* box) { connect(box, &QLineEdit::textChanged, this, qOverload<>(&TypingPause::typed)); }

void TypingPause::watch(QPlainTextEdit* box)
{
    connect(box, &QPlainTextEdit::textChanged, this, qOverload<>(&TypingPause::typed));
}

void TypingPause::typed()
{
    ++generation_;
    steps_.clear();
    timer_.start();
}

void TypingPause::typed(std::function<void()> run)
{
    run_ = std::move(run);
    typed();
}

void TypingPause::runNow()
{
    timer_.stop();
    steps_.clear();
    // A key pressed while the run reads (and delivered meanwhile) makes the
    // run's later steps stale before they are even given.
    runFor_ = generation_;
    run_();
}

void TypingPause::later(std::function<void()> step)
{
    if (runFor_ != generation_)
        return;
    steps_ << std::move(step);
    if (queued_ && queuedFor_ == generation_)
        return;
    queued_ = true;
    queuedFor_ = generation_;
    const quint64 at = generation_;
    // A timer, not a posted call: what is already waiting (keys typed,
    // the paint of the list just read) goes first.
    QTimer::singleShot(1, this, [this, at] {
        if (queuedFor_ == at)
            queued_ = false;
        if (at == generation_)
            runSteps();
    });
}

void TypingPause::runSteps()
{
    const quint64 at = generation_;
    while (!steps_.isEmpty() && at == generation_) {
        const std::function<void()> step = steps_.takeFirst();
        step();
    }
}

void TypingPause::flush()
{
    if (timer_.isActive())
        runNow();
    // What the run reads off the window's thread, shown before going on.
    BackgroundRead::settle();
    runSteps();
}

void TypingPause::flushAll()
{
    for (int round = 0; round < 16; ++round) {
        bool ran = false;
        for (const QPointer<TypingPause>& p : QList<QPointer<TypingPause>>(everyPause()))
            if (p && p->isPending()) {
                p->flush();
                ran = true;
            }
        // The reads a run started off the window's thread, and what their
        // results start in turn.
        ran = BackgroundRead::pending() > 0 || ran;
        BackgroundRead::settle();
        if (!ran && BackgroundRead::pending() == 0)
            return;
    }
}

}  // namespace cc
