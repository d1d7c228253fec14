// A query cut into amounts and words, which the reader then groups into
// amounts, unit names and a target; and the reading of an amount as a number.
#pragma once

#include <QList>
#include <QLocale>
#include <QString>

namespace Tesmara
{

// The number that the text of an amount stands for: the C form first, then
// the form of the locale. False for anything else, and for amounts beyond a
// double.
// Besides the decimal forms, fractions ("1/2", "1 1/2", "½", "1½") and the
// hours and minutes of a time ("1:30", "1:30:15"), which are read in base 60.
bool readAmount(QStringView text, const QLocale &locale, double *amount);
// Whether the amount is written as a time ("1:30").
bool isClockAmount(QStringView text);

class QueryTokens
{
public:
    struct Token {
        enum Kind : quint8 { Amount, Word };
        Kind kind;
        // No white space between the token and the one before it ("5km").
        bool glued;
        qsizetype begin;
        qsizetype size;
    };

    // An amount starts a token where a digit or a vulgar fraction stands (or
    // a sign or decimal separator before one, after white space); within the
    // amount the locale's separators, white space among them, may group
    // digits, and a fraction may follow the whole number after a space. A
    // word runs to white space, to an amount or to "=", which is a word of its
    // own. Fullwidth forms count as the ASCII ones. A question "how many X in
    // Y" comes out as the tokens of "Y in X".
    QueryTokens(const QString &text, const QLocale &locale);

    qsizetype size() const { return m_tokens.size(); }
    const Token &at(qsizetype i) const { return m_tokens.at(i); }
    bool isAmount(qsizetype i) const { return m_tokens.at(i).kind == Token::Amount; }
    QStringView text(qsizetype i) const;
    // The tokens [begin, end) as one text, with one space where the query
    // has white space between two of them.
    QString joined(qsizetype begin, qsizetype end) const;
    // "in", "to", "as" or "=", in any letter case.
    bool isSeparator(qsizetype i) const;
    // The number of an amount token; false when it is no number in either form.
    bool amount(qsizetype i, double *number) const;
    // An amount token written with its sign.
    bool isSigned(qsizetype i) const;
    // Where the token begins in the text.
    qsizetype position(qsizetype i) const { return m_tokens.at(i).begin; }

private:
    void turnQuestion();
    bool isDigitLike(qsizetype at) const;
    qsizetype digitsEnd(qsizetype at) const;
    bool startsAmount(qsizetype at, bool glued) const;
    qsizetype amountEnd(qsizetype at) const;
    qsizetype wholeNumberEnd(qsizetype end) const;
    bool groupsDigits(qsizetype at) const;

    QString m_text;
    // The text with fullwidth forms as ASCII, as the tokens are classified.
    QString m_folded;
    QLocale m_locale;
    QString m_decimalPoint;
    QString m_groupSeparator;
    QList<Token> m_tokens;
};

} // namespace Tesmara
