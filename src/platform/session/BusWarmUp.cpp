/*
 * Makes the shared D-Bus connections on a second thread, which the destructor joins.
 */
#include "platform/session/BusWarmUp.h"

#include "platform/session/DesktopBuses.h"

#include <QThread>

BusWarmUp::BusWarmUp() : m_thread(QThread::create([] { DesktopBuses::standard(); })) {
    m_thread->start();
}

BusWarmUp::~BusWarmUp() {
    m_thread->wait();
}
