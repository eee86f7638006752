#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/sim/ReportSource.h"

namespace deckstar {

// Counts the contacts its object hears and adds them to a headless run's report as
// "contact_reports" (summed over every counter; a contact between two counted objects is
// heard by both).
class ContactCounter : public Component, public ReportSource {
    DECKSTAR_COMPONENT(ContactCounter, Component)

    int64_t Count() const { return count_; }

    void OnCollisionEnter(const Collision&) override { ++count_; }
    void WriteReport(nlohmann::json& report) const override;

private:
    int64_t count_ = 0;
};

}  // namespace deckstar
