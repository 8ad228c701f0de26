#pragma once

#include <QCoro/QCoroTask>
#include <QElapsedTimer>

// Cuts a long run of main-thread work (a loop over every document of the
// library) into slices, so the window answers between them: the loop asks
// isOver() after each step and, when it is, awaits next(), which lets the
// event loop run and starts a new slice.
class TimeSlice {
public:
    // The longest a slice works before the window gets its turn.
    static constexpr int milliseconds = 20;

    TimeSlice() { m_clock.start(); }
    bool isOver() const { return m_clock.hasExpired(milliseconds); }
    QCoro::Task<> next();

private:
    QElapsedTimer m_clock;
};
