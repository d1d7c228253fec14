// A reader of rate documents in the plain form that the bank writes, straight
// from the bytes. It gives up on anything outside that form; the caller then
// reads the document with QXmlStreamReader, whose verdict stays the rule.
#pragma once

#include <QByteArrayView>
#include <QVarLengthArray>

namespace Tesmara
{

// The "currency" and "rate" attribute values of a "Cube" element; the rate is
// empty when the element has none. Both are printable ASCII without
// references, so they mean the same as the text that an XML reader reports.
struct PlainRateEntry {
    QByteArrayView currency;
    QByteArrayView rate;
};

// Room for a daily document's entries without a heap allocation.
using PlainRateEntries = QVarLengthArray<PlainRateEntry, 48>;

// True when the whole document lies inside the plain form: an optional
// declaration of XML 1.0 in UTF-8, one element tree of ASCII names with at
// most one prefix each, every prefix declared, unprefixed attributes besides
// the namespace declarations, each once, quoted values and text of printable
// ASCII, spaces, tabs and line breaks (none in values), and nothing but
// whitespace around the tree. Such a document is well-formed, and entries
// then holds, in document order, every "Cube" element with a "currency"
// attribute, as QXmlStreamReader reports them. False for anything else, with
// entries holding no meaning.
bool readPlainRateDocument(QByteArrayView document, PlainRateEntries &entries);

} // namespace Tesmara
