// Sending a result to the world high-score page: the version request, then the result.
#include "records/submit_score.h"

#include <string>

#include "records/game_options.h"
#include "records/result_code.h"

namespace records {

namespace {

const char* const VersionRequest = "/cgi/version.pl?version&prg=Pyrewick";
const char* const SubmissionRequest = "/cgi/version.pl?hs&prg=Pyrewick&inf=";

// The longest version-answer field put into a result. The service's own tokens are a few dozen
// characters; a longer field would only make a request no service takes, so such a result is
// not sent, as if its request had failed.
constexpr size_t MaxFieldLength = 1024;

// The body of the answer; after a failure, what had arrived of it.
std::string Fetch(platform::TIdHTTP& http, const std::string& url) {
    try {
        return http.Get(url);
    } catch (const platform::EIdHTTPError& e) {
        return e.Partial;
    } catch (...) {
        return "";
    }
}

} // namespace

void SubmitScore(platform::TIdHTTP& http, platform::ISystem& system, const std::string& serviceURL,
                 const std::string& playerName, int32_t score) {
    try {
        const std::string answer = Fetch(http, serviceURL + VersionRequest);
        if (answer.size() < 2 || answer[0] != 'O' || answer[1] != 'K') {
            system.InformationBox("Information", "Can't connect to server!");
            return;
        }
        const std::string field = VersionAnswerField(answer);
        if (field.size() > MaxFieldLength) return;
        const std::string message = ResultMessage(playerName, score, field, GameOptions.AddText);
        // The service's answer to the result itself is of no use to the player.
        Fetch(http, serviceURL + SubmissionRequest + BitsToCode(TextToBits(message)));
    } catch (...) {
        // The caller ends the game the same way whatever happened here; the player has seen
        // all there is to see (the box above).
    }
}

} // namespace records
