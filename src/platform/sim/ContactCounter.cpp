/*
 * Adds the counter's contacts to the report's running total, which starts at zero when absent.
 */
#include "platform/sim/ContactCounter.h"

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(ContactCounter)

void ContactCounter::WriteReport(nlohmann::json& report) const {
    report["contact_reports"] = report.value("contact_reports", int64_t{0}) + count_;
}

}  // namespace deckstar
