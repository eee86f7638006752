#pragma once

#include <nlohmann/json.hpp>

namespace deckstar {

// Implemented by components that add their figures to a headless run's report
// (the level adds its outcome and counts, for instance). The simulator asks every
// live component that implements it, in scene order, after the last frame.
class ReportSource {
public:
    virtual ~ReportSource() = default;
    virtual void WriteReport(nlohmann::json& report) const = 0;
};

}  // namespace deckstar
