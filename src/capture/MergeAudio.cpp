#include "capture/MergeAudio.h"

#include "platform/async/Async.h"

namespace {
const QLatin1String joinDomain("AudioJoin");
}

QCoro::Task<> mergeAudio(QList<JoinPart> parts, QString output) {
    // The task is made before it is awaited: GCC 12 destroys by-value
    // arguments of a coroutine called inside a co_await expression too early.
    auto work = Async::run(CancelToken(), [parts, output] {
        QString error;
        if (!AudioJoiner::join(parts, output, &error))
            throw Failure(joinDomain, 1, error);
    });
    co_await std::move(work);
}
