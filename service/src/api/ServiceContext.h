#pragma once

#include "core/ServiceOptions.h"
#include "core/TitleConfig.h"
#include "store/Database.h"

namespace deckstar::service {

// What every operation needs: the title's configuration, the database and the limits.
struct ServiceContext {
  const TitleConfig& Config;
  Database& Store;
  const ServiceOptions& Options;
};

}  // namespace deckstar::service
