#pragma once

#include <map>
#include <string>
#include <vector>

namespace deckstar {

// A failed service call: the service's error envelope, or an error made by the client itself
// when the service could not be reached or did not answer in time (HttpCode 0 then).
struct PlayFabError {
    static constexpr int ServiceUnavailableCode = 1123;

    std::string Operation;  // e.g. "LoginWithPlayFab"
    std::string Error;      // the error name, e.g. "InvalidUsernameOrPassword"
    int ErrorCode = 0;
    std::string ErrorMessage;
    std::map<std::string, std::vector<std::string>> ErrorDetails;
    int HttpCode = 0;
    // The full report written to the error log: operation, name, code, message and details.
    // Built by the client with every secret of the call blanked out.
    std::string Report;

    // Builds Report from the fields above, replacing each of the secrets by "***".
    void BuildReport(const std::vector<std::string>& secrets);

    static PlayFabError Unreachable(std::string operation, std::string message);
};

}  // namespace deckstar
