#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/ServiceTransport.h"

namespace deckstar {

// HTTP transport on libcurl: a fixed pool of worker threads, each with its own reused
// connection handle, so the main thread never waits on the network. Calls beyond the pool
// size wait in a queue. Destroying the transport aborts transfers in progress, drops
// queued calls without answering them and joins the workers.
class CurlTransport : public ServiceTransport {
public:
    static constexpr int DefaultWorkerCount = 4;

    CurlTransport(std::string baseUrl, double timeoutSeconds, int workerCount = DefaultWorkerCount);
    ~CurlTransport() override;

    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void Send(ServiceCall call, ReplyHandler onReply) override;

    const std::string& BaseUrl() const { return baseUrl_; }

private:
    struct Job {
        ServiceCall Call;
        ReplyHandler OnReply;
    };

    void WorkerLoop();
    ServiceReply Perform(void* handle, const ServiceCall& call);

    std::string baseUrl_;
    long timeoutMs_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> workers_;
};

}  // namespace deckstar
