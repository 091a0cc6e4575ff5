// The web service's addresses and opening them in the browser.
#pragma once
#include <string>

namespace shell {

// Where the web service is: the build's host setting ("host" or "host:port"); tests point it
// at a service of their own.
extern std::string& WebServiceHost;

void ResetWebGlobals();

// A page or request of the web service: "http://" + host + pathAndQuery.
std::string WebServiceURL(const std::string& pathAndQuery);
std::string HomePageURL();
std::string WorldHighScoreURL();

// Opens a web address in the system's browser; the game goes on at once.
void OpenURL(const std::string& url);

} // namespace shell
