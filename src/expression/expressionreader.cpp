/*
 * Unit expressions are parsed here by recursive descent into a dimension, a factor and a list of
 * symbol terms, and such a result is written back as text. One reader object walks the text once
 * from left to right, its levels calling each other for products, powers and operands, and each
 * level folds its operands into a running value. The first failure fills the error fields and
 * unwinds every level, so the result fields are set only after the whole text has passed. The
 * writer closes the loop: it reads its own output again and adds parentheses until the text gives
 * the same dimension and factor.
 */
#include "expressionreader_p.h"

#include <QVarLengthArray>

#include <cmath>
#include <limits>

namespace Tesmara
{
namespace
{

using Error = UnitExpression::Error;

// What a part of the expression amounts to.
struct Factor {
    // A new value is the neutral one: no dimension, a factor of 1/1 and no terms. power() relies
    // on this when it raises an operand by combining it into an empty value.
    Dimension dimension;
    // The factor stays a fraction until the end, so that a division by 1000 remains exact instead
    // of becoming a product with a rounded 0.001.
    double numerator = 1.0;
    double denominator = 1.0;
    // The symbols as they will be written, numbers among them: "kWh/100 km" gives kWh with 1,
    // "100" with -1 and km with -1, when each is a single term.
    SymbolTerms terms;
    // A unit with a formula, which stands only alone.
    const ExpressionUnit *formula = nullptr;
    // Positions in the text, used only to quote the offending part in messages; they have no
    // effect on the value.
    qsizetype begin = 0;
    qsizetype end = 0;
};

bool isProductSign(QChar c)
{
    return c == u'*' || c == u'·' || c == u'⋅' || c == u'×';
}

// Needs a character that isSuperscriptDigit() accepts. The digits 1 to 3 lie outside the Unicode
// block of the others and need their own cases; the rest count from 0x2070, so "⁴" at 0x2074 gives
// 4.
int superscriptValue(QChar c)
{
    switch (c.unicode()) {
    case u'¹':
        return 1;
    case u'²':
        return 2;
    case u'³':
        return 3;
    default:
        return c.unicode() - 0x2070;
    }
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Where an unknown name ends: at a space, an operator or a parenthesis.
bool delimits(QChar c)
{
    // Superscripts delimit too, so that an unknown name is reported without its exponent: "foo²"
    // is reported as "foo".
    return c.isSpace() || isProductSign(c) || c == u'/' || c == u'^' || c == u'(' || c == u')'
        || isSuperscriptDigit(c) || isSuperscriptSign(c);
}

// True only for positive, finite numbers of full precision. Zero, negative, subnormal, infinite
// and NaN values all fail, which makes this one test enough to keep a factor fit for division.
bool isNormal(double x)
{
    return std::isfinite(x) && x >= std::numeric_limits<double>::min();
}

// Reads one text once. Each parsing method returns false after an error has been stored, and its
// caller must then return false at once, so that the first error is the one reported. The text is
// held as a view and has to outlive the reader.
class Reader
{
public:
    // splitting: a catalogued symbol read for its terms, by the names
    // without operators.
    Reader(QStringView text, const ExpressionNames &names, ExpressionReading &reading, bool splitting)
        : m_text(text)
        , m_names(names)
        , m_reading(reading)
        , m_splitting(splitting)
    {
    }

    void read();

private:
    bool product(Factor &out, int depth);
    bool power(Factor &out, int depth);
    bool primary(Factor &out, int depth, bool &wasNumber);
    bool number(Factor &out);
    bool name(Factor &out);
    bool exponent(int &value, bool &found);
    bool combine(Factor &into, const Factor &factor, int power);

    bool atEnd() const { return m_pos >= m_text.size(); }
    // Past the end this gives a null character, which equals no sign, digit or parenthesis, so
    // callers can compare without testing for the end first.
    QChar peek(qsizetype ahead = 0) const { return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : QChar(); }
    void skipSpaces()
    {
        while (!atEnd() && peek().isSpace())
            ++m_pos;
    }
    // The length of a product or quotient sign here, 0 if there is none.
    qsizetype productSign() const { return isProductSign(peek()) && !(peek() == u'*' && peek(1) == u'*') ? 1 : 0; }
    // The word "per" counts as a division sign only where a name could end after it, so the first
    // letters of "percent" are not taken for one.
    qsizetype quotientSign() const
    {
        if (peek() == u'/')
            return 1;
        return m_text.mid(m_pos).startsWith(u"per") && ExpressionNames::endsName(m_text, m_pos, m_pos + 3) ? 3 : 0;
    }
    bool startsExponent() const
    {
        return peek() == u'^' || (peek() == u'*' && peek(1) == u'*') || isSuperscriptDigit(peek())
            || isSuperscriptSign(peek());
    }
    // When a symbol is split into terms, names with operators must not match, or "m/s" would be
    // found as one name and never come apart.
    ExpressionNames::Match nameHere() const
    {
        return m_splitting ? m_names.simpleNameAt(m_text, m_pos) : m_names.nameAt(m_text, m_pos);
    }
    QString unknownPartAt(qsizetype from) const
    {
        qsizetype end = from;
        while (end < m_text.size() && !delimits(m_text[end]))
            ++end;
        // At least one character is taken, so that a message can quote a delimiter standing at
        // this place; at the end of the text the result is empty.
        return m_text.mid(from, std::max<qsizetype>(end - from, 1)).toString();
    }
    QString span(qsizetype begin, qsizetype end) const { return m_text.mid(begin, end - begin).trimmed().toString(); }
    bool fail(Error error, const QString &part, const QString &message)
    {
        m_reading.error = error;
        m_reading.errorPart = part;
        m_reading.errorString = message;
        return false;
    }
    bool failEmptyPart(const QString &sign)
    {
        return fail(UnitExpression::EmptyPart, sign,
                    QStringLiteral("a unit is missing beside \"%1\" in \"%2\"").arg(sign, m_text.toString()));
    }

    QStringView m_text;
    const ExpressionNames &m_names;
    ExpressionReading &m_reading;
    // Moves only forward; no step goes back to try another reading.
    qsizetype m_pos = 0;
    const bool m_splitting;
    // The catalogued unit that the whole text names.
    const ExpressionUnit *m_whole = nullptr;
};

void Reader::read()
{
    skipSpaces();
    if (atEnd()) {
        fail(UnitExpression::EmptyExpression, QString(), QStringLiteral("no unit is given"));
        return;
    }
    Factor result;
    if (!product(result, 0))
        return;
    // product() succeeds only at the end of the text or before a closing parenthesis, so anything
    // left over here is a parenthesis without a partner.
    if (!atEnd()) {
        fail(UnitExpression::UnbalancedParentheses, QStringLiteral(")"),
             QStringLiteral("\")\" in \"%1\" closes no \"(\"").arg(m_text.toString()));
        return;
    }
    // combine() refuses a formula unit beside anything else, but a lone one in parentheses never
    // reaches it. It is refused here, because m_whole is set only when the bare name is the entire
    // text.
    if (result.formula && result.formula != m_whole) {
        fail(UnitExpression::FormulaUnitInProduct, result.formula->symbol,
             QStringLiteral("%1 converts by a formula and stands only alone; write %2 instead")
                 .arg(result.formula->symbol, QString::fromUtf8(result.formula->category->insteadOfFormulas)));
        return;
    }
    // Both halves were kept in range on the way, yet their quotient can still leave it: 1e200 over
    // 1e-200 is infinite.
    if (!result.formula && !isNormal(result.numerator / result.denominator)) {
        fail(UnitExpression::FactorOutOfRange, m_text.toString(),
             QStringLiteral("the factor of \"%1\" is beyond the range of numbers").arg(m_text.toString()));
        return;
    }
    m_reading.dimension = result.dimension;
    m_reading.numerator = result.numerator;
    m_reading.denominator = result.denominator;
    m_reading.single = m_whole;
    m_reading.terms = std::move(result.terms);
}

// Operands are folded strictly from left to right, so a/b*c means (a/b)*c. A closing parenthesis
// ends the product but is not consumed; primary() or read() decides whether it belongs there.
bool Reader::product(Factor &out, int depth)
{
    if (!power(out, depth))
        return false;
    for (;;) {
        skipSpaces();
        if (atEnd() || peek() == u')')
            return true;
        int sign = 0;
        qsizetype length = productSign();
        if (length > 0) {
            sign = 1;
        } else if ((length = quotientSign()) > 0) {
            sign = -1;
        } else if (startsExponent()) {
            // power() has already taken one exponent, so "m^2^3" arrives here with "^3" left. It
            // is refused rather than given an order of evaluation.
            qsizetype end = m_pos + 1;
            while (end < m_text.size() && !m_text[end].isSpace() && !isProductSign(m_text[end]) && m_text[end] != u'/')
                ++end;
            const QString part = span(out.begin, end);
            return fail(UnitExpression::BadExponent, part,
                        QStringLiteral("\"%1\" has two exponents in a row; write parentheses around the first power")
                            .arg(part));
        } else if (nameHere().unit || peek() == u'(' || isAsciiDigit(peek())) {
            const QString part = span(out.begin, m_pos) + u' ' + unknownPartAt(m_pos);
            return fail(UnitExpression::MissingOperator, part,
                        QStringLiteral("\"%1\" has no operator between its units; write *, / or ^").arg(part));
        } else {
            const QString part = unknownPartAt(m_pos);
            return fail(UnitExpression::UnknownName, part, QStringLiteral("\"%1\" is no unit").arg(part));
        }
        const QString signText = m_text.mid(m_pos, length).toString();
        m_pos += length;
        skipSpaces();
        if (atEnd() || peek() == u')' || productSign() > 0 || peek() == u'/' || startsExponent())
            return failEmptyPart(signText + (atEnd() ? QString() : QString(peek())));
        const qsizetype begin = out.begin;
        Factor next;
        if (!power(next, depth) || !combine(out, next, sign))
            return false;
        out.begin = begin;
    }
}

// An exponent binds to the operand just before it. In "100 km²" the inner call takes the exponent
// for km alone, and the number is multiplied in afterwards.
bool Reader::power(Factor &out, int depth)
{
    bool wasNumber = false;
    if (!primary(out, depth, wasNumber))
        return false;
    int value = 1;
    bool found = false;
    if (!exponent(value, found))
        return false;
    if (!found) {
        // A number and the unit after it are one operand: kWh/100 km is
        // kWh/(100 km).
        skipSpaces();
        // Only a bare number takes the unit after it. "2 3 m", "(100) km" and "10^3 m" leave the
        // rest to product(), which reports a missing operator.
        if (!wasNumber || atEnd() || isAsciiDigit(peek()) || !nameHere().unit)
            return true;
        const qsizetype begin = out.begin;
        Factor unit;
        if (!power(unit, depth) || !combine(out, unit, 1))
            return false;
        out.begin = begin;
        return true;
    }
    // The operand is combined into a neutral value, which also refuses a formula unit with any
    // exponent, even 1. An exponent of 0 gives the factor 1 and no dimension, and leaves terms
    // with exponent 0 that symbolTextOf() skips.
    Factor raised;
    raised.begin = out.begin;
    if (!combine(raised, out, value))
        return false;
    // The end moves past the exponent, which combine() does not know about, so that later messages
    // quote it too.
    raised.end = m_pos;
    out = raised;
    return true;
}

bool Reader::primary(Factor &out, int depth, bool &wasNumber)
{
    skipSpaces();
    out.begin = m_pos;
    wasNumber = false;
    if (peek() == u'(') {
        // Each open parenthesis adds a round of recursion through product(), so this limit bounds
        // the use of the stack.
        if (depth + 1 > ExpressionReading::MaxDepth) {
            return fail(UnitExpression::TooComplex, m_text.mid(m_pos).toString(),
                        QStringLiteral("parentheses are nested more than %1 deep").arg(ExpressionReading::MaxDepth));
        }
        const qsizetype open = m_pos++;
        skipSpaces();
        if (peek() == u')')
            return failEmptyPart(QStringLiteral("()"));
        if (!product(out, depth + 1))
            return false;
        skipSpaces();
        if (peek() != u')') {
            const QString part = span(open, m_text.size());
            return fail(UnitExpression::UnbalancedParentheses, part,
                        QStringLiteral("\"(\" in \"%1\" is not closed").arg(part));
        }
        ++m_pos;
        // The inner product has set the start behind the parenthesis; it is put back so that
        // quoted parts include the "(".
        out.begin = open;
        out.end = m_pos;
        return true;
    }
    if (isAsciiDigit(peek()) || (peek() == u'.' && isAsciiDigit(peek(1)))) {
        wasNumber = true;
        return number(out);
    }
    if (productSign() > 0 || peek() == u'/' || startsExponent() || peek() == u')' || atEnd())
        return failEmptyPart(atEnd() ? QString() : QString(peek()));
    return name(out);
}

// "2.5" becomes 25 over 10 and ".5" becomes 5 over 10. A second point ends the number. Zero is
// refused, as is a run of digits long enough to overflow, since neither can serve as a factor.
bool Reader::number(Factor &out)
{
    // Digits then, after a point, more digits: the value as a whole number
    // over a power of ten, exact as far as doubles hold it.
    double whole = 0.0;
    double scale = 1.0;
    bool afterPoint = false;
    const qsizetype begin = m_pos;
    for (; !atEnd(); ++m_pos) {
        const QChar c = peek();
        if (c == u'.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (!isAsciiDigit(c))
            break;
        whole = whole * 10 + (c.unicode() - u'0');
        if (afterPoint)
            scale *= 10;
    }
    const QString text = m_text.mid(begin, m_pos - begin).toString();
    if (!isNormal(whole) || !isNormal(scale)) {
        return fail(UnitExpression::FactorOutOfRange, text,
                    QStringLiteral("the number %1 is no factor of a unit").arg(text));
    }
    out.numerator = whole;
    out.denominator = scale;
    // The digits are kept as written, so that the number appears in the symbol text in the same
    // form.
    out.terms.append({text, 1});
    out.end = m_pos;
    return true;
}

bool Reader::name(Factor &out)
{
    const ExpressionNames::Match match = nameHere();
    if (!match.unit) {
        const QString part = unknownPartAt(m_pos);
        // primary() has already refused "/", so a quotient sign here is the word "per" with no
        // unit before it, or one right after another sign. It is reported as a missing unit, not
        // as an unknown name.
        if (quotientSign() > 0)
            return failEmptyPart(part);
        return fail(UnitExpression::UnknownName, part, QStringLiteral("\"%1\" is no unit").arg(part));
    }
    const ExpressionUnit &unit = *match.unit;
    // Only a catalogued name that fills the text, apart from spaces around it, marks the
    // expression as a single unit; a prefixed one does not, since the match holds the unit without
    // its prefix.
    if (match.prefix.isEmpty() && m_text.mid(m_pos + match.length).trimmed().isEmpty()
        && m_text.left(m_pos).trimmed().isEmpty()) {
        m_whole = &unit;
    }
    m_pos += match.length;
    out.end = m_pos;
    out.dimension = unit.category->dimension;
    const CoherentFactor factor = unit.factor();
    // The factor stays 1/1 for a formula unit, as no single factor describes it; later steps look
    // at the formula pointer first.
    if (!factor.linear) {
        out.formula = &unit;
        out.terms.append({unit.termSymbol, 1});
        return true;
    }
    if (!isNormal(factor.numerator / factor.denominator)) {
        return fail(UnitExpression::FactorOutOfRange, unit.symbol,
                    QStringLiteral("%1 has no factor now, as a currency without an exchange rate").arg(unit.symbol));
    }
    // The prefix goes into the matching half of the fraction: milli multiplies the denominator by
    // 1000 and leaves the numerator exact.
    out.numerator = factor.numerator * match.prefixNumerator;
    out.denominator = factor.denominator * match.prefixDenominator;
    if (!match.prefix.isEmpty()) // as written: "mbit" is no millibar
        out.terms.append({m_text.mid(out.begin, match.length).toString(), 1});
    else if (!unit.terms.empty())
        out.terms.append(unit.terms.data(), qsizetype(unit.terms.size()));
    else
        out.terms.append({unit.termSymbol, 1});
    return true;
}

// Without an exponent this succeeds and leaves found and value as the caller set them, though
// spaces have been skipped. Spaces may stand before the exponent and after "^" or "**", but not
// between a sign and its digits.
bool Reader::exponent(int &value, bool &found)
{
    skipSpaces();
    const qsizetype begin = m_pos;
    bool superscript = false;
    if (peek() == u'^') {
        m_pos += 1;
    } else if (peek() == u'*' && peek(1) == u'*') {
        m_pos += 2;
    } else if (isSuperscriptDigit(peek()) || isSuperscriptSign(peek())) {
        superscript = true;
    } else {
        return true;
    }
    found = true;
    if (!superscript)
        skipSpaces();
    bool negative = false;
    // The two styles do not mix: after "^" only ordinary signs and digits count, and after a
    // superscript start only superscript ones, so "m^²" is a bad exponent.
    if (superscript ? isSuperscriptSign(peek()) : (peek() == u'-' || peek() == u'+' || peek() == u'−')) {
        negative = peek() == u'-' || peek() == u'⁻' || peek() == u'−';
        ++m_pos;
    }
    int magnitude = 0;
    int digits = 0;
    for (; !atEnd() && (superscript ? isSuperscriptDigit(peek()) : isAsciiDigit(peek())); ++m_pos, ++digits) {
        // Adding stops once the value is beyond the bound, so a long run of digits cannot
        // overflow: "12345" stops at 123. The remaining digits are still consumed, so that the
        // message quotes the exponent in full.
        if (magnitude <= Dimension::MaxExponent)
            magnitude = magnitude * 10 + (superscript ? superscriptValue(peek()) : peek().unicode() - u'0');
    }
    const QString part = m_text.mid(begin, m_pos - begin).toString();
    if (digits == 0) {
        const QString written = part + unknownPartAt(m_pos);
        return fail(UnitExpression::BadExponent, written,
                    QStringLiteral("\"%1\" has no whole number for an exponent").arg(written));
    }
    if (magnitude > Dimension::MaxExponent) {
        return fail(UnitExpression::ExponentOutOfRange, part,
                    QStringLiteral("the exponent in \"%1\" is beyond ±%2").arg(part).arg(Dimension::MaxExponent));
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

// into times factor to the power.
bool Reader::combine(Factor &into, const Factor &factor, int power)
{
    const QString part = span(into.begin, factor.end > 0 ? std::max(factor.end, m_pos) : m_pos);
    if (into.formula || factor.formula) {
        const ExpressionUnit &unit = *(into.formula ? into.formula : factor.formula);
        return fail(UnitExpression::FormulaUnitInProduct, unit.symbol,
                    QStringLiteral("%1 converts by a formula and stands only alone; write %2 instead")
                        .arg(unit.symbol, QString::fromUtf8(unit.category->insteadOfFormulas)));
    }
    if (!into.dimension.multiplyBy(factor.dimension, power)) {
        return fail(UnitExpression::ExponentOutOfRange, part,
                    QStringLiteral("an exponent of \"%1\" is beyond ±%2").arg(part).arg(Dimension::MaxExponent));
    }
    // A negative power swaps the halves instead of dividing: 1/1000 to the power -2 becomes 1000²
    // over 1, with no rounded reciprocal. A failure after this point leaves the left operand half
    // changed, which does no harm because the whole reading is then given up.
    const int size = std::abs(power);
    const double up = std::pow(power > 0 ? factor.numerator : factor.denominator, size);
    const double down = std::pow(power > 0 ? factor.denominator : factor.numerator, size);
    into.numerator *= up;
    into.denominator *= down;
    if (!isNormal(into.numerator) || !isNormal(into.denominator)) {
        return fail(UnitExpression::FactorOutOfRange, part,
                    QStringLiteral("the factor of \"%1\" is beyond the range of numbers").arg(part));
    }
    // Terms merge by the text of their symbol, so "m*m" gives m with 2, while "km*m" keeps two
    // terms. A term that cancels stays in the list with exponent 0.
    for (const SymbolTerm &term : factor.terms) {
        const auto same = std::find_if(into.terms.begin(), into.terms.end(),
                                       [&term](const SymbolTerm &known) { return known.symbol == term.symbol; });
        if (same != into.terms.end())
            same->exponent += term.exponent * power;
        else
            into.terms.append({term.symbol, term.exponent * power});
    }
    into.end = std::max(into.end, factor.end);
    return true;
}

} // namespace

ExpressionReading readExpression(QStringView text, const ExpressionNames &names)
{
    ExpressionReading reading;
    // Checked before any parsing, so that an overlong text costs no name lookups; the message
    // quotes only its first 16 characters.
    if (text.size() > ExpressionReading::MaxLength) {
        reading.error = UnitExpression::TooComplex;
        reading.errorPart = text.left(16).toString() + QStringLiteral("…");
        reading.errorString = QStringLiteral("a unit of more than %1 characters").arg(ExpressionReading::MaxLength);
        return reading;
    }
    Reader(text, names, reading, false).read();
    return reading;
}

// ExpressionNames calls this while it prepares its own symbols, so the names must already be
// searchable, though the terms of the units need not be filled in yet.
ExpressionReading readSymbolTerms(QStringView symbol, const ExpressionNames &names)
{
    ExpressionReading reading;
    Reader(symbol, names, reading, true).read();
    return reading;
}

namespace
{

struct WrittenTerm {
    const SymbolTerm *term;
    // Whether the symbol itself is wrapped; an exponent then follows the closing parenthesis.
    bool parenthesised;
    qsizetype position = 0; // of the symbol in the text
};

// Writes the terms as a quotient, noting where each symbol lands.
QString compose(QVarLengthArray<WrittenTerm, 8> &terms)
{
    // Expects no term with exponent 0, as it would be written below the line. Positions are set
    // anew on every call, because added parentheses shift the symbols behind them.
    QString text;
    const auto write = [&text](WrittenTerm &written) {
        if (written.parenthesised)
            text += u'(';
        written.position = text.size();
        text += written.term->symbol;
        if (written.parenthesised)
            text += u')';
        // Only the size is written, since the place above or below the line already shows the
        // sign.
        if (std::abs(written.term->exponent) != 1)
            text += superscript(std::abs(written.term->exponent));
    };
    qsizetype below = 0;
    for (WrittenTerm &written : terms) {
        if (written.term->exponent > 0) {
            if (!text.isEmpty())
                text += u'·';
            write(written);
        } else {
            ++below;
        }
    }
    // With nothing above the line a 1 stands in, giving "1/s", or plain "1" when there are no
    // terms at all.
    if (text.isEmpty())
        text += u'1';
    if (below == 0)
        return text;
    // Several terms below the line need parentheses, because "J/kg·K" would read from left to
    // right as (J/kg)·K.
    text += below > 1 ? QStringLiteral("/(") : QStringLiteral("/");
    bool first = true;
    for (WrittenTerm &written : terms) {
        if (written.term->exponent > 0)
            continue;
        if (!first)
            text += u'·';
        first = false;
        write(written);
    }
    if (below > 1)
        text += u')';
    return text;
}

} // namespace

// "kg·m/s²". A symbol that is a product or quotient itself goes in
// parentheses unless it is the whole text; where the text would read as
// another unit, so does each symbol that a longer name swallows ("J·(g)/m",
// where "g/m" is a name).
QString symbolTextOf(const ExpressionReading &reading, const ExpressionNames &names)
{
    if (reading.single)
        return reading.single->symbol;
    QVarLengthArray<WrittenTerm, 8> terms;
    for (const SymbolTerm &term : reading.terms) {
        if (term.exponent != 0)
            terms.append({&term, false});
    }
    for (WrittenTerm &written : terms) {
        const QString &symbol = written.term->symbol;
        const bool compound = symbol.contains(u'/') || symbol.contains(u'·') || symbol.contains(u' ');
        // Without the parentheses an exponent would bind to the last part alone: "km/h" squared
        // would come out as "km/h²".
        written.parenthesised = compound && !(terms.size() == 1 && written.term->exponent == 1);
    }
    const double factor = reading.numerator / reading.denominator;
    // Each further round has wrapped at least one more symbol, and none is ever unwrapped, so the
    // loop ends after at most one round more than there are terms.
    for (;;) {
        const QString text = compose(terms);
        // Most texts read as they are; only then are names looked for.
        const ExpressionReading again = readExpression(text, names);
        const double readFactor = again.numerator / again.denominator;
        // The factors are compared with a small relative tolerance, since the terms may be
        // multiplied in another order on the second reading and round differently.
        if (again.error == UnitExpression::NoError && again.dimension == reading.dimension
            && std::abs(readFactor - factor) <= 8 * std::numeric_limits<double>::epsilon() * factor)
            return text;
        bool changed = false;
        for (WrittenTerm &written : terms) {
            const QString &symbol = written.term->symbol;
            if (written.parenthesised || symbol.isEmpty() || (symbol[0] >= u'0' && symbol[0] <= u'9'))
                continue;
            // In "J·g/m" the longest name at g is "g/m", of length 3 instead of 1, so g gets
            // wrapped. Finding no name gives length 0 and wraps the symbol as well.
            if (names.nameAt(text, written.position).length != symbol.size()) {
                written.parenthesised = true;
                changed = true;
            }
        }
        // With no symbol left to wrap, another round would compose the same text, so it is
        // returned as it stands.
        if (!changed)
            return text;
    }
}

} // namespace Tesmara
