/*
 * Maps a language name, or a UTF-8 locale name, to a locale and sets only character classification
 * and collation to it, falling back to C.UTF-8; SetProcessLocale sets every category, then puts
 * numeric formatting back to "C".
 */
#include "engine/core/Locale.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <iterator>

namespace ZephraEngine
{
namespace
{

constexpr const char* kFallbackLocale = "C.UTF-8";

struct LanguageLocale
{
    const char* language;
    const char* locale;
};

// The names the C runtime of the original platform accepted; glibc knows none
// of them.
constexpr LanguageLocale kLanguages[] = {
    {"czech", "cs_CZ.UTF-8"},     {"danish", "da_DK.UTF-8"},     {"dutch", "nl_NL.UTF-8"},
    {"english", "en_US.UTF-8"},   {"finnish", "fi_FI.UTF-8"},    {"french", "fr_FR.UTF-8"},
    {"german", "de_DE.UTF-8"},    {"hungarian", "hu_HU.UTF-8"},  {"italian", "it_IT.UTF-8"},
    {"japanese", "ja_JP.UTF-8"},  {"korean", "ko_KR.UTF-8"},     {"norwegian", "nb_NO.UTF-8"},
    {"polish", "pl_PL.UTF-8"},    {"portuguese", "pt_PT.UTF-8"}, {"russian", "ru_RU.UTF-8"},
    {"spanish", "es_ES.UTF-8"},   {"swedish", "sv_SE.UTF-8"},    {"turkish", "tr_TR.UTF-8"},
    {"ukrainian", "uk_UA.UTF-8"},
};

// Lower-cases byte by byte through unsigned char, so "English" and "ENGLISH" both match the table
// entry "english".
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool SetTextCategories(const char* locale)
{
    if (std::setlocale(LC_CTYPE, locale) == nullptr)
        return false;
    // When collation fails after classification succeeded, classification goes back to C.UTF-8
    // rather than staying on the wanted locale alone.
    if (std::setlocale(LC_COLLATE, locale) == nullptr)
    {
        std::setlocale(LC_CTYPE, kFallbackLocale);
        return false;
    }
    return true;
}

} // namespace

bool SetProcessLocale()
{
    // LC_ALL must come first, since it would overwrite an LC_NUMERIC set before it; only the
    // LC_ALL result is returned.
    const bool found = std::setlocale(LC_ALL, "C.UTF-8") != nullptr;
    std::setlocale(LC_NUMERIC, "C");
    return found;
}

std::string SetTextLanguage(const std::string& language, bool& fellBack)
{
    const std::string lower = Lower(language);
    std::string wanted;
    const auto known = std::find_if(std::begin(kLanguages), std::end(kLanguages),
                                    [&](const LanguageLocale& l) { return lower == l.language; });
    if (known != std::end(kLanguages))
        wanted = known->locale;
    // A UTF-8 locale name given as is; others would change the text encoding.
    else if (lower.find(".utf-8") != std::string::npos || lower.find(".utf8") != std::string::npos)
        wanted = language;

    // Example: "latin" matches neither the table nor a UTF-8 suffix, so wanted stays empty and no
    // locale is tried before the fallback.
    fellBack = wanted.empty() || !SetTextCategories(wanted.c_str());
    if (fellBack)
    {
        // Whatever this call returns, the fallback name is what gets reported.
        SetTextCategories(kFallbackLocale);
        return kFallbackLocale;
    }
    return wanted;
}

} // namespace ZephraEngine
