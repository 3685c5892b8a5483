#pragma once

// A window timer component: a QTimer that the code below the window sees as a servo::Timer.

#include "platform/Timer.h"

#include <QTimer>

namespace servo::widgets {

class WindowTimer : public QTimer, public Timer {
    Q_OBJECT
public:
    WindowTimer(const QString& name, int intervalMs, QObject* parent = nullptr) : QTimer(parent) {
        setObjectName(name);
        setInterval(intervalMs);
        setTimerType(Qt::PreciseTimer);
    }

    bool Enabled() const override { return isActive(); }
    void SetEnabled(bool enabled) override {
        if (enabled && !isActive())
            start();
        else if (!enabled)
            stop();
    }
    int Interval() const override { return interval(); }
    void SetInterval(int ms) override { setInterval(ms); }
};

} // namespace servo::widgets
