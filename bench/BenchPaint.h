#pragma once
// A watch on a grid's paint events, so that a figure stops only once the
// first page is really on screen (on a platform that exposes a window only
// from the event loop, repaint() on a grid never exposed paints nothing).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace bench {

class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* viewport) : viewport_(viewport) { viewport->installEventFilter(this); }
    ~PaintWatch() override
    {
        if (viewport_)
            viewport_->removeEventFilter(this);
    }
    int paints = 0;

    // Runs the event loop until the cell area has been painted more than `before` times.
    void waitBeyond(int before)
    {
        QElapsedTimer limit;
        limit.start();
        while (paints <= before && limit.elapsed() < 5000)
            QCoreApplication::processEvents();
        if (paints <= before) {
            std::fprintf(stderr, "the grid was never painted\n");
            std::exit(2);
        }
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == viewport_ && e->type() == QEvent::Paint)
            ++paints;
        return false;
    }

private:
    QPointer<QWidget> viewport_;
};

}  // namespace bench
