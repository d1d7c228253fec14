// The unit expression reader on arbitrary text, checked against a slow
// reference reader of the same grammar: the input as UTF-8 is read by both,
// which must agree on whether it reads, and then on its dimension, its factor
// and whether it is a unit with a formula. The reference tokenizes first and
// evaluates afterwards, finds catalogued names by trying every one of them,
// and computes in long double; it shares only the lookup of SI prefixes. A
// valid expression's text in symbols must read again as the same unit, where
// its exponents stay within ±20.
#include "fuzztargets.h"

#include "expression/expressionnames_p.h"

#include <tesmara/unitexpression.h>

#include <QString>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

using namespace Tesmara;

namespace
{

// Runs each input through UnitExpression and through Reference, and returns an empty array when
// they agree or a sentence naming the first difference. Reference::read() turns the text into
// m_tokens in one pass, then walks them with one method per precedence level, each taking the
// token index by reference and moving it on. Amounts are combined in times(), which refuses
// formula units and bounds the exponents and both halves of the factor. A refusal travels upwards
// as an empty optional, while m_nearBound stays set once raised and makes the caller drop the
// input.
constexpr qsizetype MaxLength = 256;
// Counts open parentheses: sixteen nested groups read, a seventeenth is refused in primary().
constexpr int MaxDepth = 16;
// Bounds a written power as well as each base exponent of every intermediate product, so
// "m^20*m/m" is refused at 21 although it would end at 20.
constexpr int MaxExponent = 20;

// The factor is numerator / denominator, kept apart so that a negative power can swap the halves
// instead of taking a reciprocal. A default Amount is the dimensionless 1, which powered() uses as
// its neutral left side.
struct Amount {
    std::array<int, Dimension::BaseCount> exponents{};
    long double numerator = 1;
    long double denominator = 1;
    bool formula = false;
};

struct Token {
    // Bound has no character of its own in the text: it marks the place between a number and the
    // name that follows it, as in "5 km", and binds tighter than Product and Quotient.
    enum Kind { Operand, Product, Quotient, Bound, Power, Open, Close } kind;
    Amount amount; // an operand's
    int exponent = 0; // a power's
    bool prefixed = false;
};

// The reference reading: nothing when the text does not read; "near a
// bound" when a factor comes so close to the range of doubles that the two
// readers may round to either side of it.
struct Reading {
    std::optional<Amount> amount;
    bool nearBound = false;
};

bool isProductSign(QChar c)
{
    return c == u'*' || c == u'·' || c == u'⋅' || c == u'×';
}

// Superscript 1, 2 and 3 sit in Latin-1, apart from the others, so subtracting 0x2070 works for 0
// and 4 to 9 alone: 0x2075 gives 5. Anything else gives -1.
int superscriptDigit(QChar c)
{
    switch (c.unicode()) {
    case 0x00B9:
        return 1;
    case 0x00B2:
        return 2;
    case 0x00B3:
        return 3;
    case 0x2070:
    case 0x2074:
    case 0x2075:
    case 0x2076:
    case 0x2077:
    case 0x2078:
    case 0x2079:
        return c.unicode() - 0x2070;
    default:
        return -1;
    }
}

class Reference
{
public:
    explicit Reference(const QString &text)
        : m_text(text)
        , m_names(ExpressionNames::instance())
    {
    }

