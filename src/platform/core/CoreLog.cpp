/*
 * Writes level-tagged lines to standard error; std::cerr flushes after each output by default, so
 * '\n' is enough.
 */
#include "platform/core/CoreLog.h"

#include <iostream>

namespace deckstar {

void CoreLog::Info(const std::string& text) { std::cerr << "[info] " << text << '\n'; }
void CoreLog::Warning(const std::string& text) { std::cerr << "[warning] " << text << '\n'; }
void CoreLog::Error(const std::string& text) { std::cerr << "[error] " << text << '\n'; }

}  // namespace deckstar
