/*
 * Turns a failed call into one readable text with the call's secrets starred out, and makes the
 * error for a call that got no answer. Report stays empty until BuildReport has run over the
 * filled fields.
 */
#include "platform/net/PlayFabError.h"

namespace deckstar {

namespace {

void Blank(std::string& text, const std::string& secret) {
    // Very short secrets would blank ordinary letters of the report and hide nothing useful.
    if (secret.size() < 3) return;
    // The search resumes after the three stars just written, so even a secret of "***" cannot loop
    // forever.
    for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
        text.replace(at, secret.size(), "***");
}

}  // namespace

void PlayFabError::BuildReport(const std::vector<std::string>& secrets) {
    std::string report = (Operation.empty() ? std::string("Service call") : Operation) + " failed: " + Error + " (" +
                         std::to_string(ErrorCode) + ", HTTP " + std::to_string(HttpCode) + "): " + ErrorMessage;
    for (const auto& [field, texts] : ErrorDetails) {
        report += "\n" + field + ":";
        for (const auto& text : texts) report += " " + text;
    }
    // Blanking runs on the finished text, so a secret echoed in a message or detail is caught too.
    for (const auto& secret : secrets) Blank(report, secret);
    Report = std::move(report);
}

PlayFabError PlayFabError::Unreachable(std::string operation, std::string message) {
    PlayFabError error;
    error.Operation = std::move(operation);
    error.Error = "ServiceUnavailable";
    error.ErrorCode = ServiceUnavailableCode;
    error.ErrorMessage = std::move(message);
    return error;
}

}  // namespace deckstar
