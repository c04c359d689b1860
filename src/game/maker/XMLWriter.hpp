#pragma once
// A small XML writer for maker tools: elements, attributes on the element's own line, text, and
// indentation by depth. The file goes to "Resources/" + name + ".xml" in the application's data
// folder, never into the game's own installation, and replaces the old file only once the document
// is ended, so a half-written document never takes its place.

#include "engine/core/Component.hpp"

#include <filesystem>
#include <string>
#include <vector>

class XMLWriter : public fw::Component {
public:
    // False (logged) when `filename` is not a plain name or there is no data folder.
    bool StartDocument(const std::string& filename);
    void WriteStartElement(const std::string& element);
    void WriteAttributeString(const std::string& attr, const std::string& attrValue);
    void WriteString(const std::string& str);
    void WriteEndElement();
    // Ends every open element and writes the file; false (logged) when it cannot be written.
    bool EndDocument();
    // No tool writes a level as XML: levels are scene files (`ferrowick maker export`).
    void writeLevelFile() {}

    const std::filesystem::path& file() const { return file_; }
    // The document so far.
    const std::string& text() const { return text_; }

private:
    void closeStartTag();

    std::filesystem::path file_;
    std::string text_;
    std::vector<std::string> open_;
    bool startTagOpen_ = false;
    bool hasText_ = false;
    bool writing_ = false;
};
