#include "engine/PropertyList.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Value.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <pugixml.hpp>
#include <thread>

namespace engine {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text` and its code point, or 0
// for a byte that starts none (a stray continuation byte, an overlong form, a surrogate, a code
// point beyond U+10FFFF, a sequence cut short).
std::size_t utf8Sequence(std::string_view text, char32_t* code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length;
    char32_t c;
    if (lead < 0x80) {
        *code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
        (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    *code = c;
    return length;
}

// The characters XML 1.0 documents may hold: tab, line feed, carriage return and everything from
// U+0020 but the surrogates, U+FFFE and U+FFFF.
bool isXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// `text` with every byte that is not part of a well-formed UTF-8 sequence of a character XML
// allows replaced by U+FFFD: what the writer writes, and what the reader keeps of a file, so that
// a string (or key) read and written comes back the same.
std::string xmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const std::size_t length = utf8Sequence(text.substr(i), &code);
        if (length == 0 || !isXmlChar(code)) {
            out += "\xEF\xBF\xBD";  // U+FFFD
            i += length == 0 ? 1 : length;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

// Builds the object for one value element; null for what we skip (date, data, unknown).
// The result carries one reference owned by the caller.
Ref* parseValue(const pugi::xml_node& node, int depth) {
    if (depth > 256) {
        logError("property list nested too deeply");
        return nullptr;
    }
    std::string_view name = node.name();
    if (name == "dict") {
        auto* dict = new Dictionary();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string_view(child.name()) != "key") {
                logError("property list: <%s> where a <key> was expected", printable(child.name()).c_str());
                continue;
            }
            std::string key = xmlText(child.child_value());
            pugi::xml_node valueNode = child.next_sibling();
            while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
            if (!valueNode) break;
            child = valueNode;
            if (Ref* v = parseValue(valueNode, depth + 1)) {
                dict->setObject(v, key);
                v->release();
            }
        }
        return dict;
    }
    if (name == "array") {
        auto* array = new Array();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (Ref* v = parseValue(child, depth + 1)) {
                array->addObject(v);
                v->release();
            }
        }
        return array;
    }
    if (name == "string") return new String(xmlText(node.child_value()));
    if (name == "integer") {
        // Decimal, or hexadecimal with "0x" (as plistlib reads them; "010" is ten, not octal).
        std::string_view text = node.child_value();
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n'))
            text.remove_prefix(1);
        int base = text.starts_with("0x") || text.starts_with("0X") ? 16 : 10;
        // Beyond the signed range: unsigned 64-bit values keep their bits (plistlib writes them),
        // anything larger or more negative saturates.
        std::string digits(text);
        errno = 0;
        long long v = std::strtoll(digits.c_str(), nullptr, base);
        if (errno == ERANGE && v > 0) {
            errno = 0;
            const unsigned long long u = std::strtoull(digits.c_str(), nullptr, base);
            if (errno != ERANGE) v = static_cast<long long>(u);
        }
        return new Number(Number::Kind::Integer, v, double(v));
    }
    if (name == "real") {
        double v = std::strtod(node.child_value(), nullptr);
        return new Number(Number::Kind::Real, saturatingInt64(v), v);
    }
    if (name == "true") return new Number(Number::Kind::Boolean, 1, 1);
    if (name == "false") return new Number(Number::Kind::Boolean, 0, 0);
    logDebug("property list: skipping <%s>", printable(node.name()).c_str());
    return nullptr;
}

// The root value of a plist document, or null (with a log line naming `what`).
Ref* parseDocument(std::string_view xml, const std::string& what) {
    if (xml.empty()) {
        logError("property list %s is empty or missing", what.c_str());
        return nullptr;
    }
    pugi::xml_document doc;
    // parse_ws_pcdata keeps strings made of blanks alone. It also turns the indentation between
    // elements into text nodes, which is why the loops test for node_element.
    pugi::xml_parse_result result = doc.load_buffer(
        xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!result) {
        logError("property list %s is not valid XML: %s (offset %td)", what.c_str(), result.description(),
                 static_cast<std::ptrdiff_t>(result.offset));
        return nullptr;
    }
    pugi::xml_node plist = doc.child("plist");
    if (!plist) {
        logError("property list %s has no <plist> element", what.c_str());
        return nullptr;
    }
    // The first element is the root value; later ones are ignored.
    for (pugi::xml_node child = plist.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) return parseValue(child, 0);
    logError("property list %s is empty", what.c_str());
    return nullptr;
}

// Takes over the caller's reference to root. A null or wrongly typed root becomes a fresh empty
// container, so callers get a non-null, autoreleased result.
template <class T>
T* rootAs(Ref* root, const std::string& what) {
    if (auto* t = dynamic_cast<T*>(root)) return autoreleased(t);
    if (root) {
        logError("property list %s does not hold the expected container", what.c_str());
        root->release();
    }
    return autoreleased(new T());
}

// Text as XML character data: markup characters escaped, and every byte that is not part of a
// well-formed UTF-8 sequence of a character XML allows (a control character, invalid UTF-8)
// written as U+FFFD (xmlText), so that every reader of XML (plistlib among them) reads the file.
void escape(std::string& out, std::string_view text) {
    for (char ch : xmlText(text)) {
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            // A raw carriage return reads back as a line feed (XML end-of-line handling).
            case '\r': out += "&#13;"; break;
            default: out += ch;
        }
    }
}

// Text sits on the same line as its tags, since parsing would keep added blanks as part of a
// string. The tab indentation goes between elements, where the reader ignores it.
void writeValue(std::string& out, const Ref* value, int indent) {
    std::string pad(std::size_t(indent), '\t');
    if (auto* d = dynamic_cast<const Dictionary*>(value)) {
        if (d->count() == 0) {
            out += pad + "<dict/>\n";
            return;
        }
        out += pad + "<dict>\n";
        for (const std::string& key : d->allKeys()) {
            out += pad + "\t<key>";
            escape(out, key);
            out += "</key>\n";
            writeValue(out, d->objectForKey(key), indent + 1);
        }
        out += pad + "</dict>\n";
    } else if (auto* a = dynamic_cast<const Array*>(value)) {
        if (a->count() == 0) {
            out += pad + "<array/>\n";
            return;
        }
        out += pad + "<array>\n";
        for (Ref* item : *a) writeValue(out, item, indent + 1);
        out += pad + "</array>\n";
    } else if (auto* s = dynamic_cast<const String*>(value)) {
        out += pad + "<string>";
        escape(out, s->getString());
        out += "</string>\n";
    } else if (auto* n = dynamic_cast<const Number*>(value)) {
        switch (n->kind()) {
            case Number::Kind::Integer: out += pad + "<integer>" + n->toString() + "</integer>\n"; break;
            case Number::Kind::Real: out += pad + "<real>" + n->toString() + "</real>\n"; break;
            case Number::Kind::Boolean: out += pad + (n->boolValue() ? "<true/>\n" : "<false/>\n"); break;
        }
    } else {
        // Null lands here too. Writing something keeps the key before it paired with a value.
        out += pad + "<string></string>\n";  // unknown objects are written as empty strings
    }
}

}  // namespace

Dictionary* PropertyList::readDictionary(const std::string& path) { return readDictionary(path, nullptr); }

Dictionary* PropertyList::readDictionary(const std::string& path, bool* ok) {
    std::string text = FileUtils::instance().getStringFromFile(path, FileUtils::kMaxDataFileBytes);
    Ref* root = parseDocument(text, path);
    // Must come before rootAs, which may release root. The flag lets a caller tell a failed read
    // from a dictionary that is truly empty.
    if (ok) *ok = dynamic_cast<Dictionary*>(root) != nullptr;
    return rootAs<Dictionary>(root, path);
}

PropertyList::Loaded PropertyList::load(const std::string& path) {
    FileUtils::ReadResult read;
    for (int attempt = 1; attempt <= kReadAttempts; ++attempt) {
        read = FileUtils::instance().readFile(path, FileUtils::kMaxDataFileBytes, false);
        if (read.status != FileUtils::ReadStatus::Failed) break;
        if (attempt < kReadAttempts) std::this_thread::sleep_for(std::chrono::milliseconds(kRetryPauseMs));
    }
    Loaded result;
    switch (read.status) {
        case FileUtils::ReadStatus::Missing: break;
        case FileUtils::ReadStatus::TooLarge: result.status = Load::Damaged; break;
        case FileUtils::ReadStatus::Failed:
            result.status = Load::Unreadable;
            result.error = read.error;
            break;
        case FileUtils::ReadStatus::Read: {
            const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
            Ref* root = parseDocument(text, path);
            result.status = dynamic_cast<Dictionary*>(root) ? Load::Loaded : Load::Damaged;
            result.dictionary = rootAs<Dictionary>(root, path);
            return result;
        }
    }
    result.dictionary = autoreleased(new Dictionary());
    return result;
}

Array* PropertyList::readArray(const std::string& path) {
    std::string text = FileUtils::instance().getStringFromFile(path, FileUtils::kMaxDataFileBytes);
    return rootAs<Array>(parseDocument(text, path), path);
}

Dictionary* PropertyList::parseDictionary(std::string_view xml) {
    return rootAs<Dictionary>(parseDocument(xml, "(text)"), "(text)");
}

Array* PropertyList::parseArray(std::string_view xml) {
    return rootAs<Array>(parseDocument(xml, "(text)"), "(text)");
}

std::string PropertyList::serialize(const Ref* root) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    writeValue(out, root, 0);
    out += "</plist>\n";
    return out;
}

// The whole text is built in memory before the file call starts.
bool PropertyList::write(const Ref* root, const std::string& path) {
    return FileUtils::instance().writeFileAtomically(path, serialize(root));
}

}  // namespace engine
