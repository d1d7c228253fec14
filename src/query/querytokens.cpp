/*
 * Cuts a query into tokens in one pass from left to right and turns amount tokens into numbers on
 * request. The constructor decides at each token's first character whether an amount or a word
 * starts there, then looks for its end; it keeps offsets into its own copy of the text, from which
 * the accessors cut the tokens again. Finding an amount's end and reading its value are separate
 * steps, so "1.2.3" is one amount token though it may yield no number.
 */
#include "querytokens_p.h"

#include <cmath>

namespace Tesmara
{

static bool isSign(QChar c)
{
    return c == u'-' || c == u'+' || c == QChar(0x2212); // the minus sign
}

static bool isSpaceLike(const QString &separator)
{
    return separator.size() == 1 && separator.front().isSpace();
}

bool readAmount(QStringView text, const QLocale &locale, double *amount)
{
    // Fullwidth digits become ASCII ones, and the no-break spaces that
    // group digits plain spaces.
    QString number = text.toString().normalized(QString::NormalizationForm_KC);
    // Normalization leaves U+2212 alone, and the C form wants an ASCII minus.
    number.replace(QChar(0x2212), u'-');
    bool ok = false;
    // Going first, the C form decides "1.234" as 1.234 even where the dot groups digits; "1,5"
    // fails here and falls to the locale.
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
    const qsizetype size = m_text.size();
    bool glued = false;
    qsizetype at = 0;
    while (at < size) {
        const QChar c = m_text.at(at);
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
            // Starting past the first character, a word takes at least one, so the outer loop
            // moves on. "5km=mi" becomes 5, km, = and mi, the last three glued.
            while (end < size && !m_text.at(end).isSpace() && m_text.at(end) != u'=' && !m_text.at(end).isDigit())
                ++end;
        }
        m_tokens.append({kind, glued, at, end - at});
        glued = true;
        at = end;
    }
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
    const QStringView word = text(i);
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

// A digit, or after white space a sign or a decimal separator before one
// ("-5", ".5", "-.5"); a glued one is a unit's ("m2").
bool QueryTokens::startsAmount(qsizetype at, bool glued) const
{
    if (m_text.at(at).isDigit())
        return true;
    if (glued)
        return false;
    qsizetype next = at;
    if (isSign(m_text.at(next)))
        ++next;
    // For "-.5" next passes the sign and the point and lands on the 5; for "- 5" it stops at the
    // space, and the sign becomes a word.
    if (next < m_text.size() && (m_text.at(next) == u'.' || m_text.at(next) == u',' || m_text.mid(next, 1) == m_decimalPoint))
        ++next;
    return next > at && next < m_text.size() && m_text.at(next).isDigit();
}

// Whether white space at `at` groups the digits of an amount: in a locale that
// groups them with a space, before exactly three more.
bool QueryTokens::groupsDigits(qsizetype at) const
{
    if (!m_text.at(at).isSpace() || !isSpaceLike(m_groupSeparator))
        return false;
    // In such a locale "5 100" is one amount, 5100, while "5 2000" is two.
    qsizetype digits = 0;
    while (at + 1 + digits < m_text.size() && m_text.at(at + 1 + digits).isDigit())
        ++digits;
    return digits == 3;
}

qsizetype QueryTokens::amountEnd(qsizetype at) const
{
    const qsizetype size = m_text.size();
    const auto separates = [this](QChar c) {
        return c == u'.' || c == u',' || QStringView(&c, 1) == m_decimalPoint || QStringView(&c, 1) == m_groupSeparator;
    };
    qsizetype end = at;
    if (isSign(m_text.at(end)))
        ++end;
    bool digits = false;
    while (end < size) {
        // A separator counts only with a digit right after it, so the comma in "5, 6" stays out;
        // white space other than the locale's own group character must pass groupsDigits().
        const QChar c = m_text.at(end);
        if (c.isDigit()) {
            digits = true;
            ++end;
        } else if ((separates(c) && end + 1 < size && m_text.at(end + 1).isDigit()) || (digits && groupsDigits(end))) {
            ++end;
        } else {
            break;
        }
    }
    // An exponent only where digits follow: "5e3", but "5em" is 5 em.
    if (digits && end < size && (m_text.at(end) == u'e' || m_text.at(end) == u'E')) {
        qsizetype exponent = end + 1;
        if (exponent < size && isSign(m_text.at(exponent)))
            ++exponent;
        if (exponent < size && m_text.at(exponent).isDigit()) {
            end = exponent;
            while (end < size && m_text.at(end).isDigit())
                ++end;
        }
    }
    return end;
}

} // namespace Tesmara
