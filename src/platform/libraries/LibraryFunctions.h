#pragma once

#include <QLibrary>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <vector>

// Functions of shared libraries that are opened on first use rather than
// linked. A linked library is loaded and relocated, with all the libraries
// it needs, at every launch before main() runs, whether the launch uses it
// or not; these cost only the launches that use them.
//
// Functions is a struct of function pointers; Resolve fills it with
// find(name) for each of them. One instance per set of libraries, for the
// whole process: libraries once opened stay open.
template <typename Functions> class LibraryFunctions {
public:
    struct Library {
        const char *name; // "pq" for libpq.so.5
        int major;        // the major version the headers describe
    };
    using Find = std::function<QFunctionPointer(const char *symbol)>;
    using Resolve = void (*)(Functions &functions, const Find &find);

    LibraryFunctions(std::initializer_list<Library> libraries, Resolve resolve)
        : m_libraries(libraries), m_resolve(resolve) {}

    // Opens the libraries on the first call, from any thread, and tells
    // whether they and every function were found; when not, *error names
    // what is missing. A failure is final.
    bool load(QString *error = nullptr) {
        std::call_once(m_once, [this] { open(); });
        if (!isLoaded() && error)
            *error = m_error;
        return isLoaded();
    }

    // Whether load() has succeeded. Until it has, nothing was made with
    // these functions, so there is nothing to free.
    bool isLoaded() const { return m_loaded.load(std::memory_order_acquire); }

    // The functions; only once load() has succeeded.
    const Functions &api() const {
        Q_ASSERT(isLoaded());
        return m_functions;
    }

private:
    void open() {
        std::vector<std::unique_ptr<QLibrary>> opened;
        for (const Library &library : m_libraries) {
            auto next =
                std::make_unique<QLibrary>(QString::fromLatin1(library.name), library.major);
            if (!next->load()) {
                m_error = next->errorString();
                return;
            }
            opened.push_back(std::move(next));
        }
        m_resolve(m_functions, [&](const char *symbol) -> QFunctionPointer {
            for (const auto &library : opened) {
                if (const QFunctionPointer function = library->resolve(symbol))
                    return function;
            }
            if (m_error.isEmpty()) {
                QStringList names;
                for (const auto &library : opened)
                    names.append(library->fileName());
                m_error = QStringLiteral("%1 is missing from %2")
                              .arg(QString::fromLatin1(symbol), names.join(QStringLiteral(", ")));
            }
            return nullptr;
        });
        if (m_error.isEmpty())
            m_loaded.store(true, std::memory_order_release);
    }

    const std::vector<Library> m_libraries;
    const Resolve m_resolve;
    std::once_flag m_once;
    Functions m_functions;
    QString m_error;
    std::atomic<bool> m_loaded{false};
};

// A member of a Functions struct: the library function of the same name,
// with that function's own type.
#define QUILLORY_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;

// Fills the member `name` of a Functions struct with the library function of
// the same name, with that function's own type: for use in a Resolve
// function whose parameters are named `functions` and `find`.
#define QUILLORY_RESOLVE_FUNCTION(name)                                                            \
    functions.name = reinterpret_cast<decltype(&::name)>(find(#name));
