#include "game/devtools/drive/Browser.h"

#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Global.h"
#include "engine/core/Text.h"
#include "engine/net/HttpExchange.h"
#include "framework/core/http/HttpEncoder.h"
#include "game/app/ClientHost.h"
#include "game/devtools/drive/Driver.h"
#include "game/devtools/drive/ScriptLine.h"

namespace Brim {
namespace {

using namespace Engine;

/// One element of a page, as far as a form needs it.
struct Tag {
    std::string name;  ///< In lower case; "/form" for a closing one.
    std::map<std::string, std::string> attributes;
    std::string text;  ///< A button's label.
};

struct Form {
    std::string action;
    std::vector<Tag> controls;
};

struct Page {
    std::string url;
    std::string html;
    std::map<std::string, std::string> filled;  ///< Typed into the page's fields, by their names.
};

Global<std::optional<Page>> g_page;

std::string Unescape(std::string text) {
    for (const auto& [entity, character] :
         {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}})
        text = Replace(text, entity, character);
    return text;
}

/// The page's words, as a reader sees them: tags, styles and titles left out, blanks run together.
std::string TextOf(const std::string& html) {
    std::string text;
    bool inTag = false;
    size_t skipUntil = 0;
    for (size_t i = 0; i < html.size(); ++i) {
        if (i < skipUntil) continue;
        for (const char* hidden : {"<style", "<title"}) {
            if (html.compare(i, std::strlen(hidden), hidden) != 0) continue;
            const std::string closing = "</" + std::string(hidden + 1) + ">";
            skipUntil = html.find(closing, i);
            skipUntil = skipUntil == std::string::npos ? html.size() : skipUntil + closing.size();
        }
        if (i < skipUntil) continue;
        if (html[i] == '<') inTag = true;
        if (!inTag) text += html[i];
        if (html[i] == '>') inTag = false, text += ' ';
    }
    std::string joined;
    for (const std::string& word : Split(Unescape(text), ' '))
        if (!Trim(word).empty()) joined += (joined.empty() ? "" : " ") + Trim(word);
    return joined;
}

/// The start and end tags of forms and their controls, in page order.
std::vector<Tag> TagsOf(const std::string& html) {
    std::vector<Tag> tags;
    for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        const size_t end = html.find('>', at);
        if (end == std::string::npos) break;
        const std::string inside = html.substr(at + 1, end - at - 1);
        Tag tag;
        size_t i = 0;
        while (i < inside.size() && inside[i] != ' ') tag.name += static_cast<char>(std::tolower(inside[i++]));
        if (tag.name != "form" && tag.name != "/form" && tag.name != "input" && tag.name != "button") continue;
        while (i < inside.size()) {
            while (i < inside.size() && inside[i] == ' ') ++i;
            const size_t equals = inside.find('=', i);
            if (equals == std::string::npos || equals + 1 >= inside.size() || inside[equals + 1] != '"') break;
            const size_t close = inside.find('"', equals + 2);
            if (close == std::string::npos) break;
            tag.attributes[inside.substr(i, equals - i)] = Unescape(inside.substr(equals + 2, close - equals - 2));
            i = close + 1;
        }
        if (tag.name == "button") {
            const size_t closing = html.find("</button>", end);
            tag.text = TextOf(html.substr(end + 1, closing - end - 1));
        }
        tags.push_back(std::move(tag));
    }
    return tags;
}

std::vector<Form> FormsOf(const std::string& html) {
    std::vector<Form> forms;
    bool inForm = false;
    for (Tag& tag : TagsOf(html)) {
        if (tag.name == "form") {
            forms.push_back({tag.attributes["action"], {}});
            inForm = true;
        } else if (tag.name == "/form") {
            inForm = false;
        } else if (inForm) {
            forms.back().controls.push_back(std::move(tag));
        }
    }
    return forms;
}

/// A relative action is resolved against the page's address, without its query.
std::string Resolve(const std::string& base, const std::string& action) {
    if (action.find("://") != std::string::npos) return action;
    const std::string path = base.substr(0, base.find('?'));
    return path.substr(0, path.rfind('/') + 1) + action;
}

Page& CurrentPage() {
    if (!*g_page) throw StepFailure("no page is open in the browser: use browser-open first");
    return **g_page;
}

void Load(HttpCall call) {
    const HttpReply reply = HttpExchange::Fetch(call);
    if (reply.result != HttpReply::eResult::ANSWERED) throw StepFailure("the page did not load: " + reply.error);
    *g_page = Page{call.url, reply.body, {}};
}

void Open(Driver&, const ScriptLine&) {
    const std::string url = ClientHost::LastUrlOpened();
    if (url.empty()) throw StepFailure("the game has opened no page");
    Load({.url = url});
}

void ExpectText(Driver&, const ScriptLine& line) {
    const std::string text = TextOf(CurrentPage().html);
    if (text.find(line.Text()) == std::string::npos) throw StepFailure("the page says: " + text);
}

void Fill(Driver&, const ScriptLine& line) {
    const size_t blank = line.arguments.find(' ');
    if (blank == std::string::npos) throw StepFailure("give a field's name, and the text to type into it");
    CurrentPage().filled[line.arguments.substr(0, blank)] = line.arguments.substr(blank + 1);
}

void Press(Driver&, const ScriptLine& line) {
    Page& page = CurrentPage();
    for (const Form& form : FormsOf(page.html)) {
        const auto button = std::ranges::find(form.controls, line.Text(), &Tag::text);
        if (button == form.controls.end()) continue;
        std::string body;
        const auto add = [&body](const std::string& name, const std::string& value) {
            body +=
                (body.empty() ? "" : "&") + KW::HttpEncoder::UrlEncode(name) + "=" + KW::HttpEncoder::UrlEncode(value);
        };
        for (const Tag& control : form.controls) {
            if (control.name != "input" || !control.attributes.contains("name")) continue;
            const std::string& name = control.attributes.at("name");
            const auto typed = page.filled.find(name);
            add(name, typed != page.filled.end()             ? typed->second
                      : control.attributes.contains("value") ? control.attributes.at("value")
                                                             : "");
        }
        if (button->attributes.contains("name")) add(button->attributes.at("name"), button->attributes.at("value"));
        HttpCall call{.url = Resolve(page.url, form.action), .method = "POST", .body = body};
        call.headers.Set("content-type", "application/x-www-form-urlencoded");
        return Load(std::move(call));
    }
    throw StepFailure("the page has no such button; it says: " + TextOf(page.html));
}

void Close(Driver&, const ScriptLine&) { *g_page = std::nullopt; }

constexpr DriveCommand kCommands[] = {
    {"browser-open", "", "Loads the page that the game last asked the system's browser to open", Open},
    {"browser-expect-text", "TEXT", "Demands that the browser's page says this", ExpectText},
    {"browser-fill", "FIELD TEXT", "Types into the page's field of that name", Fill},
    {"browser-press", "LABEL", "Presses the page's button with this label, and follows where it leads", Press},
    {"browser-close", "", "Closes the browser's window", Close},
};

}  // namespace

std::span<const DriveCommand> BrowserCommands() { return kCommands; }

}  // namespace Brim
