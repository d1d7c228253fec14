/*
 * Learns from ICU which unit it prefers at which size, and answers later questions from the learnt
 * steps. For each category, usage and territory, ICU is asked at sample sizes, and the exact sizes
 * where its answer changes become a sorted list of steps. A cache shared by all threads keeps
 * these lists, so the costly learning is seldom repeated. A caller takes the steps first and then
 * looks up a size in them, in the quantity's input unit. The usages come from ICU's resource data
 * and are read once.
 */
#include "unitchooser_p.h"

#include "cldrunits_p.h"

#include <QHash>

#include <unicode/localpointer.h>
#include <unicode/measunit.h>
#include <unicode/numberformatter.h>
#include <unicode/ures.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <shared_mutex>

namespace Tesmara
{
namespace
{

// CLDR's thresholds lie far inside this range of sizes, sampled at every
// power of two; between two samples with different answers the change is
// found by bisection to the last bit.
constexpr int SmallestExponent = -70;
// 2^70 is about 1.2e21 of the input unit; a larger size gets the answer of the last step.
constexpr int LargestExponent = 70;

class Asker
{
public:
    Asker(const CldrQuantity &quantity, const QString &usage, const QByteArray &territory)
    {
        UErrorCode status = U_ZERO_ERROR;
        const icu::MeasureUnit input = icu::MeasureUnit::forIdentifier(cldrIdentifier(quantity.input).constData(),
                                                                       status);
        // "und" with the territory: only the territory matters to the preferences.
        const icu::Locale locale("und", territory.constData());
        m_formatter = icu::number::NumberFormatter::with()
                          .unit(input)
                          .usage(icu::StringPiece(usage.toStdString()))
                          .locale(locale);
        // This covers only the parsing of the input unit's identifier. A failure while formatting
        // shows later, as an empty answer().
        m_ok = U_SUCCESS(status);
    }

    bool isOk() const { return m_ok; }

    QByteArray answer(double size) const
    {
        UErrorCode status = U_ZERO_ERROR;
        const icu::number::FormattedNumber formatted = m_formatter.formatDouble(size, status);
        const icu::MeasureUnit unit = formatted.getOutputUnit(status);
        return U_SUCCESS(status) ? QByteArray(unit.getIdentifier()) : QByteArray();
    }

