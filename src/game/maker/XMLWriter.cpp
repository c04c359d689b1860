/*
 * Builds an XML document in memory and writes it to disk in one go at the end. `StartDocument`
 * must succeed first; until then, and again after `EndDocument`, the writing calls do nothing. A
 * stack of open element names supplies both the end tags and the indentation. A start tag is left
 * without its ">" until text, a child or the element's end arrives, which is what lets attributes
 * be added after it.
 */
#include "game/maker/XMLWriter.hpp"

#include "engine/core/Engine.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/SafeFile.hpp"

namespace {

// Quotes are escaped only in attributes, where they would end the value; in plain text they stay
// as they are.
std::string escaped(const std::string& text, bool attribute) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += attribute ? "&quot;" : "\"";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

bool XMLWriter::StartDocument(const std::string& filename) {
    writing_ = false;
    // Separators and the two dot names are refused so that the path built below stays inside the
    // Resources folder.
    const bool plain = !filename.empty() && filename.find_first_of("/\\") == std::string::npos &&
                       filename != "." && filename != "..";
    const fw::PreferenceStore* store = engine().preferences();
    if (!plain || !store) {
        engine().log().error("XMLWriter: cannot write '" + filename +
                             "': " + (plain ? "no data folder" : "not a plain file name"));
        return false;
    }
    // The preference store lives in the data folder.
    file_ = store->file().parent_path() / "Resources" / (filename + ".xml");
    text_ = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    open_.clear();
    startTagOpen_ = hasText_ = false;
    writing_ = true;
    return true;
}

void XMLWriter::closeStartTag() {
    if (startTagOpen_) text_ += ">";
    startTagOpen_ = false;
}

// With a child `b` inside `a`, this first completes "<a" to "<a>", then puts "<b" on a new line,
// indented by two spaces for the one element open. Names are written unescaped, so they must be
// valid XML names.
void XMLWriter::WriteStartElement(const std::string& element) {
    if (!writing_) return;
    closeStartTag();
    text_ += "\n" + std::string(2 * open_.size(), ' ') + "<" + element;
    open_.push_back(element);
    startTagOpen_ = true;
    hasText_ = false;
}

void XMLWriter::WriteAttributeString(const std::string& attr, const std::string& attrValue) {
    // Once text or a child has followed, the start tag is closed and an attribute has no place to
    // go, so it is dropped.
    if (!writing_ || !startTagOpen_) return;
    text_ += " " + attr + "=\"" + escaped(attrValue, true) + "\"";
}

void XMLWriter::WriteString(const std::string& str) {
    if (!writing_ || open_.empty()) return;
    closeStartTag();
    text_ += escaped(str, false);
    hasText_ = true;
}

void XMLWriter::WriteEndElement() {
    if (!writing_ || open_.empty()) return;
    const std::string element = open_.back();
    open_.pop_back();
    // A start tag still open means the element has no content, so it ends as "<b />".
    if (startTagOpen_) {
        text_ += " />";
        startTagOpen_ = false;
    } else {
        // After text the end tag follows directly, since a line break here would become part of
        // the text. After a child it gets its own line at the element's depth.
        if (!hasText_) text_ += "\n" + std::string(2 * open_.size(), ' ');
        text_ += "</" + element + ">";
    }
    // The parent's last content is now this element, so the parent's end tag goes on a new line.
    hasText_ = false;
}

bool XMLWriter::EndDocument() {
    if (!writing_) return false;
    while (!open_.empty()) WriteEndElement();
    text_ += "\n";
    // Cleared before the disk is touched, so a failed write ends the document too; `text` still
    // returns what was built.
    writing_ = false;
    try {
        std::filesystem::create_directories(file_.parent_path());
        fw::SafeFile::writeAtomically(file_, text_);
        return true;
    } catch (const std::exception& e) {
        engine().log().error("XMLWriter: cannot write " + file_.string() + ": " + e.what());
        return false;
    }
}
