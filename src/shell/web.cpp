// The web service's addresses and opening them in the browser.
#include "shell/web.h"

#include "shell/main_form.h"

namespace shell {

const std::string WebServiceHost = PYREWICK_WEB_HOST;

std::string HomePageURL() { return "http://" + WebServiceHost + "/"; }

std::string WorldHighScoreURL() {
    return "http://" + WebServiceHost + "/cgi/version.pl?prg=Pyrewick&type=0&show";
}

void OpenURL(const std::string& url) { MForm->Backend().System->OpenURL(url); }

} // namespace shell
