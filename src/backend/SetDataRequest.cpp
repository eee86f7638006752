#include "backend/SetDataRequest.h"

#include "backend/InventoryData.h"
#include "backend/PlayFabManager.h"

namespace deckstar {

void SetDataRequest::ExecuteImpl() {
    PlayFabRequest::ExecuteImpl();
    // Acts for the player logged in when it runs: a request queued before the login (or
    // before a change of account) would otherwise act for no entity or the old one.
    if (!Hub().Entity.Id.empty()) Entity = Hub().Entity;
    SetObjectsRequest request;
    request.Entity = Entity;
    request.Objects.push_back(SetObject{InventoryData::SaveId, Hub().GatherData().ToJson(), false});
    // 0 asks the service to write whatever version it holds: the game's state wins.
    request.ExpectedProfileVersion = 0;
    Client().SetObjects(
        request, [self = Self<SetDataRequest>()](const SetObjectsResult& result) { self->OnDataSaved(result); },
        ErrorHandler());
}

void SetDataRequest::OnDataSaved(const SetObjectsResult& result) {
    Hub().ObjectsProfileVersion = result.ProfileVersion;
    OnRequestSucceeded.Invoke();
}

void SetDataRequest::InvokeErrorCallbacks() {
    PlayFabRequest::InvokeErrorCallbacks();
    if (Error) Hub().OnRequestError(*Error);
}

}  // namespace deckstar