    // Call once per object: tokenize() appends to m_tokens and nothing clears it.
    Reading read()
    {
        Reading reading;
        if (m_text.size() > MaxLength || !tokenize())
            return reading;
        std::size_t at = 0;
        std::optional<Amount> result = expression(at, 0);
        // Tokens left over mean a stray closing parenthesis, as in "m)", which tokenize() lets
        // through because it does not count them.
        if (!result || at != m_tokens.size())
            return {std::nullopt, m_nearBound};
        // A unit with a formula has no plain factor to multiply, so it reads only as the single
        // token of the text. Parentheses around it already make three tokens and are refused, and
        // so is a prefix.
        const bool alone = m_tokens.size() == 1 && !m_tokens[0].prefixed;
        if (result->formula && !alone)
            return {std::nullopt, m_nearBound};
        // times() bounds the two halves separately; their quotient can still leave the range of
        // doubles, for instance with a large numerator over a tiny denominator.
        if (!result->formula && !checkRange(result->numerator / result->denominator))
            return {std::nullopt, m_nearBound};
        return {result, m_nearBound};
    }

private:
    // The longest catalogued name at the place, by trying every one; then a
    // prefixed coherent unit.
    std::optional<Token> nameAt(qsizetype at) const
    {
        const QStringView rest = QStringView(m_text).mid(at);
        const ExpressionUnit *best = nullptr;
        qsizetype length = 0;
        m_names.forEachName([&](QStringView name, const ExpressionUnit &unit) {
            // The strict comparison keeps the first of several names of equal length. endsName()
            // must also accept the end, so that a short name is not taken from the front of a
            // longer word.
            if (name.size() > length && rest.startsWith(name) && ExpressionNames::endsName(m_text, at, at + name.size())) {
                best = &unit;
                length = name.size();
            }
        });
        bool prefixed = false;
        long double prefixNumerator = 1;
        long double prefixDenominator = 1;
        // Reached when no catalogued name fits, so a catalogued name wins over a prefixed reading
        // of the same letters.
        if (!best) {
            const ExpressionNames::Match match = m_names.nameAt(m_text, at);
            if (!match.unit)
                return std::nullopt;
            best = match.unit;
            length = match.length;
            prefixed = true;
            prefixNumerator = match.prefixNumerator;
            prefixDenominator = match.prefixDenominator;
        }
        Token token{Token::Operand, {}, 0, prefixed};
        for (int i = 0; i < Dimension::BaseCount; ++i)
            token.amount.exponents[std::size_t(i)] = best->category->dimension.exponents[std::size_t(i)];
        const CoherentFactor factor = best->factor();
        token.amount.formula = !factor.linear;
        // The cast comes before the multiplication, so the product is formed in long double and
        // not rounded to double first.
        token.amount.numerator = (long double)factor.numerator * prefixNumerator;
        token.amount.denominator = (long double)factor.denominator * prefixDenominator;
        // Hands the length to tokenize(), which must advance by it before another call to nameAt()
        // overwrites it.
        m_length = length;
        return token;
    }

    bool tokenize()
    {
        qsizetype at = 0;
        // True while an operand must come next, at the start and after a sign, an opening
        // parenthesis or a Bound. Text that ends in this state is refused, which covers empty text
        // and "m/".
        bool operand = true;
        bool afterNumber = false;
        bool afterPower = false;
        const qsizetype size = m_text.size();
        const auto isSpace = [&](qsizetype i) { return i < size && m_text[i].isSpace(); };
        for (;;) {
            while (isSpace(at))
                ++at;
            if (at >= size)
                return !operand;
            const QChar c = m_text[at];
            const QChar next = at + 1 < size ? m_text[at + 1] : QChar();
            // Tested ahead of isProductSign() below, since "**" begins with a product sign: "m**2"
            // is a power, not two products.
            const bool startsPower = c == u'^' || (c == u'*' && next == u'*') || superscriptDigit(c) >= 0
                || c == u'⁻' || c == u'⁺';
            if (operand) {
                if (c == u'(') {
                    m_tokens.push_back({Token::Open, {}, 0, false});
                    ++at;
                    continue;
                }
                if ((c >= u'0' && c <= u'9') || (c == u'.' && next >= u'0' && next <= u'9')) {
                    if (!number(at))
                        return false;
                    operand = false;
                    afterNumber = true;
                    afterPower = false;
                    continue;
                }
                if (isProductSign(c) || c == u'/' || startsPower || c == u')')
                    return false;
                const std::optional<Token> name = nameAt(at);
                // A currency without an exchange rate has no factor.
                if (!name || (!name->amount.formula && !inRange(name->amount.numerator / name->amount.denominator)))
                    return false;
                m_tokens.push_back(*name);
                at += m_length;
                operand = false;
                afterNumber = false;
                afterPower = false;
                continue;
            }
            // Clearing afterPower lets "(m^2)^3" read as m^6, while "m^2^3" is refused. Clearing
            // afterNumber means that "(5) km" needs a product sign.
            if (c == u')') {
                m_tokens.push_back({Token::Close, {}, 0, false});
                ++at;
                afterNumber = false;
                afterPower = false;
                continue;
            }
            if (startsPower) {
                if (afterPower || !power(at))
                    return false;
                afterNumber = false;
                afterPower = true;
                continue;
            }
            afterPower = false;
            if (isProductSign(c)) {
                m_tokens.push_back({Token::Product, {}, 0, false});
                ++at;
                operand = true;
                continue;
            }
            if (c == u'/' || (QStringView(m_text).mid(at).startsWith(u"per") && ExpressionNames::endsName(m_text, at, at + 3))) {
                m_tokens.push_back({Token::Quotient, {}, 0, false});
                at += c == u'/' ? 1 : 3;
                operand = true;
                continue;
            }
            // A look ahead: the marker takes no characters, and the next round reads the same name
            // as an operand. Spaces were skipped before, so "5km" and "5 km" give the same tokens,
            // while "2 3" is refused.
            if (afterNumber && !(c >= u'0' && c <= u'9') && nameAt(at)) {
                m_tokens.push_back({Token::Bound, {}, 0, false});
                operand = true;
                continue;
            }
            return false;
        }
    }

