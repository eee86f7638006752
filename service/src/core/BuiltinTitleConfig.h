#pragma once

namespace deckstar::service {

// The default title configuration compiled into the service; service/config/title.json holds the
// same text (a test keeps the two equal).
const char* BuiltinTitleConfigText();

}  // namespace deckstar::service
