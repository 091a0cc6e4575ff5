// The web service's addresses and opening them in the browser.
#include "services/web.h"

#include "services/main_form.h"

namespace shell {

namespace {

struct TWebState {
    std::string Host = PYREWICK_WEB_HOST;
};

TWebState State;

} // namespace

std::string& WebServiceHost = State.Host;

void ResetWebGlobals() { State = TWebState{}; }

std::string WebServiceURL(const std::string& pathAndQuery) {
    return "http://" + WebServiceHost + pathAndQuery;
}

std::string HomePageURL() { return WebServiceURL("/"); }

std::string WorldHighScoreURL() {
    return WebServiceURL("/cgi/version.pl?prg=Pyrewick&type=0&show");
}

void OpenURL(const std::string& url) { MForm->Backend().System->OpenURL(url); }

} // namespace shell