    // Makes a fraction of the decimal text: "2.50" has two decimals, so it becomes 250 / 100. A
    // second point ends the number, and zero is refused.
    bool number(qsizetype &at)
    {
        QByteArray digits;
        bool point = false;
        int decimals = 0;
        for (; at < m_text.size(); ++at) {
            const QChar c = m_text[at];
            if (c == u'.' && !point) {
                point = true;
                digits += '.';
                continue;
            }
            if (c < u'0' || c > u'9')
                break;
            digits += char(c.unicode());
            decimals += point ? 1 : 0;
        }
        const long double value = std::strtold(digits.constData(), nullptr);
        const long double scale = std::pow(10.0L, decimals);
        Token token{Token::Operand, {}, 0, false};
        token.amount.numerator = value * scale;
        token.amount.denominator = scale;
        m_tokens.push_back(token);
        return value != 0 && checkRange(token.amount.numerator) && checkRange(scale);
    }

    bool power(qsizetype &at)
    {
        const qsizetype size = m_text.size();
        bool superscript = false;
        if (m_text[at] == u'^')
            ++at;
        else if (m_text[at] == u'*')
            at += 2;
        else
            superscript = true;
        // Spaces may stand between "^" or "**" and the exponent, but not between its sign and its
        // digits, nor inside a superscript.
        if (!superscript) {
            while (at < size && m_text[at].isSpace())
                ++at;
        }
        bool negative = false;
        if (at < size) {
            const QChar c = m_text[at];
            if (superscript ? (c == u'⁻' || c == u'⁺') : (c == u'-' || c == u'+' || c == u'−')) {
                negative = c == u'-' || c == u'⁻' || c == u'−';
                ++at;
            }
        }
        long long magnitude = 0;
        int digits = 0;
        for (; at < size; ++at, ++digits) {
            const QChar c = m_text[at];
            const int digit = superscript ? superscriptDigit(c) : (c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1);
            if (digit < 0)
                break;
            // The cap keeps a long run of digits from overflowing and still lies above
            // MaxExponent, so such a power is refused. Leading zeros do no harm: "0020" is 20.
            magnitude = std::min<long long>(magnitude * 10 + digit, 1000);
        }
        if (digits == 0 || magnitude > MaxExponent)
            return false;
        m_tokens.push_back({Token::Power, {}, int(negative ? -magnitude : magnitude), false});
        return true;
    }

    // product := bound (('*' | '/') bound)*
    std::optional<Amount> expression(std::size_t &at, int depth)
    {
        std::optional<Amount> left = bound(at, depth);
        while (left && at < m_tokens.size()
               && (m_tokens[at].kind == Token::Product || m_tokens[at].kind == Token::Quotient)) {
            // Works from left to right: in "m/s*s" the quotient is formed first and then
            // multiplied by s.
            const int sign = m_tokens[at++].kind == Token::Product ? 1 : -1;
            const std::optional<Amount> right = bound(at, depth);
            left = right ? times(*left, *right, sign) : std::nullopt;
        }
        return left;
    }

    // bound := powered [bound-marker powered]
    std::optional<Amount> bound(std::size_t &at, int depth)
    {
        std::optional<Amount> left = powered(at, depth);
        // The pair is combined before any sign around it applies: in "100 km/5 h" both 5 and h
        // land in the denominator. Each side takes its own power first, so "2 m^2" is 2 times m^2.
        if (left && at < m_tokens.size() && m_tokens[at].kind == Token::Bound) {
            ++at;
            const std::optional<Amount> right = powered(at, depth);
            left = right ? times(*left, *right, 1) : std::nullopt;
        }
        return left;
    }

    // powered := primary [power]
    std::optional<Amount> powered(std::size_t &at, int depth)
    {
        std::optional<Amount> base = primary(at, depth);
        if (base && at < m_tokens.size() && m_tokens[at].kind == Token::Power)
            return times(Amount(), *base, m_tokens[at++].exponent);
        return base;
    }

