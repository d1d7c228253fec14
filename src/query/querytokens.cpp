#include "querytokens_p.h"

#include <QRegularExpression>

#include <cmath>

namespace Tesmara
{

static bool isSign(QChar c)
{
    return c == u'-' || c == u'+' || c == QChar(0x2212); // the minus sign
}

// The vulgar fractions of Unicode: ¼ ½ ¾, ⅐ to ⅞, and ↉.
static bool isVulgarFraction(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0xbc && u <= 0xbe) || (u >= 0x2150 && u <= 0x215e) || u == 0x2189;
}

// The fullwidth forms of ASCII as ASCII, so that "５．５" is classified as "5.5";
// everything else as it is.
static QChar halfwidth(QChar c)
{
    const char16_t u = c.unicode();
    return u >= 0xff01 && u <= 0xff5e ? QChar(char16_t(u - 0xfee0)) : c;
}

static bool isSpaceLike(const QString &separator)
{
    return separator.size() == 1 && separator.front().isSpace();
}

// A vulgar fraction becomes its own "1/2" after a space, so that "1½" reads
// as 1 1/2 and not, as compatibility folding alone would make it, as 11/2.
static QString expandedFractions(QStringView text)
{
    QString expanded;
    for (const QChar c : text) {
        if (isVulgarFraction(c))
            expanded += u' ' + QString(c).normalized(QString::NormalizationForm_KC).replace(QChar(0x2044), u'/');
        else
            expanded += c;
    }
    return expanded;
}

// "[sign][whole ]numerator/denominator" and "[sign]H:MM[:SS]" in plain digits.
static bool readFraction(const QString &number, double *amount)
{
    static const QRegularExpression fraction(QStringLiteral("^([-+]?) ?(?:(\\d+) )?(\\d+)/(\\d+)$"));
    const QRegularExpressionMatch match = fraction.match(number);
    if (!match.hasMatch())
        return false;
    const double whole = match.capturedView(2).isEmpty() ? 0.0 : match.capturedView(2).toDouble();
    const double denominator = match.capturedView(4).toDouble();
    if (denominator == 0.0)
        return false;
    const double value = whole + match.capturedView(3).toDouble() / denominator;
    *amount = match.capturedView(1) == u"-" ? -value : value;
    return std::isfinite(*amount);
}

static bool readClock(const QString &number, double *amount)
{
    static const QRegularExpression clock(QStringLiteral("^([-+]?)(\\d+):([0-5]\\d)(?::([0-5]\\d))?$"));
    const QRegularExpressionMatch match = clock.match(number);
    if (!match.hasMatch())
        return false;
    const double value = match.capturedView(2).toDouble() + match.capturedView(3).toDouble() / 60
        + match.capturedView(4).toDouble() / 3600;
    *amount = match.capturedView(1) == u"-" ? -value : value;
    return std::isfinite(*amount);
}

bool isClockAmount(QStringView text)
{
    for (const QChar c : text) {
        if (halfwidth(c) == u':')
            return true;
    }
    return false;
}

bool readAmount(QStringView text, const QLocale &locale, double *amount)
{
    // Fullwidth digits become ASCII ones, and the no-break spaces that
    // group digits plain spaces.
    QString number = expandedFractions(text).normalized(QString::NormalizationForm_KC).simplified();
    number.replace(QChar(0x2212), u'-');
    if (number.contains(u'/'))
        return readFraction(number, amount);
    if (number.contains(u':'))
        return readClock(number, amount);
    bool ok = false;
    double value = number.toDouble(&ok);
    if (!ok) {
        const QString group = locale.groupSeparator();
        if (isSpaceLike(group))
            number.replace(u' ', group.front());
        value = locale.toDouble(number, &ok);
    }
    if (!ok || !std::isfinite(value))
        return false;
    *amount = value;
    return true;
}

