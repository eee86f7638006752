/*
 * Posts JSON calls over HTTP from a pool of worker threads. Send queues a job under the mutex and
 * wakes a worker, which takes it, performs it without the lock and calls the reply handler on its
 * own thread. The stopping flag ends everything: idle workers wake, transfers abort through the
 * progress callback, and replies not yet handed over are dropped.
 */
#include "platform/net/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace deckstar {

namespace {

// libcurl may deliver a body in several pieces, without a terminating zero. Returning any other
// count than the one received would make it fail the transfer.
size_t AppendBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// Returning non-zero aborts the transfer: lets the destructor stop a slow call at once.
int AbortWhenStopping(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// The timeout is at least 1 ms because libcurl reads 0 as no limit. Trailing slashes go because
// call paths bring their own leading one.
CurlTransport::CurlTransport(std::string baseUrl, double timeoutSeconds, int workerCount)
    : baseUrl_(std::move(baseUrl)), timeoutMs_(std::max(1L, static_cast<long>(timeoutSeconds * 1000.0))) {
    while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
    // Global set-up must finish before a worker creates its handle.
    InitCurlOnce();
    workerCount = std::max(1, workerCount);
    workers_.reserve(static_cast<size_t>(workerCount));
    for (int i = 0; i < workerCount; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

CurlTransport::~CurlTransport() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that a worker cannot check the condition, miss the change and then
        // sleep through the notification.
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // Waits for a handler that is already running, so a handler must not destroy the transport
    // from its worker thread.
    for (auto& worker : workers_) worker.join();
}

void CurlTransport::Send(ServiceCall call, ReplyHandler onReply) {
    {
        std::lock_guard lock(mutex_);
        // The handler is not called for a call refused here.
        if (stopping_) return;
        jobs_.push_back(Job{std::move(call), std::move(onReply)});
    }
    wake_.notify_one();
}

void CurlTransport::WorkerLoop() {
    // An easy handle must not be used by two threads at once, so each worker owns one.
    CURL* handle = curl_easy_init();
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) break;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        ServiceReply reply = Perform(handle, job.Call);
        // Checked again because an aborted transfer also returns a reply, which must not reach the
        // handler during shutdown.
        if (stopping_) break;
        if (job.OnReply) job.OnReply(std::move(reply));
    }
    if (handle) curl_easy_cleanup(handle);
}

ServiceReply CurlTransport::Perform(void* rawHandle, const ServiceCall& call) {
    ServiceReply reply;
    CURL* handle = static_cast<CURL*>(rawHandle);
    if (!handle) {
        reply.TransportMessage = "the HTTP client could not be started";
        return reply;
    }
    if (baseUrl_.empty()) {
        reply.TransportMessage = "no service address is configured (--backend URL or the settings file)";
        return reply;
    }
    // Clears the previous call's options but keeps open connections for reuse.
    curl_easy_reset(handle);
    const std::string url = baseUrl_ + call.Path;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    // An empty value stops libcurl from sending "Expect: 100-continue" and waiting for consent
    // before larger bodies.
    headers = curl_slist_append(headers, "Expect:");
    for (const auto& [name, value] : call.Headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());

    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    // libcurl does not copy these bytes; call must outlive the transfer.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, call.Body.data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(call.Body.size()));
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, timeoutMs_);
    // Connecting gets at most 5 seconds of the total: a 30 second timeout gives 5000 ms here, a 2
    // second one 2000.
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeoutMs_, 5000L));
    // Keeps libcurl from using signals for timeouts, which is unsuitable with several threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply.Body);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    // The abort callback is called only while progress reporting is on.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, AbortWhenStopping);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &stopping_);
    // Only the service's own address is ever contacted: no redirects elsewhere.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");

    CURLcode result = curl_easy_perform(handle);
    curl_slist_free_all(headers);
    // Any HTTP status counts as reached, 404 and 500 included; judging the code is left to the
    // receiver.
    if (result == CURLE_OK) {
        long code = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code);
        reply.Reached = true;
        reply.HttpCode = static_cast<int>(code);
    } else {
        reply.TimedOut = result == CURLE_OPERATION_TIMEDOUT;
        reply.TransportMessage = errorText[0] ? errorText : curl_easy_strerror(result);
        // A failed transfer may have delivered part of a body.
        reply.Body.clear();
    }
    return reply;
}

}  // namespace deckstar
