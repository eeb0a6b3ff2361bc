/*
 * Gives the four page classes their create() through one shared template, which runs init() on the
 * new page before handing it out.
 */
#include "select/SongListPages.h"

namespace {
template <class Page>
Page* createPage() {
    return eng::createAutoreleased<Page>([](Page& page) { return page.init(); });
}
}  // namespace

MusicCommon* MusicCommon::create() {
    return createPage<MusicCommon>();
}
MusicRare* MusicRare::create() {
    return createPage<MusicRare>();
}
CMusicCommon* CMusicCommon::create() {
    return createPage<CMusicCommon>();
}
CMusicRare* CMusicRare::create() {
    return createPage<CMusicRare>();
}
