/*
 * Builds and reads the XML of records with tinyxml2, which stays hidden from the header behind the
 * two Document structs. Both classes keep a document and a stack whose top is the current element.
 * The writer adds children to that top through Begin, Text and End, and Finish prints the result.
 * The reader parses in its constructor, moves with Enter, Next and Leave, and looks up fields
 * among the children of the top. An absent field leaves its variable alone, while a malformed
 * number or boolean throws std::runtime_error.
 */
#include "ui/GameUtilsXml.h"

#include <tinyxml2.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace xmlrecord {

struct XmlWriter::Document {
    tinyxml2::XMLDocument xml;
    // Borrowed pointers: the nodes belong to xml and live as long as it does.
    std::vector<tinyxml2::XMLNode*> open;
};

XmlWriter::XmlWriter() : document_(std::make_unique<Document>()) {
    document_->xml.InsertEndChild(document_->xml.NewDeclaration("xml version=\"1.0\" encoding=\"utf-8\""));
    // The document is the bottom entry, so the first Begin inserts the root element into it.
    document_->open.push_back(&document_->xml);
}

// Defaulted here because destroying the unique_ptr needs the complete Document type.
XmlWriter::~XmlWriter() = default;

void XmlWriter::Begin(const char* name) {
    tinyxml2::XMLElement* element = document_->xml.NewElement(name);
    document_->open.back()->InsertEndChild(element);
    document_->open.push_back(element);
}

// Pairs with one Begin; a surplus End would remove the document entry and leave the next Begin
// without a parent.
void XmlWriter::End() {
    document_->open.pop_back();
}

void XmlWriter::Text(const char* name, const std::string& text) {
    Begin(name);
    document_->open.back()->ToElement()->SetText(text.c_str());
    End();
}

void XmlWriter::operator()(const char* name, const float& value) {
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same value,
    // whatever the locale: 0.1f becomes "0.1".
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    Text(name, std::string(buffer, end));
}

void XmlWriter::operator()(const char* name, const double& value) {
    char buffer[40];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    Text(name, std::string(buffer, end));
}

std::string XmlWriter::Finish() {
    tinyxml2::XMLPrinter printer;
    document_->xml.Print(&printer);
    return printer.CStr();
}

struct XmlReader::Document {
    tinyxml2::XMLDocument xml;
    // Runs from the root to the current element, so Leave only has to drop the last entry.
    std::vector<tinyxml2::XMLElement*> path;
};

XmlReader::XmlReader(const std::string& text) : document_(std::make_unique<Document>()) {
    // A text holding just a declaration parses without error yet has no root, hence the second
    // test.
    if (document_->xml.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS ||
        document_->xml.RootElement() == nullptr) {
        throw std::runtime_error(std::string("XML document cannot be read: ") + document_->xml.ErrorStr());
    }
    document_->path.push_back(document_->xml.RootElement());
}

XmlReader::~XmlReader() = default;

const char* XmlReader::RootName() const {
    return document_->xml.RootElement()->Name();
}

// On failure the path is unchanged, so Leave belongs only after a true result.
bool XmlReader::Enter(const char* name) {
    tinyxml2::XMLElement* child = document_->path.back()->FirstChildElement(name);
    if (child == nullptr) return false;
    document_->path.push_back(child);
    return true;
}

void XmlReader::Leave() {
    document_->path.pop_back();
}

bool XmlReader::Next() {
    // A reference into the path, so moving to the sibling replaces the top entry in place and
    // keeps the depth.
    tinyxml2::XMLElement*& current = document_->path.back();
    if (tinyxml2::XMLElement* next = current->NextSiblingElement(current->Name())) {
        current = next;
        return true;
    }
    Leave();
    return false;
}

const char* XmlReader::ChildText(const char* name) const {
    const tinyxml2::XMLElement* child = document_->path.back()->FirstChildElement(name);
    if (child == nullptr) return nullptr;
    // An empty element is not a missing one: it sets a string field to "", but makes a number or
    // boolean field throw.
    return child->GetText() != nullptr ? child->GetText() : "";
}

const char* XmlReader::OwnText() const {
    const char* text = document_->path.back()->GetText();
    return text != nullptr ? text : "";
}

namespace {

template <class Number>
Number ParseNumber(const char* text) {
    Number value{};
    const char* end = text + std::strlen(text);
    auto [stop, error] = std::from_chars(text, end, value);
    // The whole text must be the number: "12px", " 12" and out-of-range values all throw.
    if (error != std::errc() || stop != end)
        throw std::runtime_error(std::string("not a number in XML: ") + text);
    return value;
}

// Accepts just the two lower-case words that XmlWriter writes; "True" or "1" throws.
bool ParseBool(const char* text) {
    if (std::strcmp(text, "true") == 0) return true;
    if (std::strcmp(text, "false") == 0) return false;
    throw std::runtime_error(std::string("not a boolean in XML: ") + text);
}

}  // namespace

void XmlReader::operator()(const char* name, int& value) {
    if (const char* text = ChildText(name)) value = ParseNumber<int>(text);
}
void XmlReader::operator()(const char* name, float& value) {
    if (const char* text = ChildText(name)) value = ParseNumber<float>(text);
}
void XmlReader::operator()(const char* name, double& value) {
    if (const char* text = ChildText(name)) value = ParseNumber<double>(text);
}
void XmlReader::operator()(const char* name, bool& value) {
    if (const char* text = ChildText(name)) value = ParseBool(text);
}
void XmlReader::operator()(const char* name, std::string& value) {
    if (const char* text = ChildText(name)) value = text;
}

// The vector reader has already entered the item's element, so the ReadItem overloads take its own
// text instead of looking up a child.
void XmlReader::ReadItem(int& item) {
    item = ParseNumber<int>(OwnText());
}
void XmlReader::ReadItem(float& item) {
    item = ParseNumber<float>(OwnText());
}
void XmlReader::ReadItem(double& item) {
    item = ParseNumber<double>(OwnText());
}
void XmlReader::ReadItem(bool& item) {
    item = ParseBool(OwnText());
}
void XmlReader::ReadItem(std::string& item) {
    item = OwnText();
}

}  // namespace xmlrecord