    std::optional<Amount> primary(std::size_t &at, int depth)
    {
        if (at >= m_tokens.size())
            return std::nullopt;
        // The reference stays valid through the recursion because m_tokens no longer grows once
        // parsing has begun.
        const Token &token = m_tokens[at++];
        if (token.kind == Token::Operand)
            return token.amount;
        if (token.kind != Token::Open || depth + 1 > MaxDepth)
            return std::nullopt;
        std::optional<Amount> inner = expression(at, depth + 1);
        if (!inner || at >= m_tokens.size() || m_tokens[at].kind != Token::Close)
            return std::nullopt;
        ++at;
        return inner;
    }

    // Gives left times right to the given power; 1 and -1 serve product and quotient. With a
    // negative power the halves of right change places: 1000/1 to the power -2 multiplies the
    // numerator by 1 and the denominator by 1000000. Power 0 leaves left unchanged.
    std::optional<Amount> times(Amount left, const Amount &right, int power)
    {
        if (left.formula || right.formula)
            return std::nullopt;
        for (std::size_t i = 0; i < left.exponents.size(); ++i) {
            left.exponents[i] += right.exponents[i] * power;
            if (std::abs(left.exponents[i]) > MaxExponent)
                return std::nullopt;
        }
        const int size = std::abs(power);
        left.numerator *= std::pow(power > 0 ? right.numerator : right.denominator, size);
        left.denominator *= std::pow(power > 0 ? right.denominator : right.numerator, size);
        if (!checkRange(left.numerator) || !checkRange(left.denominator))
            return std::nullopt;
        return left;
    }

    // DBL_MIN is the smallest normal positive double, so zero, negative and subnormal factors
    // fail, and so does NaN, for which both comparisons are false.
    static bool inRange(long double x) { return x >= DBL_MIN && x <= DBL_MAX; }
    bool checkRange(long double x)
    {
        const long double margin = 1e-9L;
        if (std::fabs(x / DBL_MAX - 1) < margin || std::fabs(x / DBL_MIN - 1) < margin)
            m_nearBound = true;
        return inRange(x);
    }

    // A reference, not a copy: the text must outlive the object. The trimmed temporary in
    // Fuzz::expression() lasts until the end of the statement that calls read().
    const QString &m_text;
    const ExpressionNames &m_names;
    std::vector<Token> m_tokens;
    mutable qsizetype m_length = 0;
    bool m_nearBound = false;
};

// The tolerance is relative to b, since factors span the whole range of doubles: around 1000 it is
// 1e-7. NaN on either side compares as not close.
bool closeTo(long double a, long double b)
{
    return std::fabs(a - b) <= 1e-10L * std::fabs(b);
}

QByteArray compare(const UnitExpression &expression, const Amount &expected)
{
    for (int base = 0; base < Dimension::BaseCount; ++base) {
        if (expression.exponent(UnitExpression::BaseQuantity(base)) != expected.exponents[std::size_t(base)])
            return "the readers disagree on the dimension";
    }
    if (expression.isFormulaUnit() != expected.formula)
        return "the readers disagree on a unit with a formula";
    if (!expected.formula && !closeTo(expression.factor(), expected.numerator / expected.denominator))
        return "the readers disagree on the factor";
    return QByteArray();
}

} // namespace

QByteArray Fuzz::expression(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const UnitExpression expression(text);
    const Reading reference = Reference(text.trimmed()).read();
    // Comes before all other checks, because near a bound even whether the text reads may differ
    // by rounding.
    if (reference.nearBound)
        return QByteArray();
    if (expression.isValid() != (expression.error() == UnitExpression::NoError))
        return "isValid() disagrees with error()";
    if (expression.isValid() != reference.amount.has_value())
        return expression.isValid() ? "read, where the reference refuses it"
                                    : "refused, where the reference reads it: " + expression.errorString().toUtf8();
    // Both readers refuse the text here, so all that is left to check is that the error has a
    // text.
    if (!expression.isValid())
        return expression.errorString().isEmpty() ? "an error without its text" : QByteArray();
    const QByteArray problem = compare(expression, *reference.amount);
    // A unit with a formula ends here, without the round trip through its symbols below.
    if (!problem.isEmpty() || expression.isFormulaUnit())
        return problem;
    // A symbol's exponent may pass ±20 where the dimension's does not
    // ("m^20/km^20*m^20"); its text is then no expression.
    const UnitExpression again(expression.symbolText());
    if (again.error() == UnitExpression::ExponentOutOfRange)
        return QByteArray();
    if (!again.isValid() || !expression.hasDimensionOf(again) || !closeTo(again.factor(), expression.factor()))
        return "the text in symbols does not read as the same unit: " + expression.symbolText().toUtf8();
    return QByteArray();
}

#ifdef TESMARA_LIBFUZZER
TESMARA_FUZZ_ENTRY(Fuzz::expression)
#endif
