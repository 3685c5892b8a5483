/*
 * Lets the event loop run from inside long adapter exchanges, under one process-wide policy.
 * KeepAnswering runs at most one round per IntervalMs, and Wait runs a nested loop until its timer
 * fires. Without a policy, or off the window's thread, KeepAnswering does nothing and Wait only
 * sleeps.
 */
#include "app/EventPump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace servo::app::pump {

namespace {

Policy policy;
bool installed = false;
QElapsedTimer sinceLastRound;

QEventLoop::ProcessEventsFlags Flags() {
    // An empty userInputAllowed counts as false, so user input is held back unless the policy
    // allows it.
    const bool input = policy.userInputAllowed && policy.userInputAllowed();
    return input ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
}

bool OnWindowThread() {
    // This is false before the application object exists, so calls made then or from other threads
    // never process events.
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

void Round() {
    if (policy.beforeEvents)
        policy.beforeEvents();
    QCoreApplication::processEvents(Flags());
    sinceLastRound.restart();
}

} // namespace

void SetPolicy(Policy newPolicy) {
    policy = std::move(newPolicy);
    installed = static_cast<bool>(policy.userInputAllowed) || static_cast<bool>(policy.beforeEvents);
    sinceLastRound.start();
}

void KeepAnswering() {
    if (!installed || !OnWindowThread())
        return;
    // Example: after a round at 0 ms, a call at 15 ms returns at once and a call at 20 ms runs a
    // round.
    if (sinceLastRound.isValid() && sinceLastRound.elapsed() < IntervalMs)
        return;
    Round();
}

void Wait(int ms) {
    if (ms <= 0)
        return;
    if (!installed || !OnWindowThread()) {
        QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    if (policy.beforeEvents)
        policy.beforeEvents();
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(Flags());
    sinceLastRound.restart();
}

} // namespace servo::app::pump
