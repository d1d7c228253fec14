// UnitModel: the units of a category or of all, common ones first, their
// roles as a view reads them, the filter by typed text, and the change of
// texts it announces when the language changes.
import QtQuick
import QtTest
import Tesmara
import TesmaraTest

TestCase {
    id: test
    name: "UnitModel"

    UnitModel { id: allUnits }
    UnitModel { id: lengths; categoryId: 0 }

    Component {
        id: rowsOf
        Instantiator {
            delegate: QtObject {
                required property int unitId
                required property string symbol
                required property string description
                required property int categoryId
                required property string categoryName
                required property bool common
            }
        }
    }

    // Every row of the model as an object with its roles.
    function rows(model) {
        const instantiator = createTemporaryObject(rowsOf, test, { model: model })
        let result = []
        for (let row = 0; row < instantiator.count; ++row)
            result.push(instantiator.objectAt(row))
        return result
    }

    function symbols(model) {
        return rows(model).map(row => row.symbol)
    }

    function cleanup() {
        allUnits.filterText = ""
        lengths.filterText = ""
    }

    function test_counts_data() {
        return [
            { tag: "all", categoryId: -1, count: 559 },
            { tag: "Length", categoryId: 0, count: 36 },
            { tag: "Currency", categoryId: 8, count: 52 },
            { tag: "Weight per Area", categoryId: 13, count: 2 },
            { tag: "unknown category", categoryId: 29, count: 0 },
            { tag: "negative id other than -1", categoryId: -2, count: 0 },
        ]
    }
    function test_counts(data) {
        const model = createTemporaryQmlObject("import Tesmara; UnitModel { categoryId: %1 }".arg(data.categoryId), test)
        compare(model.count, data.count)
        compare(model.categoryId, data.categoryId)
    }

    function test_roles() {
        const length = rows(lengths)
        compare(length.length, 36)
        const km = length[0]
        compare(km.unitId, 2007)
        compare(km.symbol, "km")
        compare(km.description, "kilometers")
        compare(km.categoryId, 0)
        compare(km.categoryName, "Length")
        compare(km.common, true)
        const yottameter = length[8]
        compare(yottameter.symbol, "Ym")
        compare(yottameter.common, false)
        compare(lengths.indexOfUnit(2010), 1)
        compare(lengths.indexOfUnit(2030), 20, "the Ångström among the others, in catalogue order")
        compare(lengths.indexOfUnit(4007), -1, "kilogram")
    }

    function test_commonUnitsFirst() {
        compare(symbols(lengths).slice(0, 8), ["km", "m", "cm", "mm", "in", "ft", "yd", "mi"])
        const all = rows(allUnits)
        const firstOther = all.findIndex(row => !row.common)
        verify(firstOther > 29, "every category has common units")
        verify(all.slice(firstOther).every(row => !row.common), "no common unit after the others")
        for (let i = 1; i < firstOther; ++i)
            verify(all[i - 1].categoryId <= all[i].categoryId, "the common units in ascending category id")
    }

    function test_filter_data() {
        return [
            { tag: "one unit", text: "k", symbols: ["km"] },
            { tag: "common before others", text: "mi", symbols: ["mm", "mi", "µm", "thou"] },
            { tag: "letter case", text: "KILO", symbols: ["km"] },
            { tag: "white space around", text: "  ft ", symbols: ["ft", "ftm"] },
            { tag: "synonym", text: "micron", symbols: ["µm"] },
            // The micro sign and the Greek mu are the same after compatibility folding.
            { tag: "Greek mu", text: "\u03bcm", symbols: ["µm"] },
            { tag: "no name begins so", text: "kg", symbols: [] },
            { tag: "a whole name is no prefix of a longer text", text: "km/h", symbols: [] },
        ]
    }
    function test_filter(data) {
        lengths.filterText = data.text
        compare(symbols(lengths), data.symbols)
        compare(lengths.count, data.symbols.length)
    }

    function test_filterAcrossCategories() {
        allUnits.filterText = "kilometer"
        const found = rows(allUnits)
        verify(found.length > 1)
        verify(found.some(row => row.categoryName === "Length"))
        verify(found.some(row => row.categoryName === "Speed"))
        const firstOther = found.findIndex(row => !row.common)
        verify(firstOther === -1 || found.slice(firstOther).every(row => !row.common))
    }

    SignalSpy { id: resets; target: lengths; signalName: "modelReset" }
    SignalSpy { id: counts; target: lengths; signalName: "countChanged" }

    function test_filterSignals() {
        resets.clear()
        counts.clear()
        lengths.filterText = "m"
        compare(resets.count, 1)
        compare(counts.count, 1)
        lengths.filterText = "m"
        compare(resets.count, 1, "the same text filters nothing anew")
        lengths.filterText = "M"
        compare(resets.count, 2)
        compare(counts.count, 1, "the same rows keep their count")
    }

    function test_categoryChangeKeepsTheFilter() {
        lengths.filterText = "c"
        compare(symbols(lengths), ["cm", "ch"])
        lengths.categoryId = 3
        compare(symbols(lengths), ["°C"])
        lengths.categoryId = 0
        compare(symbols(lengths), ["cm", "ch"])
    }

    SignalSpy { id: textsChanged; target: allUnits; signalName: "dataChanged" }

    function test_languageSwitch() {
        textsChanged.clear()
        TestSupport.switchLanguage("de")
        TestSupport.switchLanguage("")
        compare(textsChanged.count, 2)
        const [topLeft, bottomRight] = textsChanged.signalArguments[0]
        compare(topLeft.row, 0)
        compare(bottomRight.row, 558)
    }
}
