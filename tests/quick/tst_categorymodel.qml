// CategoryModel: its rows and roles as a view reads them, and the change of
// texts it announces when the language changes.
import QtQuick
import QtTest
import Tesmara
import TesmaraTest

TestCase {
    name: "CategoryModel"

    CategoryModel { id: categories }

    Instantiator {
        id: rows
        model: categories
        delegate: QtObject {
            required property int categoryId
            required property string name
            required property string description
        }
    }

    SignalSpy { id: textsChanged; target: categories; signalName: "dataChanged" }

    function test_rows() {
        compare(categories.count, 29)
        compare(rows.count, 29)
        for (let row = 0; row < rows.count; ++row)
            compare(rows.objectAt(row).categoryId, row, "ascending ids without gaps")
        compare(rows.objectAt(0).name, "Length")
        compare(rows.objectAt(8).name, "Currency")
        compare(rows.objectAt(8).description, "From ECB")
        compare(rows.objectAt(25).name, "Binary Data")
        compare(rows.objectAt(25).description, "Binary Data Size")
        compare(rows.objectAt(28).name, "Torque")
    }

    function test_indexOfCategory_data() {
        return [
            { tag: "first", id: 0, row: 0 },
            { tag: "last", id: 28, row: 28 },
            { tag: "beyond the last", id: 29, row: -1 },
            { tag: "invalid", id: -1, row: -1 },
        ]
    }
    function test_indexOfCategory(data) {
        compare(categories.indexOfCategory(data.id), data.row)
    }

    function test_languageSwitch() {
        textsChanged.clear()
        TestSupport.switchLanguage("de")
        TestSupport.switchLanguage("")
        compare(textsChanged.count, 2)
        const [topLeft, bottomRight] = textsChanged.signalArguments[0]
        compare(topLeft.row, 0)
        compare(bottomRight.row, 28)
    }
}