    // The steps from `low` (answered `lowAnswer`) to `high` (answered
    // `highAnswer`), each change found by bisection.
    void addChanges(double low, const QByteArray &lowAnswer, double high, const QByteArray &highAnswer,
                    UnitSteps &steps) const
    {
        QByteArray current = lowAnswer;
        while (current != highAnswer) {
            double below = low;
            double above = high;
            QByteArray aboveAnswer = highAnswer;
            // Throughout, `below` answers `current` and `above` answers something else; the loop
            // ends when no double lies between them. Between 1 and 2 with a change at 1.5, the
            // first middle is 1.5 and becomes `above`; `below` then climbs through 1.25 and 1.375
            // to the last double under 1.5, and the new step starts at 1.5.
            while (std::nextafter(below, above) < above) {
                const double middle = below + (above - below) / 2;
                QByteArray middleAnswer = answer(middle);
                if (middleAnswer == current) {
                    below = middle;
                } else {
                    above = middle;
                    aboveAnswer = std::move(middleAnswer);
                }
            }
            steps.append({above, aboveAnswer});
            // More than one change may lie between two samples, so the search goes on from the one
            // just found until the answer is that of `high`.
            current = aboveAnswer;
            low = above;
        }
    }

private:
    icu::number::LocalizedNumberFormatter m_formatter;
    bool m_ok = false;
};

UnitSteps learnSteps(const CldrQuantity &quantity, const QString &usage, const QByteArray &territory)
{
    const Asker asker(quantity, usage, territory);
    if (!asker.isOk())
        return {};
    // The step from zero gives every size, however small, a step to fall into.
    UnitSteps steps{{0.0, asker.answer(0.0)}};
    double previous = 0.0;
    QByteArray previousAnswer = steps.front().identifier;
    for (int exponent = SmallestExponent; exponent <= LargestExponent; ++exponent) {
        const double size = std::ldexp(1.0, exponent);
        const QByteArray answer = asker.answer(size);
        // Equal answers at both ends add nothing. Going upwards keeps the steps in ascending
        // order, which the binary search in identifierForSize() needs.
        asker.addChanges(previous, previousAnswer, size, answer, steps);
        previous = size;
        previousAnswer = answer;
    }
    return steps;
}

class StepCache
{
public:
    UnitSteps steps(const CldrQuantity &quantity, const QString &usage, const QByteArray &territory)
    {
        const QString key = QString::number(int(quantity.category)) + u'/' + usage + u'/'
            + QLatin1String(territory);
        {
            // The block ends this lock before the exclusive one is taken below; a thread that held
            // both would wait for itself. The steps are copied out while the lock is still held.
            const std::shared_lock locker(m_lock);
            const auto found = m_steps.constFind(key);
            if (found != m_steps.cend())
                return *found;
        }
        // Learnt outside the lock: it takes milliseconds, and two threads
        // that learn the same steps at once learn the same.
        UnitSteps learnt = learnSteps(quantity, usage, territory);
        const std::lock_guard locker(m_lock);
        // If another thread has stored the key meanwhile, its steps are replaced by equal ones.
        // The returned copy is made before the lock is released.
        return *m_steps.insert(key, std::move(learnt));
    }

private:
    // The standard library's lock rather than Qt's, whose synchronisation
    // happens inside the uninstrumented Qt library, out of the thread
    // sanitizer's sight.
    std::shared_mutex m_lock;
    QHash<QString, UnitSteps> m_steps;
};

// Every usage of the quantity in ICU's copy of CLDR's unitPreferenceData.
QStringList readUsages(const char *quantity)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUResourceBundlePointer units(ures_openDirect(nullptr, "units", &status));
    icu::LocalUResourceBundlePointer preferences(
        ures_getByKey(units.getAlias(), "unitPreferenceData", nullptr, &status));
    icu::LocalUResourceBundlePointer usages(ures_getByKey(preferences.getAlias(), quantity, nullptr, &status));
    QStringList found;
    // ICU calls do nothing once the status holds a failure, so this one test covers the three
    // lookups above; after a failure there the list stays empty.
    for (int32_t i = 0; U_SUCCESS(status) && i < ures_getSize(usages.getAlias()); ++i) {
        icu::LocalUResourceBundlePointer usage(ures_getByIndex(usages.getAlias(), i, nullptr, &status));
        if (U_SUCCESS(status))
            found.append(QString::fromLatin1(ures_getKey(usage.getAlias())));
    }
    // "default" comes first and the rest in order: "road", "default", "person" become "default",
    // "person", "road".
    std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) {
        return (a == u"default") != (b == u"default") ? a == u"default" : a < b;
    });
    return found;
}

} // namespace

UnitSteps unitSteps(CategoryId category, const QString &usage, const QByteArray &territory)
{
    static StepCache cache;
    const CldrQuantity *quantity = cldrQuantity(category);
    return quantity ? cache.steps(*quantity, usage, territory) : UnitSteps();
}

QByteArray identifierForSize(const UnitSteps &steps, double size)
{
    // This finds the first step that starts above the size; the one before it applies. With steps
    // from 0, 1 and 5, the sizes 1 and 3 both get the step from 1. An empty list gives an empty
    // identifier.
    const auto after = std::upper_bound(steps.cbegin(), steps.cend(), size,
                                        [](double value, const UnitStep &step) { return value < step.from; });
    return after == steps.cbegin() ? QByteArray() : std::prev(after)->identifier;
}

QStringList cldrUsages(CategoryId category)
{
    // Filled by the first call, while other threads that arrive wait for it, as the language
    // guarantees for a static local. After that it is only read, so it needs no lock.
    static const QHash<CategoryId, QStringList> usages = [] {
        QHash<CategoryId, QStringList> read;
        for (const CldrQuantity &quantity : cldrQuantities())
            read.insert(quantity.category, readUsages(quantity.quantity));
        return read;
    }();
    return usages.value(category);
}

} // namespace Tesmara
