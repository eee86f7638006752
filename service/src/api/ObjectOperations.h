#pragma once

#include <nlohmann/json.hpp>

#include "api/ApiExchange.h"
#include "api/RequestBody.h"
#include "api/ServiceContext.h"

namespace deckstar::service {

// The /Object operations on the caller's own entity: read all objects, and set or delete several
// at once. "InventoryData" is merged with the service's economy state (see InventoryRecord).
class ObjectOperations {
 public:
  static constexpr size_t MaxObjectsPerEntity = 3;
  static constexpr size_t MaxObjectNameLength = 64;

  explicit ObjectOperations(const ServiceContext& context) : context(context) {}

  nlohmann::json GetObjects(const Caller& caller, const RequestBody& request) const;
  nlohmann::json SetObjects(const Caller& caller, const RequestBody& request) const;

  // Refuses an Entity that is not the caller's own title player entity.
  static void RequireOwnEntity(const Caller& caller, const RequestBody& entity, const std::string& field);
  static bool IsValidObjectName(const std::string& name);

 private:
  const ServiceContext& context;
};

}  // namespace deckstar::service
