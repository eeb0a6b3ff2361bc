/*
 * Loads a layout file, checks its outer shape and hands the root or the timeline to the matching
 * reader. Each entry point parses the file anew. JsonFields refers into the parsed document, so
 * the document has to stay alive until the reading is done.
 */
#include "engine/ui/layout/layout_reader.h"

#include <rapidjson/document.h>

#include "engine/base/log.h"
#include "engine/platform/file_utils.h"
#include "engine/ui/layout/action_timeline.h"
#include "engine/ui/layout/layout_reader_fields.h"
#include "engine/ui/layout/layout_reader_nodes.h"
#include "engine/ui/layout/layout_reader_timeline.h"

namespace eng::ui {

namespace {

std::string logName(const std::string& path) {
    return "layout \"" + path + "\"";
}

// The file as JSON with a "root" node object; false, logged, otherwise.
bool readLayoutDocument(const std::string& path, rapidjson::Document* document) {
    bool read = false;
    // The flag, not an empty result, tells that the read failed.
    const std::vector<uint8_t> bytes = FileUtils::instance().getDataFromFile(path, &read);
    if (!read) {
        log("%s cannot be read", logName(path).c_str());
        return false;
    }
    // Iterative: deeply nested text cannot exhaust the stack.
    document->Parse<rapidjson::kParseIterativeFlag>(reinterpret_cast<const char*>(bytes.data()),
                                                    bytes.size());
    if (document->HasParseError()) {
        log("%s: not JSON: %s", logName(path).c_str(), describeParseError(*document).c_str());
        return false;
    }
    // The order matters: rapidjson asserts on a member lookup in a non-object and on [] with an
    // absent key.
    if (!document->IsObject() || !document->HasMember("root") || !(*document)["root"].IsObject()) {
        log("%s: has no \"root\" node object", logName(path).c_str());
        return false;
    }
    return true;
}

}  // namespace

Node* LayoutReader::createNode(const std::string& path) {
    rapidjson::Document document;
    if (!readLayoutDocument(path, &document))
        return nullptr;
    return readLayoutNode(JsonFields(document["root"], logName(path) + ": root"));
}

ActionTimeline* LayoutReader::createTimeline(const std::string& path) {
    rapidjson::Document document;
    if (!readLayoutDocument(path, &document))
        return nullptr;
    // The name given here starts the log lines about fields read through it.
    const JsonFields file(document, logName(path));
    // Null when the key is absent or, after a log line, not an object; both end in an empty
    // timeline.
    const rapidjson::Value* timeline = file.object("timeline");
    return ActionTimeline::create(
        timeline ? readLayoutTimeline(JsonFields(*timeline, logName(path) + ": timeline"))
                 : nullptr);
}

}  // namespace eng::ui
