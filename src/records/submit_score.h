// Sending a result to the world high-score page of the web service.
#pragma once
#include <cstdint>
#include <string>

#include "platform/devices.h"
#include "platform/http_client.h"

namespace records {

// Sends a player's result to the world high-score page of the web service at serviceURL
// ("http://host"), through http: asks for its version, then sends the coded result with the
// options' text. An unreachable service is reported in the system's message box; nothing else
// reaches the player, and no error leaves it.
void SubmitScore(platform::TIdHTTP& http, platform::ISystem& system, const std::string& serviceURL,
                 const std::string& playerName, int32_t score);

} // namespace records
