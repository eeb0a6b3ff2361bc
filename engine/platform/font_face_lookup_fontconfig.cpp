// Font lookup through fontconfig's own configuration and font list.
#include "engine/platform/font_face_lookup.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace eng {

namespace {

// These deleters let unique_ptr release fontconfig's objects on each return path; unique_ptr does
// not call them for null.
struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct LangSetDeleter {
    void operator()(FcLangSet* langs) const { FcLangSetDestroy(langs); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// FcChar8 is an unsigned char, hence the cast. The result points into `text` and is valid only
// while that string lives unchanged.
const FcChar8* fcText(const std::string& text) {
    return reinterpret_cast<const FcChar8*>(text.c_str());
}

}  // namespace

std::string findFontFileForLanguage(const std::string& language, std::string* problem) {
    // A configuration of our own, read now: $FONTCONFIG_FILE applies, and the
    // library's shared default is left alone.
    std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
    if (!config) {
        *problem = "fontconfig cannot load its configuration";
        return "";
    }
    std::unique_ptr<FcLangSet, LangSetDeleter> wanted(FcLangSetCreate());
    FcLangSetAdd(wanted.get(), fcText(language));
    Pattern request(FcPatternCreate());
    FcPatternAddString(request.get(), FC_FAMILY, fcText("sans-serif"));
    FcPatternAddLangSet(request.get(), FC_LANG, wanted.get());
    // The configuration's rules run first, then the defaults fill in what is still unset;
    // FcFontMatch expects a pattern that has been through both.
    FcConfigSubstitute(config.get(), request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());

    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config.get(), request.get(), &result));
    FcLangSet* covered = nullptr;
    FcChar8* file = nullptr;
    // The null test comes first because the later calls read from the match. FcLangEqual demands
    // the exact tag: for "zh-cn", a font that covers only another territory's Chinese is turned
    // down.
    if (!match || FcPatternGetLangSet(match.get(), FC_LANG, 0, &covered) != FcResultMatch ||
        FcLangSetHasLang(covered, fcText(language)) != FcLangEqual ||
        FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        *problem = "no installed font covers the language " + language;
        return "";
    }
    // `file` points into the match, as `covered` does, so neither is freed here. Returning a
    // std::string copies the path before the match is destroyed.
    return reinterpret_cast<const char*>(file);
}

}  // namespace eng
