// The web service's addresses and opening them in the browser.
#pragma once
#include <string>

namespace shell {

// Host (and port) of the web service; set at build time.
extern const std::string WebServiceHost;

std::string HomePageURL();
std::string WorldHighScoreURL();

// Opens a web address in the system's browser; the game goes on at once.
void OpenURL(const std::string& url);

} // namespace shell
