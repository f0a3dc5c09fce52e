#ifndef TARSENIO_JSONSAX_H
#define TARSENIO_JSONSAX_H

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace exchange {

using JsonSax = nlohmann::json_sax<nlohmann::json>;

// Runs sax over a whole JSON text as nlohmann::json::sax_parse does: the
// same calls in the same order, false when sax stops or the text is no
// JSON (then sax's parse_error tells where). When `at` is given it follows
// how far into the text the reading has got, for progress.
bool SaxParse(const std::string& text, JsonSax& sax, const char** at = nullptr);

// The two readers SaxParse is made of, apart, so that they can be held
// against each other. The quick one parses the whole text first and calls
// sax only on a sound one: nullopt means it refused the text and called
// nothing, so the careful one must read it.
std::optional<bool> QuickSaxParse(const std::string& text, JsonSax& sax, const char** at);
bool CarefulSaxParse(const std::string& text, JsonSax& sax, const char** at);

} // namespace exchange

#endif
