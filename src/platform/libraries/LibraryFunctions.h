#pragma once

#include <QLibrary>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

// A shared library to open: "pq" and 5 for libpq.so.5, the major version
// being the one the headers describe.
struct LibraryName {
    const char *name;
    int major;
};

// Looks a function up in the opened libraries.
using LibraryFind = std::function<QFunctionPointer(const char *symbol)>;

// Functions of shared libraries that are opened on first use rather than
// linked. A linked library is loaded and relocated, with all the libraries
// it needs, at every launch before main() runs, whether the launch uses it
// or not; these cost only the launches that use them.
//
// Functions is a struct of function pointers with
//   static constexpr LibraryName libraries[]: the libraries, searched in turn;
//   void resolve(const LibraryFind &find): fills every member with find(name).
template <typename Functions> class LibraryFunctions {
public:
    explicit LibraryFunctions(std::vector<LibraryName> libraries)
        : m_libraries(std::move(libraries)) {}

    // The one instance of the process for these functions: libraries once
    // opened stay open.
    static LibraryFunctions &shared() {
        static LibraryFunctions instance(std::vector<LibraryName>(std::begin(Functions::libraries),
                                                                  std::end(Functions::libraries)));
        return instance;
    }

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
        for (const LibraryName &library : m_libraries) {
            auto next =
                std::make_unique<QLibrary>(QString::fromLatin1(library.name), library.major);
            if (!next->load()) {
                m_error = next->errorString();
                return;
            }
            opened.push_back(std::move(next));
        }
        m_functions.resolve([&](const char *symbol) -> QFunctionPointer {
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

    const std::vector<LibraryName> m_libraries;
    std::once_flag m_once;
    Functions m_functions;
    QString m_error;
    std::atomic<bool> m_loaded{false};
};

// A member of a Functions struct: the library function of the same name,
// with that function's own type.
#define QUILLORY_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;

// Fills that member with find(name), in a Functions struct's resolve().
#define QUILLORY_RESOLVE_FUNCTION(name) name = reinterpret_cast<decltype(&::name)>(find(#name));
