// The plain rate-document reader: one pass over the bytes with fixed-size
// stacks, no decoding and no allocation (past a few dozen entries). Whatever it
// does not fully understand makes it give up rather than guess.
#include "plainratedocument_p.h"

namespace Tesmara
{

namespace
{

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Printable ASCII; the callers exclude the characters that are markup.
bool isPrintable(char c)
{
    return c >= ' ' && c <= '~';
}

// Names beginning with "xml" in any case are reserved; their rules are left to
// the general reader.
bool isReserved(QByteArrayView name)
{
    return name.size() >= 3 && (name[0] | 0x20) == 'x' && (name[1] | 0x20) == 'm' && (name[2] | 0x20) == 'l';
}

// The namespace names that only the reserved prefixes may take.
bool isAcceptableNamespace(QByteArrayView uri)
{
    return !uri.isEmpty() && !uri.contains("w3.org");
}

struct Name {
    QByteArrayView prefix; // empty when there is none
    QByteArrayView local;
    QByteArrayView qualified;
};

class PlainReader
{
public:
    PlainReader(QByteArrayView document, PlainRateEntries &entries)
        : m_at(document.begin())
        , m_end(document.end())
        , m_entries(entries)
    {
    }

    bool read()
    {
        if (!declaration())
            return false;
        skipSpace();
        if (!elementTree())
            return false;
        skipSpace();
        return m_at == m_end;
    }

private:
    static constexpr int MaxDepth = 32;
    static constexpr int MaxNamespaces = 16;
    static constexpr int MaxAttributes = 16;

    struct OpenElement {
        QByteArrayView name;
        int namespacesBefore;
    };

    bool atChar(char c) const { return m_at != m_end && *m_at == c; }

    bool take(char c)
    {
        if (!atChar(c))
            return false;
        ++m_at;
        return true;
    }

    bool take(QByteArrayView text)
    {
        if (QByteArrayView(m_at, m_end - m_at).startsWith(text)) {
            m_at += text.size();
            return true;
        }
        return false;
    }

    // True when there was any.
    bool skipSpace()
    {
        const char *const start = m_at;
        while (m_at != m_end && isSpace(*m_at))
            ++m_at;
        return m_at != start;
    }

    // A name without a colon.
    bool localName(QByteArrayView &name)
    {
        const char *const start = m_at;
        if (m_at == m_end || !isNameStart(*m_at))
            return false;
        while (m_at != m_end && isNameChar(*m_at))
            ++m_at;
        name = QByteArrayView(start, m_at - start);
        return true;
    }

    bool name(Name &name)
    {
        const char *const start = m_at;
        if (!localName(name.local))
            return false;
        name.prefix = QByteArrayView();
        if (take(':')) {
            name.prefix = name.local;
            if (!localName(name.local))
                return false;
        }
        name.qualified = QByteArrayView(start, m_at - start);
        return true;
    }

    // '=' and a quoted value, with optional space around the '='.
    bool attributeValue(QByteArrayView &value)
    {
        skipSpace();
        if (!take('='))
            return false;
        skipSpace();
        if (m_at == m_end || (*m_at != '"' && *m_at != '\''))
            return false;
        const char quote = *m_at++;
        const char *const start = m_at;
        // Tabs and line breaks would be normalised to spaces: left out.
        while (m_at != m_end && *m_at != quote) {
            if (!isPrintable(*m_at) || *m_at == '<' || *m_at == '&')
                return false;
            ++m_at;
        }
        value = QByteArrayView(start, m_at - start);
        return take(quote);
    }

    // Nothing, or <?xml version="1.0"?> with an optional encoding="UTF-8".
    bool declaration()
    {
        if (!take("<?xml"))
            return true;
        Name pseudo;
        QByteArrayView value;
        if (!skipSpace() || !name(pseudo) || pseudo.qualified != "version" || !attributeValue(value) || value != "1.0")
            return false;
        if (skipSpace() && atChar('e')) {
            if (!name(pseudo) || pseudo.qualified != "encoding" || !attributeValue(value)
                || (value != "UTF-8" && value != "utf-8"))
                return false;
            skipSpace();
        }
        return take("?>");
    }

