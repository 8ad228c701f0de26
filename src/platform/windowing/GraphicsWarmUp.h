#pragma once

#include <memory>

class QThread;

// Loads the OpenGL driver on a thread of its own while the application
// starts, rather than on the main thread once the first window is made:
// the driver's libraries take tens of milliseconds to load, which then
// overlap with the reading of the documents and the loading of the views.
// For windows that draw with OpenGL.
class GraphicsWarmUp {
public:
    // Starts the loading; call once the application object exists.
    GraphicsWarmUp();
    // Waits for the loading to end.
    ~GraphicsWarmUp();

    GraphicsWarmUp(const GraphicsWarmUp &) = delete;
    GraphicsWarmUp &operator=(const GraphicsWarmUp &) = delete;

private:
    std::unique_ptr<QThread> m_thread;
};
