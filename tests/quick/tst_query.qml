// The Query singleton: what it reads from typed text, with the readings of a
// shared name, the conversions to the targets, the errors, and the
// completions of a prefix.
import QtQuick
import QtTest
import Tesmara

TestCase {
    name: "Query"

    function test_read_data() {
        return [
            { tag: "amount, unit and target", text: "5 km in mi", amount: 5, unitId: 2007, unitName: "km",
              categoryId: 0, targetKind: Query.UnitTarget, targetName: "mi", results: ["3.10686 miles"] },
            { tag: "no target", text: "5km", amount: 5, unitId: 2007, unitName: "km",
              categoryId: 0, targetKind: Query.NoTarget, targetName: "", results: ["5000 meters"] },
            { tag: "compound amount", text: "3 ft 2 in", amount: 3 + 2 / 12, unitId: 2022, unitName: "ft",
              categoryId: 0, targetKind: Query.NoTarget, targetName: "", results: ["0.9652 meters"] },
            { tag: "every common unit", text: "1 ft all", amount: 1, unitId: 2022, unitName: "ft",
              categoryId: 0, targetKind: Query.CommonUnitsTarget, targetName: "all",
              results: ["0.0003048 kilometers", "0.3048 meters", "30.48 centimeters", "304.8 millimeters",
                        "12 inches", "1 foot", "0.333333 yards", "0.000189394 miles"] },
            { tag: "shared name read in the target's category", text: "10 N in kN", amount: 10, unitId: 15010,
              unitName: "N", categoryId: 17, targetKind: Query.UnitTarget, targetName: "kN",
              results: ["0.01 kilonewtons"] },
            { tag: "zero within rounding", text: "491.67 °R in °C", amount: 491.67, unitId: 6003, unitName: "°R",
              categoryId: 3, targetKind: Query.UnitTarget, targetName: "°C", results: ["0 degrees Celsius"] },
        ]
    }
    function test_read(data) {
        const result = Query.read(data.text)
        verify(result.valid, result.errorString)
        compare(result.error, Query.NoError)
        compare(result.errorString, "")
        fuzzyCompare(result.amount, data.amount, 1e-15)
        compare(result.unitId, data.unitId)
        compare(result.unitName, data.unitName)
        compare(result.categoryId, data.categoryId)
        compare(result.targetKind, data.targetKind)
        compare(result.targetName, data.targetName)
        compare(result.targets.length, data.results.length)
        compare(result.results.map(converted => converted.text), data.results)
        verify(result.results.every(converted => converted.valid))
        compare(result.targets.map(target => target.unitId), result.results.map(converted => converted.unitId))
    }

    // Queries of unit expressions: a result in a catalogued unit as any
    // other, one in another expression as its number and symbols.
    function test_expressions_data() {
        return [
            { tag: "into a catalogued unit", text: "1 N*m in J", expression: "N·m", categoryId: 28,
              result: "1 joule", unitId: 7010 },
            { tag: "into an expression", text: "1 kWh/100km in Wh/km", expression: "kWh/(100·km)", categoryId: 17,
              result: "10 Wh/km", unitId: -1 },
        ]
    }
    function test_expressions(data) {
        const result = Query.read(data.text)
        verify(result.valid, result.errorString)
        compare(result.expression, data.expression)
        compare(result.categoryId, data.categoryId)
        compare(result.results.length, 1)
        compare(result.results[0].text, data.result)
        compare(result.results[0].unitId, data.unitId)
        compare(Query.read("5 km in mi").expression, "")
    }

    function test_readings() {
        const result = Query.read("5 ms")
        verify(result.valid)
        verify(result.ambiguous)
        compare(result.readings.length, 2)
        const [speed, time] = result.readings
        compare(speed.unitId, 9000)
        compare(speed.symbol, "m/s")
        compare(speed.description, "meters per second")
        compare(speed.categoryName, "Speed")
        compare(speed.common, true)
        compare(time.unitId, 11013)
        compare(time.categoryId, 10)
        compare(result.unitId, speed.unitId, "without target, the reading of the lowest category")
        verify(!Query.read("5 km").ambiguous)
        compare(Query.read("5 km").readings.length, 1)
    }

    function test_errors_data() {
        return [
            { tag: "empty", text: "  ", error: Query.EmptyQuery, unmatched: "" },
            { tag: "no amount", text: "five km", error: Query.NoAmount, unmatched: "five" },
            { tag: "no unit", text: "5 km to", error: Query.NoUnit, unmatched: "to" },
            { tag: "unknown unit", text: "5 wibbles", error: Query.UnknownUnit, unmatched: "wibbles" },
            { tag: "target of another category", text: "5 km in kg", error: Query.IncompatibleUnits,
              unmatched: "kg" },
            { tag: "mixed compound", text: "3 ft 2 kg", error: Query.MixedCompound, unmatched: "kg" },
            { tag: "below absolute zero", text: "-300 °C", error: Query.BelowAbsoluteZero, unmatched: "-300 °C" },
        ]
    }
    function test_errors(data) {
        const result = Query.read(data.text)
        verify(!result.valid)
        compare(result.error, data.error)
        verify(result.errorString !== "")
        compare(result.unmatchedText, data.unmatched)
        compare(result.results.length, 0)
        compare(result.targets.length, 0)
    }

    function test_suggestions() {
        const result = Query.read("5 kilometr in mi")
        compare(result.error, Query.UnknownUnit)
        compare(result.suggestions[0], "kilometer")
        compare(result.unitId, -1)
    }

    function test_completions() {
        const names = Query.completions("kilom")
        verify(names.indexOf("kilometer") >= 0)
        verify(names.every(name => name.toLowerCase().startsWith("kilom")))
        compare(Query.completions("KILOM"), names, "without regard to case")
        compare(Query.completions("m", 3).length, 3)
        compare(Query.completions("m", 0), [])
    }
}
