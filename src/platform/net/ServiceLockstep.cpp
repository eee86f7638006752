/*
 * Parks each reply in a table shared by the lockstep and its transports until Deliver runs the
 * handlers. Send enters the call under a rising number, the inner transport's answer fills in that
 * entry, and Deliver takes the answered entries out in number order. One mutex guards the table,
 * and no handler or inner Send runs while it is held.
 */
#include "platform/net/ServiceLockstep.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace deckstar {

struct ServiceLockstep::Shared {
    struct Entry {
        // Compared as an identity only, to find a transport's entries when it is destroyed.
        const void* Owner = nullptr;
        ServiceTransport::ReplyHandler Handler;
        std::optional<ServiceReply> Reply;
    };
    std::mutex Mutex;
    std::condition_variable Answered;
    uint64_t NextCall = 0;
    std::map<uint64_t, Entry> Calls;  // by sending order
    bool Open = true;                 // false once the lockstep is gone
};

namespace {

class LockstepTransport : public ServiceTransport {
public:
    LockstepTransport(std::shared_ptr<ServiceLockstep::Shared> shared, std::unique_ptr<ServiceTransport> inner)
        : shared_(std::move(shared)), inner_(std::move(inner)) {}

    ~LockstepTransport() override {
        // Stop the inner transport's threads first: no reply comes in after this.
        inner_.reset();
        std::lock_guard<std::mutex> lock(shared_->Mutex);
        for (auto it = shared_->Calls.begin(); it != shared_->Calls.end();)
            it = it->second.Owner == this ? shared_->Calls.erase(it) : std::next(it);
        // Dropping unanswered calls can complete the set that Deliver is waiting for, so it has to
        // check again.
        shared_->Answered.notify_all();
    }

    void Send(ServiceCall call, ReplyHandler onReply) override {
        uint64_t id = 0;
        bool held = false;
        {
            // The entry is made before the inner Send, so even an answer given during that Send
            // finds it. The lock ends with this block because the reply callback takes the same
            // mutex.
            std::lock_guard<std::mutex> lock(shared_->Mutex);
            if (shared_->Open) {
                held = true;
                id = shared_->NextCall++;
                shared_->Calls[id].Owner = this;
                shared_->Calls[id].Handler = std::move(onReply);
            }
        }
        // With the lockstep gone, onReply was not moved from and goes straight to the inner
        // transport.
        if (!held) {
            inner_->Send(std::move(call), std::move(onReply));
            return;
        }
        // A weak pointer, so a late answer does not keep the table alive.
        std::weak_ptr<ServiceLockstep::Shared> weak = shared_;
        inner_->Send(std::move(call), [weak, id](ServiceReply reply) {
            auto shared = weak.lock();
            if (!shared) return;
            std::lock_guard<std::mutex> lock(shared->Mutex);
            auto found = shared->Calls.find(id);
            // The entry is gone when the lockstep or the sending transport was destroyed first;
            // the reply is then dropped.
            if (found == shared->Calls.end()) return;
            found->second.Reply = std::move(reply);
            shared->Answered.notify_all();
        });
    }

private:
    std::shared_ptr<ServiceLockstep::Shared> shared_;
    std::unique_ptr<ServiceTransport> inner_;
};

// The caller must hold the mutex. An empty table counts as answered, so Deliver does not wait when
// nothing was sent.
bool AllAnswered(const ServiceLockstep::Shared& shared) {
    for (const auto& [id, entry] : shared.Calls)
        if (!entry.Reply) return false;
    return true;
}

}  // namespace

ServiceLockstep::ServiceLockstep() : shared_(std::make_shared<Shared>()) {}

ServiceLockstep::~ServiceLockstep() {
    std::lock_guard<std::mutex> lock(shared_->Mutex);
    shared_->Open = false;
    shared_->Calls.clear();
}

std::unique_ptr<ServiceTransport> ServiceLockstep::Wrap(std::unique_ptr<ServiceTransport> inner) {
    return std::make_unique<LockstepTransport>(shared_, std::move(inner));
}

bool ServiceLockstep::Deliver(double limitSeconds) {
    std::vector<std::pair<ServiceTransport::ReplyHandler, ServiceReply>> ready;
    bool complete = false;
    {
        std::unique_lock<std::mutex> lock(shared_->Mutex);
        complete = shared_->Answered.wait_for(lock, std::chrono::duration<double>(limitSeconds),
                                              [this] { return AllAnswered(*shared_); });
        for (auto it = shared_->Calls.begin(); it != shared_->Calls.end();) {
            // An unanswered call does not hold back later ones: with calls 0, 1 and 2 and no reply
            // to 1, this round hands over 0 and 2.
            if (!it->second.Reply) {
                ++it;
                continue;
            }
            ready.emplace_back(std::move(it->second.Handler), std::move(*it->second.Reply));
            it = shared_->Calls.erase(it);
        }
    }
    // Outside the lock: a handler may send the next call.
    for (auto& [handler, reply] : ready) handler(std::move(reply));
    // Settled before the handlers ran, so calls they sent do not count against it.
    return complete;
}

int ServiceLockstep::Outstanding() const {
    std::lock_guard<std::mutex> lock(shared_->Mutex);
    return static_cast<int>(shared_->Calls.size());
}

}  // namespace deckstar
