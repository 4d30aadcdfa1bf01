#pragma once
// XML text of plain records, in the element-per-field form of the usual object serialisers:
//
//   struct LevelRecord {
//       static constexpr const char* kXmlName = "LevelRecord";
//       int Level = 0;
//       std::string Name;
//       std::vector<int> Order;
//       template <class Fields> void XmlFields(Fields& f) { f("Level", Level); f("Name", Name); f("Order",
//       Order); }
//   };
//
// gives <LevelRecord><Level>3</Level><Name>a</Name><Order><int>8</int><int>2</int></Order></LevelRecord>.
// Fields may be int, float, double, bool, std::string, nested records and vectors of these.
#include <concepts>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace xmlrecord {

class XmlWriter;
class XmlReader;

template <class T>
concept Record = requires(T& t, XmlWriter& writer) {
    { T::kXmlName } -> std::convertible_to<const char*>;
    t.XmlFields(writer);
};

template <class T>
constexpr const char* ItemName() {
    if constexpr (std::same_as<T, int>)
        return "int";
    else if constexpr (std::same_as<T, float>)
        return "float";
    else if constexpr (std::same_as<T, double>)
        return "double";
    else if constexpr (std::same_as<T, bool>)
        return "boolean";
    else if constexpr (std::same_as<T, std::string>)
        return "string";
    else
        return T::kXmlName;
}

// Writes fields as child elements of the element being written.
class XmlWriter {
  public:
    XmlWriter();
    ~XmlWriter();
    void Begin(const char* name);
    void End();
    void Text(const char* name, const std::string& text);
    std::string Finish();

    void operator()(const char* name, const int& value) { Text(name, std::to_string(value)); }
    void operator()(const char* name, const float& value);
    void operator()(const char* name, const double& value);
    void operator()(const char* name, const bool& value) { Text(name, value ? "true" : "false"); }
    void operator()(const char* name, const std::string& value) { Text(name, value); }
    template <Record T>
    void operator()(const char* name, const T& value) {
        Begin(name);
        const_cast<T&>(value).XmlFields(*this);
        End();
    }
    template <class T>
    void operator()(const char* name, const std::vector<T>& values) {
        Begin(name);
        for (const T& value : values) (*this)(ItemName<T>(), value);
        End();
    }

  private:
    struct Document;
    std::unique_ptr<Document> document_;
};

// Reads fields from the child elements of the element being read; a missing field keeps its value.
class XmlReader {
  public:
    // Throws std::runtime_error when the text is no XML document.
    explicit XmlReader(const std::string& text);
    ~XmlReader();
    const char* RootName() const;
    // Steps into the first child named `name` (false when there is none); Leave steps back out.
    bool Enter(const char* name);
    void Leave();
    // Steps on to the next sibling with the current element's name; after the last one it steps back
    // out and gives false.
    bool Next();
    // Text of the child named `name`, or nullptr when there is none.
    const char* ChildText(const char* name) const;
    // The current element's own text ("" when it has none).
    const char* OwnText() const;

    void operator()(const char* name, int& value);
    void operator()(const char* name, float& value);
    void operator()(const char* name, double& value);
    void operator()(const char* name, bool& value);
    void operator()(const char* name, std::string& value);
    template <Record T>
    void operator()(const char* name, T& value) {
        if (!Enter(name)) return;
        value.XmlFields(*this);
        Leave();
    }
    template <class T>
    void operator()(const char* name, std::vector<T>& values) {
        if (!Enter(name)) return;
        values.clear();
        for (bool more = Enter(ItemName<T>()); more; more = Next()) {
            T item{};
            ReadItem(item);
            values.push_back(std::move(item));
        }
        Leave();
    }

  private:
    template <Record T>
    void ReadItem(T& item) {
        item.XmlFields(*this);
    }
    void ReadItem(int& item);
    void ReadItem(float& item);
    void ReadItem(double& item);
    void ReadItem(bool& item);
    void ReadItem(std::string& item);

    struct Document;
    std::unique_ptr<Document> document_;
};

template <Record T>
std::string Write(const T& record) {
    XmlWriter writer;
    writer.Begin(T::kXmlName);
    const_cast<T&>(record).XmlFields(writer);
    writer.End();
    return writer.Finish();
}

// Throws std::runtime_error for a text that is not a document of T.
template <Record T>
std::unique_ptr<T> Read(const std::string& text) {
    XmlReader reader(text);
    if (std::string(reader.RootName()) != T::kXmlName) {
        throw std::runtime_error(std::string("XML document is not a ") + T::kXmlName);
    }
    auto record = std::make_unique<T>();
    record->XmlFields(reader);
    return record;
}

}  // namespace xmlrecord
