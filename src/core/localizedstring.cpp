#include "localizedstring_p.h"

#include <QLocale>

#include <langinfo.h>
#include <libintl.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

// glibc caches each translation it finds under the domain, the LC_MESSAGES
// locale name and the text, but not under LANGUAGE; raising this counter is the
// way gettext offers to discard that cache.
extern "C" int _nl_msg_cat_cntr;

namespace Tesmara
{

namespace
{

std::once_flag defaultBinding;

void bindInstalledCatalogues()
{
    std::call_once(defaultBinding, [] {
        bindtextdomain(TranslationDomain, TESMARA_LOCALEDIR);
        // Our texts become QStrings, whatever the charset of the locale.
        bind_textdomain_codeset(TranslationDomain, "UTF-8");
    });
}

// Tells whether LANGUAGE differs from what this thread saw at its last found
// translation, and if so drops glibc's cache, which would otherwise go on
// answering in the former language. Untranslated texts are never cached by
// glibc, so only found translations need this check.
bool languageChanged()
{
    thread_local QByteArray seen;
    thread_local bool seenBefore = false;
    const char *language = std::getenv("LANGUAGE");
    if (!language)
        language = "";
    if (seenBefore && seen == language)
        return false;
    seen = language;
    seenBefore = true;
    __atomic_add_fetch(&_nl_msg_cat_cntr, 1, __ATOMIC_RELAXED);
    return true;
}

// glibc never translates in the plain "C" locale (it ignores LANGUAGE there),
// so in that locale the lookup, with its lock and cache search, is skipped.
bool untranslatedLocale()
{
    const char *name = nl_langinfo(_NL_LOCALE_NAME(LC_MESSAGES));
    return name[0] == 'C' && name[1] == '\0';
}

const char *lookUp(const char *domain, const char *key, const char *pluralKey, unsigned long number)
{
    return pluralKey ? dcngettext(domain, key, pluralKey, number, LC_MESSAGES) : dcgettext(domain, key, LC_MESSAGES);
}

// The number symbols of the current QLocale, kept per thread until the default
// locale changes; `plain` means they are the C ones, so QString::arg's text stands.
struct NumberSymbols
{
    QLocale locale = QLocale::c();
    bool plain = true;
    char32_t zero = U'0';
    QString decimalPoint;
    QString minus;
    QString plus;
};

const NumberSymbols &currentNumberSymbols()
{
    thread_local NumberSymbols symbols;
    const QLocale locale;
    if (locale != symbols.locale) {
        symbols.locale = locale;
        const QList<uint> zero = locale.zeroDigit().toUcs4();
        symbols.zero = zero.isEmpty() ? U'0' : char32_t(zero.first());
        symbols.decimalPoint = locale.decimalPoint();
        symbols.minus = locale.negativeSign();
        symbols.plus = locale.positiveSign();
        symbols.plain = symbols.zero == U'0' && symbols.decimalPoint == u"." && symbols.minus == u"-"
            && symbols.plus == u"+";
    }
    return symbols;
}

// Rewrites a number written in C notation with the locale's symbols; the
// letters (exponent, inf, nan, hexadecimal digits) stay.
QString localized(const QString &number, const NumberSymbols &symbols, bool digits)
{
    QString text;
    text.reserve(number.size() + 4);
    for (const QChar c : number) {
        const char16_t u = c.unicode();
        if (digits && u >= u'0' && u <= u'9') {
            const char32_t digit = symbols.zero + (u - u'0');
            if (QChar::requiresSurrogates(digit)) {
                text.append(QChar(QChar::highSurrogate(digit)));
                text.append(QChar(QChar::lowSurrogate(digit)));
            } else {
                text.append(QChar(char16_t(digit)));
            }
        } else if (u == u'.') {
            text.append(symbols.decimalPoint);
        } else if (u == u'-') {
            text.append(symbols.minus);
        } else if (u == u'+') {
            text.append(symbols.plus);
        } else {
            text.append(c);
        }
    }
    return text;
}

// A '0' fill puts the zeros between the sign and the digits, as QString::arg
// does; it only applies to right-aligned finite numbers.
void padWithZeros(QString &number, int fieldWidth)
{
    if (fieldWidth <= number.size())
        return;
    const qsizetype signLength = number.startsWith(u'-') ? 1 : 0;
    number.insert(signLength, QString(fieldWidth - number.size(), u'0'));
}

// QString::arg's padding: a positive width aligns right, a negative one left.
QString justified(QString text, int fieldWidth, QChar fillChar)
{
    if (fieldWidth > 0)
        return text.rightJustified(fieldWidth, fillChar);
    if (fieldWidth < 0)
        return text.leftJustified(-qsizetype(fieldWidth), fillChar);
    return text;
}

// Walks a pattern, handing its literal stretches and its bound placeholders
// (by index) to the two callbacks. All the digits make the number, so "%10" is
// the tenth placeholder and stays as written when fewer arguments are bound.
template<typename Literal, typename Placeholder>
void scan(QStringView pattern, qsizetype bound, Literal literal, Placeholder placeholder)
{
    const QChar *const end = pattern.end();
    const QChar *copied = pattern.begin();
    const QChar *p = copied;
    while (p < end) {
        if (p->unicode() != u'%' || end - p < 2 || p[1].unicode() < u'1' || p[1].unicode() > u'9') {
            ++p;
            continue;
        }
        const QChar *digit = p + 1;
        qsizetype number = 0;
        for (; digit < end && digit->unicode() >= u'0' && digit->unicode() <= u'9'; ++digit) {
            if (number <= bound)
                number = number * 10 + (digit->unicode() - u'0');
        }
        if (number <= bound) {
            literal(copied, p - copied);
            placeholder(number - 1);
            copied = digit;
        }
        p = digit;
    }
    literal(copied, end - copied);
}

QByteArray ownedCopy(const QByteArray &bytes)
{
    // Callers may hand in QByteArray::fromRawData views; gettext wants our own
    // NUL-terminated keys that live as long as the message.
    return QByteArray(bytes.constData(), bytes.size());
}

} // namespace

void bindTranslationDirectory(const QByteArray &localeDir)
{
    bindInstalledCatalogues();
    // glibc discards its cache of translations on every new binding.
    bindtextdomain(TranslationDomain, ownedCopy(localeDir).constData());
}

LocalizedString LocalizedString::create(const QByteArray &domain, const QByteArray &context, const QByteArray &text,
                                        const QByteArray *plural)
{
    auto *message = new Message;
    message->domain = ownedCopy(domain);
    if (context.isEmpty()) {
        message->key = ownedCopy(text);
    } else {
        message->key.reserve(context.size() + 1 + text.size());
        message->key.append(context).append('\x04').append(text);
        message->textOffset = int(context.size() + 1);
    }
    message->source = QString::fromUtf8(text);
    if (plural) {
        // Only the singular carries the context in gettext's plural keys.
        message->pluralKey = ownedCopy(*plural);
        message->sourcePlural = QString::fromUtf8(*plural);
        message->isPlural = true;
    }
    LocalizedString result;
    result.d = message;
    return result;
}

LocalizedString LocalizedString::fromText(const QByteArray &domain, const QByteArray &text)
{
    return create(domain, QByteArray(), text, nullptr);
}

LocalizedString LocalizedString::fromContext(const QByteArray &domain, const QByteArray &context,
                                             const QByteArray &text)
{
    return create(domain, context, text, nullptr);
}

LocalizedString LocalizedString::fromPlural(const QByteArray &domain, const QByteArray &context,
                                            const QByteArray &singular, const QByteArray &plural)
{
    return create(domain, context, singular, &plural);
}

LocalizedString LocalizedString::subs(double value, int fieldWidth, char format, int precision,
                                      QChar fillChar) const
{
    LocalizedString message(*this);
    message.m_arguments.append({QString(), value, fieldWidth, precision, fillChar.unicode(), format, Argument::Real});
    return message;
}

LocalizedString LocalizedString::subs(int value, int fieldWidth, int base, QChar fillChar) const
{
    LocalizedString message(*this);
    message.m_arguments.append(
        {QString(), double(value), fieldWidth, base, fillChar.unicode(), 0, Argument::Whole});
    if (!message.m_hasNumber) {
        message.m_number = value;
        message.m_hasNumber = true;
    }
    return message;
}

LocalizedString LocalizedString::subs(const QString &text, int fieldWidth, QChar fillChar) const
{
    LocalizedString message(*this);
    message.m_arguments.append({text, 0.0, fieldWidth, 0, fillChar.unicode(), 0, Argument::Text});
    return message;
}

QString LocalizedString::toString() const
{
    if (!d)
        return QString();
    QString pattern;
    // An empty text is never looked up: a catalogue keeps its header under "".
    if (d->key.size() == d->textOffset || untranslatedLocale()) {
        pattern = d->isPlural && m_number != 1 ? d->sourcePlural : d->source;
    } else {
        bindInstalledCatalogues();
        const char *domain = d->domain.constData();
        const char *key = d->key.constData();
        const char *pluralKey = d->isPlural ? d->pluralKey.constData() : nullptr;
        // Negative numbers wrap to huge ones and so never read as singular.
        const unsigned long number = static_cast<unsigned long>(static_cast<long>(m_number));
        const char *found = lookUp(domain, key, pluralKey, number);
        if (found != key && found != pluralKey && languageChanged())
            found = lookUp(domain, key, pluralKey, number);
        if (found == key)
            pattern = d->source;
        else if (found == pluralKey)
            pattern = d->sourcePlural;
        else
            pattern = QString::fromUtf8(found);
    }
    if (m_arguments.isEmpty())
        return pattern;
    return substitute(pattern);
}

QString LocalizedString::substitute(const QString &pattern) const
{
    const NumberSymbols *symbols = nullptr;
    QVarLengthArray<QString, 4> texts;
    for (const Argument &argument : m_arguments) {
        QString text;
        switch (argument.kind) {
        case Argument::Text:
            text = justified(argument.text, argument.fieldWidth, argument.fillChar);
            break;
        case Argument::Real:
            if (!symbols)
                symbols = &currentNumberSymbols();
            text = QString::number(argument.number, argument.format, argument.precisionOrBase);
            if (argument.fillChar == u'0' && std::isfinite(argument.number))
                padWithZeros(text, argument.fieldWidth);
            if (!symbols->plain)
                text = localized(text, *symbols, true);
            text = justified(std::move(text), argument.fieldWidth, argument.fillChar);
            break;
        case Argument::Whole: {
            if (!symbols)
                symbols = &currentNumberSymbols();
            // Out-of-range bases read as decimal, as in QString::arg.
            const int base =
                argument.precisionOrBase >= 2 && argument.precisionOrBase <= 36 ? argument.precisionOrBase : 10;
            text = QString::number(qlonglong(argument.number), base);
            if (argument.fillChar == u'0')
                padWithZeros(text, argument.fieldWidth);
            if (!symbols->plain)
                text = localized(text, *symbols, base == 10);
            text = justified(std::move(text), argument.fieldWidth, argument.fillChar);
            break;
        }
        }
        texts.append(std::move(text));
    }

    // Two passes over the (short) pattern: the exact length, then the text
    // written in place, with no growing on the way.
    qsizetype length = 0;
    scan(
        pattern, texts.size(), [&length](const QChar *, qsizetype count) { length += count; },
        [&length, &texts](qsizetype index) { length += texts[index].size(); });
    QString result(length, Qt::Uninitialized);
    QChar *out = result.data();
    const auto put = [&out](const QChar *from, qsizetype count) {
        if (count > 0)
            std::memcpy(static_cast<void *>(out), from, size_t(count) * sizeof(QChar));
        out += count;
    };
    scan(pattern, texts.size(), put, [&put, &texts](qsizetype index) {
        put(texts[index].constData(), texts[index].size());
    });
    return result;
}

} // namespace Tesmara
