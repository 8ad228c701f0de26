#pragma once

#include <memory>

class QThread;

// Connects this process to the desktop's buses on a thread of its own while
// the application starts. The first window waits for the session bus
// otherwise: the screen-reader bridge connects to it, on the main thread,
// as soon as a control of the window asks whether a screen reader listens.
// Where no session bus runs, that connection starts one first, which took
// 15 to 20 ms. The connections are the process's shared ones, which every
// later user finds made (or waits for the one being made).
class BusWarmUp {
public:
    // Starts connecting; call once the application object exists.
    BusWarmUp();
    // Waits for the connecting to end.
    ~BusWarmUp();

    BusWarmUp(const BusWarmUp &) = delete;
    BusWarmUp &operator=(const BusWarmUp &) = delete;

private:
    std::unique_ptr<QThread> m_thread;
};
