/*
 * Keeps one file's contents as serialized text, so a caller gets a freshly parsed dictionary and
 * can change it without touching the kept copy. Callers select the path with at() first.
 */
#include "KnownFile.h"

#include <engine/FileUtils.h>
#include <engine/Log.h>
#include <engine/PropertyList.h>
#include <engine/Value.h>

#include <cstring>

KnownFile& KnownFile::at(const std::string& path) {
    // A different path drops the text and both flags; the label what_ carries over.
    if (path_ != path) *this = KnownFile(what_), path_ = path;
    return *this;
}

void KnownFile::remember(engine::Dictionary* contents, bool unsaved) {
    text_ = engine::PropertyList::serialize(contents);
    unsaved_ = unsaved;
}

engine::Dictionary* KnownFile::remembered() const {
    return text_.empty() ? engine::Dictionary::create() : engine::PropertyList::parseDictionary(text_);
}

void KnownFile::reportUnreadable(int error) {
    if (reported_) return;
    reported_ = true;
    engine::logError("%s cannot be read (%s): playing on with the %s in memory, the file is kept as it is",
                     path_.c_str(), std::strerror(error), what_);
    engine::FileUtils::instance().reportReadFailure(path_, error);
}
