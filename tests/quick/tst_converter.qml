// The Converter singleton: conversions from names and ids, amounts as numbers
// and as typed text, the results' texts, the errors, and the texts after a
// language switch.
import QtQuick
import QtTest
import Tesmara
import TesmaraTest

TestCase {
    name: "Converter"

    function cleanup() {
        TestSupport.useLocale("C")
    }

    function test_conversions_data() {
        return [
            { tag: "names", amount: 5, unit: "km", target: "mi", number: 3.1068559611866697,
              text: "3.10686 miles", symbolText: "3.10686 mi", unitId: 2024 },
            { tag: "ids", amount: 5, unit: 2007, target: 2024, number: 3.1068559611866697,
              text: "3.10686 miles", symbolText: "3.10686 mi", unitId: 2024 },
            { tag: "typed amount", amount: " 5 ", unit: "km", target: "mi", number: 3.1068559611866697,
              text: "3.10686 miles", symbolText: "3.10686 mi", unitId: 2024 },
            { tag: "exponent", amount: "1e3", unit: "m", target: "km", number: 1,
              text: "1 kilometer", symbolText: "1 km", unitId: 2007 },
            { tag: "no target: the default unit", amount: 5, unit: "km", target: "", number: 5000,
              text: "5000 meters", symbolText: "5000 m", unitId: 2010 },
            { tag: "formula unit", amount: 100, unit: "°C", target: "°F", number: 212,
              text: "212 degrees Fahrenheit", symbolText: "212 °F", unitId: 6002 },
            // N names a temperature, a mass and a force; dyn only the force.
            { tag: "shared name read where the target is", amount: 1, unit: "N", target: "dyn", number: 1e5,
              text: "100000 dynes", symbolText: "100000 dyn", unitId: 15021 },
            // Zero within the rounding of the steps, as the command and Query show it.
            { tag: "zero within rounding", amount: 491.67, unit: "°R", target: "°C", number: 0,
              text: "0 degrees Celsius", symbolText: "0 °C", unitId: 6001 },
            { tag: "infinity", amount: Infinity, unit: "km", target: "m", number: Infinity,
              text: "inf meters", symbolText: "inf m", unitId: 2010 },
        ]
    }
    function test_conversions(data) {
        const result = Converter.convert(data.amount, data.unit, data.target)
        compare(result.error, Converter.NoError, result.errorString)
        verify(result.valid)
        if (isFinite(data.number))
            fuzzyCompare(result.number, data.number, Math.abs(data.number) * 1e-15)
        else
            compare(result.number, data.number)
        compare(result.text, data.text)
        compare(result.symbolText, data.symbolText)
        compare(result.unitId, data.unitId)
        compare(result.errorString, "")
    }

    function test_targetOmitted() {
        compare(Converter.convert(5, "km").text, "5000 meters")
    }

    function test_preferred_data() {
        return [
            { tag: "mixed units in the US", locale: "en_US", amount: 1.8, unit: "m", usage: "person-height",
              text: "5 feet 11 inches", symbolText: "5 ft 11 in", parts: [5, 11], unitIds: [2022, 2021],
              preferred: true },
            // The language stays the C one; the locale gives the country and the decimal comma.
            { tag: "one unit in Germany", locale: "de_DE", amount: 1234, unit: "m", usage: "road",
              text: "1,234 kilometers", symbolText: "1,234 km", parts: [1.234], unitIds: [2007], preferred: true },
            { tag: "the locale's default usage", locale: "en_US", amount: 20, unit: "°C", usage: "",
              text: "68 degrees Fahrenheit", symbolText: "68 °F", parts: [68], unitIds: [6002], preferred: true },
            { tag: "nothing in CLDR: as it is", locale: "en_US", amount: 90, unit: "°", usage: "",
              text: "90 degrees", symbolText: "90 °", parts: [90], unitIds: [16000], preferred: false },
        ]
    }
    function test_preferred(data) {
        TestSupport.useLocale(data.locale)
        const result = Converter.preferred(data.amount, data.unit, data.usage)
        compare(result.error, Converter.NoError, result.errorString)
        compare(result.preferred, data.preferred)
        compare(result.text, data.text)
        compare(result.symbolText, data.symbolText)
        compare(result.parts.length, data.parts.length)
        for (let i = 0; i < data.parts.length; ++i) {
            fuzzyCompare(result.parts[i].number, data.parts[i], 1e-9)
            compare(result.parts[i].unitId, data.unitIds[i])
        }
        compare(result.unitId, data.unitIds[0])
    }

    function test_mixed_data() {
        return [
            { tag: "a text joined by +", targets: "h+min+s", amount: 5415, unit: "s", decimals: 0,
              text: "1 hour 30 minutes 15 seconds", parts: [1, 30, 15] },
            { tag: "a list of names", targets: ["ft", "in"], amount: 71.99999999, unit: "in", decimals: 0,
              text: "6 feet 0 inches", parts: [6, 0] },
            { tag: "ids and decimals", targets: [4028, 4023], amount: 70, unit: "kg", decimals: 2,
              text: "11 stone 0.32 pounds", parts: [11, 0.32] },
        ]
    }
    function test_mixed(data) {
        const result = Converter.mixed(data.amount, data.unit, data.targets, data.decimals)
        compare(result.error, Converter.NoError, result.errorString)
        compare(result.text, data.text)
        compare(result.parts.map(part => part.number), data.parts)
        compare(result.parts[0].text.length > 0, true)
    }

    function test_preferredAndMixedErrors_data() {
        return [
            { tag: "unknown usage", result: () => Converter.preferred(1, "m", "roads"),
              error: Converter.UnknownUsage, errorString: "unknown usage: roads" },
            { tag: "usage of another category", result: () => Converter.preferred(1, "m", "weather"),
              error: Converter.UnknownUsage, errorString: "usage weather is not one of Length" },
            { tag: "NaN", result: () => Converter.preferred(NaN, "m"),
              error: Converter.InvalidAmount, errorString: "not a number: nan" },
            { tag: "infinity", result: () => Converter.mixed(Infinity, "m", "ft+in"),
              error: Converter.NoResult, errorString: "m does not split into these units" },
            { tag: "two categories", result: () => Converter.mixed(1, "m", ["ft", "kg"]),
              error: Converter.IncompatibleUnits, errorString: "ft+kg are not units of one category with m" },
        ]
    }
    function test_preferredAndMixedErrors(data) {
        const result = data.result()
        compare(result.valid, false)
        compare(result.error, data.error)
        compare(result.errorString, data.errorString)
        compare(result.text, "")
        compare(result.parts.length, 0)
    }

    function test_errors_data() {
        return [
            { tag: "text that is no number", amount: "five", unit: "km", target: "mi",
              error: Converter.InvalidAmount, errorString: "not a number: five" },
            { tag: "empty amount", amount: "", unit: "km", target: "mi",
              error: Converter.InvalidAmount, errorString: "not a number: " },
            { tag: "NaN", amount: NaN, unit: "km", target: "mi",
              error: Converter.InvalidAmount, errorString: "not a number: nan" },
            { tag: "no amount", amount: undefined, unit: "km", target: "mi",
              error: Converter.InvalidAmount, errorString: "not a number: " },
            { tag: "unknown unit", amount: 5, unit: "wibble", target: "mi",
              error: Converter.UnknownUnit, errorString: "unknown unit: wibble" },
            { tag: "unknown unit id", amount: 5, unit: 1999, target: "mi",
              error: Converter.UnknownUnit, errorString: "unknown unit: 1999" },
            { tag: "names are matched exactly", amount: 5, unit: "KM", target: "mi",
              error: Converter.UnknownUnit, errorString: "unknown unit: KM" },
            { tag: "unknown target", amount: 5, unit: "km", target: "wibble",
              error: Converter.UnknownTarget, errorString: "unknown unit: wibble" },
            { tag: "target of another category", amount: 5, unit: "km", target: "kg",
              error: Converter.IncompatibleUnits, errorString: "kg is not a unit of Length" },
            { tag: "target id of another category", amount: 5, unit: 2007, target: 4007,
              error: Converter.IncompatibleUnits, errorString: "4007 is not a unit of Length" },
            { tag: "no default unit", amount: 5, unit: "gsm", target: "",
              error: Converter.UnknownTarget, errorString: "Weight per Area has no default unit" },
            { tag: "currency without rates", amount: 100, unit: "USD", target: "EUR",
              error: Converter.NoResult, errorString: "USD does not convert to EUR" },
        ]
    }
    function test_errors(data) {
        const result = Converter.convert(data.amount, data.unit, data.target)
        compare(result.error, data.error)
        compare(result.errorString, data.errorString)
        verify(!result.valid)
        compare(result.text, "")
        compare(result.symbolText, "")
        compare(result.number, 0)
        compare(result.unitId, -1)
    }

    function test_amountInTheLocalesForm() {
        compare(Converter.convert("1,5", "km", "m").error, Converter.InvalidAmount, "no decimal comma in C")
        TestSupport.useLocale("de_DE")
        compare(Converter.convert("1,5", "km", "m").number, 1500)
        compare(Converter.convert("1.5", "km", "m").number, 1500, "the C form first")
    }

    SignalSpy { id: languageChanges; target: Converter; signalName: "languageChanged" }

    function test_languageSwitch() {
        const result = Converter.convert(5, "km", "mi")
        languageChanges.clear()
        TestSupport.switchLanguage("de")
        compare(languageChanges.count, 1)
        compare(result.text, "3.10686 Meilen", "texts are formatted when read")
        compare(Converter.convert(1, "km", "mi").text, "0.621371 Meilen")
        TestSupport.switchLanguage("")
        compare(languageChanges.count, 2)
        compare(result.text, "3.10686 miles")
    }
}
