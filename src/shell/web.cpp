// The web service's addresses and opening them in the browser.
#include "shell/web.h"

#include "shell/main_form.h"

namespace shell {

// Builds the web service's addresses from one host string and opens them through the system
// backend. WebServiceURL joins the parts as they are, so pathAndQuery has to bring its own leading
// slash.
std::string TWebState::BuiltWebServiceHost() { return PYREWICK_WEB_HOST; }

TWebState WebState;
std::string& WebServiceHost = WebState.Host;

// Assigns into WebState, so the WebServiceHost reference stays bound.
void ResetWebGlobals() { WebState = TWebState{}; }

std::string WebServiceURL(const std::string& pathAndQuery) {
    return "http://" + WebServiceHost + pathAndQuery;
}

std::string HomePageURL() { return WebServiceURL("/"); }

std::string WorldHighScoreURL() {
    return WebServiceURL("/cgi/version.pl?prg=Pyrewick&type=0&show");
}

void OpenURL(const std::string& url) { MForm->Backend().System->OpenURL(url); }

} // namespace shell
