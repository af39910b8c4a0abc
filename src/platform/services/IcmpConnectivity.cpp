// Worker-thread pings, answered through the main-thread queue.
#include "platform/services/IcmpConnectivity.h"

#include <cstdio>

#include "platform/core/Log.h"
#include "platform/services/IcmpEcho.h"
#include "platform/services/MainThreadQueue.h"

namespace iv {

// The body reads address, as host has been moved from. An empty host is a valid choice and logs
// nothing; only text that fails to parse is warned about.
IcmpConnectivity::IcmpConnectivity(MainThreadQueue& queue, std::string host) : queue(queue), address(std::move(host)) {
    configured = !address.empty() && IcmpEcho::ParseAddress(address, networkAddress);
    auto never = std::make_shared<PingRequest>();
    never->neverAnswered = true;
    unanswerable = never;
    if (!address.empty() && !configured)
        logging::Writef(LogLevel::Warn, "ping host \"%s\" is not an IPv4 address; the check never completes",
                        address.c_str());
}

IcmpConnectivity::~IcmpConnectivity() {
    // Must come before the joins: Send watches this flag and gives up early, so shutdown need not
    // wait out the timeout.
    stopping = true;
    for (auto& w : workers)
        if (w.thread.joinable()) w.thread.join();
}

void IcmpConnectivity::ReapFinished() {
    std::erase_if(workers, [](Worker& w) {
        if (!w.finished->load()) return false;
        // A thread must be joined before its Worker is erased, as destroying a joinable
        // std::thread ends the program. The finished flag is set last, so this join hardly waits.
        w.thread.join();
        return true;
    });
}

std::shared_ptr<const PingRequest> IcmpConnectivity::StartPing() {
    if (!configured) return unanswerable;
    auto request = std::make_shared<PingRequest>();
    ReapFinished();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    uint16_t sequence = nextSequence++;
    // The worker uses the queue and the stop flag by pointer, which holds because the destructor
    // joins it first. The queue must therefore outlive this object.
    MainThreadQueue* q = &queue;
    unsigned int to = networkAddress;
    std::atomic<bool>* stop = &stopping;
    std::thread t([q, to, sequence, stop, finished, request] {
        std::string error;
        auto ms = IcmpEcho::Send(to, kTimeoutMs, sequence, *stop, error);
        // A failed ping still completes, with a time of -1.
        double result = ms ? *ms : -1;
        // The request is only ever written on the main thread, where game code reads it.
        q->PostFromAnyThread([request, result] {
            request->isDone = true;
            request->timeMs = result;
        });
        *finished = true;
    });
    workers.push_back({std::move(t), std::move(finished)});
    return request;
}

}  // namespace iv
