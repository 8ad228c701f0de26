#include "platform/windowing/GraphicsWarmUp.h"

#include <QOpenGLContext>
#include <QThread>
#include <malloc.h>

GraphicsWarmUp::GraphicsWarmUp() {
    // Making a context loads the driver; the context itself is dropped.
    // The driver's libraries stay loaded, and the first window's own
    // context finds them there.
    m_thread.reset(QThread::create([] {
        {
            QOpenGLContext context;
            context.create();
        }
        // The context's memory, freed, would stay with this thread's
        // allocator, a few megabytes that no other thread takes.
        malloc_trim(0);
    }));
    m_thread->start();
}

GraphicsWarmUp::~GraphicsWarmUp() {
    m_thread->wait();
}
