#pragma once
// A filter that follows typing: it runs once the user pauses (PauseMs after
// the last change of the box), never inside the keystroke itself, and always
// for the box's final text. The run reads off the window's thread
// (RecordSource::openLater for the list, countLater or BackgroundRead for a
// count or totals), so a key pressed while the database works is handled at
// once; a newer keystroke's reading overtakes the older one, whose result is
// never shown. Steps given with later() run after the event at hand and are
// dropped by a newer keystroke.
//
//     filter_ = new cc::TypingPause(this, [this] { search(Txtpm->text()); });
//     filter_->watch(Txtpm);
//     ...in search(): Adodc1->openLater(..., [this] { showTotals(); });
//
// flush() runs what is waiting and waits for its reads (a print, a pick);
// tests run everything waiting at once with TypingPause::flushAll().

#include <QObject>
#include <QList>
#include <QTimer>

#include <functional>

class QLineEdit;
class QPlainTextEdit;

namespace cc {

class TypingPause : public QObject {
    Q_OBJECT
public:
    // Long enough to cover the gap between two keystrokes of a typist,
    // short enough to feel immediate.
    static constexpr int PauseMs = 200;

    TypingPause(QObject* parent, std::function<void()> run, int pauseMs = PauseMs);
    ~TypingPause() override;

    // Every change of the box's text is a keystroke.
    void watch(QLineEdit* box);
    void watch(QPlainTextEdit* box);
    // A keystroke: what is waiting is overtaken, the pause starts again.
    void typed();
    // A keystroke whose run comes with it, for boxes of one window that
    // share the pause and each filter their own way: the newest one's run
    // is the one made.
    void typed(std::function<void()> run);
    // Whether a run or a later step is waiting.
    bool isPending() const { return timer_.isActive() || !steps_.isEmpty(); }
    // Runs what is waiting now (the pause and the later steps not overtaken).
    void flush();
    // A step of the current run done after the event at hand, unless a newer
    // keystroke comes first (then it is dropped: its result is never shown).
    void later(std::function<void()> step);
    // Keystrokes so far: a result computed for an older one is stale.
    quint64 generation() const { return generation_; }
    // Runs everything waiting in every filter of the program (tests).
    static void flushAll();

private:
    void runNow();
    void runSteps();

    std::function<void()> run_;
    QTimer timer_;
    quint64 generation_ = 0;
    quint64 runFor_ = 0;  // the keystroke the last run was started for
    QList<std::function<void()>> steps_;
    bool queued_ = false;  // a later run of the steps is waiting
    quint64 queuedFor_ = 0;
};

}  // namespace cc
