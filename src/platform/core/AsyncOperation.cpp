/*
 * Finish stores the error under the mutex before it sets done_, so a reader that sees IsDone()
 * also gets the final error.
 */
#include "platform/core/AsyncOperation.h"

namespace deckstar {

bool AsyncOperation::Failed() const {
    std::lock_guard lock(mutex_);
    return !error_.empty();
}

std::string AsyncOperation::Error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void AsyncOperation::Finish(std::string error) {
    {
        std::lock_guard lock(mutex_);
        error_ = std::move(error);
    }
    progress_.store(1.0f);
    done_.store(true);
}

}  // namespace deckstar
