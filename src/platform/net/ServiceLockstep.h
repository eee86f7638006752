#pragma once

#include <memory>

#include "platform/net/ServiceTransport.h"

namespace deckstar {

// Holds the replies of the transports it wraps until the owner hands them over with Deliver,
// which first waits for every call sent so far. The headless simulator delivers at the start of
// every frame: an answer then reaches the game on the frame after the one its call went out in,
// in sending order, however long the service took, so a seeded run repeats with a real service.
// Replies are handed over on the thread that calls Deliver (the main thread in the simulator).
class ServiceLockstep {
public:
    ServiceLockstep();
    ~ServiceLockstep();
    ServiceLockstep(const ServiceLockstep&) = delete;
    ServiceLockstep& operator=(const ServiceLockstep&) = delete;

    // A transport sending through inner whose replies wait for Deliver. It may outlive this
    // object (its replies are then dropped); destroying it drops its replies not yet handed over.
    std::unique_ptr<ServiceTransport> Wrap(std::unique_ptr<ServiceTransport> inner);

    // Waits until every call sent through the wrapped transports has its reply or limitSeconds
    // have passed, then hands over the replies that are there, in sending order. False when
    // calls were still unanswered at the limit (their replies come with a later Deliver).
    bool Deliver(double limitSeconds);
    // Calls sent whose replies have not been handed over yet.
    int Outstanding() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace deckstar
