#pragma once

#include <tsl/ordered_map.h>

#include <string>
#include <string_view>

#include "engine/core/Json.h"

namespace KW::HttpUtils {

using Parameters = tsl::ordered_map<std::string, std::string>;

/// Whether the same request may well succeed later.
bool IsRequestRetryable(int status);
bool HasNetworkConnection();

/// Opens the link in the app that it belongs to, or else in the browser.
void OpenWebPage(const std::string& url);
/// False unless it is a "market://" link and the device opened it.
bool OpenStorePage(const std::string& url);
/// False unless it is a page on the social network's host and that network's Android app opened it.
bool OpenFacebookPage(const std::string& url);
/// A build setting. While it is empty, no link counts as such a page.
void SetFacebookHost(std::string host);
void ComposeEmail(std::string_view to, std::string_view subject, std::string_view body);
std::string EscapeEmailParam(std::string_view text);

/// `secure` turns "http://" into "https://".
std::string MakeURL(std::string_view host, const Parameters& parameters, bool secure);
/// Takes a query or a whole URL. Values are not percent-decoded, and those of a repeated key are joined with ",".
Parameters DecodeQueryParameters(std::string_view query);

/// One parameter of a URL, decoded; empty when it is absent.
std::string GetQueryValue(std::string_view url, const std::string& key);

/// The text with "?" for each character that is not ASCII.
std::string GetJsonBytes(std::string_view text);
bool CheckStringIsAscii(std::string_view text);

/// The value under `tableName` when the response is a JSON object that has one; otherwise T's default.
template <class T>
T GetEntryFromResponse(std::string_view tableName, std::string_view response) {
    const std::optional<Engine::Value> parsed = Engine::Json::Parse(response);
    const Engine::Value* entry = parsed && parsed->IsDictionary() ? parsed->AsDictionary().Find(tableName) : nullptr;
    return entry ? entry->To<T>() : T();
}

}  // namespace KW::HttpUtils