    // The root element and everything in it.
    bool elementTree()
    {
        do {
            if (!take('<'))
                return false;
            if (!(take('/') ? endTag() : startTag()))
                return false;
        } while (m_depth > 0 && text());
        return m_depth == 0;
    }

    // Character data up to the next tag.
    bool text()
    {
        while (m_at != m_end && *m_at != '<') {
            // '>' would need a check for "]]>"; '&' starts a reference.
            if ((!isPrintable(*m_at) && !isSpace(*m_at)) || *m_at == '&' || *m_at == '>')
                return false;
            ++m_at;
        }
        return m_at != m_end;
    }

    bool isDeclared(QByteArrayView prefix) const
    {
        for (int i = 0; i < m_namespaceCount; ++i) {
            if (m_namespaces[i] == prefix)
                return true;
        }
        return false;
    }

    // An attribute of a start tag: a namespace declaration, which puts its
    // prefix in scope, or an unprefixed attribute.
    bool attribute(const Name &attribute, QByteArrayView value)
    {
        if (attribute.qualified == "xmlns")
            return isAcceptableNamespace(value);
        if (attribute.prefix == "xmlns") {
            if (isReserved(attribute.local) || !isAcceptableNamespace(value) || m_namespaceCount == MaxNamespaces)
                return false;
            m_namespaces[m_namespaceCount++] = attribute.local;
            return true;
        }
        return attribute.prefix.isEmpty() && !isReserved(attribute.local);
    }

    // After the '<'.
    bool startTag()
    {
        Name element;
        if (!name(element) || isReserved(element.prefix) || isReserved(element.local))
            return false;
        const int namespacesBefore = m_namespaceCount;
        QByteArrayView names[MaxAttributes];
        int count = 0;
        bool hasCurrency = false;
        PlainRateEntry entry;
        for (;;) {
            const bool spaced = skipSpace();
            if (atChar('>') || atChar('/'))
                break;
            Name attributeName;
            QByteArrayView value;
            if (!spaced || !name(attributeName) || !attributeValue(value) || count == MaxAttributes)
                return false;
            for (int i = 0; i < count; ++i) {
                if (names[i] == attributeName.qualified)
                    return false;
            }
            names[count++] = attributeName.qualified;
            if (!attribute(attributeName, value))
                return false;
            if (attributeName.qualified == "currency") {
                hasCurrency = true;
                entry.currency = value;
            } else if (attributeName.qualified == "rate") {
                entry.rate = value;
            }
        }
        if (!element.prefix.isEmpty() && !isDeclared(element.prefix))
            return false;
        if (hasCurrency && element.local == "Cube")
            m_entries.append(entry);
        if (take('/')) {
            m_namespaceCount = namespacesBefore;
            return take('>');
        }
        if (m_depth == MaxDepth)
            return false;
        m_open[m_depth++] = {element.qualified, namespacesBefore};
        return take('>');
    }

    // After the "</".
    bool endTag()
    {
        Name element;
        if (!name(element))
            return false;
        skipSpace();
        if (m_depth == 0 || m_open[m_depth - 1].name != element.qualified || !take('>'))
            return false;
        m_namespaceCount = m_open[--m_depth].namespacesBefore;
        return true;
    }

    const char *m_at;
    const char *const m_end;
    PlainRateEntries &m_entries;
    OpenElement m_open[MaxDepth];
    int m_depth = 0;
    // The prefixes in scope, innermost last.
    QByteArrayView m_namespaces[MaxNamespaces];
    int m_namespaceCount = 0;
};

} // namespace

bool readPlainRateDocument(QByteArrayView document, PlainRateEntries &entries)
{
    entries.clear();
    return PlainReader(document, entries).read();
}

} // namespace Tesmara