QueryTokens::QueryTokens(const QString &text, const QLocale &locale)
    : m_text(text)
    , m_locale(locale)
    , m_decimalPoint(locale.decimalPoint())
    , m_groupSeparator(locale.groupSeparator())
{
    m_folded.reserve(text.size());
    for (const QChar c : text)
        m_folded.append(halfwidth(c));
    const qsizetype size = m_folded.size();
    bool glued = false;
    qsizetype at = 0;
    while (at < size) {
        const QChar c = m_folded.at(at);
        if (c.isSpace()) {
            glued = false;
            ++at;
            continue;
        }
        qsizetype end = at + 1;
        Token::Kind kind = Token::Word;
        if (startsAmount(at, glued)) {
            kind = Token::Amount;
            end = amountEnd(at);
        } else if (c != u'=') {
            while (end < size && !m_folded.at(end).isSpace() && m_folded.at(end) != u'=' && !isDigitLike(end))
                ++end;
        }
        m_tokens.append({kind, glued, at, end - at});
        glued = true;
        at = end;
    }
    turnQuestion();
}

// "how many X [are] in [a|an|N] Y[?]" asks for Y in X: the tokens are put in
// that order, each keeping its place in the text.
void QueryTokens::turnQuestion()
{
    const auto isWord = [this](qsizetype i, const char *word) {
        return !isAmount(i) && text(i).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    if (m_tokens.size() < 5 || !isWord(0, "how") || !isWord(1, "many"))
        return;
    qsizetype in = 3;
    while (in + 1 < m_tokens.size() && !isWord(in, "in"))
        ++in;
    if (in + 1 >= m_tokens.size())
        return;
    Token &last = m_tokens.last();
    if (last.size > 1 && m_folded.at(last.begin + last.size - 1) == u'?')
        --last.size;
    else if (last.kind == Token::Word && last.size == 1 && m_folded.at(last.begin) == u'?')
        m_tokens.removeLast();
    if (in + 1 >= m_tokens.size())
        return;
    const qsizetype targetEnd = isWord(in - 1, "are") || isWord(in - 1, "is") ? in - 1 : in;
    if (targetEnd == 2)
        return;
    QList<Token> turned = m_tokens.mid(in + 1);
    turned.append(m_tokens.at(in));
    turned.append(m_tokens.mid(2, targetEnd - 2));
    // The first token of each group stands after white space.
    for (const qsizetype first : {qsizetype(0), m_tokens.size() - in - 1, m_tokens.size() - in})
        turned[first].glued = false;
    m_tokens = turned;
}

QStringView QueryTokens::text(qsizetype i) const
{
    const Token &token = m_tokens.at(i);
    // The view points into m_text and must not outlive this object.
    return QStringView(m_text).mid(token.begin, token.size);
}

QString QueryTokens::joined(qsizetype begin, qsizetype end) const
{
    QString text;
    for (qsizetype i = begin; i < end; ++i) {
        if (i > begin && !m_tokens.at(i).glued)
            text += u' ';
        text += this->text(i);
    }
    return text;
}

bool QueryTokens::isSeparator(qsizetype i) const
{
    if (isAmount(i))
        return false;
    const Token &token = m_tokens.at(i);
    const QStringView word = QStringView(m_folded).mid(token.begin, token.size);
    for (const char *separator : {"in", "to", "as", "="}) {
        if (word.compare(QLatin1String(separator), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool QueryTokens::amount(qsizetype i, double *number) const
{
    return isAmount(i) && readAmount(text(i), m_locale, number);
}

bool QueryTokens::isSigned(qsizetype i) const
{
    return isAmount(i) && isSign(m_folded.at(m_tokens.at(i).begin));
}

bool QueryTokens::isDigitLike(qsizetype at) const
{
    return m_folded.at(at).isDigit() || isVulgarFraction(m_folded.at(at));
}

// The digits from `at` on and the place after them.
qsizetype QueryTokens::digitsEnd(qsizetype at) const
{
    while (at < m_folded.size() && m_folded.at(at).isDigit())
        ++at;
    return at;
}

// A digit or a vulgar fraction, or after white space a sign or a decimal
// separator before one ("-5", ".5", "-.5", "-½"); a glued one is a unit's ("m2").
bool QueryTokens::startsAmount(qsizetype at, bool glued) const
{
    if (isDigitLike(at))
        return true;
    if (glued)
        return false;
    qsizetype next = at;
    if (isSign(m_folded.at(next)))
        ++next;
    if (next < m_folded.size() && (m_folded.at(next) == u'.' || m_folded.at(next) == u',' || m_folded.mid(next, 1) == m_decimalPoint))
        ++next;
    return next > at && next < m_folded.size() && isDigitLike(next);
}

// Whether white space at `at` groups the digits of an amount: in a locale that
// groups them with a space, before exactly three more.
bool QueryTokens::groupsDigits(qsizetype at) const
{
    if (!m_folded.at(at).isSpace() || !isSpaceLike(m_groupSeparator))
        return false;
    return digitsEnd(at + 1) - (at + 1) == 3;
}

// After the whole number of an amount, what may follow a plain run of digits:
// a vulgar fraction ("1½", "1 ½"), a fraction ("1/2", "1 1/2") or the minutes
// and seconds of a time ("1:30", "1:30:15"). The end of the amount.
qsizetype QueryTokens::wholeNumberEnd(qsizetype end) const
{
    const qsizetype size = m_folded.size();
    const auto fractionEnd = [&](qsizetype at) {
        if (at < size && isVulgarFraction(m_folded.at(at)))
            return at + 1;
        const qsizetype numerator = digitsEnd(at);
        if (numerator > at && numerator + 1 < size && m_folded.at(numerator) == u'/' && m_folded.at(numerator + 1).isDigit())
            return digitsEnd(numerator + 1);
        return at;
    };
    if (end + 1 < size && m_folded.at(end) == u'/' && m_folded.at(end + 1).isDigit())
        return digitsEnd(end + 1);
    if (end < size && isVulgarFraction(m_folded.at(end)))
        return end + 1;
    if (end < size && m_folded.at(end).isSpace()) {
        qsizetype next = end;
        while (next < size && m_folded.at(next).isSpace())
            ++next;
        // Only a fraction joins, and one glued to a word only when vulgar:
        // "1 1/2", "1 ½in", but "2 1日" is 2 of a unit named "1日", and
        // "2 1/1000インチ" 2 of the unit "1/1000インチ".
        const qsizetype fraction = fractionEnd(next);
        const bool glued = fraction < size && m_folded.at(fraction).isLetter();
        if (fraction > next && (isVulgarFraction(m_folded.at(next)) || (m_folded.at(fraction - 1).isDigit() && !glued)))
            return fraction;
    }
    for (int field = 0; field < 2; ++field) {
        if (end + 2 < size && m_folded.at(end) == u':' && digitsEnd(end + 1) == end + 3)
            end += 3;
        else
            break;
    }
    return end;
}

qsizetype QueryTokens::amountEnd(qsizetype at) const
{
    const qsizetype size = m_folded.size();
    const auto separates = [this](QChar c) {
        return c == u'.' || c == u',' || QStringView(&c, 1) == m_decimalPoint || QStringView(&c, 1) == m_groupSeparator;
    };
    qsizetype end = at;
    if (isSign(m_folded.at(end)))
        ++end;
    if (isVulgarFraction(m_folded.at(end)))
        return end + 1;
    bool digits = false;
    bool plain = true;
    while (end < size) {
        const QChar c = m_folded.at(end);
        if (c.isDigit()) {
            digits = true;
            ++end;
        } else if ((separates(c) && end + 1 < size && m_folded.at(end + 1).isDigit()) || (digits && groupsDigits(end))) {
            plain = false;
            ++end;
        } else {
            break;
        }
    }
    if (digits && plain && (m_folded.at(at).isDigit() || isSign(m_folded.at(at)))) {
        const qsizetype whole = wholeNumberEnd(end);
        if (whole > end)
            return whole;
    }
    // An exponent only where digits follow: "5e3", but "5em" is 5 em.
    if (digits && end < size && (m_folded.at(end) == u'e' || m_folded.at(end) == u'E')) {
        qsizetype exponent = end + 1;
        if (exponent < size && isSign(m_folded.at(exponent)))
            ++exponent;
        if (exponent < size && m_folded.at(exponent).isDigit())
            end = digitsEnd(exponent);
    }
    return end;
}

} // namespace Tesmara
