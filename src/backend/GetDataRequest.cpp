#include "backend/GetDataRequest.h"

#include "backend/PlayFabManager.h"

namespace deckstar {

void GetDataRequest::ExecuteImpl() {
    PlayFabRequest::ExecuteImpl();
    // Acts for the player logged in when it runs: a request queued before the login (or
    // before a change of account) would otherwise act for no entity or the old one.
    if (!Hub().Entity.Id.empty()) Entity = Hub().Entity;
    GetObjectsRequest request;
    request.Entity = Entity;
    Client().GetObjects(
        request, [self = Self<GetDataRequest>()](const GetObjectsResult& result) { self->OnDataReceived(result); },
        ErrorHandler());
}

void GetDataRequest::OnDataReceived(const GetObjectsResult& result) {
    Hub().OnObjectsReceived(result);
    OnRequestSucceeded.Invoke();
}

}  // namespace deckstar
