// ServiceLockstep: replies held until Deliver, in sending order, with a capped wait.
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/net/ServiceLockstep.h"

namespace deckstar::test {
namespace {

// Keeps every call; the test answers them, from any thread, when it likes.
class HeldTransport : public ServiceTransport {
public:
    // The record is held by shared_ptr because Wrap takes ownership of the transport: the test
    // keeps its own reference and can still answer a call after that transport is gone.
    struct Calls {
        std::mutex Mutex;
        std::vector<std::pair<std::string, ReplyHandler>> Sent;
        void Answer(size_t index) {
            // The handler is copied out under the lock but run after it is released. std::mutex is
            // not recursive, so a handler that sent another call from inside the lock would
            // deadlock. Entries stay in Sent after an answer, which keeps later indices stable.
            ReplyHandler handler;
            std::string path;
            {
                std::lock_guard<std::mutex> lock(Mutex);
                path = Sent[index].first;
                handler = Sent[index].second;
            }
            ServiceReply reply;
            reply.Reached = true;
            reply.HttpCode = 200;
            // The body echoes the path, so a test can tell from Bodies alone which call was
            // answered and in what order.
            reply.Body = path;
            handler(reply);
        }
    };
    explicit HeldTransport(std::shared_ptr<Calls> calls) : calls_(std::move(calls)) {}
    void Send(ServiceCall call, ReplyHandler onReply) override {
        std::lock_guard<std::mutex> lock(calls_->Mutex);
        calls_->Sent.emplace_back(call.Path, std::move(onReply));
    }

private:
    std::shared_ptr<Calls> calls_;
};

// Handlers capture this, so a Received must outlive every call it was handed to and must not be
// moved. The vectors have no lock: the tests count on handlers running on the test's own thread.
struct Received {
    std::vector<std::string> Bodies;
    std::vector<std::thread::id> Threads;
    ServiceTransport::ReplyHandler Handler() {
        return [this](ServiceReply reply) {
            Bodies.push_back(reply.Body);
            Threads.push_back(std::this_thread::get_id());
        };
    }
};

ServiceCall CallTo(const std::string& path) {
    ServiceCall call;
    call.Path = path;
    return call;
}

TEST(ServiceLockstepTest, RepliesWaitForDeliverAndComeInSendingOrderOnItsThread) {
    ServiceLockstep lockstep;
    auto calls = std::make_shared<HeldTransport::Calls>();
    std::unique_ptr<ServiceTransport> transport = lockstep.Wrap(std::make_unique<HeldTransport>(calls));
    Received received;
    for (const char* path : {"/a", "/b", "/c"}) transport->Send(CallTo(path), received.Handler());
    EXPECT_EQ(lockstep.Outstanding(), 3);

    // Answered in reverse order, late, from another thread: nothing reaches the game before Deliver.
    std::thread service([&] {
        // The unsigned index is tested before it is decremented, so the loop answers 2, 1, 0 and
        // stops without wrapping around.
        for (size_t i = 3; i-- > 0;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            calls->Answer(i);
        }
    });
    EXPECT_TRUE(lockstep.Deliver(10.0));  // waits for all three
    // The thread captures locals by reference and must be joined before they go, since destroying
    // a joinable std::thread ends the program.
    service.join();
    EXPECT_EQ(received.Bodies, (std::vector<std::string>{"/a", "/b", "/c"}));
    for (std::thread::id id : received.Threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(lockstep.Outstanding(), 0);

    // An answer that came in stays held until the next Deliver.
    transport->Send(CallTo("/d"), received.Handler());
    // The first three calls still occupy indices 0 to 2, so "/d" is number 3.
    calls->Answer(3);
    EXPECT_EQ(received.Bodies.size(), 3u);
    EXPECT_TRUE(lockstep.Deliver(0.0));
    EXPECT_EQ(received.Bodies.back(), "/d");
}

TEST(ServiceLockstepTest, CappedWaitHandsOverWhatCameAndTheRestLater) {
    ServiceLockstep lockstep;
    auto calls = std::make_shared<HeldTransport::Calls>();
    std::unique_ptr<ServiceTransport> transport = lockstep.Wrap(std::make_unique<HeldTransport>(calls));
    Received received;
    transport->Send(CallTo("/slow"), received.Handler());
    transport->Send(CallTo("/fast"), received.Handler());
    calls->Answer(1);
    // "/slow" is unanswered, so the wait runs out and the result is false, yet "/fast" is still
    // handed over.
    EXPECT_FALSE(lockstep.Deliver(0.05));
    EXPECT_EQ(received.Bodies, (std::vector<std::string>{"/fast"}));
    EXPECT_EQ(lockstep.Outstanding(), 1);
    calls->Answer(0);
    EXPECT_TRUE(lockstep.Deliver(0.0));
    // Sending order holds only within one Deliver: "/slow" was sent first but arrives second
    // because it missed the earlier one.
    EXPECT_EQ(received.Bodies, (std::vector<std::string>{"/fast", "/slow"}));
}

TEST(ServiceLockstepTest, GoneTransportDropsItsRepliesAndAGoneLockstepHoldsNothing) {
    auto calls = std::make_shared<HeldTransport::Calls>();
    Received received;
    // Declared outside the block so that it survives the lockstep that wrapped it.
    std::unique_ptr<ServiceTransport> outliving;
    {
        ServiceLockstep lockstep;
        std::unique_ptr<ServiceTransport> transport = lockstep.Wrap(std::make_unique<HeldTransport>(calls));
        transport->Send(CallTo("/dropped"), received.Handler());
        calls->Answer(0);
        transport.reset();  // the client went away: its held reply with it
        EXPECT_EQ(lockstep.Outstanding(), 0);
        EXPECT_TRUE(lockstep.Deliver(0.0));
        EXPECT_TRUE(received.Bodies.empty());
        outliving = lockstep.Wrap(std::make_unique<HeldTransport>(calls));
    }
    outliving->Send(CallTo("/direct"), received.Handler());
    // Both transports write to the same record, where "/dropped" took index 0, so "/direct" is
    // index 1.
    calls->Answer(1);  // straight through, nothing left to hold it
    EXPECT_EQ(received.Bodies, (std::vector<std::string>{"/direct"}));
}

}  // namespace
}  // namespace deckstar::test
