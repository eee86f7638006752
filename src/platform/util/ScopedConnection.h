#pragma once

#include <utility>

#include "platform/util/Connection.h"

namespace deckstar {

// Owns a connection and disconnects it when destroyed, so a listener that dies first can
// never be called. Move-only.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection connection) : connection_(std::move(connection)) {}
    ~ScopedConnection() { connection_.Disconnect(); }

    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ScopedConnection(ScopedConnection&& other) noexcept : connection_(other.Release()) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }

    // Disconnects the held connection (if any) and takes the new one.
    void Reset(Connection connection = {}) {
        connection_.Disconnect();
        connection_ = std::move(connection);
    }
    // Gives the connection up without disconnecting it.
    Connection Release() { return std::exchange(connection_, Connection{}); }

    bool Connected() const { return connection_.Connected(); }
    const Connection& Get() const { return connection_; }

private:
    Connection connection_;
};

}  // namespace deckstar
