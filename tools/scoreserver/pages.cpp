/*
 * Builds the service's two HTML pages as complete strings. Each page starts from the shared head
 * with its title filled in, then appends its body and the closing tags. The text fields of stored
 * results pass through HtmlText on their way into the table, since they hold whatever a player
 * submitted. No state is kept between calls, so several server threads may build pages at once.
 */
#include "scoreserver/pages.h"

namespace scoreserver {

namespace {

// The world page's path and query, written as an attribute value.
const char* const WorldPageLink = "/cgi/version.pl?prg=Pyrewick&amp;type=0&amp;show";

// Head replaces the %s by a string search, not by printf, so other percent signs in the styles
// would need no doubling.
const char* const PageHead =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<title>%s</title>\n<style>\n"
    "body{font-family:sans-serif;background:#1b1a2e;color:#f4e9d8;margin:2em}\n"
    "a{color:#ffb347}table{border-collapse:collapse}\n"
    "td,th{padding:.3em .8em;border-bottom:1px solid #444;text-align:left}\n"
    "td.score{text-align:right}\n</style>\n</head>\n<body>\n";

// The title goes in unescaped: callers must pass text that is already valid HTML.
std::string Head(const std::string& title) {
    std::string head = PageHead;
    head.replace(head.find("%s"), 2, title);
    return head;
}

} // namespace

std::string HtmlText(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    // Unsigned matters: as a signed char, bytes from 0x80 up would be negative and be taken for
    // control characters below.
    for (unsigned char c : bytes) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default:
            // Tabs and line breaks count as control characters here too.
            if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
                out += "\xEF\xBF\xBD";
            } else if (c < 0x80) {
                out += static_cast<char>(c);
            } else {
                // Only 0xA0 to 0xFF get here, and each becomes two bytes: 0xE9 gives 0xC0 | 3 =
                // 0xC3, then 0x80 | 0x29 = 0xA9.
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
    }
    return out;
}

std::string WorldPage(const std::vector<TStoredResult>& best) {
    std::string page = Head("Pyre Wick - World high scores");
    page += "<h1>Pyre Wick - World high scores</h1>\n";
    if (best.empty()) {
        page += "<p>No results yet.</p>\n";
    } else {
        page += "<table>\n<tr><th>#</th><th>Name</th><th>Score</th>"
                "<th>Says</th><th>When (UTC)</th></tr>\n";
        int rank = 0;
        // The rank is just the position in the list, so equal scores still get different numbers.
        for (const TStoredResult& r : best) {
            page += "<tr><td>" + std::to_string(++rank) + "</td><td class=\"name\">" +
                    HtmlText(r.Name) + "</td><td class=\"score\">" + std::to_string(r.Score) +
                    "</td><td class=\"add\">" + HtmlText(r.AddText) + "</td><td>" +
                    HtmlText(r.Submitted) + "</td></tr>\n";
        }
        page += "</table>\n";
    }
    page += "<p><a href=\"/\">About the game</a></p>\n</body>\n</html>\n";
    return page;
}

std::string HomePage() {
    std::string page = Head("Pyre Wick");
    page += "<h1>Pyre Wick</h1>\n"
            "<p>A single-screen arcade platform game: walk and jump across the platforms, collect "
            "the bombs before their fuses burn down, dodge or shoot the monsters, and keep your "
            "energy up from level to level.</p>\n"
            "<p>Results sent from the game appear on the <a href=\"";
    // Already escaped for an attribute; HtmlText would turn its &amp; into &amp;amp;.
    page += WorldPageLink;
    page += "\">world high-score page</a>.</p>\n</body>\n</html>\n";
    return page;
}

} // namespace scoreserver
